#pragma once

#include <string>
#include <vector>

#include "gameplay/mode_controller.h"
#include "platform/core/component.h"

namespace sky {

class Tutorial;

// The guided first ride: places the ground vehicle at the tutorial's start point, opens the
// briefing, whose closing starts the ground-control guide; after a take-off the tutorial's air
// checkpoint counts, and its first pass pays the reward once, marks the tutorial done and shows
// the completion panel over the scene running on in slow motion.
class TutorialMode : public Component, public ModeController {
public:
    static constexpr int kReward = 250;
    static constexpr float kCompleteTimeScale = 0.45f;

    ComponentRef<Tutorial> _tutorialInstructions;
    ObjectRef alertMessage;
    ObjectRef totalEarningUi;
    ObjectRef extraStunts;
    ObjectRef mskBike;
    ObjectRef tutorialCompletePanel;
    ObjectRef checkpontCountUiImage;
    ObjectRef spawnPosition;
    ObjectRef instructionPanel;
    ObjectRef carCamera;

    // What completing it paid in this run: kReward the first time, 0 once done before.
    int rewardPaid() const { return rewardPaid_; }

private:
    int TutorialCheckpointsCount = 0;
    int rewardPaid_ = 0;

public:
    // The ground vehicles by vehicle index: when given, the tutorial rides the chosen one, the
    // one the guide holds and the conversion swaps, instead of `mskBike`.
    std::vector<ObjectRef> vehicles;

    void describe(Fields& f) override;
    void onStart() override;

    void spawnPlayerVehicle();
    void showInstructionPanel();
    void closeInstructionPanel();
    void activateLevelCheckPoints() override;
    // A conversion by the convert button leaves the counter as it is.
    void activateLevelFirstCheckpoint() override {}
    void incrementCheckpoint();
    void checkpointPassed() override { incrementCheckpoint(); }
    void showTutorialCompletePanel();
    void showMessageDisplay(const std::string& msg);
    void assignTarget(GameObject& obj);

    int checkpointsPassed() const { return TutorialCheckpointsCount; }

private:
    void showCount();
    void markDialogueOpen();
};

}  // namespace sky

#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gameplay/mode_controller.h"
#include "platform/core/component.h"

namespace sky {

class GameManager;
class Text;

// The fifteen checkpoint missions: places the chosen vehicle at the level's start point, shows
// the instructions, shows the level's checkpoints one after another with the guidance arrow
// aimed at the one due, counts the passes, and on the last one records progress, pays a random
// reward of 300 to 399 XP (with the level's first-pass bonus the first time) and hands over to
// the manager's level-complete panel.
class CareerMode : public Component, public ModeController {
public:
    static constexpr int kRewardMin = 300;
    static constexpr int kRewardMax = 399;

    ObjectRef flash;
    ComponentRef<GameManager> gm;
    ComponentRef<Text> levelCompleteEarningTxt;
    ObjectRef AllGroundStunts;
    ObjectRef earning;
    ObjectRef controlButtonsCar;
    ObjectRef instructionPanel;
    ObjectRef bikeCamera;
    std::vector<ObjectRef> vehicles;
    std::vector<ObjectRef> positionInEachLevel;
    std::vector<ObjectRef> levels;
    std::vector<int> totalCheckpointsIn;
    int currentLevel = 0;
    ObjectRef arrow;
    ObjectRef checkpointsStatus;
    // Each level's own briefing, written into `briefingText` as the instruction panel shows.
    std::vector<std::string> levelBriefings;
    ObjectRef briefingText;
    // Checkpoints collected in the level being played; reset by the level start.
    static inline int totalCheckPointsCollected = 0;

    CareerMode();
    void describe(Fields& f) override;
    void onStart() override;

    void spawnPlayerVehicle();
    void showInstructionPanel();
    void cancelInstructionPanel();
    void activateLevelCheckPoints() override;
    void activateLevelFirstCheckpoint() override;
    void incrementTarget();
    void checkpointPassed() override { incrementTarget(); }
    void assignTarget(GameObject& obj);
    void flashImage();

    // Pins the reward draws (they are seeded from the clock otherwise).
    void seedReward(std::uint32_t seed) { rewardDraw_.seed(seed); }
    // What the completed level paid: the reward drawn, and its first-pass bonus when it was
    // the next level of the career.
    int reward() const { return paid_; }

private:
    int ran = 0;
    int paid_ = 0;

    GameObject* level() const;
    int levelTotal() const;
    GameObject* startPoint() const;
    void showGuidanceOn(GameObject* flying);
    void showLevelAndAim();
    void aimAt(GameObject* checkpoint);
    void showCount();
    void completeLevel();

    std::mt19937 rewardDraw_;
    bool completed_ = false;
};

}  // namespace sky

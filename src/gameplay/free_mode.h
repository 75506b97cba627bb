#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "gameplay/mode_controller.h"
#include "platform/core/component.h"

namespace sky {

// Free ride: no mission and no end. Puts the chosen vehicle at one of the start points, and after
// each take-off in a jet or an aircraft shows the air circuit one ring at a time, with its own
// arrow aimed at the ring due. After the last ring nothing shows until the next take-off, which
// starts the circuit again. The rings pay nothing.
class FreeMode : public Component, public ModeController {
public:
    ObjectRef earning;
    ObjectRef controls;
    std::vector<ObjectRef> vehicles;
    std::vector<ObjectRef> randomPlayerSpawnPositions;
    ObjectRef bikeCamera;

private:
    int index = 0;
    int TutorialCheckpointsCount = 0;

public:
    std::vector<ObjectRef> tutorialAirCheckpoints;

private:
    ObjectRef arrow;

public:
    // The flying vehicles' camera rig: the arrow rides on it, ahead of the vehicle it follows,
    // and shows only while the rig does (the scene's ArrowCarrier moves it onto the convert
    // button's jet while that flies instead).
    ObjectRef arrowRig;

    FreeMode();
    void describe(Fields& f) override;
    void onStart() override;

    void spawnPlayerVehicle();
    void activateLevelCheckPoints() override;
    // A conversion by the convert button shows no ring: the circuit waits for a take-off.
    void activateLevelFirstCheckpoint() override {}
    void incrementTarget();
    void checkpointPassed() override { incrementTarget(); }

    // Pins the start point draws (they are seeded from the clock otherwise).
    void seedStart(std::uint32_t seed) { startDraw_.seed(seed); }
    int dueCheckpoint() const { return TutorialCheckpointsCount; }

private:
    GameObject* checkpoint(int k) const;
    void aimAt(GameObject* checkpoint);
    void mountArrow();

    std::mt19937 startDraw_;
};

}  // namespace sky

#pragma once

#include "platform/core/component.h"

namespace sky {

// On the player's vehicle: a collision with traffic or untagged scenery costs `amount` XP, at
// most once per 2 s cool-down, and fails the level when the balance cannot pay it; falling
// into water fails the level and lets the fall go on at half speed. Nothing is charged in the
// tutorial, and nothing once the level is over.
class DeductionCount : public Component {
public:
    static constexpr float kPopUpSeconds = 1.0f;
    static constexpr float kWaterTimeScale = 0.5f;
    // What the failed panel says.
    static constexpr const char* kWaterReason = "You fell into the sea.";
    static constexpr const char* kUnpaidReason = "A collision cost more XP than you had.";

    ObjectRef earningJetUI;
    ObjectRef earningImage;
    ObjectRef deductionImage;
    int amount = 0;

private:
    // Water has ended the level.
    bool Isfailed = false;
    // A penalty cool-down is running.
    bool iscollision = false;

public:
    void describe(Fields& f) override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

    bool fellInWater() const { return Isfailed; }
    bool coolingDown() const { return iscollision; }
    // A penalty the balance could not pay has ended the level.
    bool penaltyUnpaid() const { return unpaid_; }

private:
    void charge();
    void fallIntoWater();
    void refreshBalances();
    // Run by the scene: the vehicle may be hidden by a conversion within the cool-down, and the
    // pop-up must still go and the cool-down still end.
    static Routine turnOff(ComponentRef<DeductionCount> self, ObjectRef popUp);

    bool unpaid_ = false;
};

}  // namespace sky

#pragma once

#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

// On every flying vehicle: a crash into the sea, the ground, a traffic car or the scenery
// replaces the vehicle with an explosion. The helicopter may touch the ground ("floor").
//
// A take-off sets the jet or the aircraft down on its pad, and it rolls along the ground until
// it lifts off: ground it touches before it has first been clear of the ground is that roll,
// not a crash. It has been clear once nothing lies within kClearMetres below it; a bounce on
// the runway, or a vehicle set down from a little height, is still the roll.
class Blasting : public Component {
public:
    TemplateRef blastingTemplate;
    bool isCollision = false;

    static constexpr float kClearMetres = 4.0f;

    void describe(Fields& f) override;
    void onStart() override;
    void onEnable() override;
    void onPhysicsStep() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    // Ground contacts count as a crash from now on.
    bool airborne() const { return airborne_; }

private:
    void explode();
    void crashAsPlane();
    void crashAsHelicopter();

    bool airborne_ = false;
};

}  // namespace sky

#include "flight/blasting.h"

#include "gameplay/deduction_count.h"
#include "gameplay/game_manager.h"

#include "core/preference_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/auto_follow_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/instantiate.h"

namespace sky {

namespace {

int partAttached() {
    return Engine::current().prefs().getInt(prefkeys::PartAttached);
}

// Objects looked up by tag that the scene lacks are skipped: the crash goes on without them.
void hideTagged(const char* tag) {
    if (GameObject* o = Engine::current().findWithTag(tag)) o->setActive(false);
}

// Behind an ending's panel nothing explodes, except what ended the level itself: the same sea
// or wall that this vehicle's penalties just failed it on.
bool keepsItsEnding(const GameObject& vehicle) {
    if (!levelIsOver()) return false;
    const auto* penalties = vehicle.getComponent<DeductionCount>();
    return !penalties || !(penalties->fellInWater() || penalties->penaltyUnpaid());
}

}  // namespace

void Blasting::describe(Fields& f) {
    f("blastingTemplate", blastingTemplate)("isCollision", isCollision);
}

void Blasting::onStart() {
    isCollision = false;
}

// Each time the vehicle appears (a take-off, a conversion) it may be set down on the ground.
void Blasting::onEnable() {
    airborne_ = false;
}

void Blasting::onPhysicsStep() {
    // Once set, the flag holds until the next enable, so flying low again does not turn a ground
    // contact back into a roll.
    if (airborne_) return;
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    // A cast that hits nothing means the vehicle is clear, and from then on a floor contact
    // destroys a plane.
    airborne_ = !Engine::current().physics().sphereCast(
        transform().position(), 0.1f, down, kClearMetres, kAllLayers, false, &gameObject());
}

// The sea: the jet's follow camera stops where it is; the controls and the counter stay.
void Blasting::onTriggerEnter(Collider& other) {
    if (isCollision || !other.gameObject().compareTag("water") || keepsItsEnding(gameObject()))
        return;
    isCollision = true;
    if (partAttached() == kPartWings)
        if (GameObject* rig = Engine::current().findWithTag("jetCam"))
            if (auto* follow = rig->getComponent<AutoFollowCamera>()) follow->setTarget({});
    explode();
    Engine::current().destroy(gameObject());
}

void Blasting::onCollisionEnter(const Collision& c) {
    if (isCollision || keepsItsEnding(gameObject())) return;
    const bool solid = c.compareTag("Untagged") || c.compareTag("TrafficCar");
    const bool ground = c.compareTag("floor");
    if (ground && !airborne_) return;
    const int part = partAttached();
    if (part == kPartRotor) {
        if (solid) crashAsHelicopter();
    } else if (solid || ground) {
        crashAsPlane();
    }
}

void Blasting::crashAsPlane() {
    logDebug("BLast");
    explode();
    isCollision = true;
    hideTagged(partAttached() == kPartWings ? "jetControl" : "propellerControl");
    // In free ride the checkpoint display is left as it is.
    if (Engine::current().prefs().getInt(prefkeys::SelectedMode) != kModeFreeRide)
        hideTagged("checkPointStatus");
    logDebug("yahan ...! instaiate");
    Engine::current().destroy(gameObject());
}

void Blasting::crashAsHelicopter() {
    logDebug("Heli Balst");
    // The count is checked first because a vehicle without children has no child 0 to show.
    if (gameObject().childCount() > 0) gameObject().child(0)->setActive(true);
    isCollision = true;
    hideTagged("heliControl");
    hideTagged("checkPointStatus");
    explode();
    logDebug("yahan ...! instaiate");
    Engine::current().destroy(gameObject());
}

// The explosion copies the vehicle's position and rotation, so callers create it before they
// destroy the vehicle.
void Blasting::explode() {
    const Transform& at = transform();
    instantiate(blastingTemplate, at.position(), at.rotation());
}

}  // namespace sky

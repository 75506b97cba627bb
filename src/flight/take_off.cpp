/*
 * Turns a tagged vehicle driving into the zone into a timed cut-scene. The trigger handler
 * remembers the collider's object and starts a coroutine, which parks the vehicle behind the black
 * screen, swaps cameras and finally enables the assembly component for the fitted part. The
 * coroutine keeps its own reference and looks the vehicle root up again after each wait. Enabling
 * the zone arms it, and the last step disarms it.
 */
#include "flight/take_off.h"

#include "core/preference_keys.h"
#include "flight/air_craft_size_animation.h"
#include "flight/car_size_animation.h"
#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/car_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

std::string nameOf(const GameObject* o) {
    return o ? o->name() : "null";
}

}  // namespace

// Null at any level gives nullptr, so the result of a reference's get() can be passed in directly.
// For a chain root > holder > sensor, the sensor yields the root, while the holder yields whatever
// body sits above the root, if there is one.
GameObject* vehicleRootAbove(GameObject* entered) {
    GameObject* parent = entered ? entered->parent() : nullptr;
    GameObject* root = parent ? parent->parent() : nullptr;
    return root && root->getComponent<Rigidbody>() ? root : nullptr;
}

void TakeOff::describe(Fields& f) {
    f("RotatingObject", RotatingObject)("carConttrolsButtons", carConttrolsButtons);
    f("Blackscreen", Blackscreen)("spawnPostion", spawnPostion);
    f("jetPlaneButton", jetPlaneButton)("airCraftButton", airCraftButton);
    f("HelicopterPropellerButton", HelicopterPropellerButton);
    f("partAttachedWithVehicle", partAttachedWithVehicle)("activeCar", activeCar);
    f("_bikeCam", _bikeCam)("car_Cam", car_Cam);
    f.method("startCutScene", &TakeOff::startCutScene);
}

// Re-enabling arms the zone again after StartPartsAssigningAnimation has switched its collider
// off. The trigger handlers work with the part number read here.
void TakeOff::onEnable() {
    activeCar = {};
    partAttachedWithVehicle = fittedPart();
    setZoneCollider(*this, true);
}

// Only the vehicle's own pad sensor counts: a "Player" collider that is not two levels below
// a vehicle body (the body's own capsule, say) would park nothing.
void TakeOff::onTriggerEnter(Collider& other) {
    GameObject& entered = other.gameObject();
    if (!entered.compareTag("Player") || !vehicleRootAbove(&entered)) return;
    logDebug("Hello");
    // The sensor's object is kept, not the vehicle root; the coroutine climbs to the root itself.
    activeCar = ObjectRef(&entered);
    // With a rotor (2) neither branch runs, so the vehicle is only remembered.
    if (partAttachedWithVehicle == 1) {
        startCutScene();
        logDebug("Aircraft Button On");
    } else if (partAttachedWithVehicle == 0) {
        startCutScene();
        logDebug("JetPlane Button On");
    }
}

// Clearing activeCar does not disturb a running cut-scene, which holds its own copy of the
// reference.
void TakeOff::onTriggerExit(Collider&) {
    activeCar = {};
    switch (partAttachedWithVehicle) {
        case 0:
            setShown(jetPlaneButton, false);
            break;
        case 1:
            setShown(airCraftButton, false);
            break;
        case 2:
            setShown(HelicopterPropellerButton, false);
            break;
        default:
            break;
    }
}

void TakeOff::startCutScene() {
    const int mode = Engine::current().prefs().getInt(prefkeys::SelectedMode);
    // Modes 0 and 2 hide the arrow; mode 1 leaves it as it is.
    if (mode == 2 || mode == 0)
        if (GameObject* arrow = Engine::current().findWithTag("arrow")) arrow->setActive(false);
    logDebug("Active Car:---->>>> " + nameOf(activeCar.get()));
    startRoutine(FadeAnimationBeforetakeOff(activeCar));
}

// The reference is taken by value because the coroutine outlives the call: a C++ reference to
// activeCar would read as empty once onTriggerExit resets it.
Routine TakeOff::FadeAnimationBeforetakeOff(ObjectRef _car) {
    setShown(Blackscreen, true);
    fadeToBlack(Blackscreen);
    logDebug("Fade Animation Before TakeOff   ----- FadeIn");
    co_await wait(2.0f);
    if (levelIsOver()) co_return;  // the ending's panel is up: no take-off behind it

    // Resolved only after the wait, as the vehicle may have gone meanwhile. With no root the
    // parking steps do nothing, but the camera swap and the fade still run.
    GameObject* root = vehicleRootAbove(_car.get());
    // Speed is cleared before the body turns kinematic and is moved, so no leftover motion is
    // carried to the spawn point.
    holdParked(root, true);
    setKinematic(root, true);
    setShown(carConttrolsButtons, false);
    if (root) placeAt(ObjectRef(root), spawnPostion);
    logDebug("Fade Animation Before TakeOff   ----- FadeOut");
    fadeFromBlack(Blackscreen);
    setShown(_bikeCam, false);
    setShown(car_Cam, true);
    if (GameObject* cam = car_Cam.get())
        if (auto* carCamera = cam->getComponent<CarCamera>()) carCamera->setTarget(RotatingObject);
    setShown(RotatingObject, true);
    enableAnimation(&gameObject());
    co_await wait(0.8f);
    if (levelIsOver()) co_return;

    // The pointer from before the wait may be stale, so the root is looked up afresh.
    root = vehicleRootAbove(_car.get());
    if (root) StartPartsAssigningAnimation(*root);
    setShown(Blackscreen, false);
}

void TakeOff::StartPartsAssigningAnimation(GameObject& car) {
    logDebug("StartPartsAssigning---->>> Car : " + car.name());
    // Keeps the vehicle from starting a second cut-scene while it is being assembled.
    setZoneCollider(*this, false);
    // Read from the preferences again instead of taken from the member; a part other than 0 or 1
    // enables no assembly.
    const int part = fittedPart();
    if (part == 1) {
        if (auto* aircraft = car.getComponent<AirCraftSizeAnimation>()) aircraft->setEnabled(true);
    } else if (part == 0) {
        if (auto* jet = car.getComponent<CarSizeAnimation>()) jet->setEnabled(true);
    }
}

}  // namespace sky

#include "flight/helicopter_take_off.h"

#include "flight/helicopter_size_animation.h"
#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

constexpr int kRotor = 2;

}  // namespace

void HelicopterTakeOff::describe(Fields& f) {
    f("carConttrolsButtons", carConttrolsButtons)("Blackscreen", Blackscreen);
    f("spawnPostion", spawnPostion)("jetPlaneButton", jetPlaneButton);
    f("airCraftButton", airCraftButton)("HelicopterPropellerButton", HelicopterPropellerButton);
    f("partAttachedWithVehicle", partAttachedWithVehicle)("activeCar", activeCar);
    f.method("startCutScene", &HelicopterTakeOff::startCutScene);
}

void HelicopterTakeOff::onEnable() {
    activeCar = {};
    partAttachedWithVehicle = fittedPart();
    setZoneCollider(*this, true);
}

// Whatever drives in counts, as long as it is a body that could be parked: the parts of a
// vehicle below its root (a pad sensor) are not the vehicle.
void HelicopterTakeOff::onTriggerEnter(Collider& other) {
    GameObject& entered = other.gameObject();
    if (!entered.getComponent<Rigidbody>()) return;
    activeCar = ObjectRef(&entered);
    if (partAttachedWithVehicle != kRotor) return;
    setShown(HelicopterPropellerButton, true);
    setShown(jetPlaneButton, false);
    setShown(airCraftButton, false);
}

void HelicopterTakeOff::onTriggerExit(Collider&) {
    activeCar = {};
    if (partAttachedWithVehicle == kRotor) setShown(HelicopterPropellerButton, false);
}

void HelicopterTakeOff::hideTakeOffButtons() {
    setShown(HelicopterPropellerButton, false);
    setShown(jetPlaneButton, false);
    setShown(airCraftButton, false);
}

// The button shows only with the rotor fitted; with wings or a propeller the helipad is not
// theirs and a press changes nothing.
void HelicopterTakeOff::startCutScene() {
    if (partAttachedWithVehicle != kRotor) return;
    logDebug("Start hELICOPTER Cutscene");
    hideTakeOffButtons();
    GameObject* car = activeCar.get();
    if (!car || !car->getComponent<Rigidbody>()) return;
    holdParked(car, true);
    setKinematic(car, true);
    startRoutine(FadeAnimationBeforetakeOff(activeCar));
}

Routine HelicopterTakeOff::FadeAnimationBeforetakeOff(ObjectRef _car) {
    // The black image is shown for its fade to be seen.
    setShown(Blackscreen, true);
    fadeToBlack(Blackscreen);
    logDebug("FadeAnimationBeforetakeOff   ----- FadeIn");
    co_await wait(1.4f);
    if (levelIsOver()) co_return;  // the ending's panel is up: no take-off behind it

    setShown(carConttrolsButtons, false);
    setShown(HelicopterPropellerButton, false);
    placeAt(_car, spawnPostion);
    setKinematic(_car.get(), false);
    logDebug("FadeAnimationBeforetakeOff   ----- FadeOut");
    setShown(HelicopterPropellerButton, false);
    fadeFromBlack(Blackscreen);
    co_await wait(0.8f);
    if (levelIsOver()) co_return;

    setShown(Blackscreen, false);
    if (GameObject* car = _car.get()) StartPartsAssigningAnimation(*car);
}

void HelicopterTakeOff::StartPartsAssigningAnimation(GameObject& car) {
    setZoneCollider(*this, false);
    if (fittedPart() != kRotor) return;
    if (auto* heli = car.getComponent<HelicopterSizeAnimation>()) heli->setEnabled(true);
}

}  // namespace sky

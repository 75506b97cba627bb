/*
 * Plays the jet's assembly as a chain in which each step hands the next one to a helper as a
 * callback: onStart, ScaleZ, ScaleY, LeftWingPosition, RightWingPosition. The last of these starts
 * the fade as a scene routine, and the fade calls back InstantiatingTemplate for the swap. The
 * swap creates the jet, gives it the camera and crosshair, then disables this component and hides
 * the vehicle. The flag assembled_ carries over to the next enabling, which replays the chain.
 */
#include "flight/car_size_animation.h"

#include "core/preference_keys.h"
#include "flight/take_off_steps.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/auto_follow_camera.h"
#include "platform/prefs/preference_store.h"

namespace sky {

void CarSizeAnimation::describe(Fields& f) {
    f("soundMaster", soundMaster)("metalHitSound", metalHitSound);
    f("jetWingPlaneVehicleTemplate", jetWingPlaneVehicleTemplate);
    f("takeOffSpawnPostion", takeOffSpawnPostion)("JetWingPlaneControllerUI",
                                                  JetWingPlaneControllerUI);
    f("CarCanvas", CarCanvas)("carCanvasConttrols", carCanvasConttrols)("Blackscreen", Blackscreen);
    f("bikeCam", bikeCam)("carCamObj", carCamObj)("multiPurposeCameerRig", multiPurposeCameerRig);
    f("CamPosition", CamPosition)("leftWing", leftWing)("rightWing", rightWing);
    f("carPosition", carPosition)("leftWingPosition", leftWingPosition);
    f("rightWingPosition", rightWingPosition)("heightValue", heightValue);
    f("planeVeicle", planeVeicle);
}

// Runs once per assembly, not once per lifetime: onEnable calls it again for a repeat, so whatever
// is added here must bear repeating.
void CarSizeAnimation::onStart() {
    setShown(carCanvasConttrols, false);
    liftAndStretch(gameObject(), carPosition, [this] { ScaleZ(); });
    logDebug("CarSiz Animation Start");
}

// Only a zone enables the assembly again once it has made its jet; the vehicle shown again by
// RIDE keeps it disabled.
void CarSizeAnimation::onEnable() {
    // On the first enabling the flag is still false, and the ordinary start-up call of onStart
    // plays the chain; without this test it would be started twice.
    if (!assembled_) return;
    assembled_ = false;
    onStart();
}

void CarSizeAnimation::ScaleZ() {
    liftAndWiden(gameObject(), carPosition, [this] { ScaleY(); });
}

void CarSizeAnimation::ScaleY() {
    liftAndGrow(gameObject(), carPosition, [this] { LeftWingPosition(); });
}

void CarSizeAnimation::LeftWingPosition() {
    fitWing(leftWing, leftWingPosition, soundMaster.get(), metalHitSound, 0.5f, 0.5f,
            [this] { RightWingPosition(); });
}

void CarSizeAnimation::RightWingPosition() {
    fitWing(rightWing, rightWingPosition, soundMaster.get(), metalHitSound, 0.7f, 0.9f,
            [this] { GunPosition(); });
    setKinematic(&gameObject(), false);
    // The fade starts together with the right wing's move and does not wait for it: the wing's
    // callback leads only to GunPosition, which is empty.
    Engine::current().startSceneRoutine(FadeAnimation());
}

void CarSizeAnimation::GunPosition() {}

// Runs on the scene, not on the vehicle: the swap hides the vehicle and the fade goes on.
Routine CarSizeAnimation::FadeAnimation() {
    const bool animatePanel = Engine::current().prefs().getInt(prefkeys::Tutorial) == 0;
    return fadeAndSwap(*this, {Blackscreen, JetWingPlaneControllerUI, animatePanel, CarCanvas},
                       [this] { InstantiatingTemplate(); });
}

void CarSizeAnimation::InstantiatingTemplate() {
    // Stored first, because the follow camera and the crosshair below are both given this
    // reference.
    planeVeicle = ObjectRef(createFlyingVehicle(jetWingPlaneVehicleTemplate, takeOffSpawnPostion));
    setShown(carCamObj, false);
    placeRig(multiPurposeCameerRig, CamPosition);
    if (GameObject* rig = multiPurposeCameerRig.get())
        if (auto* follow = rig->getComponent<AutoFollowCamera>()) {
            follow->setTarget(planeVeicle);
            follow->setEnabled(true);
        }
    handCrosshair(JetWingPlaneControllerUI, planeVeicle);
    activateModeCheckPoints();
    assembled_ = true;
    // Disabled while the object is still active. Left enabled, the component would get onEnable
    // when the vehicle is shown again, find assembled_ true and begin another assembly without a
    // zone.
    setEnabled(false);
    holdParked(&gameObject(), false);
    gameObject().setActive(false);
}

}  // namespace sky

/*
 * Turns the vehicle this component sits on into an aircraft through a chain of steps, each passing
 * the next one as its callback: the body is reshaped in three stages, then the left and right
 * wings are fitted. The right wing's step also starts a fade, and the swap handed to that fade
 * creates the flying vehicle, gives it the camera and throttle, and hides this one. The callbacks
 * capture `this`, so the component has to outlive the steps.
 */
#include "flight/air_craft_size_animation.h"

#include "flight/take_off_steps.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/car_camera.h"

namespace sky {

void AirCraftSizeAnimation::describe(Fields& f) {
    f("soundMaster", soundMaster)("metalHitSound", metalHitSound);
    f("aircraftVehicleTemplate", aircraftVehicleTemplate);
    f("takeOffSpawnPostion", takeOffSpawnPostion)("airCraftControllerUI", airCraftControllerUI);
    f("multiPurposeCameerRig", multiPurposeCameerRig)("CamPosition", CamPosition);
    f("carCamObj", carCamObj)("CarCanvas", CarCanvas)("carCanvasConttrols", carCanvasConttrols);
    f("Blackscreen", Blackscreen)("carCam", carCam)("leftWing", leftWing)("rightWing", rightWing);
    f("carScale", carScale)("leftWingPosition", leftWingPosition);
    f("rightWingPosition", rightWingPosition)("heightValue", heightValue);
    f("propellerPlaneVehicle", propellerPlaneVehicle);
    f.method("startFaderRoutine", &AirCraftSizeAnimation::startFaderRoutine);
}

void AirCraftSizeAnimation::onStart() {
    setKinematic(&gameObject(), false);
    setShown(carCanvasConttrols, false);
    // Only the first step is started here; ScaleZ runs when this one calls back, so the three
    // reshaping steps follow one another and do not compete for the same object.
    liftAndStretch(gameObject(), carScale, [this] { ScaleZ(); });
}

void AirCraftSizeAnimation::ScaleZ() {
    liftAndWiden(gameObject(), carScale, [this] { ScaleY(); });
}

void AirCraftSizeAnimation::ScaleY() {
    liftAndGrow(gameObject(), carScale, [this] { LeftWingPosition(); });
}

void AirCraftSizeAnimation::LeftWingPosition() {
    fitWing(leftWing, leftWingPosition, soundMaster.get(), metalHitSound, 0.5f, 0.5f,
            [this] { RightWingPosition(); });
}

void AirCraftSizeAnimation::RightWingPosition() {
    fitWing(rightWing, rightWingPosition, soundMaster.get(), metalHitSound, 0.7f, 0.9f,
            [this] { GunPosition(); });
    setKinematic(&gameObject(), false);
    // Called directly and not from the wing's callback, so the fade does not wait for GunPosition.
    startFaderRoutine();
}

void AirCraftSizeAnimation::GunPosition() {}

void AirCraftSizeAnimation::startFaderRoutine() {
    Engine::current().startSceneRoutine(FadeAnimation());
}

// Runs on the scene, not on the vehicle: the swap hides the vehicle and the fade goes on.
Routine AirCraftSizeAnimation::FadeAnimation() {
    return fadeAndSwap(*this, {Blackscreen, airCraftControllerUI, false, CarCanvas},
                       [this] { InstantiatingTemplate(); });
}

void AirCraftSizeAnimation::InstantiatingTemplate() {
    // Stored before the calls below, since both the camera rig and the throttle are handed this
    // reference.
    propellerPlaneVehicle =
        ObjectRef(createFlyingVehicle(aircraftVehicleTemplate, takeOffSpawnPostion));
    setShown(carCamObj, false);
    handToFollowRig(multiPurposeCameerRig, CamPosition, propellerPlaneVehicle);
    handThrottle(airCraftControllerUI, propellerPlaneVehicle);
    activateModeCheckPoints();
    holdParked(&gameObject(), false);
    // Left to the end, once the new vehicle has its camera and controls; the object is only
    // deactivated, not destroyed, so the fade that called this can still use the component.
    gameObject().setActive(false);
}

}  // namespace sky

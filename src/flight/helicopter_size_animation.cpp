/*
 * Turns the parked vehicle into a helicopter through a chain of tweens followed by a timed
 * routine. HelicopterTakeOff enables the component once its own fade is over, and onStart, ScaleZ,
 * ScaleY and HeliPropllerPosition then follow one another through completion callbacks.
 * startFaderRoutine hands FadeAnimation to the scene, which calls InstantiatingTemplate behind the
 * black screen to create the helicopter and hide the vehicle.
 */
#include "flight/helicopter_size_animation.h"

#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "platform/anim/tween_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_camera_config.h"

namespace sky {

void HelicopterSizeAnimation::describe(Fields& f) {
    f("helicopterVehicleTemplate", helicopterVehicleTemplate);
    f("takeOffSpawnPostion", takeOffSpawnPostion)("touchCanvas", touchCanvas);
    f("multiPurposeCameerRig", multiPurposeCameerRig)("CamPosition", CamPosition);
    f("carCamObj", carCamObj)("CarCanvas", CarCanvas)("helicopterVehicle", helicopterVehicle);
    f("camHeight", camHeight)("camDistance", camDistance);
    f("carCanvasConttrols", carCanvasConttrols)("Blackscreen", Blackscreen)("carCam", carCam);
    f("HeliPropellerWing", HeliPropellerWing)("carScale", carScale);
    f("HeliPropellerWingPosition", HeliPropellerWingPosition)("heightValue", heightValue);
    f.method("startFaderRoutine", &HelicopterSizeAnimation::startFaderRoutine);
}

void HelicopterSizeAnimation::onStart() {
    if (auto* config = getComponent<CarCameraConfig>()) {
        config->distance = float(camDistance);
        config->height = float(camHeight);
    }
    // The camera gets the same two numbers as the config; each has its own null check, so either
    // may be absent.
    if (CarCamera* camera = carCam.get()) {
        camera->TPSDistance = float(camDistance);
        camera->TPSHeight = float(camHeight);
    }
    setShown(carCanvasConttrols, false);
    // The stretch goes one axis at a time. With carScale (1.2, 1.5, 1.3) the targets are (1.2, 1,
    // 1) here, (1.2, 1, 1.2) in ScaleZ and (1.2, 1.5, 1.3) in ScaleY, so carScale.z counts only in
    // the last step.
    scaleStep(gameObject(), {carScale.x, 1, 1}, 0.5f).delay(0.75f).onComplete([this] { ScaleZ(); });
}

void HelicopterSizeAnimation::ScaleZ() {
    scaleStep(gameObject(), {carScale.x, 1, carScale.x}, -0.5f).onComplete([this] { ScaleY(); });
}

void HelicopterSizeAnimation::ScaleY() {
    scaleStep(gameObject(), carScale, 0.5f).onComplete([this] { HeliPropllerPosition(); });
    // The rise runs beside the last stretch; only the stretch's completion carries the chain on.
    raise(gameObject(), heightValue);
}

void HelicopterSizeAnimation::HeliPropllerPosition() {
    GameObject* rotor = HeliPropellerWing.get();
    TweenSystem& tweens = Engine::current().tweens();
    // A vehicle without a rotor model still goes on to take off, on time.
    if (!rotor) {
        tweens.delayedCall(0.5f, [this] { startFaderRoutine(); });
        return;
    }
    rotor->setActive(true);
    tweens.moveLocal(*rotor, HeliPropellerWingPosition, 0.5f)
        .ease(Ease::OutElastic)
        .onComplete([this] { startFaderRoutine(); });
}

void HelicopterSizeAnimation::startFaderRoutine() {
    setShown(Blackscreen, true);
    Engine::current().startSceneRoutine(FadeAnimation());
}

// Runs on the scene, not on the vehicle: the swap hides the vehicle and the fade goes on.
Routine HelicopterSizeAnimation::FadeAnimation() {
    // The routine can outlive this component, so the reference is tested after each wait before
    // any member is touched again.
    const ComponentRef<HelicopterSizeAnimation> self(this);
    setShown(Blackscreen, true);
    logDebug("FadeAnimation AirCraftAnimation  ----- FadeIn");
    fadeToBlack(Blackscreen);
    co_await wait(1.4f);
    // Behind an ending's panel no helicopter appears and no flight control shows.
    if (!self || levelIsOver()) co_return;
    setShown(touchCanvas, true);
    InstantiatingTemplate();
    logDebug("FadeAnimation AirCraftAnimation  ----- FadeIn");
    fadeFromBlack(Blackscreen);
    co_await wait(0.8f);
    // The vehicle is inactive by now but not destroyed by the swap, so the routine normally goes
    // on to hide the black screen, 2.2 s after the fade began (1.4 + 0.8).
    if (!self) co_return;
    setShown(Blackscreen, false);
}

void HelicopterSizeAnimation::InstantiatingTemplate() {
    // Assigned before the rig is set up, since handToFollowRig takes this reference as its target.
    helicopterVehicle =
        ObjectRef(createFlyingVehicle(helicopterVehicleTemplate, takeOffSpawnPostion));
    setShown(carCamObj, false);
    handToFollowRig(multiPurposeCameerRig, CamPosition, helicopterVehicle);
    // As the winged forms do: without it the helicopter's guidance arrow would never show
    // the way to the due checkpoint.
    activateModeCheckPoints();
    // Ends the hold that HelicopterTakeOff put on the vehicle with holdParked(car, true) before
    // its cutscene.
    holdParked(&gameObject(), false);
    gameObject().setActive(false);
}

}  // namespace sky

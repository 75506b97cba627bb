/*
 * Supplies the building blocks from which a take-off is put together: parking, growing the
 * vehicle, fitting wings, and replacing it with a flying one. The growth and wing steps return at
 * once and go on through tween callbacks, while the final swap is a coroutine that waits. The
 * later helpers connect the new vehicle to its camera rig, throttle and crosshair, or find it
 * again through the assembly component that made it. The functions keep no state of their own:
 * they work on the objects passed in and on the engine's preferences, tweens and renderer.
 */
#include "flight/take_off_steps.h"

#include "core/preference_keys.h"
#include "flight/air_craft_size_animation.h"
#include "flight/car_size_animation.h"
#include "flight/follow_target_camera.h"
#include "flight/gun.h"
#include "flight/helicopter_size_animation.h"
#include "flight/plane_movement.h"
#include "gameplay/game_manager.h"
#include "gameplay/mode_controller.h"
#include "gameplay/offscreen_marker.h"
#include "menus/image_fade.h"
#include "platform/anim/animation.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace sky {

void setShown(const ObjectRef& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

void setKinematic(GameObject* object, bool kinematic) {
    if (!object) return;
    if (auto* body = object->getComponent<Rigidbody>()) body->setKinematic(kinematic);
}

// The parked flag and the pause display follow `parked` both ways, but velocities are cleared only
// when parking, so a release leaves the body's motion alone. A vehicle without a
// MotorbikeController is still brought to rest.
void holdParked(GameObject* vehicle, bool parked) {
    if (!vehicle) return;
    if (auto* rider = vehicle->getComponent<MotorbikeController>()) rider->parked = parked;
    showParkedPause(parked);
    if (!parked) return;
    if (auto* body = vehicle->getComponent<Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

void placeAt(GameObject& object, const GameObject& at) {
    object.transform().setPosition(at.transform().position());
    object.transform().setRotation(at.transform().rotation());
}

// Both references must resolve; if either is empty the object stays where it is.
void placeAt(const ObjectRef& object, const ObjectRef& at) {
    GameObject* o = object.get();
    const GameObject* a = at.get();
    if (o && a) placeAt(*o, *a);
}

// The height is added to the current position at once, not tweened, so repeated calls add up: the
// three lift steps raise a vehicle by 1.5 + 0.5 + 0.25 = 2.25.
void raise(GameObject& object, float height) {
    object.transform().translate({0, height, 0});
}

// Only a BoxCollider is looked for; a zone with another shape is left unchanged.
void setZoneCollider(Component& zone, bool on) {
    if (auto* box = zone.getComponent<BoxCollider>()) box->setEnabled(on);
}

void enableAnimation(GameObject* object) {
    if (!object) return;
    if (auto* animation = object->getComponent<Animation>()) animation->setEnabled(true);
}

namespace {

// An empty reference or an object without an ImageFade gives nullptr, which turns both fades into
// no-ops.
ImageFade* fadeOf(const ObjectRef& blackScreen) {
    GameObject* o = blackScreen.get();
    return o ? o->getComponent<ImageFade>() : nullptr;
}

}  // namespace

void fadeToBlack(const ObjectRef& blackScreen) {
    if (ImageFade* fade = fadeOf(blackScreen)) fade->FadeImageIN();
}

void fadeFromBlack(const ObjectRef& blackScreen) {
    if (ImageFade* fade = fadeOf(blackScreen)) fade->FadeImageOut();
}

// OutElastic shoots past the target size and swings back before settling. The builder is returned
// so that the caller can attach its onComplete.
TweenBuilder scaleStep(GameObject& object, const glm::vec3& to, float duration) {
    return Engine::current().tweens().scale(object, to, duration).ease(Ease::OutElastic);
}

// The three steps bring in one axis after another. For a scale of (2, 3, 4) the targets are (2, 1,
// 1), then (2, 1, 2) from liftAndWiden, then (2, 3, 4) from liftAndGrow, so the height changes
// last and z passes through the x value.
void liftAndStretch(GameObject& root, const glm::vec3& scale, std::function<void()> next) {
    widenTheView();
    raise(root, 1.5f);
    scaleStep(root, {scale.x, 1, 1}, 0.5f).onComplete(std::move(next));
}

void liftAndWiden(GameObject& root, const glm::vec3& scale, std::function<void()> next) {
    logDebug("SACALE Z");
    raise(root, 0.5f);
    scaleStep(root, {scale.x, 1, scale.x}, -0.5f).onComplete(std::move(next));
}

void liftAndGrow(GameObject& root, const glm::vec3& scale, std::function<void()> next) {
    logDebug("SACALE Y");
    raise(root, 0.25f);
    scaleStep(root, scale, 0.5f).onComplete(std::move(next));
}

void fitWing(const ObjectRef& wing, const glm::vec3& rest, AudioSource* sound,
             const std::string& clip, float soundDelay, float slideDelay,
             std::function<void()> done) {
    // Sound is optional and has its own delay, so leaving it out does not shift the wing's timing.
    if (sound) {
        sound->setClip(clip);
        sound->playDelayed(soundDelay);
    }
    TweenSystem& tweens = Engine::current().tweens();
    GameObject* w = wing.get();
    // A vehicle without that wing still goes on to take off, on time.
    if (!w) {
        // Matches the slide's delay plus its 0.2 s run: with a slideDelay of 0.5, `done` comes
        // after 0.7 s with or without a wing.
        tweens.delayedCall(slideDelay + 0.2f, std::move(done));
        return;
    }
    // The wing is visible from now on, at its present local place, and starts moving only after
    // slideDelay.
    w->setActive(true);
    tweens.moveLocal(*w, rest, 0.2f).delay(slideDelay).onComplete(std::move(done));
}

Routine fadeAndSwap(Component& owner, WingedSwap parts, std::function<void()> swap) {
    // The owner can be destroyed during a wait, so it is tested through this reference after each
    // one and never used directly. `parts` and `swap` are taken by value and live in the
    // coroutine's frame.
    const ComponentRef<Component> self(&owner);
    co_await wait(6.4f);
    // Behind an ending's panel no flying vehicle appears and no flight control shows.
    if (!self || levelIsOver()) co_return;
    setShown(parts.blackScreen, true);
    logDebug("FadeAnimation CarSizeAnimation  ----- FadeIn");
    fadeToBlack(parts.blackScreen);
    setShown(parts.flightPanel, true);
    if (parts.animatePanel) enableAnimation(parts.flightPanel.get());
    swap();
    logDebug("FadeAnimation CarSizeAnimation   ----- FadeOut");
    fadeFromBlack(parts.blackScreen);
    co_await wait(0.8f);
    // The end of the level is no longer tested here: once the swap is done, the car canvas and
    // black screen are cleared even if the level has ended since.
    if (!self) co_return;
    setShown(parts.carCanvas, false);
    setShown(parts.blackScreen, false);
}

void widenTheView() {
    Engine& engine = Engine::current();
    // Must be a reference: changing a copy would leave the renderer's fog as it was. These
    // settings stay in force after the call, since nothing here puts the old values back.
    auto& fog = engine.renderer().settings().fog;
    fog.start = 0;
    fog.end = 3500;
    // The far clip lies short of the fog's end, at 3000 / 3500, or about 86% of the fog's range.
    if (GameObject* main = engine.findWithTag("MainCamera"))
        if (auto* camera = main->getComponent<Camera>()) camera->farClipPlane = 3000;
}

GameObject* createFlyingVehicle(const TemplateRef& vehicle, const ObjectRef& spawn) {
    const GameObject* at = spawn.get();
    if (!at) return nullptr;
    GameObject* made = instantiate(vehicle, at->transform().position(), at->transform().rotation());
    if (auto* plane = made ? made->getComponent<PlaneMovement>() : nullptr) {
        // Set either way, because debugON starts out true in PlaneMovement. When steering by tilt,
        // refZ keeps the value the new plane came with.
        plane->debugON = !steersByTilt();
        // Only a device held in the hand rests tilted; keys and buttons rest at 0, else a roll
        // key alone would also tip the nose.
        if (plane->debugON) plane->refZ = 0;
    }
    // Its guidance arrow, the first child of its first child, gets the screen's edge marker.
    if (made && made->childCount() > 0 && made->child(0)->childCount() > 0)
        OffscreenMarker::followEverywhere(ObjectRef(made->child(0)->child(0)));
    // A vehicle without a PlaneMovement or a guidance arrow is still returned; only the matching
    // setup is skipped.
    return made;
}

// The settings panel applies a stored 3 as tilt when it starts; the other schemes are buttons
// of one kind or another, which the plane reads as keys.
bool steersByTilt() {
    return Engine::current().prefs().getInt(prefkeys::Controls) == kTiltControls;
}

// Moved before it is shown, so whatever starts up with the rig already finds it in place.
void placeRig(const ObjectRef& rig, const ObjectRef& at) {
    placeAt(rig, at);
    setShown(rig, true);
}

void handToFollowRig(const ObjectRef& rig, const ObjectRef& at, const ObjectRef& vehicle) {
    placeRig(rig, at);
    if (GameObject* r = rig.get())
        if (auto* follow = r->getComponent<FollowTargetCamera>()) follow->Target = vehicle;
}

namespace {

// The member pointer says which field of the assembly component holds the vehicle it made, so one
// lookup serves all three kinds. A vehicle that exists but is switched off counts as not flying.
template <class Assembly>
GameObject* flyingFrom(const GameObject& bike, ObjectRef Assembly::*made) {
    const Assembly* assembly = bike.getComponent<Assembly>();
    GameObject* vehicle = assembly ? (assembly->*made).get() : nullptr;
    return vehicle && vehicle->activeSelf() ? vehicle : nullptr;
}

}  // namespace

GameObject* takeOffJetOf(const GameObject& bike) {
    return flyingFrom(bike, &CarSizeAnimation::planeVeicle);
}

// Tried in a fixed order, and the first active vehicle wins: with the jet switched off and the
// aircraft active, the aircraft is returned.
GameObject* takeOffVehicleOf(const GameObject& bike) {
    if (GameObject* jet = takeOffJetOf(bike)) return jet;
    if (GameObject* aircraft = flyingFrom(bike, &AirCraftSizeAnimation::propellerPlaneVehicle))
        return aircraft;
    return flyingFrom(bike, &HelicopterSizeAnimation::helicopterVehicle);
}

// The scale is reset even on a bike without a CarSizeAnimation. The bike's position, including the
// height added by the lift steps, and the jet itself are left to the caller.
void landTakeOffJet(GameObject& bike) {
    bike.transform().setLocalScale(glm::vec3(1.0f));
    if (const auto* assembly = bike.getComponent<CarSizeAnimation>()) {
        setShown(assembly->leftWing, false);
        setShown(assembly->rightWing, false);
        setShown(assembly->multiPurposeCameerRig, false);
    }
}

void handThrottle(const ObjectRef& panel, const ObjectRef& vehicle) {
    const GameObject* controls = panel.get();
    GameObject* flying = vehicle.get();
    if (!controls || !flying) return;
    // Only a vehicle with a PlaneMovement takes the slider; its `sl` is overwritten even if the
    // panel has none.
    if (auto* plane = flying->getComponent<PlaneMovement>())
        plane->sl = ComponentRef<Slider>(controls->getComponentInChildren<Slider>(true));
}

void handCrosshair(const ObjectRef& panel, const ObjectRef& vehicle) {
    GameObject* controls = panel.get();
    GameObject* flying = vehicle.get();
    Gun* gun = flying ? flying->getComponent<Gun>() : nullptr;
    // `cross` can be set only when a gun was found, so the test on `cross` below also covers the
    // use of `gun`.
    GameObject* cross = controls && gun ? controls->findChild("CrossHair") : nullptr;
    if (cross) gun->crossHair = ComponentRef<Image>(cross->getComponent<Image>());
}

void activateModeCheckPoints() {
    Engine& engine = Engine::current();
    static constexpr const char* kModeTags[] = {"tutorialMode", "freeMode", "careerMode"};
    const int mode = engine.prefs().getInt(prefkeys::SelectedMode);
    // The mode is an index into kModeTags (0 gives "tutorialMode", 2 gives "careerMode"), so a
    // stored value outside 0 to 2 must stop here, before the array is read.
    if (mode < 0 || mode > 2) return;
    if (ModeController* controller = modeControllerOn(engine.findWithTag(kModeTags[mode])))
        controller->activateLevelCheckPoints();
}

// Reads the preference on each call, so a caller that needs one steady answer must keep the
// result, as TakeOff does in onEnable.
int fittedPart() {
    return Engine::current().prefs().getInt(prefkeys::PartAttached);
}

}  // namespace sky

#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/scene/fields.h"

namespace sky {

class AudioSource;
class GameObject;
class TweenBuilder;

// The small steps the take-off zones and the assembly animations share.

// Shows or hides a referenced object; an empty reference is left alone.
void setShown(const ObjectRef& object, bool shown);
// Makes the object's body kinematic (frozen, moved only by code) or dynamic again.
void setKinematic(GameObject* object, bool kinematic);
// Holds the vehicle on its pad for a cut-scene: at rest and deaf to every control the player
// may still hold. `false` gives it back to the player.
void holdParked(GameObject* vehicle, bool parked);
// Places the object at the position, then the rotation, of `at`.
void placeAt(GameObject& object, const GameObject& at);
void placeAt(const ObjectRef& object, const ObjectRef& at);
void raise(GameObject& object, float height);
// Switches the zone's own box collider on or off.
void setZoneCollider(Component& zone, bool on);
// Enables the object's animation component, if it has one.
void enableAnimation(GameObject* object);

// The black screen's fade (ImageFade) towards black or away from it.
void fadeToBlack(const ObjectRef& blackScreen);
void fadeFromBlack(const ObjectRef& blackScreen);

// An elastic tween of the object's local scale.
TweenBuilder scaleStep(GameObject& object, const glm::vec3& to, float duration);
// The winged vehicles' three lift steps, each starting `next` when it ends: up 1.5 while
// stretching to (x, 1, 1) over 0.5 s (the view opens first); up 0.5 and at once to (x, 1, x);
// up 0.25 while growing to the full scale over 0.5 s.
void liftAndStretch(GameObject& root, const glm::vec3& scale, std::function<void()> next);
void liftAndWiden(GameObject& root, const glm::vec3& scale, std::function<void()> next);
void liftAndGrow(GameObject& root, const glm::vec3& scale, std::function<void()> next);
// Shows a wing, plays the clank after `soundDelay` and slides the wing to its rest place over
// 0.2 s after `slideDelay`; `done` runs when it is there.
void fitWing(const ObjectRef& wing, const glm::vec3& rest, AudioSource* sound,
             const std::string& clip, float soundDelay, float slideDelay,
             std::function<void()> done);

// What the winged vehicles' fade and swap works on.
struct WingedSwap {
    ObjectRef blackScreen;
    ObjectRef flightPanel;
    bool animatePanel = false;  // the panel's animation is enabled as it shows
    ObjectRef carCanvas;
};
// 6.4 s on, in one frame: black, the flight panel, `swap`, and the fade back; 0.8 s later the
// car canvas and the black screen go. It ends early once `owner` is gone, so run it on the
// scene: the swap hides the vehicle that owns it.
Routine fadeAndSwap(Component& owner, WingedSwap parts, std::function<void()> swap);

// The open sky of flight: fog from 0 to 3500 and a far clip of 3000 on the main camera.
void widenTheView();
// A new flying vehicle at the spawn point, or nullptr when its template is broken. A plane
// steers by the device's tilt when the player chose tilt, otherwise by its keys and buttons,
// whose neutral pitch is level.
GameObject* createFlyingVehicle(const TemplateRef& vehicle, const ObjectRef& spawn);
inline constexpr int kTiltControls = 3;
// "Controls" holds the tilt scheme.
bool steersByTilt();
// The flying vehicle's camera rig, placed at `at` and shown.
void placeRig(const ObjectRef& rig, const ObjectRef& at);
// The rig placed at `at` and shown, its FollowTargetCamera given the vehicle as its target.
void handToFollowRig(const ObjectRef& rig, const ObjectRef& at, const ObjectRef& vehicle);
// The jet a take-off made from this bike while it is out flying, else nullptr.
GameObject* takeOffJetOf(const GameObject& bike);
// The jet, aircraft or helicopter a take-off made from this bike while it flies, else nullptr.
GameObject* takeOffVehicleOf(const GameObject& bike);
// Back from a take-off's jet: the bike at its own size without the wings that grew on, the
// flight camera rig hidden.
void landTakeOffJet(GameObject& bike);
// The throttle slider on the flight panel (the first one in it) becomes the vehicle's throttle.
void handThrottle(const ObjectRef& panel, const ObjectRef& vehicle);
// The flight panel's crosshair (its child "CrossHair") becomes the sight of the vehicle's gun.
void handCrosshair(const ObjectRef& panel, const ObjectRef& vehicle);
// The mode being played shows its checkpoints again for the flying vehicle.
void activateModeCheckPoints();
// "PartAttached": 0 wings, 1 propeller, 2 rotor.
int fittedPart();

}  // namespace sky

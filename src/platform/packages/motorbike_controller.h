#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace sky {

class Input;
class Rigidbody;

// Rides a vehicle's Rigidbody from the ground controls, read as keys so that the keyboard and
// the on-screen TouchButtons (which hold the same keys) both work:
//   race "w" or "up", brake/reverse "s" or "down", steer "a"/"d" or "left"/"right",
//   nitro "space" or "left shift", reset "r".
// On the ground it also steers by the axis "Horizontal" (an on-screen wheel or thumb stick) and,
// while the car input mode is tilt, by the accelerometer's sideways reading: past
// `tiltDeadZone` g it steers, fully at `fullTilt` g.
//
// The bike hovers on a spring over a ray cast down from `probeHeight` above its origin, so its
// origin is the point where its wheels meet the ground and its colliders must sit higher than
// `probeHeight`. It owns its orientation (the body's rotation is frozen): it turns about its up
// axis, settles onto the slope under it, stays upright in the air and never tips over. Grip
// takes the sideways slide out of its velocity; the lean into turns is shown by `leanModel`
// alone, so the body and its colliders stay upright. A kinematic body is parked and left alone.
//
// Mode "flying" is the set-up of the flying twins: the vehicle flies on by itself at its cruise
// speed; race and brake climb and dive (the nose eases up or down to `climbAngle`), steering banks
// `leanModel` and turns, nitro speeds it up. It is steady and forgiving, so rings are easy to fly
// through on a phone; gravity does not pull at it.
class MotorbikeController : public Component {
public:
    enum class Mode { Ground, Flying };

    // Shown speed: the body's velocity magnitude times this.
    static constexpr float kSpeedFactor = 2.7f;

    // The body's velocity magnitude × kSpeedFactor, updated each physics step and each frame.
    float speed = 0.0f;
    // A parked bike reads no controls and no reset: a cut-scene that holds it on its pad keeps
    // it there whatever keys, pads or buttons the player still holds.
    bool parked = false;

    std::string mode = "ground";
    // Where the follow camera may sit: objects below the vehicle.
    std::vector<ObjectRef> cameraViewPoints;
    // The child that carries the visible bike and leans into turns.
    ObjectRef leanModel;

    // Speeds in shown units (as `speed` reads), rates in metres per second squared.
    float topSpeed = 80.0f;
    float nitroTopSpeed = 95.0f;
    float reverseSpeed = 15.0f;
    float acceleration = 12.0f;
    float nitroAcceleration = 18.0f;
    float brakeDeceleration = 20.0f;
    float coastDeceleration = 2.5f;
    // Degrees per second at moderate speed, and the fraction of it left at top speed.
    float turnRate = 80.0f;
    float highSpeedTurn = 0.5f;
    // How fast the steering follows the keys (full travel per second).
    float steerResponse = 5.0f;
    float tiltDeadZone = 0.06f;
    float fullTilt = 0.45f;
    // How fast sideways sliding dies away (per second); high values grip like rails.
    float grip = 14.0f;
    float leanAngle = 28.0f;
    float probeHeight = 0.3f;
    float suspensionStiffness = 250.0f;
    float suspensionDamping = 28.0f;
    // How fast the bike settles onto the slope below it, or upright in the air (per second).
    float alignRate = 8.0f;
    // How far a reset lifts the bike before setting it down upright.
    float resetLift = 0.5f;
    // Flying: cruise and boosted speeds (shown units), degrees per second of turn, the nose's
    // climb and dive angle and how fast it gets there, how fast the velocity follows the nose
    // (per second), and the bank shown in turns.
    float flySpeed = 85.0f;
    float flyBoostSpeed = 110.0f;
    float flyTurnRate = 90.0f;
    float climbAngle = 35.0f;
    float pitchResponse = 60.0f;
    float flyResponse = 3.0f;
    float bankAngle = 35.0f;

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;

    Mode currentMode() const { return mode_; }
    bool grounded() const { return grounded_; }
    // The nose's pitch in flight, degrees up.
    float pitch() const { return pitch_; }
    // The steering as it follows the keys, -1 (left) to 1 (right).
    float steering() const { return steer_; }
    // Upright where it is, at rest, a little above the ground.
    void resetUpright();

private:
    struct Controls {
        bool race = false;
        bool brake = false;
        float steer = 0.0f;
        bool nitro = false;
    };
    struct Ground {
        bool touching = false;
        glm::vec3 normal{0, 1, 0};
        float compression = 0.0f;  // metres the spring is pressed in
    };

    Controls readControls() const;
    float tiltSteer(const Input& in) const;
    void logTiltSide(float steer) const;
    Ground probeGround() const;
    void ride(const Controls& controls, const Ground& ground, float dt);
    void turn(const Ground& ground, float forwardSpeed, float dt);
    float driveSpeed(float forwardSpeed, const Controls& controls, float dt) const;
    float turnFactor(float forwardSpeed) const;
    void lean(float forwardSpeed, float dt);
    void fly(const Controls& controls, float dt);
    void tiltModel(float targetDegrees, float dt);

    Mode mode_ = Mode::Ground;
    ComponentRef<Rigidbody> body_;
    glm::quat leanBase_{1, 0, 0, 0};
    float steer_ = 0.0f;
    // The side the phone's tilt last steered to (-1, 0, 1), for the log.
    mutable int tiltSide_ = 0;
    float lean_ = 0.0f;
    float pitch_ = 0.0f;  // degrees, nose up
    bool grounded_ = false;
};

}  // namespace sky

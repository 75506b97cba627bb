#include "platform/packages/motorbike_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/input/input.h"
#include "platform/packages/car_input_mode.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/field_io.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

constexpr glm::vec3 kWorldUp{0, 1, 0};
// Below this forward speed (m/s) the brake reverses and the race key drives off.
constexpr float kStopped = 0.5f;
// Speeds (m/s) at which steering and lean reach their full effect.
constexpr float kFullTurnSpeed = 6.0f;
constexpr float kFullLeanSpeed = 8.0f;
// How far below the resting height the ground still carries the bike.
constexpr float kGroundReach = 0.5f;
// The ground still counts under a spring this far from touching (small bumps).
constexpr float kTouchSlack = 0.15f;
// Steering left in the air, as a fraction.
constexpr float kAirTurn = 0.3f;
constexpr float kLeanRate = 6.0f;

bool parseMode(const std::string& name, MotorbikeController::Mode& out) {
    if (name == "ground")
        out = MotorbikeController::Mode::Ground;
    else if (name == "flying")
        out = MotorbikeController::Mode::Flying;
    else
        return false;
    return true;
}

float approach(float value, float target, float maxStep) {
    if (value < target) return std::min(value + maxStep, target);
    return std::max(value - maxStep, target);
}

// The share of the way to a target covered in dt at `rate` per second, whatever the step.
float blend(float rate, float dt) {
    return 1.0f - std::exp(-rate * dt);
}

glm::vec3 alongPlane(const glm::vec3& v, const glm::vec3& normal) {
    return v - normal * glm::dot(v, normal);
}

// A rotation whose +Z is `forward` and +Y is `up` (forward need not be square to up).
glm::quat facing(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(alongPlane(forward, up));
    glm::vec3 right = glm::cross(up, f);
    return glm::quat_cast(glm::mat3(right, up, f));
}

// The heading the bike keeps when its up changes: its forward, or when that points along the
// new up (nose straight down or up), the direction its right hand leaves.
glm::vec3 headingOn(const Transform& t, const glm::vec3& up) {
    glm::vec3 along = alongPlane(t.forward(), up);
    if (glm::dot(along, along) > 1e-4f) return along;
    return glm::cross(t.right(), up);
}

bool held(const Input& in, const char* key, const char* other) {
    return in.getKey(key) || in.getKey(other);
}

}  // namespace

void MotorbikeController::describe(Fields& f) {
    f("mode", mode);
    if (auto* reader = dynamic_cast<FieldReader*>(&f); reader && !parseMode(mode, mode_))
        reader->fail("mode", "expected \"ground\" or \"flying\"");
    f("cameraViewPoints", cameraViewPoints)("leanModel", leanModel);
    f("topSpeed", topSpeed)("nitroTopSpeed", nitroTopSpeed)("reverseSpeed", reverseSpeed);
    f("acceleration", acceleration)("nitroAcceleration", nitroAcceleration);
    f("brakeDeceleration", brakeDeceleration)("coastDeceleration", coastDeceleration);
    f("turnRate", turnRate)("highSpeedTurn", highSpeedTurn)("steerResponse", steerResponse);
    f("tiltDeadZone", tiltDeadZone)("fullTilt", fullTilt);
    f("grip", grip)("leanAngle", leanAngle)("probeHeight", probeHeight);
    f("suspensionStiffness", suspensionStiffness)("suspensionDamping", suspensionDamping);
    f("alignRate", alignRate)("resetLift", resetLift);
    f("flySpeed", flySpeed)("flyBoostSpeed", flyBoostSpeed)("flyTurnRate", flyTurnRate);
    f("climbAngle", climbAngle)("pitchResponse", pitchResponse)("flyResponse", flyResponse);
    f("bankAngle", bankAngle);
}

void MotorbikeController::onStart() {
    if (!parseMode(mode, mode_)) {
        logError(gameObject().path() + ": MotorbikeController: unknown mode \"" + mode +
                 "\"; it rides on the ground");
        mode_ = Mode::Ground;
    }
    body_ = getComponent<Rigidbody>();
    if (!body_) {
        logError(gameObject().path() + ": MotorbikeController: no Rigidbody to ride");
        return;
    }
    // The controller turns the bike; collisions must not spin or topple it.
    body_->setFreezeRotation(true);
    if (mode_ == Mode::Flying) body_->setUseGravity(false);
    if (leanModel) leanBase_ = leanModel->transform().localRotation();
}

// A key goes down for one frame, which may hold no physics step: the reset is taken here. The
// speed is brought up to date after the frame's steps too, so that it always matches the body.
void MotorbikeController::onUpdate() {
    if (mode_ == Mode::Ground && !parked && Engine::current().input().getKeyDown("r"))
        resetUpright();
    if (body_) speed = glm::length(body_->velocity()) * kSpeedFactor;
}

void MotorbikeController::onPhysicsStep() {
    if (!body_) return;
    // The body's velocity as the last step left it, which is what it holds between steps.
    speed = glm::length(body_->velocity()) * kSpeedFactor;
    // A kinematic body is parked: only code moves it (a cut-scene, a conversion).
    if (body_->isKinematic()) return;
    const float dt = Engine::current().time().deltaTime();
    if (mode_ == Mode::Ground) {
        ride(readControls(), probeGround(), dt);
    } else {
        fly(readControls(), dt);
    }
}

void MotorbikeController::resetUpright() {
    Transform& t = transform();
    glm::vec3 heading = headingOn(t, kWorldUp);
    t.setPosition(t.position() + kWorldUp * resetLift);
    t.setRotation(facing(heading, kWorldUp));
    if (body_) {
        body_->setVelocity(glm::vec3(0.0f));
        body_->setAngularVelocity(glm::vec3(0.0f));
    }
    steer_ = 0.0f;
    lean_ = 0.0f;
    if (leanModel) leanModel->transform().setLocalRotation(leanBase_);
}

MotorbikeController::Controls MotorbikeController::readControls() const {
    const Input& in = Engine::current().input();
    Controls c;
    if (parked) return c;
    c.race = held(in, "w", "up");
    c.brake = held(in, "s", "down");
    c.steer = float(held(in, "d", "right")) - float(held(in, "a", "left"));
    // The flying twins keep their buttons: a phone held at a slant must not bank them.
    if (mode_ == Mode::Ground) c.steer += in.getAxis("Horizontal") + tiltSteer(in);
    c.steer = std::clamp(c.steer, -1.0f, 1.0f);
    c.nitro = held(in, "space", "left shift");
    return c;
}

// A phone tipped to the right reads +x: the bike steers right, in proportion past the dead zone.
float MotorbikeController::tiltSteer(const Input& in) const {
    if (CarInputMode::current() != MobileController::Gyro) return 0.0f;
    const float x = in.acceleration().x;
    const float past = std::abs(x) - tiltDeadZone;
    const float span = std::max(fullTilt - tiltDeadZone, 1e-3f);
    const float steer = past > 0.0f ? std::copysign(std::min(past / span, 1.0f), x) : 0.0f;
    logTiltSide(steer);
    return steer;
}

// A line when the tilt starts steering to a side or stops: a phone's sensor is seen at work.
void MotorbikeController::logTiltSide(float steer) const {
    const int side = (steer > 0.0f) - (steer < 0.0f);
    if (side == tiltSide_) return;
    tiltSide_ = side;
    logDebug(side > 0   ? "tilt steers right"
             : side < 0 ? "tilt steers left"
                        : "tilt steers straight");
}

MotorbikeController::Ground MotorbikeController::probeGround() const {
    const Transform& t = transform();
    const glm::vec3 down = -t.up();
    const glm::vec3 from = t.position() - down * probeHeight;
    // The spring rests where it carries the bike's weight with its origin on the ground.
    const float rest = probeHeight + 9.81f / std::max(suspensionStiffness, 1.0f);
    auto hit = Engine::current().physics().raycast(from, down, rest + kGroundReach);
    Ground g;
    if (!hit) return g;
    g.compression = rest - hit->distance;
    g.touching = g.compression > -kTouchSlack;
    g.normal = hit->normal;
    return g;
}

void MotorbikeController::ride(const Controls& controls, const Ground& ground, float dt) {
    grounded_ = ground.touching;
    const glm::vec3 n = ground.touching ? ground.normal : kWorldUp;
    const float forwardSpeed = glm::dot(body_->velocity(), transform().forward());
    steer_ = approach(steer_, controls.steer, steerResponse * dt);
    turn(ground, forwardSpeed, dt);
    lean(forwardSpeed, dt);
    if (!ground.touching) return;

    const glm::vec3 forward = glm::normalize(alongPlane(transform().forward(), n));
    const glm::vec3 right = glm::cross(n, forward);
    const glm::vec3 v = body_->velocity();
    float along = driveSpeed(glm::dot(v, forward), controls, dt);
    float sideways = glm::dot(v, right) * (1.0f - blend(grip, dt));
    float normal = glm::dot(v, n);
    if (ground.compression > 0) {
        // A spring only pushes: it never pulls the bike down off a ramp's lip.
        float push = suspensionStiffness * ground.compression - suspensionDamping * normal;
        normal += std::max(push, 0.0f) * dt;
    }
    body_->setVelocity(forward * along + right * sideways + n * normal);
}

void MotorbikeController::turn(const Ground& ground, float forwardSpeed, float dt) {
    Transform& t = transform();
    const glm::vec3 targetUp = ground.touching ? ground.normal : kWorldUp;
    glm::vec3 up = glm::mix(t.up(), targetUp, blend(alignRate, dt));
    up = glm::dot(up, up) > 1e-6f ? glm::normalize(up) : targetUp;
    float yaw = glm::radians(turnRate) * steer_ * turnFactor(forwardSpeed) * dt;
    if (!ground.touching) yaw *= kAirTurn;
    // Backing up, the bike turns the other way, as a rider pushing it would.
    if (forwardSpeed < 0) yaw = -yaw;
    glm::vec3 heading = glm::angleAxis(yaw, up) * headingOn(t, up);
    t.setRotation(facing(heading, up));
}

float MotorbikeController::turnFactor(float forwardSpeed) const {
    const float s = std::abs(forwardSpeed);
    const float top = topSpeed / kSpeedFactor;
    const float atSpeed = std::clamp(s / top, 0.0f, 1.0f);
    return std::min(s / kFullTurnSpeed, 1.0f) * glm::mix(1.0f, highSpeedTurn, atSpeed);
}

float MotorbikeController::driveSpeed(float forwardSpeed, const Controls& c, float dt) const {
    const float top = (c.nitro ? nitroTopSpeed : topSpeed) / kSpeedFactor;
    const float push = c.nitro ? nitroAcceleration : acceleration;
    const float v = forwardSpeed;
    if (c.brake && v > kStopped) return std::max(v - brakeDeceleration * dt, 0.0f);
    if (c.race && v < -kStopped) return std::min(v + brakeDeceleration * dt, 0.0f);
    if (c.race && v < top) {
        // Pull fades as the square of the speed, so the bike eases into its top speed.
        const float r = v / top;
        return std::min(v + push * (1.0f - r * r) * dt, top);
    }
    if (c.race) return approach(v, top, coastDeceleration * dt);
    if (c.brake) return approach(v, -reverseSpeed / kSpeedFactor, acceleration * 0.5f * dt);
    return approach(v, 0.0f, coastDeceleration * dt);
}

void MotorbikeController::lean(float forwardSpeed, float dt) {
    const float reach = std::min(std::abs(forwardSpeed) / kFullLeanSpeed, 1.0f);
    tiltModel(grounded_ ? -steer_ * leanAngle * reach : 0.0f, dt);
}

void MotorbikeController::tiltModel(float targetDegrees, float dt) {
    if (!leanModel) return;
    lean_ += (targetDegrees - lean_) * blend(kLeanRate, dt);
    leanModel->transform().setLocalRotation(
        leanBase_ * glm::angleAxis(glm::radians(lean_), glm::vec3(0, 0, 1)));
}

void MotorbikeController::fly(const Controls& c, float dt) {
    Transform& t = transform();
    steer_ = approach(steer_, c.steer, steerResponse * dt);
    const float climb = float(c.race) - float(c.brake);
    pitch_ = approach(pitch_, climb * climbAngle, pitchResponse * dt);
    const float yaw = glm::radians(flyTurnRate) * steer_ * dt;
    const glm::vec3 heading = glm::angleAxis(yaw, kWorldUp) * headingOn(t, kWorldUp);
    // A positive turn about +X puts the nose down, so climbing turns the other way.
    t.setRotation(facing(heading, kWorldUp) *
                  glm::angleAxis(glm::radians(-pitch_), glm::vec3(1, 0, 0)));
    const float cruise = (c.nitro ? flyBoostSpeed : flySpeed) / kSpeedFactor;
    body_->setVelocity(glm::mix(body_->velocity(), t.forward() * cruise, blend(flyResponse, dt)));
    tiltModel(-steer_ * bankAngle, dt);
}

}  // namespace sky

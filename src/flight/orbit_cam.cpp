/*
 * Places a camera around a target from two sets of values: the wanted ones, which other code may
 * change, and the current ones (the _curr fields), from which the pose is built. A late update
 * bounds the wanted values, eases the current ones toward them, may override the rotation from the
 * target's facing, lets a sphere cast shorten the current distance, and then writes the transform.
 * That order matters, because the later steps replace what easing left in the current values.
 * Without a target the update changes nothing.
 */
#include "flight/orbit_cam.h"

#include <algorithm>
#include <cmath>

#include "flight/camera_maths.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/fields.h"

namespace sky {

void OrbitCam::describe(Fields& f) {
    f("Target", Target)("Distance", Distance)("Rotation", Rotation)("Tilt", Tilt);
    f("Smoothing", Smoothing)("ZoomDampening", ZoomDampening);
    f("RotationDampening", RotationDampening)("TiltDampening", TiltDampening);
    f("MinDistance", MinDistance)("MaxDistance", MaxDistance);
    f("MinRotation", MinRotation)("MaxRotation", MaxRotation);
    f("MinTilt", MinTilt)("MaxTilt", MaxTilt);
    f("CollisionDetection", CollisionDetection)("CameraRadius", CameraRadius);
    f("AutoSetIgnoreLayers", AutoSetIgnoreLayers);
    f("CollisionIgnoreLayerMask", CollisionIgnoreLayerMask);
    f("FollowBehind", FollowBehind)("FollowRotationOffset", FollowRotationOffset);
    f("_currDistance", _currDistance)("_currRotation", _currRotation)("_currTilt", _currTilt);
    f.method("ForceFollowBehind", &OrbitCam::ForceFollowBehind);
}

void OrbitCam::onStart() {
    // UpdateCamera writes the rotation itself, so physics must not turn the body as well.
    if (Rigidbody* body = getComponent<Rigidbody>()) body->setFreezeRotation(true);
    // Starting at the wanted values spares the first frames an ease-in from zero.
    _currDistance = Distance;
    _currRotation = Rotation;
    _currTilt = Tilt;
    _prevHits.reserve(1);
}

void OrbitCam::onLateUpdate() {
    GameObject* target = Target.get();
    if (!target) return;
    keepInBounds();
    ease(Engine::current().time().deltaTime());
    if (FollowBehind) ForceFollowBehind();
    if (CollisionDetection) {
        // A mask that is already set wins, including one set here on an earlier frame. A target on
        // layer 8 gives 256; the modulo keeps the shift below 32, beyond which it would be
        // undefined.
        if (AutoSetIgnoreLayers && CollisionIgnoreLayerMask == 0)
            CollisionIgnoreLayerMask = int(1u << (unsigned(target->layer()) % 32u));
        CheckCollisions();
    }
    UpdateCamera();
}

// The remainder keeps its sign and lies between -360 and 360, so one turn is enough: 550 leaves
// 190 and becomes -170. NaN and infinity become 0.
float OrbitCam::WrapAngle(float angle) {
    // Whole turns first, so a wild value takes no more than one step below.
    if (!std::isfinite(angle)) return 0.0f;
    angle = std::fmod(angle, 360.0f);
    if (angle < -180.0f) angle += 360.0f;
    if (angle > 180.0f) angle -= 360.0f;
    return angle;
}

// Wrapping comes before clamping, so a tilt of 400 becomes 40 instead of sticking at MaxTilt. The
// inner max keeps the upper bound from falling below the lower one, which std::clamp does not
// allow; reversed limits collapse to the minimum.
void OrbitCam::keepInBounds() {
    Rotation = WrapAngle(Rotation);
    Tilt = WrapAngle(Tilt);
    Tilt = std::clamp(Tilt, MinTilt, std::max(MinTilt, MaxTilt));
    Distance = std::clamp(Distance, MinDistance, std::max(MinDistance, MaxDistance));
    Rotation = std::clamp(Rotation, MinRotation, std::max(MinRotation, MaxRotation));
}

void OrbitCam::ease(float dt) {
    if (!Smoothing) {
        _currRotation = Rotation;
        _currDistance = Distance;
        _currTilt = Tilt;
        return;
    }
    // The share of the gap closed this frame: 0.02 s at rate 5 closes a tenth, taking a distance
    // of 10 to 10.6 when 16 is wanted. The cap at 1 stops a long frame from overshooting.
    auto share = [dt](float rate) { return std::clamp(dt * rate, 0.0f, 1.0f); };
    _currRotation = lerpAngle(_currRotation, Rotation, share(RotationDampening));
    _currDistance = glm::mix(_currDistance, Distance, share(ZoomDampening));
    _currTilt = lerpAngle(_currTilt, Tilt, share(TiltDampening));
}

// Sets the wanted and current rotation together, so the turn is immediate. The arc cosine gives an
// angle without a side, and the sign of the x part supplies it: a target facing +X has its back at
// 90 degrees on the negative side, and -90 + 180 gives a rotation of 90.
void OrbitCam::ForceFollowBehind() {
    GameObject* target = Target.get();
    if (!target) return;
    const glm::vec3 back = -target->transform().forward();
    const glm::vec3 forward(0, 0, 1), right(1, 0, 0);
    const float length = glm::length(back);
    const float cosine = length > 0.0f ? glm::dot(forward, back) / length : 1.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    const float angle = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    const float sign = glm::dot(back, right) > 0.0f ? 1.0f : -1.0f;
    Rotation = _currRotation = FollowRotationOffset + (angle * sign + 180.0f);
}

glm::vec3 OrbitCam::orbitDirection() const {
    // The same angles and the same -Z offset as in UpdateCamera, so this points from the target to
    // the camera.
    return Transform::fromEuler({_currTilt, _currRotation, 0}) * glm::vec3(0, 0, -1);
}

void OrbitCam::CheckCollisions() {
    GameObject* target = Target.get();
    _prevHits.clear();
    if (!target) return;
    const glm::vec3 from = target->transform().position();
    // The cast runs from the target outward, so the hit is the obstacle nearest the target. Its
    // length is the wanted Distance, which lets a pulled-in camera find out that the way has
    // cleared.
    glm::vec3 direction = transform().position() - from;
    // A camera standing on its target has no direction of its own yet: the orbit gives one.
    direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : orbitDirection();
    // The sphere starts inside the target's own collider: the target is no obstacle.
    const auto hit = Engine::current().physics().sphereCast(
        from, CameraRadius, direction, Distance, ~std::uint32_t(CollisionIgnoreLayerMask), false,
        target);
    if (!hit) return;
    _prevHits.push_back(*hit);
    // A hit at 7 puts the camera at 6.95. MinDistance bounds the wanted distance and not this one,
    // so a near obstacle can bring the camera closer than that.
    _currDistance = hit->distance - kObstacleGap;
}

void OrbitCam::UpdateCamera() {
    GameObject* target = Target.get();
    if (!target) return;
    // One rotation both swings the offset and turns the camera, which keeps the target straight
    // ahead along +Z.
    const glm::quat rotation = Transform::fromEuler({_currTilt, _currRotation, 0});
    const glm::vec3 position =
        rotation * glm::vec3(0, 0, -_currDistance) + target->transform().position();
    if (Camera* camera = getComponent<Camera>(); camera && camera->orthographic)
        camera->orthographicSize = _currDistance;
    transform().setRotation(rotation);
    transform().setPosition(position);
}

// With both sets equal, easing has no gap to close. The transform moves at the next late update,
// after the wanted values have been bounded.
void OrbitCam::SnapTo(float distance, float rotation, float tilt) {
    Distance = _currDistance = distance;
    Rotation = _currRotation = rotation;
    Tilt = _currTilt = tilt;
}

}  // namespace sky

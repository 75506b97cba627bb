/*
 * Eases a camera rig towards its target's position and level direction of travel, a little each
 * frame. Without a target the rig stays where it is.
 */
#include "platform/packages/auto_follow_camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace sky {

void AutoFollowCamera::describe(Fields& f) {
    f("target", target)("moveSpeed", moveSpeed)("turnSpeed", turnSpeed);
    f("travelSpeed", travelSpeed);
}

void AutoFollowCamera::setTarget(ObjectRef newTarget) {
    target = newTarget;
}

glm::vec3 AutoFollowCamera::travelDirection(const GameObject& t) const {
    glm::vec3 way = t.transform().forward();
    if (const auto* body = t.getComponent<Rigidbody>()) {
        const glm::vec3 v = body->velocity();
        if (glm::length(v) > travelSpeed) way = v;
    }
    way.y = 0;
    // Normalizing a vector of almost no length would give NaNs, so a direction with no level part
    // becomes +Z.
    return glm::dot(way, way) > 1e-8f ? glm::normalize(way) : glm::vec3(0, 0, 1);
}

void AutoFollowCamera::onLateUpdate() {
    const GameObject* t = target.get();
    if (!t) return;
    const float dt = Engine::current().time().deltaTime();
    Transform& rig = transform();
    // The exponential makes the glide independent of frame rate. At moveSpeed 3 a frame of 1/60 s
    // covers 1 - exp(-0.05), about 4.9% of the way, and two such frames cover as much as one of
    // 1/30 s.
    rig.setPosition(
        glm::mix(rig.position(), t->transform().position(), 1.0f - std::exp(-moveSpeed * dt)));
    rig.setRotation(glm::slerp(rig.rotation(), Transform::lookRotation(travelDirection(*t)),
                               1.0f - std::exp(-turnSpeed * dt)));
}

}  // namespace sky

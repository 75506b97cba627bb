/*
 * Eases the rig toward its target by a fraction of the remaining gap each physics step, so it
 * moves quickly when far and gently when near.
 */
#include "flight/follow_target_camera.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void FollowTargetCamera::describe(Fields& f) {
    f("Target", Target)("PositionFolowForce", PositionFolowForce);
    f("RotationFolowForce", RotationFolowForce);
}

void FollowTargetCamera::onPhysicsStep() {
    GameObject* target = Target.get();
    if (!target) return;
    const float step = Engine::current().time().deltaTime();
    const Transform& goal = target->transform();
    glm::vec3 heading = goal.forward();
    // Normalizing a zero vector would divide by zero, so +z stands in.
    heading = glm::length(heading) > 0.0f ? glm::normalize(heading) : glm::vec3(0, 0, 1);

    Transform& rig = transform();
    // At force 5 and a 0.02 s step this covers 0.1 of the gap; the clamp prevents overshoot.
    const float move = std::clamp(PositionFolowForce * step, 0.0f, 1.0f);
    rig.setPosition(glm::mix(rig.position(), goal.position(), move));
    const float turn = std::clamp(RotationFolowForce * step, 0.0f, 1.0f);
    rig.setRotation(glm::slerp(rig.rotation(), Transform::lookRotation(heading), turn));
}

}  // namespace sky

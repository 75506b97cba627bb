/*
 * Turns its object towards a target in the late update, in one go or by a clamped step.
 */
#include "gameplay/look_at_target_controller.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void LookAtTargetController::describe(Fields& f) {
    f("Target", Target)("smooth", smooth)("damping", damping);
}

void LookAtTargetController::onLateUpdate() {
    GameObject* target = Target.get();
    if (!target) return;
    glm::vec3 toTarget = target->transform().position() - transform().position();
    // At the target's own position there is no direction to look in, so the rotation stays.
    if (glm::dot(toTarget, toTarget) < 1e-12f) return;
    glm::quat look = Transform::lookRotation(toTarget);
    if (smooth) {
        // With damping 6, a 0.05 s frame turns 0.3 of the way; a 0.2 s frame gives 1.2, clamped so
        // it cannot overshoot.
        float share = std::clamp(damping * Engine::current().time().deltaTime(), 0.0f, 1.0f);
        look = glm::slerp(transform().rotation(), look, share);
    }
    transform().setRotation(look);
}

}  // namespace sky

/*
 * Closes a fixed fraction of the remaining gap per physics step, so the approach slows as it
 * nears: with posF 0.1 and a resting goal, a gap of 10 becomes 9, then 8.1. Without a reference
 * the camera stays put.
 */
#include "flight/camera_movement.h"

#include <algorithm>

#include "flight/camera_maths.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void CameraMovement::describe(Fields& f) {
    f("reference", reference)("posF", posF)("rotF", rotF);
}

void CameraMovement::onPhysicsStep() {
    GameObject* goal = reference.get();
    if (!goal) return;
    Transform& self = transform();
    const Transform& to = goal->transform();
    // Fractions are clamped because one above 1 would overshoot the goal.
    self.setPosition(glm::mix(self.position(), to.position(), std::clamp(posF, 0.0f, 1.0f)));
    self.setRotation(nlerp(self.rotation(), to.rotation(), std::clamp(rotF, 0.0f, 1.0f)));
}

}  // namespace sky

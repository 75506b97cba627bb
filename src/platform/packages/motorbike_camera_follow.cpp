/*
 * Moves its object towards the rig's current view point in the late update, asking the rig for
 * view point and target afresh every time. The first update that finds a view point jumps there
 * and sets placed_; later ones blend position and rotation by a share derived from the frame time.
 * When there is a target, either position goes through keptClear() before it is applied.
 */
#include "platform/packages/motorbike_camera_follow.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace sky {

void MotorbikeCameraFollow::describe(Fields& f) {
    f("positionDamping", positionDamping)("rotationDamping", rotationDamping);
    f("pivotHeight", pivotHeight)("clearance", clearance);
}

void MotorbikeCameraFollow::onLateUpdate() {
    const auto* rig = getComponent<MotorbikeCamera>();
    if (!rig || !rig->isActiveAndEnabled()) return;
    const GameObject* view = rig->viewPoint();
    if (!view) return;
    const Transform& to = view->transform();
    Transform& t = transform();
    const GameObject* target = rig->target.get();
    if (!placed_) {
        t.setPosition(target ? keptClear(*target, to.position()) : to.position());
        t.setRotation(to.rotation());
        placed_ = true;
        return;
    }
    const float dt = Engine::current().time().deltaTime();
    // With a damping of 10, one frame of 0.1 s covers 1 - e^-1, about 63% of the gap, and two
    // frames of 0.05 s cover the same.
    const float move = 1.0f - std::exp(-positionDamping * dt);
    const float spin = 1.0f - std::exp(-rotationDamping * dt);
    const glm::vec3 wanted = glm::mix(t.position(), to.position(), move);
    t.setPosition(target ? keptClear(*target, wanted) : wanted);
    t.setRotation(glm::slerp(t.rotation(), to.rotation(), spin));
}

// The wanted place, or the point short of the first scenery between it and the target. The
// target's own body is no obstacle.
glm::vec3 MotorbikeCameraFollow::keptClear(const GameObject& target,
                                           const glm::vec3& wanted) const {
    const Transform& at = target.transform();
    const glm::vec3 pivot = at.position() + at.up() * pivotHeight;
    const glm::vec3 way = wanted - pivot;
    const float reach = glm::length(way);
    // A way this short gives no usable direction to cast along, and reach is a divisor below.
    if (reach < 1e-4f) return wanted;
    const auto hit = Engine::current().physics().sphereCast(pivot, clearance, way, reach);
    if (!hit || (hit->rigidbody && hit->rigidbody == target.getComponent<Rigidbody>()))
        return wanted;
    // way is not normalized, so the hit distance becomes a fraction of it: a hit at 2 of 8 stops a
    // quarter of the way out.
    return pivot + way * (hit->distance / reach);
}

}  // namespace sky

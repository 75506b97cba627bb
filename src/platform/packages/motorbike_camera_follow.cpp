#include "platform/packages/motorbike_camera_follow.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/scene/fields.h"

namespace sky {

void MotorbikeCameraFollow::describe(Fields& f) {
    f("positionDamping", positionDamping)("rotationDamping", rotationDamping);
}

void MotorbikeCameraFollow::onLateUpdate() {
    const auto* rig = getComponent<MotorbikeCamera>();
    if (!rig || !rig->isActiveAndEnabled()) return;
    const GameObject* view = rig->viewPoint();
    if (!view) return;
    const Transform& to = view->transform();
    Transform& t = transform();
    if (!placed_) {
        t.setPosition(to.position());
        t.setRotation(to.rotation());
        placed_ = true;
        return;
    }
    const float dt = Engine::current().time().deltaTime();
    const float move = 1.0f - std::exp(-positionDamping * dt);
    const float spin = 1.0f - std::exp(-rotationDamping * dt);
    t.setPosition(glm::mix(t.position(), to.position(), move));
    t.setRotation(glm::slerp(t.rotation(), to.rotation(), spin));
}

}  // namespace sky

/*
 * Places a camera behind and above its target and turns it to look at the target. placed_
 * separates the first frame after enabling or a new target, which jumps straight into place, from
 * later ones, which ease.
 */
#include "platform/packages/car_camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/packages/car_camera_config.h"
#include "platform/scene/fields.h"

namespace sky {

void CarCamera::describe(Fields& f) {
    f("target", target)("TPSDistance", TPSDistance)("TPSHeight", TPSHeight);
    f("followDamping", followDamping);
}

void CarCamera::onEnable() {
    placed_ = false;
}

void CarCamera::setTarget(ObjectRef newTarget) {
    target = newTarget;
    placed_ = false;
    // The values are copied once, here; a target without a config keeps the distance and height
    // already set.
    if (GameObject* t = target.get())
        if (const auto* config = t->getComponent<CarCameraConfig>()) {
            TPSDistance = config->distance;
            TPSHeight = config->height;
        }
}

glm::vec3 CarCamera::wantedPosition(const Transform& to) const {
    glm::vec3 back = to.forward();
    back.y = 0;
    back = glm::dot(back, back) > 1e-8f ? glm::normalize(back) : glm::vec3(0, 0, 1);
    // For a target at the origin facing +Z, distance 6 and height 2 give (0, 2, -6).
    return to.position() - back * TPSDistance + glm::vec3(0, TPSHeight, 0);
}

void CarCamera::onLateUpdate() {
    const GameObject* t = target.get();
    if (!t) return;
    const Transform& to = t->transform();
    Transform& own = transform();
    const glm::vec3 wanted = wantedPosition(to);
    const float dt = Engine::current().time().deltaTime();
    const float share = placed_ ? 1.0f - std::exp(-followDamping * dt) : 1.0f;
    own.setPosition(glm::mix(own.position(), wanted, share));
    // Measured from the position just set, so the camera faces the target even while it lags
    // behind.
    const glm::vec3 look = to.position() - own.position();
    if (glm::dot(look, look) > 1e-8f) own.setRotation(Transform::lookRotation(look));
    placed_ = true;
}

}  // namespace sky

/*
 * Copies the pose of the active rig onto this object, and when the rig is inactive turns the
 * object in place towards the target of the rig's MotorbikeCamera.
 */
#include "gameplay/camera_mount.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/scene/fields.h"

namespace sky {

void CameraMount::describe(Fields& f) {
    f("rig", rig)("turnRate", turnRate);
}

void CameraMount::onLateUpdate() {
    GameObject* r = rig.get();
    if (!r) return;
    if (r->activeInHierarchy()) {
        transform().setPosition(r->transform().position());
        transform().setRotation(r->transform().rotation());
        return;
    }
    const MotorbikeCamera* follow = r->getComponent<MotorbikeCamera>();
    const GameObject* vehicle = follow ? follow->target.get() : nullptr;
    if (!vehicle) return;
    const glm::vec3 toVehicle = vehicle->transform().position() - transform().position();
    if (glm::dot(toVehicle, toVehicle) < 1e-6f) return;
    // A 0.02 s frame at turnRate 1.5 covers 3% of the turn still left, so the turn eases out; the
    // clamp keeps a long frame from overshooting.
    const float share =
        std::clamp(turnRate * Engine::current().time().unscaledDeltaTime(), 0.0f, 1.0f);
    transform().setRotation(
        glm::slerp(transform().rotation(), Transform::lookRotation(toVehicle), share));
}

}  // namespace sky

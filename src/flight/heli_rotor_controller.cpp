/*
 * Advances one angle every frame and writes it over the matching component of the starting
 * rotation. The speed comes from the scene or from setRotarSpeed, which clamps it.
 */
#include "flight/heli_rotor_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void HeliRotorController::setRotarSpeed(float value) {
    _rotarSpeed = std::clamp(value, 0.0f, kMaxSpeed);
}

void HeliRotorController::describe(Fields& f) {
    f("RotateAxis", RotateAxis, range(X, Z))("_rotarSpeed", _rotarSpeed, range(0, kMaxSpeed));
    f("rotateDegree", rotateDegree);
}

void HeliRotorController::onStart() {
    OriginalRotate = transform().localEulerAngles();
}

void HeliRotorController::onUpdate() {
    // Wrapping keeps the angle small: 350 plus 3000 * 0.02 gives 410, stored as 50.
    rotateDegree =
        std::fmod(rotateDegree + _rotarSpeed * Engine::current().time().deltaTime(), 360.0f);
    glm::vec3 angles = OriginalRotate;
    angles[std::clamp(RotateAxis, int(X), int(Z))] = rotateDegree;
    transform().setLocalEulerAngles(angles);
}

}  // namespace sky

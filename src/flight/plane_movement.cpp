/*
 * Flies a rigidbody by forces and torque, applied once per physics step. onPhysicsStep takes the
 * throttle from the slider, measures the speed, lets readInputs fill accX and accZ, and then
 * applies thrust, torque and lift. The inputs have to be read before the dead-zone test, which
 * would otherwise judge the previous step's values.
 */
#include "flight/plane_movement.h"

#include <cmath>

#include <glm/glm.hpp>

#include "core/play_action.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"
#include "platform/ui/slider.h"

namespace sky {

void PlaneMovement::describe(Fields& f) {
    f("accX", accX)("accZ", accZ)("rb", rb)("speed", speed)("maxSpeed", maxSpeed);
    f("rotSpeedX", rotSpeedX)("rotSpeedZ", rotSpeedZ)("thHold", thHold)("refZ", refZ);
    f("debugON", debugON)("debugAccX", debugAccX)("debugAccZ", debugAccZ);
    f("forceCoef", forceCoef)("forceCoef_S", forceCoef_S)("COM", COM)("sl", sl);
    f("destroyPlane", destroyPlane)("triggerDestroyPlane", triggerDestroyPlane);
    f.method("restartGame", &PlaneMovement::restartGame);
}

void PlaneMovement::onStart() {
    rb = ComponentRef<Rigidbody>(getComponent<Rigidbody>());
    triggerDestroyPlane = false;
}

void PlaneMovement::onPhysicsStep() {
    // A vehicle handed no throttle slider keeps the throttle its template set.
    if (const Slider* slider = sl.get()) forceCoef_S = slider->value;
    Rigidbody* body = rb.get();
    if (!body) return;
    // The cap limits the speed used for lift, not the body itself; a maxSpeed of 0 means no lift.
    speed = std::min(glm::length(body->velocity()), maxSpeed);
    readInputs();
    const Transform& place = transform();
    body->addForce(place.forward() * (forceCoef * forceCoef_S));
    // Passing the threshold on one axis lets both act. With refZ and thHold at 0.2, accZ from
    // about 0 to 0.4 is neutral.
    if (outsideDeadZone())
        body->addRelativeTorque({(accZ - refZ) * rotSpeedZ, 0.0f, accX * rotSpeedX});
    // Twice the speed gives four times the lift, and a closed throttle gives none.
    body->addForce(place.up() * (speed * speed * forceCoef_S * 70.0f));
}

void PlaneMovement::readInputs() {
    const Input& input = Engine::current().input();
    if (!debugON) {
        const glm::vec3 g = input.acceleration();
        accX = -g.x;
        accZ = -g.z;
        return;
    }
    accX = -debugAccX;
    accZ = -debugAccZ;
    // Keys replace the debug values, and the later test wins: A and D together act as D.
    if (input.getKey("a")) accX = 1;
    if (input.getKey("d")) accX = -1;
    if (input.getKey("w")) accZ = 1;
    if (input.getKey("s")) accZ = -1;
}

bool PlaneMovement::outsideDeadZone() const {
    return std::abs(accX) > thHold || std::abs(accZ - refZ) > thHold;
}

void PlaneMovement::restartGame() {
    loadSceneDirectly("packageScene");
}

}  // namespace sky

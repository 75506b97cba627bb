/*
 * Compares, once a frame, which side of the ring's plane the flying vehicle is on with the state
 * last shown, and touches the message only when that answer changes. The retry button takes a
 * second path: it moves the vehicle, then resets the same state itself.
 */
#include "gameplay/missed_ring_hint.h"

#include <glm/glm.hpp>

#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "gameplay/mode_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace sky {

void MissedRingHint::describe(Fields& f) {
    f("gm", gm)("ring", ring)("message", message)("completePanel", completePanel);
    f("retryPoint", retryPoint)("retrySpeed", retrySpeed, range(0, 1e3))("text", text)(
        "beyondMetres", beyondMetres, range(0, 1e4));
    f.method("tryAgain", &MissedRingHint::tryAgain);
}

// Past the ring's plane the way it is flown through, in a flying vehicle.
bool MissedRingHint::past() const {
    if (!gm || !ring || (completePanel && completePanel->activeSelf())) return false;
    const GameObject* vehicle = gm->playerVehicle();
    const ObjectRef* bike = entry(gm->mskBikes, gm->vehicleIndex());
    // The chosen bike being the player's vehicle means nothing is flying yet, so no hint is due.
    if (!vehicle || (bike && bike->get() == vehicle)) return false;
    const Transform& r = ring->transform();
    // Signed distance along the ring's forward axis: facing +z at z = 100, a vehicle at z = 150
    // gives 50, which exceeds 40.
    return glm::dot(vehicle->transform().position() - r.position(), r.forward()) > beyondMetres;
}

void MissedRingHint::onUpdate() {
    const bool now = past();
    if (now == showing_) return;
    showing_ = now;
    show(message, now);
    if (now) setChildText(message, text);
}

void MissedRingHint::tryAgain() {
    GameObject* vehicle = gm ? gm->playerVehicle() : nullptr;
    if (!vehicle || !retryPoint) return;
    placeAt(*vehicle, *retryPoint);
    if (auto* body = vehicle->getComponent<Rigidbody>()) {
        body->setVelocity(retryPoint->transform().forward() * retrySpeed);
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    // Flag and message change together; with the flag left true, onUpdate could see no change and
    // keep the message hidden.
    showing_ = false;
    show(message, false);
}

}  // namespace sky

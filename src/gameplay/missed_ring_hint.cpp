#include "gameplay/missed_ring_hint.h"

#include <glm/glm.hpp>

#include "gameplay/game_manager.h"
#include "gameplay/mode_controller.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void MissedRingHint::describe(Fields& f) {
    f("gm", gm)("ring", ring)("message", message)("completePanel", completePanel);
    f("text", text)("beyondMetres", beyondMetres, range(0, 1e4));
}

// Past the ring's plane the way it is flown through, in a flying vehicle.
bool MissedRingHint::past() const {
    if (!gm || !ring || (completePanel && completePanel->activeSelf())) return false;
    const GameObject* vehicle = gm->playerVehicle();
    const ObjectRef* bike = entry(gm->mskBikes, gm->vehicleIndex());
    if (!vehicle || (bike && bike->get() == vehicle)) return false;
    const Transform& r = ring->transform();
    return glm::dot(vehicle->transform().position() - r.position(), r.forward()) > beyondMetres;
}

void MissedRingHint::onUpdate() {
    const bool now = past();
    if (now == showing_) return;
    showing_ = now;
    show(message, now);
    if (now) setChildText(message, text);
}

}  // namespace sky

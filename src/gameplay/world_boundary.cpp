#include "gameplay/world_boundary.h"

#include <algorithm>

#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "gameplay/mode_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

// How far inside the edge a flying vehicle comes back, so that it is not out again at once.
constexpr float kInsideMetres = 30.0f;

}  // namespace

void WorldBoundary::describe(Fields& f) {
    f("gm", gm)("areaMin", areaMin)("areaMax", areaMax)("ceiling", ceiling);
    f("graceSeconds", graceSeconds, range(0, 60))("warning", warning);
}

bool WorldBoundary::inside(const glm::vec3& at) const {
    return at.x >= areaMin.x && at.x <= areaMax.x && at.z >= areaMin.y && at.z <= areaMax.y &&
           at.y <= ceiling;
}

// A bike cannot leave the map but by the sea, which ends the run by itself.
GameObject* WorldBoundary::flyingVehicle() const {
    GameObject* vehicle = gm ? gm->playerVehicle() : nullptr;
    const ObjectRef* bike = gm ? entry(gm->mskBikes, gm->vehicleIndex()) : nullptr;
    return bike && bike->get() == vehicle ? nullptr : vehicle;
}

void WorldBoundary::onUpdate() {
    GameObject* vehicle = flyingVehicle();
    const bool out = vehicle && !inside(vehicle->transform().position());
    if (!out) {
        if (outside_ > 0) show(warning, false);
        outside_ = 0;
        return;
    }
    if (outside_ == 0) show(warning, true);
    outside_ += Engine::current().time().deltaTime();
    if (outside_ < graceSeconds) return;
    turnRound(*vehicle);
    show(warning, false);
    outside_ = 0;
    ++returns_;
}

// Level, nose towards the middle of the map, at the speed it flew, a little inside the edge and
// under the ceiling.
void WorldBoundary::turnRound(GameObject& vehicle) {
    Transform& t = vehicle.transform();
    glm::vec3 at = t.position();
    at.x = glm::clamp(at.x, areaMin.x + kInsideMetres, areaMax.x - kInsideMetres);
    at.z = glm::clamp(at.z, areaMin.y + kInsideMetres, areaMax.y - kInsideMetres);
    at.y = std::min(at.y, ceiling - kInsideMetres);
    const glm::vec2 middle = (areaMin + areaMax) / 2.0f;
    const glm::vec3 home = glm::normalize(glm::vec3(middle.x - at.x, 0.0f, middle.y - at.z));
    t.setPosition(at);
    t.setRotation(Transform::lookRotation(home));
    if (auto* body = vehicle.getComponent<Rigidbody>()) {
        body->setVelocity(home * glm::length(body->velocity()));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

}  // namespace sky

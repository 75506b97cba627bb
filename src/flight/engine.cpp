#include "flight/engine.h"

#include "flight/plane_movement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void engine::describe(Fields& f) {
    f("rotSpeed", rotSpeed)("planeMovScript", planeMovScript)("rotAngle", rotAngle);
}

// Colliders of the vehicles are tagged "Player" too: the plane is the tagged object that flies.
void engine::onStart() {
    for (GameObject* player : Engine::current().findAllWithTag("Player"))
        if (auto* plane = player->getComponent<PlaneMovement>()) {
            planeMovScript = ComponentRef<PlaneMovement>(plane);
            return;
        }
}

void engine::onPhysicsStep() {
    const PlaneMovement* plane = planeMovScript.get();
    if (!plane) return;
    rotAngle += rotSpeed * plane->speed * Engine::current().time().deltaTime();
    transform().setLocalEulerAngles({0.0f, 0.0f, rotAngle});
}

}  // namespace sky

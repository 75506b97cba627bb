#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

class GameManager;
class GameObject;

// The edge of the world, in every mode: a player's flying vehicle past the play area (a
// rectangle on the map and a ceiling) sees `warning`; still out `graceSeconds` later (game
// time), it is turned round at the edge, level, towards the middle of the map at its own speed.
class WorldBoundary : public Component {
public:
    ComponentRef<GameManager> gm;
    glm::vec2 areaMin{-1100.0f, -800.0f};  // x and z, metres
    glm::vec2 areaMax{1150.0f, 1150.0f};
    float ceiling = 400.0f;
    float graceSeconds = 4.0f;
    ObjectRef warning;

    void describe(Fields& f) override;
    void onUpdate() override;

    // Times a vehicle was brought back.
    int returns() const { return returns_; }

private:
    GameObject* flyingVehicle() const;
    bool inside(const glm::vec3& at) const;
    void turnRound(GameObject& vehicle);

    float outside_ = 0.0f;
    int returns_ = 0;
};

}  // namespace sky

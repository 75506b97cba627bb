#pragma once

#include <glm/glm.hpp>

#include "flight/control_panel.h"
#include "platform/core/component.h"

namespace sky {

class AudioSource;
class HeliRotorController;
class Rigidbody;

// The helicopter's flight model. The engine force (the throttle, raised and lowered by the
// speed keys) lifts the body, less and less as it climbs toward EffectiveHeight; the other keys
// ease a two-axis input that pushes it forward, turns it and tilts it to match. On the ground
// only the throttle acts; in the air it keeps between 8 and 20 or so.
class HelicopterController : public Component {
public:
    ComponentRef<AudioSource> HelicopterSound;
    ComponentRef<class ControlPanel> ControlPanel;
    ComponentRef<Rigidbody> HelicopterModel;
    ComponentRef<HeliRotorController> MainRotorController;
    ComponentRef<HeliRotorController> SubRotorController;
    float TurnForce = 3;
    float ForwardForce = 10;
    float ForwardTiltForce = 20;
    float TurnTiltForce = 30;
    float EffectiveHeight = 100;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    float _engineForce = 0;
    glm::vec2 hMove{0.0f};
    glm::vec2 hTilt{0.0f};
    float hTurn = 0;
    bool IsOnGround = true;

    float EngineForce() const { return _engineForce; }
    void setEngineForce(float value);

    void describe(Fields& f) override;
    void onStart() override;
    void onPhysicsStep() override;
    void onCollisionEnter(const Collision&) override { IsOnGround = true; }
    void onCollisionExit(const Collision&) override { IsOnGround = false; }

    void OnKeyPressed(PressedKeys obj);
    void LiftProcess();
    void MoveProcess();
    void TiltProcess();

private:
    void turnByKey(float sign);
};

}  // namespace sky

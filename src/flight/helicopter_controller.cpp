/*
 * Turns held keys into forces and tilt on the helicopter's body. onStart connects OnKeyPressed to
 * the control panel, and that handler changes the engine force and the input hMove. onPhysicsStep
 * reads both to apply lift, push, turn and tilt, while the collision callbacks set IsOnGround,
 * which decides the keys and throttle limits that apply.
 */
#include "flight/helicopter_controller.h"

#include <algorithm>
#include <cmath>

#include "flight/heli_rotor_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace sky {
namespace {

float stepLength() {
    return Engine::current().time().fixedDeltaTime;
}

// The step that brings an input back toward 0.
float decay(float input, float step) {
    if (input > 0) return -step;
    if (input < 0) return step;
    return 0;
}

}  // namespace

void HelicopterController::describe(Fields& f) {
    f("HelicopterSound", HelicopterSound)("ControlPanel", ControlPanel);
    f("HelicopterModel", HelicopterModel)("MainRotorController", MainRotorController);
    f("SubRotorController", SubRotorController)("TurnForce", TurnForce);
    f("ForwardForce", ForwardForce)("ForwardTiltForce", ForwardTiltForce);
    f("TurnTiltForce", TurnTiltForce)("EffectiveHeight", EffectiveHeight, range(0.01, 1e6));
    f("turnTiltForcePercent", turnTiltForcePercent)("turnForcePercent", turnForcePercent);
    f("_engineForce", _engineForce)("hMove", hMove)("hTilt", hTilt)("hTurn", hTurn);
    f("IsOnGround", IsOnGround);
}

void HelicopterController::setEngineForce(float value) {
    // Rotors and sound follow the throttle: a force of 20 gives 1600 and 800 degrees per second
    // and a pitch of 0.5. The main rotor reaches its 3000 cap at 37.5.
    if (auto* rotor = MainRotorController.get()) rotor->setRotarSpeed(value * 80);
    if (auto* rotor = SubRotorController.get()) rotor->setRotarSpeed(value * 40);
    if (auto* sound = HelicopterSound.get()) sound->setPitch(std::clamp(value / 40, 0.0f, 1.2f));
    _engineForce = value;
}

// A template cannot name its own root: a helicopter given no body or sound flies its own.
void HelicopterController::onStart() {
    if (!HelicopterModel) HelicopterModel = ComponentRef<Rigidbody>(getComponent<Rigidbody>());
    if (!HelicopterSound) HelicopterSound = ComponentRef<AudioSource>(getComponent<AudioSource>());
    // The class keyword is needed because the member ControlPanel hides the type of the same name.
    if (auto* panel = getComponent<class ControlPanel>())
        panel->KeyPressed = [self = ComponentRef<HelicopterController>(this)](PressedKeys keys) {
            if (HelicopterController* h = self.get()) h->OnKeyPressed(keys);
        };
}

void HelicopterController::onPhysicsStep() {
    // The three steps below use the body without checking it, so this guard must stay ahead of
    // them.
    if (!HelicopterModel) return;
    LiftProcess();
    MoveProcess();
    TiltProcess();
}

void HelicopterController::OnKeyPressed(PressedKeys obj) {
    const float step = stepLength();
    // Each axis starts with a step back toward 0, which a held key replaces. With hMove.y at 0.5
    // and a step of 0.02, Forward gives 0.52 and no key gives 0.48. Keys come in code order, so
    // Back wins over Forward when both are held.
    float dy = decay(hMove.y, step);
    float dx = decay(hMove.x, step);
    for (PressedKeyCode key : obj) {
        switch (key) {
            case SpeedUpPressed:
                setEngineForce(EngineForce() + 0.1f);
                // In the air, reaching 25 drops the force back to 20, so holding the key cycles
                // between the two.
                if (EngineForce() >= 25 && !IsOnGround) setEngineForce(20);
                break;
            case SpeedDownPressed:
                setEngineForce(EngineForce() - 0.7f);
                // The airborne floor is 8, so 8.5 less 0.7 becomes 8 and not 7.8; on the ground
                // the floor is 0.
                if (EngineForce() <= 8 && !IsOnGround) setEngineForce(8);
                if (EngineForce() < 0 && IsOnGround) setEngineForce(0);
                break;
            default:
                if (IsOnGround) break;
                if (key == ForwardPressed) dy = step;
                if (key == BackPressed) dy = -step;
                if (key == LeftPressed) dx = -step;
                if (key == RightPressed) dx = step;
                if (key == TurnLeftPressed) turnByKey(-1);
                if (key == TurnRightPressed) turnByKey(1);
        }
    }
    hMove.x = std::clamp(hMove.x + dx, -1.0f, 1.0f);
    hMove.y = std::clamp(hMove.y + dy, -1.0f, 1.0f);
}

void HelicopterController::turnByKey(float sign) {
    Rigidbody* body = HelicopterModel.get();
    if (!body) return;
    // Forward or backward input weakens the turn: with the default 1.3, the factor is 1.3 at rest
    // and 0.3 at full input.
    body->addRelativeTorque(
        {0.0f, sign * (turnForcePercent - std::abs(hMove.y)) * body->mass(), 0.0f});
}

void HelicopterController::LiftProcess() {
    Rigidbody* body = HelicopterModel.get();
    const Transform& place = body->transform();
    // Lift fades linearly with world height: at y 25 of 100, k is 0.75, and from 100 up it is 0.
    // Below y 0 it stays at 1.
    const float k = 1 - std::clamp(place.position().y / EffectiveHeight, 0.0f, 1.0f);
    // Multiplying by mass makes the acceleration the same for a light or a heavy body.
    body->addForce(place.up() * (_engineForce * k * body->mass()));
}

void HelicopterController::MoveProcess() {
    Rigidbody* body = HelicopterModel.get();
    // Forward input blends in a reduced turn: with hMove.x at 1 and the default 1.5, full forward
    // gives 0.5 and no forward gives 1. Backward input leaves hMove.x as it is.
    const float turn = glm::mix(hMove.x, hMove.x * (turnTiltForcePercent - std::abs(hMove.y)),
                                std::max(0.0f, hMove.y));
    // TurnForce is both the size of the target and the easing rate: at 3 and a 0.02 s step, hTurn
    // closes 0.06 of the gap.
    hTurn = glm::mix(hTurn, TurnForce * turn, std::clamp(stepLength() * TurnForce, 0.0f, 1.0f));
    body->addRelativeTorque({0.0f, hTurn * body->mass(), 0.0f});
    // Backward input gives no push here; it still tilts the model in TiltProcess.
    body->addForce(body->transform().forward() *
                   std::max(0.0f, hMove.y * ForwardForce * body->mass()));
}

void HelicopterController::TiltProcess() {
    const float step = std::clamp(stepLength(), 0.0f, 1.0f);
    hTilt.x = glm::mix(hTilt.x, hMove.x * TurnTiltForce, step);
    hTilt.y = glm::mix(hTilt.y, hMove.y * ForwardTiltForce, step);
    Transform& model = HelicopterModel->transform();
    // Pitch and roll are overwritten from the eased tilt, but yaw is read back so that the turn
    // made by the torques is kept.
    model.setLocalEulerAngles({hTilt.y, model.localEulerAngles().y, -hTilt.x});
}

}  // namespace sky

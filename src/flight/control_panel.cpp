/*
 * Turns the configured key names into a list of held controls each physics step and hands it to
 * the one KeyPressed listener.
 */
#include "flight/control_panel.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"

namespace sky {

void ControlPanel::describe(Fields& f) {
    f("SpeedUp", SpeedUp)("SpeedDown", SpeedDown)("Forward", Forward)("Back", Back);
    f("Left", Left)("Right", Right)("TurnLeft", TurnLeft)("TurnRight", TurnRight);
    f("MusicOffOn", MusicOffOn);
}

// Scene values are in by now: a scene's own key names are the ones read.
void ControlPanel::onCreate() {
    // The order must match PressedKeyCode, because onPhysicsStep casts the index: slot 2 holds
    // Forward and yields ForwardPressed.
    keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
}

void ControlPanel::onPhysicsStep() {
    const Input& input = Engine::current().input();
    std::array<PressedKeyCode, kKeyCount> held{};
    std::size_t count = 0;
    for (int i = 0; i < kKeyCount; ++i)
        if (input.getKey(keyCodes[std::size_t(i)])) held[count++] = PressedKeyCode(i);
    // The span views the local array, so a listener must not keep it after the call.
    if (KeyPressed) KeyPressed(PressedKeys(held.data(), count));
}

}  // namespace sky

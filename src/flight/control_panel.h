#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

#include "platform/core/component.h"

namespace sky {

enum PressedKeyCode : int {
    SpeedUpPressed = 0,
    SpeedDownPressed = 1,
    ForwardPressed = 2,
    BackPressed = 3,
    LeftPressed = 4,
    RightPressed = 5,
    TurnLeftPressed = 6,
    TurnRightPressed = 7,
};

using PressedKeys = std::span<const PressedKeyCode>;

// The helicopter's eight control keys, read each physics step through the touch-input rig, so
// its on-screen buttons fly it as the keyboard does; the held ones go to KeyPressed, in key
// order, every step (an empty list too).
class ControlPanel : public Component {
public:
    static constexpr int kKeyCount = 8;
    std::string SpeedUp = "space";
    std::string SpeedDown = "c";
    std::string Forward = "w";
    std::string Back = "s";
    std::string Left = "a";
    std::string Right = "d";
    std::string TurnLeft = "q";
    std::string TurnRight = "e";
    std::string MusicOffOn = "m";
    std::array<std::string, kKeyCount> keyCodes;
    std::function<void(PressedKeys)> KeyPressed;

    void describe(Fields& f) override;
    void onCreate() override;
    void onPhysicsStep() override;
};

}  // namespace sky

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace sky {

class Input;

enum class GamepadButton { A, B, X, Y, Start, DpadUp, DpadDown, DpadLeft, DpadRight };
enum class GamepadAxis { LeftX, LeftY, LeftTrigger, RightTrigger };

// What a gamepad control holds: a key of the keyboard's names, so that the game (and the
// on-screen buttons of the touch-input rig) read pads, keys and fingers alike.
struct GamepadBinding {
    enum class Source { Button, TriggerPulled, StickLeft, StickRight } source;
    int control;  // a GamepadButton, or the GamepadAxis the source reads
    std::string_view key;
};

// The default mapping: right trigger races ("w"), left trigger brakes ("s"), the left stick
// steers ("a", "d") and tilts the desktop's accelerometer, A is nitro ("space"), X fires
// ("left ctrl"), Y resets ("r"), Start and B are "escape", the D-pad holds the arrow keys.
inline constexpr GamepadBinding kGamepadBindings[] = {
    {GamepadBinding::Source::TriggerPulled, int(GamepadAxis::RightTrigger), "w"},
    {GamepadBinding::Source::TriggerPulled, int(GamepadAxis::LeftTrigger), "s"},
    {GamepadBinding::Source::StickLeft, int(GamepadAxis::LeftX), "a"},
    {GamepadBinding::Source::StickRight, int(GamepadAxis::LeftX), "d"},
    {GamepadBinding::Source::Button, int(GamepadButton::A), "space"},
    {GamepadBinding::Source::Button, int(GamepadButton::X), "left ctrl"},
    {GamepadBinding::Source::Button, int(GamepadButton::Y), "r"},
    {GamepadBinding::Source::Button, int(GamepadButton::Start), "escape"},
    {GamepadBinding::Source::Button, int(GamepadButton::B), "escape"},
    {GamepadBinding::Source::Button, int(GamepadButton::DpadUp), "up"},
    {GamepadBinding::Source::Button, int(GamepadButton::DpadDown), "down"},
    {GamepadBinding::Source::Button, int(GamepadButton::DpadLeft), "left"},
    {GamepadBinding::Source::Button, int(GamepadButton::DpadRight), "right"},
};

// The pad's controls that hold `key`, as a player names them ("right trigger", "A", "D-pad up"),
// joined by " / "; "" when no control holds it.
std::string gamepadControlsOf(std::string_view key);

// The connected game controllers, turned into held keys by kGamepadBindings, and their left
// sticks into the desktop's simulated tilt. A key is held while any pad holds it, through the
// touch-input rig's channel, so the keyboard letting go of the same key does not release it.
// A pad that goes away lets go of everything it held, its tilt included.
class Gamepads {
public:
    static constexpr float kTriggerPulled = 0.35f;
    // Sticks rest a little off centre; nearer than this they tilt nothing.
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kStickPushed = 0.5f;

    explicit Gamepads(Input& input) : input_(input) {}
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // `pad` is the controller's own id; sticks read -1 to 1 (y up), triggers 0 to 1.
    void setButton(int pad, GamepadButton button, bool down);
    void setAxis(int pad, GamepadAxis axis, float value);
    void disconnect(int pad);

    // Opens controllers as they are added (those present at start are announced as added),
    // closes them as they go, and feeds their buttons and axes in; false for other events.
    bool handleSdlEvent(const SDL_Event& event);

private:
    static constexpr std::size_t kBindings = std::size(kGamepadBindings);
    struct Pad {
        int id;
        void* controller;  // SDL_GameController, or null for a pad fed by hand
        std::array<float, 4> axes{};
        std::array<bool, 9> buttons{};
    };
    Pad& pad(int id);
    static bool holds(const Pad& pad, const GamepadBinding& binding);
    void refresh();
    void tilt();

    Input& input_;
    std::vector<Pad> pads_;
    std::array<bool, kBindings> held_{};
};

}  // namespace sky

/*
 * Turns SDL controller events into held keys and a stick tilt on Input, and names the controls
 * bound to a key. handleSdlEvent translates SDL's buttons and axes through two tables and passes
 * them to setButton and setAxis, which store the value in the pad's record. After such a change
 * refresh works out the bound keys from the pads together, sends Input just those that changed,
 * and ends with tilt. Because the result is rebuilt from the stored pads, dropping a pad's record
 * is enough to let go of what it held.
 */
#include "platform/input/gamepads.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/input/input.h"

namespace sky {

namespace {

std::string_view controlName(const GamepadBinding& b) {
    using Source = GamepadBinding::Source;
    // Indexed by the binding's control number, so the order has to stay that of GamepadButton:
    // DpadUp is 5 and finds "D-pad up".
    constexpr std::string_view kButtons[] = {
        "A", "B", "X", "Y", "Start", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
    switch (b.source) {
        case Source::Button:
            return kButtons[b.control];
        case Source::TriggerPulled:
            return b.control == int(GamepadAxis::RightTrigger) ? "right trigger" : "left trigger";
        case Source::StickLeft:
            return "left stick left";
        case Source::StickRight:
            return "left stick right";
    }
    return {};
}

}  // namespace

// Names come out in the order of the binding table, so "escape" gives "Start / B". The key is
// compared exactly, case included.
std::string gamepadControlsOf(std::string_view key) {
    std::string names;
    for (const GamepadBinding& b : kGamepadBindings) {
        if (b.key != key) continue;
        if (!names.empty()) names += " / ";
        names += controlName(b);
    }
    return names;
}

namespace {

constexpr float kAxisRange = 32767.0f;

struct ButtonName {
    int sdl;
    GamepadButton button;
};
// An SDL button without a row here changes nothing, though handleSdlEvent still reports its event
// as handled.
constexpr ButtonName kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
};

struct AxisName {
    int sdl;
    GamepadAxis axis;
    float sign;  // SDL's stick y grows downward; ours grows upward
};
constexpr AxisName kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX, 1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY, -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::LeftTrigger, 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::RightTrigger, 1.0f},
};

}  // namespace

Gamepads::~Gamepads() {
    for (const Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
}

// Finds the pad or adds one with centred axes and no buttons down. The reference points into
// pads_, so it must not be kept across a call that adds or removes a pad.
Gamepads::Pad& Gamepads::pad(int id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back({id, nullptr});
    return pads_.back();
}

void Gamepads::setButton(int id, GamepadButton button, bool down) {
    pad(id).buttons[std::size_t(button)] = down;
    refresh();
}

void Gamepads::setAxis(int id, GamepadAxis axis, float value) {
    pad(id).axes[std::size_t(axis)] = value;
    refresh();
}

void Gamepads::disconnect(int id) {
    // An id that was never seen is ignored.
    auto gone = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (gone == pads_.end()) return;
    if (gone->controller)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(gone->controller));
    // The record has to go before refresh runs, so that the keys are worked out from the remaining
    // pads and one held by another pad stays down.
    pads_.erase(gone);
    refresh();
}

bool Gamepads::holds(const Pad& pad, const GamepadBinding& binding) {
    // Buttons are answered before the axis read below, since a button number can be as high as 8
    // while a pad has only 4 axes.
    if (binding.source == GamepadBinding::Source::Button)
        return pad.buttons[std::size_t(binding.control)];
    const float axis = pad.axes[std::size_t(binding.control)];
    switch (binding.source) {
        case GamepadBinding::Source::Button:
            return false;
        case GamepadBinding::Source::TriggerPulled:
            return axis >= kTriggerPulled;
        case GamepadBinding::Source::StickLeft:
            return axis <= -kStickPushed;
        case GamepadBinding::Source::StickRight:
            return axis >= kStickPushed;
    }
    return false;
}

// Several controls may hold one key (B and Start both hold "escape"): the first binding of a
// key keeps the key's state.
void Gamepads::refresh() {
    // With Start at index 7 and B at 8, index 7 looks at both for "escape" and index 8 is skipped,
    // so letting go of B while Start is down keeps the key held. The skipped entry's held_ stays
    // false.
    for (std::size_t i = 0; i < kBindings; ++i) {
        const std::string_view key = kGamepadBindings[i].key;
        bool first = true;
        for (std::size_t j = 0; j < i && first; ++j)
            first = kGamepadBindings[j].key != key;
        if (!first) continue;
        bool down = false;
        for (std::size_t j = i; j < kBindings && !down; ++j)
            if (kGamepadBindings[j].key == key)
                for (const Pad& p : pads_)
                    down = down || holds(p, kGamepadBindings[j]);
        // Only changes are sent. Otherwise a small stick movement would write the other bound keys
        // again and release one that an on-screen button holds through the same channel.
        if (down == held_[i]) continue;
        held_[i] = down;
        input_.setTouchHeld(key, down);
    }
    // Runs even when no key changed, because a stick can move without crossing a key's threshold.
    tilt();
}

// Adds up the pads' left sticks; indexes 0 and 1 are LeftX and LeftY. The dead zone is applied per
// axis without rescaling, so 0.1 counts as 0 and 0.2 stays 0.2. Two pads at 0.7 and 0.6 add to
// 1.3, clamped to 1. With no pads left the tilt returns to the centre.
void Gamepads::tilt() {
    glm::vec2 stick(0.0f);
    for (const Pad& p : pads_)
        for (int i = 0; i < 2; ++i) {
            const float v = p.axes[std::size_t(i)];
            if (std::abs(v) >= kStickDeadZone) stick[i] += v;
        }
    input_.setStickTilt(glm::clamp(stick, -1.0f, 1.0f));
}

bool Gamepads::handleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added device `which` is a device index, while the other events carry the
            // instance id. Pads are therefore filed under the instance id asked for below.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) return true;
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            Pad& p = pad(id);
            // SDL counts opens of one controller, so closing the second handle only takes back the
            // extra open, and the pad keeps its first.
            if (p.controller)
                SDL_GameControllerClose(controller);  // announced twice
            else
                p.controller = controller;
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            disconnect(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            for (const ButtonName& b : kButtons)
                if (b.sdl == event.cbutton.button)
                    setButton(event.cbutton.which, b.button,
                              event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        // SDL's axes run from -32768 to 32767, so the far negative end divides to slightly below
        // -1 and needs the clamp.
        case SDL_CONTROLLERAXISMOTION:
            for (const AxisName& a : kAxes)
                if (a.sdl == event.caxis.axis)
                    setAxis(
                        event.caxis.which, a.axis,
                        std::clamp(a.sign * float(event.caxis.value) / kAxisRange, -1.0f, 1.0f));
            return true;
        default:
            return false;
    }
}

}  // namespace sky

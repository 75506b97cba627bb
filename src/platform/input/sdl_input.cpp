/*
 * Translates SDL keyboard and mouse events into calls on Input, naming keys the way Input does.
 * Keyboard keys go through setKeyboardKey, so the player's bindings apply, while mouse buttons are
 * set held directly under their own names. feedSdlEvent returns false for event types it does not
 * handle and true for the rest, even when it drops a repeat.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include "platform/input/input.h"

namespace sky {

namespace {

std::string mouseButtonName(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "mouse 0";
        case SDL_BUTTON_RIGHT:
            return "mouse 1";
        case SDL_BUTTON_MIDDLE:
            return "mouse 2";
        default:
            // SDL counts from 1 with the middle button second, so the first extra button, 4,
            // becomes "mouse 3".
            return "mouse " + std::to_string(int(button) - 1);
    }
}

}  // namespace

bool isKeyName(std::string_view name) {
    if (name.starts_with("mouse ")) {
        const std::string_view number = name.substr(6);
        // One or two digits: "mouse 12" passes, "mouse 123" does not.
        return !number.empty() && number.size() <= 2 &&
               number.find_first_not_of("0123456789") == std::string_view::npos;
    }
    // The scan codes' names, which SDL knows before a window opens: the keys' names as
    // sdlKeyName gives them.
    return SDL_GetScancodeFromName(std::string(name).c_str()) != SDL_SCANCODE_UNKNOWN;
}

std::string sdlKeyName(int sdlKeycode) {
    if (sdlKeycode == SDLK_AC_BACK || sdlKeycode == SDLK_ESCAPE) return "escape";
    return Input::canonical(SDL_GetKeyName(SDL_Keycode(sdlKeycode)));
}

bool feedSdlEvent(Input& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A key kept down repeats its down event; Input gets only the first.
            if (event.key.repeat) return true;
            input.setKeyboardKey(sdlKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input.setHeld(mouseButtonName(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEMOTION:
            // Screen y grows downward; the axis grows upward.
            input.addMouseMotion(float(event.motion.xrel), -float(event.motion.yrel));
            return true;
        case SDL_MOUSEWHEEL:
            input.addScroll(event.wheel.preciseY);
            return true;
        default:
            return false;
    }
}

}  // namespace sky

#pragma once

#include <string>
#include <string_view>

union SDL_Event;

namespace sky {

class Input;

// The key name a key of SDL's is known by ("escape", "a", "space", "left ctrl", "up" …).
// The phone's back button is "escape".
std::string sdlKeyName(int sdlKeycode);
// Whether a key, or a mouse button ("mouse 0" …), is known by that name (in any case).
bool isKeyName(std::string_view name);

// Hands one SDL event (keys, mouse, wheel) to Input; false when it is none of those. Gamepads
// have their own mapping (gamepads.h).
bool feedSdlEvent(Input& input, const SDL_Event& event);

}  // namespace sky

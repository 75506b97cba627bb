#pragma once

#include <string>

union SDL_Event;

namespace sky {

class Input;

// The key name a key of SDL's is known by ("escape", "a", "space", "left ctrl", "up" …).
// The phone's back button is "escape".
std::string sdlKeyName(int sdlKeycode);

// Hands one SDL event (keys, mouse, wheel) to Input; false when it is none of those. Gamepads
// have their own mapping (gamepads.h).
bool feedSdlEvent(Input& input, const SDL_Event& event);

}  // namespace sky

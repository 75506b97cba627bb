#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace sky {

class AudioSource;
class Text;

// What every menu screen does the same way: showing and hiding its panels, its click, the
// balance label, the way out to the next scene and the free-XP video request.
namespace screen {

void show(const ObjectRef& object, bool shown);
// Plays a click player once; a hidden player (sound switched off) stays silent.
void click(const ComponentRef<AudioSource>& player);

// The balance label "250 XP", rebuilt only when the balance changed since `shown`.
void showBalance(const ComponentRef<Text>& label, int& shown);

// Shows the loading panel, asks the scene loader for `scene` and hides the banner. A screen
// without a scene loader logs it and stays.
void leaveFor(const ObjectRef& loadingPanel, const char* scene);

// Whether the device has a network; without one the toast "No Internet Available..".
bool onlineOrToast();
// Asks the advertising service for the rewarded free-XP video.
void requestFreeCash();

// Whether the back key (Escape, the phone's back button) went down this frame.
bool backPressed();

// A link the game opens: an empty or unsafe one is logged and left alone.
void openLink(const std::string& url);

}  // namespace screen

}  // namespace sky

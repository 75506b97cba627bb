#pragma once

#include <string>

namespace sky {

// What the device does for the game outside it. The link has been checked to be one plain web
// or store address before it comes here.
void openLinkOnDevice(const std::string& url);
// A short buzz of the device's motor, where it has one.
void vibrateDevice();

}  // namespace sky

#pragma once

#include <string>

namespace sky {

class Renderer;

// Writes the renderer's last frame as a PNG; false (and the reason logged) when it cannot.
bool saveScreenshot(const Renderer& renderer, const std::string& path);
// For F12: skyshift-YYYYMMDD-HHMMSS.png in `folder`.
std::string screenshotFileName(const std::string& folder);
// Draws the current state of the scene once, width × height, in a hidden window made only for
// this, and writes it: headless runs have no window of their own.
bool screenshotOffscreen(Renderer& renderer, const std::string& path, int width, int height);

}  // namespace sky

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/device_services.h"

namespace sky {

class Engine;

// A screen the layout check looks at: how a player reaches it from a fresh save.
struct LayoutScreen {
    const char* name;
    std::function<void(Engine& engine)> reach;
};

// A device the layout check lays the screens out for.
struct LayoutSize {
    int width = 1280, height = 720;
    SafeAreaInsets inset{};
    // "2340x1080", with " safe L,T,R,B" when the device covers some of it.
    std::string name() const;
};

// Every shipped screen and dialogue state, and the devices they must fit.
const std::vector<LayoutScreen>& layoutScreens();
const std::vector<LayoutSize>& layoutSizes();

// What is wrong with one screen on one device, one line a problem ("layout: SCREEN WxH: ELEMENT
// ..."): an interactable element outside the screen or the safe area, two interactable elements
// on top of each other, a text below the smallest readable height or outside its box, or the way
// to the screen blocked. Runs its own headless game in a throwaway data folder, so no other
// engine may exist while it runs.
std::vector<std::string> checkLayout(const LayoutScreen& screen, const LayoutSize& size);

// `skyshift --check-layout`: every screen (or the one named) at the given size, or at every size
// of the table; prints each problem and exits 1 when there is any, else 0 with a summary line.
int runLayoutCheck(const std::vector<LayoutSize>& sizes, const std::string& onlyScreen = "");

}  // namespace sky

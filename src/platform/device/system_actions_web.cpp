#include <emscripten.h>

#include "platform/device/system_actions.h"

namespace sky {

// A new tab (or the phone's store app, for a store link), cut off from the game's page.
void openLinkOnDevice(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
}

// Phones that let pages buzz (not every browser does) buzz for a fifth of a second.
void vibrateDevice() {
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(200);
    });
}

}  // namespace sky

/*
 * Blocks the caller until frame answers false, then passes on finish's result.
 */
#include "platform/time/main_loop.h"

namespace sky {

int runMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

}  // namespace sky

#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "platform/time/main_loop.h"

namespace sky {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void runFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    const int status = loop->finish();
    delete loop;
    std::fflush(stdout);
    std::fflush(stderr);
    // The page hears how the run ended (its status), and the files it saved are already synced.
    EM_ASM(
        {
            if (Module.onGameOver) Module.onGameOver($0);
        },
        status);
}

}  // namespace

int runMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    auto* loop = new Loop{std::move(frame), std::move(finish)};
    // 0: at the browser's own frame rate; false: main returns, the page goes on calling.
    emscripten_set_main_loop_arg(runFrame, loop, 0, false);
    return 0;
}

}  // namespace sky

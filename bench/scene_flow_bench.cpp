// The scene flow: loading "Main Menu" from its file, one frame of it while the loading panel's
// lights run and the fade clears (counting heap allocations once warm), and the first load of
// "Scifi Gameplay" in a fresh process, where nothing the game makes once has been made yet.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/all_types.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/scene/scene_manager.h"
#include "support/allocation_counter.h"
#include "support/shipped_game.h"

namespace sky {
namespace {

void BM_LoadMainMenu(benchmark::State& state) {
    std::unique_ptr<Engine> engine = bench::shippedGame("skyshift-bench-scene-flow");
    for (auto _ : state)
        engine->scenes().loadNow("Main Menu");
}
BENCHMARK(BM_LoadMainMenu)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrame(benchmark::State& state) {
    std::unique_ptr<Engine> engine = bench::shippedGame("skyshift-bench-scene-flow");
    engine->scenes().loadNow("Main Menu");
    for (int i = 0; i < 120; ++i)
        engine->frame(1.0f / 60.0f);
    bench::framesCountingAllocations(*engine, state);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// Seconds from the start of the load to the end of the scene's first frame, measured in a
// child process that forks from this one before anything of the game has been made; negative
// when the child fails.
double firstLoadInFreshProcess(const char* scene) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::unique_ptr<Engine> engine = bench::shippedGame("skyshift-bench-first-load");
        const auto start = std::chrono::steady_clock::now();
        engine->scenes().loadNow(scene);
        engine->frame(1.0f / 60.0f);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool written = write(fds[1], &seconds, sizeof seconds) == sizeof seconds;
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    double seconds = -1;
    if (child < 0 || read(fds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return seconds;
}

void BM_FirstLoadGameplay(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = firstLoadInFreshProcess("Scifi Gameplay");
        if (seconds < 0) {
            state.SkipWithError("the fresh process could not load the scene");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstLoadGameplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();

// The menu screens: loading "Main Menu" from its file, and one frame of it while the loading
// panel's lights run and the fade clears, counting heap allocations once warm.
#include <benchmark/benchmark.h>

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
    const long before = bench::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        engine->frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::allocationCount() - before) / double(frames);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();

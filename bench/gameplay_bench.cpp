// Loading the gameplay scene from its file, and a headless frame of it (game logic and physics).
#include <benchmark/benchmark.h>

#include "app/all_types.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "support/allocation_counter.h"

namespace {

using namespace sky;

EngineSettings settings() {
    EngineSettings s;
    s.assetsDir = findAssetsDir();
    s.dataDir = "/tmp/skyshift-bench";
    return s;
}

void BM_LoadGameplayScene(benchmark::State& state) {
    Logger::instance().setConsole(false);
    Engine engine(settings());
    registerAllTypes(engine.types());
    for (auto _ : state)
        engine.scenes().loadNow("Scifi Gameplay");
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

void BM_GameplayFrame(benchmark::State& state) {
    Logger::instance().setConsole(false);
    Engine engine(settings());
    registerAllTypes(engine.types());
    engine.scenes().loadNow("Scifi Gameplay");
    engine.input().setHeld("w", true);  // ride, so the bike and the camera move every frame
    for (int i = 0; i < 120; ++i)
        engine.frame(1.0f / 60.0f);
    long before = bench::allocationCount();
    for (auto _ : state)
        engine.frame(1.0f / 60.0f);
    state.counters["allocations_per_frame"] =
        double(bench::allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

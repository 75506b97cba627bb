// Loading the gameplay scene from its file, and a headless frame of it (game logic and physics).
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "support/allocation_counter.h"
#include "support/shipped_game.h"

namespace {

using namespace sky;

void BM_LoadGameplayScene(benchmark::State& state) {
    std::unique_ptr<Engine> game = bench::shippedGame("skyshift-bench-gameplay");
    Engine& engine = *game;
    for (auto _ : state)
        engine.scenes().loadNow("Scifi Gameplay");
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

void BM_GameplayFrame(benchmark::State& state) {
    std::unique_ptr<Engine> game = bench::shippedGame("skyshift-bench-gameplay");
    Engine& engine = *game;
    engine.scenes().loadNow("Scifi Gameplay");
    engine.input().setHeld("w", true);  // ride, so the bike and the camera move every frame
    for (int i = 0; i < 120; ++i)
        engine.frame(1.0f / 60.0f);
    bench::framesCountingAllocations(engine, state);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

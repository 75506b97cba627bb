// Loading the gameplay scene from its file, and a headless frame of it riding (game logic and
// physics).
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/prefs/preference_store.h"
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

// Career level 1 ridden down the Skyway at full throttle, the bike, its camera and the world's
// bodies moving every frame. Before the ride reaches the level's first stunts and the take-off
// plaza (events that build things) the bike goes back to the start at speed, outside the timing.
void BM_GameplayFrame(benchmark::State& state) {
    std::unique_ptr<Engine> game = bench::shippedGame("skyshift-bench-gameplay");
    Engine& engine = *game;
    bench::startCareerLevel(engine, 1);
    engine.input().setHeld("w", true);
    Transform& bike = engine.find("Bikes/Bike0")->transform();
    const glm::vec3 start = bike.position();
    for (int i = 0; i < 120; ++i)
        engine.frame(1.0f / 60.0f);
    const long before = bench::allocationCount();
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
        if (bike.position().x > start.x + 600) {
            state.PauseTiming();
            bike.setPosition(start);
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_frame"] =
        double(bench::allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The screens whose cameras move by themselves: a frame of the garage's showroom (the orbit
// camera with its sphere cast, the turntable, the pulsing and shining Play button) and of the
// level selection (the jet's circuit and the follow rig over the city, the level grid) and of the
// main menu (the chasing camera, the menu and settings controllers), counting heap allocations
// once warm.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "support/allocation_counter.h"
#include "support/shipped_game.h"

namespace sky {
namespace {

void menuFrame(benchmark::State& state, const char* scene) {
    std::unique_ptr<Engine> engine = bench::shippedGame("skyshift-bench-menu-cameras");
    engine->scenes().loadNow(scene);
    for (int i = 0; i < 300; ++i)  // past the fade and the first pulses and sweeps
        engine->frame(1.0f / 60.0f);
    bench::framesCountingAllocations(*engine, state);
}

void BM_GarageShowroomFrame(benchmark::State& state) {
    menuFrame(state, "ScifiGarage");
}
BENCHMARK(BM_GarageShowroomFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelSelectionFrame(benchmark::State& state) {
    menuFrame(state, "Level Selection");
}
BENCHMARK(BM_LevelSelectionFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
    menuFrame(state, "Main Menu");
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();

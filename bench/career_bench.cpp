// A headless frame of a career level in flight: the flying twin moving, the guidance arrow turning
// towards the due ring, the ring triggers watching; and a pass through a ring.
#include <benchmark/benchmark.h>

#include "gameplay/career_mode.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "support/allocation_counter.h"
#include "support/shipped_game.h"

namespace {

using namespace sky;

// Career level 15 after the conversion: the jet flies on, kinematic, along its heading.
struct Flight {
    std::unique_ptr<Engine> game = bench::shippedGame("skyshift-bench-career");
    Engine& engine = *game;
    GameObject* jet = nullptr;
    CareerMode* career = nullptr;

    Flight() {
        bench::startCareerLevel(engine, 15);
        for (int i = 0; i < 3; ++i)
            engine.frame(1.0f / 60.0f);
        career = engine.find("Modes/CareerMode")->getComponent<CareerMode>();
        jet = engine.find("Jets/Jet0");
        engine.find("Bikes/Bike0")->setActive(false);
        jet->transform().setPosition({-300, 30, -360});
        jet->setActive(true);
        jet->child(0)->setActive(true);
        jet->getComponent<Rigidbody>()->setKinematic(true);
        career->activateLevelFirstCheckpoint();
    }
    void frame() {
        jet->transform().translate({0.5f, 0, 0});
        engine.frame(1.0f / 60.0f);
    }
};

void BM_CareerFlightFrame(benchmark::State& state) {
    Flight flight;
    for (int i = 0; i < 60; ++i)
        flight.frame();
    long before = bench::allocationCount();
    for (auto _ : state) {
        flight.frame();
        if (flight.jet->transform().position().x > 200) {
            state.PauseTiming();
            flight.jet->transform().setPosition({-300, 30, -360});
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_frame"] =
        double(bench::allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_CareerFlightFrame)->Unit(benchmark::kMicrosecond);

// One reported pass: the flash, the counter, the next ring shown and aimed at.
void BM_CareerPass(benchmark::State& state) {
    Flight flight;
    for (auto _ : state) {
        CareerMode::totalCheckPointsCollected = 0;
        flight.career->incrementTarget();
    }
}
BENCHMARK(BM_CareerPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

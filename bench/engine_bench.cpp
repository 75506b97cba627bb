// Frame dispatch cost and per-frame allocations of the engine core.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "support/allocation_counter.h"

namespace {

using namespace sky;

class Spinner : public Component {
public:
    float angle = 0;
    void onUpdate() override { angle += Engine::current().time().deltaTime(); }
};

class Waiter : public Component {
public:
    long wakes = 0;
    Routine loop() {
        for (;;) {
            co_await wait(0.01f);
            ++wakes;
        }
    }
    void onStart() override { startRoutine(loop()); }
};

struct World {
    explicit World(int spinners, int waiters) : engine(EngineSettings{"", "", true}) {
        Logger::instance().setConsole(false);
        for (int i = 0; i < spinners; ++i)
            engine.createObject("Spinner").addComponent<Spinner>();
        for (int i = 0; i < waiters; ++i)
            engine.createObject("Waiter").addComponent<Waiter>();
        for (int i = 0; i < 10; ++i)
            engine.frame(1.0f / 60.0f);  // warm up
    }
    Engine engine;
};

// The update pass over 10,000 enabled components with trivial work.
void BM_UpdateDispatch(benchmark::State& state) {
    World world(10000, 0);
    for (auto _ : state)
        world.engine.dispatcher().runUpdates();
    state.counters["ns_per_component"] =
        benchmark::Counter(double(state.iterations()) * 10000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch);

// A whole frame of the same scene, physics steps and all phases included.
void BM_WholeFrame(benchmark::State& state) {
    World world(10000, 0);
    bench::framesCountingAllocations(world.engine, state);
    state.counters["ns_per_component"] =
        benchmark::Counter(double(state.iterations()) * 10000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeFrame);

// 1,000 routines waking on scaled waits: waits must not allocate.
void BM_RoutineWaits(benchmark::State& state) {
    World world(0, 1000);
    bench::framesCountingAllocations(world.engine, state);
}
BENCHMARK(BM_RoutineWaits);

}  // namespace

BENCHMARK_MAIN();

// Ending a scene: every root object and its child with a mesh deactivated and destroyed. The time
// should grow with the number of objects, no faster: 200k roots take about four times as long as
// 50k.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/type_registry.h"
#include "support/shipped_game.h"

namespace sky {
namespace {

void BM_EndScene(benchmark::State& state) {
    std::unique_ptr<Engine> engine = bench::shippedGame("skyshift-bench-scene-end");
    const int roots = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>("Crowd");
        for (int i = 0; i < roots; ++i) {
            GameObject& child = scene->createRoot("Root " + std::to_string(i)).createChild("Child");
            engine->types().create("MeshRenderer", child);
        }
        engine->replaceActiveScene(std::move(scene));
        state.ResumeTiming();
        engine->replaceActiveScene(std::make_unique<Scene>("Empty"));
    }
    state.counters["per root"] = benchmark::Counter(
        double(roots), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EndScene)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();

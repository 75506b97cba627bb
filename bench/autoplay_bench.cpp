// A whole career level played headless by the built-in player (the second argument: a noise
// seed, or none below 0): game seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/autoplay.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "support/shipped_game.h"

namespace {

using namespace sky;

// Each iteration starts a new engine and bot. The steady clock starts only once the scene is
// loaded, so the reported rate leaves set-up out, while the benchmark's own time per iteration
// includes it.
void BM_CareerLevelByTheBot(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        std::unique_ptr<Engine> game = bench::shippedGame("skyshift-bench-bot");
        Engine& engine = *game;
        AutoplayPlan plan = *AutoplayPlan::parse("career:" + std::to_string(state.range(0)));
        // The pair {15, 1} plays level 15 with seed 1; with {15, -1} the plan stays as parsed.
        if (state.range(1) >= 0) plan.noiseSeed = std::uint32_t(state.range(1));
        AutoplayBot bot(engine, plan);
        bot.prepare();
        engine.addSystem(bot);
        engine.scenes().loadNow(AutoplayBot::sceneToPlay());
        const auto start = std::chrono::steady_clock::now();
        while (!bot.finished())
            engine.frame(1.0f / 60.0f);
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += engine.time().time();
        // The bot is declared after the engine and so is destroyed first; it must leave the
        // engine's systems before that.
        engine.removeSystem(bot);
    }
    // A ratio of sums: runs of 60 game seconds taking 2 and 3 wall seconds give 120 / 5 = 24.
    state.counters["game_seconds_per_wall_second"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_CareerLevelByTheBot)
    ->Args({1, -1})
    ->Args({15, -1})
    ->Args({15, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

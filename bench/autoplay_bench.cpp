// A whole career level played headless by the built-in player: game seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/all_types.h"
#include "app/autoplay.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace sky;

void BM_CareerLevelByTheBot(benchmark::State& state) {
    Logger::instance().setConsole(false);
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const std::string dataDir = std::filesystem::temp_directory_path() / "skyshift-bench-bot";
        std::filesystem::remove_all(dataDir);
        EngineSettings settings{findAssetsDir(), dataDir, true};
        Engine engine(settings);
        registerAllTypes(engine.types());
        AutoplayBot bot(engine, AutoplayPlan{int(state.range(0))});
        bot.prepare();
        engine.addSystem(bot);
        engine.scenes().loadNow(AutoplayBot::sceneToPlay());
        const auto start = std::chrono::steady_clock::now();
        while (!bot.finished())
            engine.frame(1.0f / 60.0f);
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += engine.time().time();
        engine.removeSystem(bot);
    }
    state.counters["game_seconds_per_wall_second"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_CareerLevelByTheBot)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

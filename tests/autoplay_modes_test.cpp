#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <vector>

#include "app/autoplay.h"
#include "gameplay/free_mode.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "support/game_process.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

bool found(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// A first player's way, each run from the splash through the menus on one fresh data folder:
// free ride is locked at first; the tutorial is tapped through both guides (the jet guide's last
// step logs the time scale), flown and paid, on top of the 250 XP of the first start; it cannot
// be chosen again; free ride then flies its circuit twice, touching nothing.
TEST(AutoplayModes, TheTutorialOpensFreeRideWhichFliesTwoLaps) {
    const std::string dataDir = std::filesystem::temp_directory_path() /
                                ("skyshift-bot-modes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    auto play = [&](const std::string& args) { return runGameIn(dataDir, "--headless " + args); };

    // A run that stops short says why, with exit 1.
    auto fails = [&](const std::string& args, const std::string& mode, const std::string& reason) {
        GameRun r = play(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_TRUE(found(r.out, "result: failed mode=" + mode + " reason=\"" + reason))
            << args << ":\n"
            << r.out;
    };
    fails("--autoplay tutorial --seconds 2", "tutorial", "the run ended before the tutorial did\"");
    fails("--autoplay free", "free", "free ride opens once the tutorial is done\"");

    GameRun tutorial = play("--verbose --autoplay tutorial");
    EXPECT_EQ(tutorial.status, 0);
    EXPECT_TRUE(std::regex_search(
        tutorial.out,
        std::regex(R"(result: completed mode=tutorial reward=250 balance=500 hits=0 )")))
        << tutorial.out;
    EXPECT_TRUE(found(tutorial.out, "Time Scale1\n")) << "the jet guide ran to its end";
    GameRun prefs = play("--frames 1 --print-prefs");
    EXPECT_TRUE(found(prefs.out, "Tutorial=1\n")) << prefs.out;
    EXPECT_TRUE(found(prefs.out, "TotalEarning=500\n")) << prefs.out;
    EXPECT_TRUE(found(prefs.out, "DefaultEarning=1\n")) << "the first start's 250";

    fails("--autoplay tutorial", "tutorial", "the tutorial is done");

    GameRun free = play("--autoplay free");
    EXPECT_EQ(free.status, 0);
    EXPECT_TRUE(std::regex_search(
        free.out, std::regex(R"(result: completed mode=free laps=2 hits=0 escapes=0 )")))
        << free.out;
    std::filesystem::remove_all(dataDir);
}

// Whichever start free ride draws, the bot gets to a pad: up Tutorial Row, along the Skyway,
// from the city by its link road, and from the harbour (whose bridge a bike cannot climb) by
// FLY and a landing on the Skyway. After the first lap it lands by the other pad, since the
// first one is spent, and takes off there for the second; a wandering, late thumb too.
struct FreeRideStart {
    std::size_t start;
    std::optional<std::uint32_t> noise;
};

constexpr std::size_t kFreeRideStarts = 5;

TEST(AutoplayModes, FreeRideDrawsFromFiveStarts) {
    TestGame game;
    game.engine().prefs().setInt("SelectedMode", 1);
    game.engine().scenes().loadNow(AutoplayBot::sceneToPlay());
    EXPECT_EQ(game.component<FreeMode>("Modes/FreeMode").randomPlayerSpawnPositions.size(),
              kFreeRideStarts);
}

std::vector<FreeRideStart> freeRideStarts() {
    std::vector<FreeRideStart> starts;
    for (std::size_t k = 0; k < kFreeRideStarts; ++k)
        for (std::optional<std::uint32_t> noise :
             {std::optional<std::uint32_t>(), std::optional<std::uint32_t>(1)})
            starts.push_back({k, noise});
    return starts;
}

class FromFreeRideStart : public ::testing::TestWithParam<FreeRideStart> {};

TEST_P(FromFreeRideStart, TheBotFliesTwoLapsFromBothPads) {
    TestGame game;
    Engine& engine = game.engine();
    AutoplayPlan plan = *AutoplayPlan::parse("free");
    plan.noiseSeed = GetParam().noise;
    AutoplayBot bot(engine, plan);
    bot.prepare();
    engine.addSystem(bot);
    engine.scenes().loadNow(AutoplayBot::sceneToPlay());
    game.frames(2);
    const auto& starts = game.component<FreeMode>("Modes/FreeMode").randomPlayerSpawnPositions;
    ASSERT_LT(GetParam().start, starts.size());
    const GameObject& start = *starts[GetParam().start];
    GameObject& bike = game.find("Bikes/Bike0");
    bike.transform().setPosition(start.transform().position());
    bike.transform().setRotation(start.transform().rotation());
    for (int frame = 0; frame < 60 * 600 && !bot.finished(); ++frame)
        game.frames(1);
    EXPECT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitStatus(), 0);
    EXPECT_EQ(bot.hits(), 0);
    for (const char* pad : {"TakeOffPads/Plaza", "TakeOffPads/TutorialRow"})
        EXPECT_FALSE(game.component<BoxCollider>(pad).enabled()) << pad << " took off";
    engine.removeSystem(bot);
}

INSTANTIATE_TEST_SUITE_P(AutoplayModes, FromFreeRideStart, ::testing::ValuesIn(freeRideStarts()),
                         [](const ::testing::TestParamInfo<FreeRideStart>& info) {
                             return "Start" + std::to_string(info.param.start) +
                                    (info.param.noise ? "WithNoise" : "");
                         });

}  // namespace
}  // namespace sky::test

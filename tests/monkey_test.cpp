#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "app/monkey.h"
#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "garage/vehicle_selection.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "support/game_process.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

namespace keys = prefkeys;

// A data folder of its own for each program run, gone afterwards.
GameRun monkeyRun(const std::string& args) {
    const std::string dataDir =
        std::filesystem::temp_directory_path() / ("skyshift-monkey-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    GameRun r = runGameIn(dataDir, "--headless " + args);
    std::filesystem::remove_all(dataDir);
    return r;
}

struct MonkeyCase {
    int seed;
    int seconds;
};

// Seeds 1 to 20 for two minutes each, and every seed that found a fault, for as long as it took.
std::vector<MonkeyCase> monkeyCases() {
    std::vector<MonkeyCase> cases;
    for (int seed = 1; seed <= 20; ++seed)
        cases.push_back({seed, 120});
    cases.push_back({81, 300});  // a jet that crashed in the second it settled after FLY
    return cases;
}

// The shipped game from its splash: nothing a random player does breaks a rule, and each finds
// its way past the main menu into the garage or play.
class MonkeySeeds : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(MonkeySeeds, PlaysTheShippedGameWithoutBreakingARule) {
    const auto [seed, seconds] = GetParam();
    const GameRun r =
        monkeyRun("--monkey " + std::to_string(seed) + " --seconds " + std::to_string(seconds));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string okLine = "monkey: seed=" + std::to_string(seed) + " actions=";
    ASSERT_NE(r.out.find(okLine), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" seconds=" + std::to_string(seconds) + " "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scenes=Splash,Main Menu"), std::string::npos) << r.out;
    const bool further = r.out.find("ScifiGarage") != std::string::npos ||
                         r.out.find("Scifi Gameplay") != std::string::npos;
    EXPECT_TRUE(further) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Monkey, MonkeySeeds, ::testing::ValuesIn(monkeyCases()),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) + "For" +
                                    std::to_string(info.param.seconds) + "s";
                         });

TEST(MonkeyFaults, AButtonThatLeavesTheScreenWithNoWayOnIsADeadEnd) {
    const GameRun r = monkeyRun("--monkey 1 --seconds 60 --scene " + fixturePath("dead_end.json"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("monkey: FAIL seed=1 time="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene=\"dead_end\": dead end: nothing on the screen changed for 20 s, "
                         "with each of its 0 buttons and Escape tried"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(" ok\n"), std::string::npos) << r.out;
}

struct MisplacedButton {
    const char* name;
    const char* fixture;
    const char* options;
    const char* rule;
};

// A button a finger cannot reach on a screen at rest: past the screen's edge, or under the
// device's home bar.
class MonkeyFindsMisplacedButtons : public ::testing::TestWithParam<MisplacedButton> {};

TEST_P(MonkeyFindsMisplacedButtons, ASecondAfterTheScreenSettles) {
    const MisplacedButton& c = GetParam();
    const GameRun r = monkeyRun(std::string("--monkey 1 --seconds 30 ") + c.options + " --scene " +
                                fixturePath(c.fixture));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("monkey: FAIL seed=1 time=1.0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.rule), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    MonkeyFaults, MonkeyFindsMisplacedButtons,
    ::testing::Values(MisplacedButton{"OffScreen", "button_off_screen.json", "",
                                      "the button Canvas/Back is off screen"},
                      MisplacedButton{"UnderTheHomeBar", "dead_end.json", "--safe-area 0,0,0,400",
                                      "the button Canvas/Panel/Continue lies under the notch or "
                                      "the home bar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyFaults, ItPlaysAloneAndTakesASeed) {
    EXPECT_EQ(monkeyRun("--monkey 1 --autoplay career:1").status, 2);
    EXPECT_EQ(monkeyRun("--monkey seven --seconds 1").status, 2);
}

struct ClumsyCase {
    int level;
    int seed;
};

std::vector<ClumsyCase> clumsyCases() {
    std::vector<ClumsyCase> cases;
    for (int level = 1; level <= 3; ++level)
        for (int seed = 1; seed <= 5; ++seed)
            cases.push_back({level, seed});
    return cases;
}

// The clumsy pilot: keys held through the briefing, fades tapped, FLY tapped twice, the game
// paused and resumed at random moments; the level still ends in a result, completed.
class ClumsyPilot : public ::testing::TestWithParam<ClumsyCase> {};

TEST_P(ClumsyPilot, CompletesTheCareerLevelWhateverItsThumbDoes) {
    const auto [level, seed] = GetParam();
    const std::string progress =
        "--set-pref careerModeLevelsCompleted=" + std::to_string(level - 1) + " ";
    const GameRun r = monkeyRun(progress + "--verbose --autoplay career:" + std::to_string(level) +
                                " --bot clumsy --bot-noise " + std::to_string(seed));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("result: completed mode=career level=" + std::to_string(level) + " "),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("error: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ad request: PauseMenuAds"), std::string::npos) << "never paused";
}

INSTANTIATE_TEST_SUITE_P(Clumsy, ClumsyPilot, ::testing::ValuesIn(clumsyCases()),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

// A fault in the shop, planted by the test: whatever the garage sells is paid for a second time
// in the same frame.
class ChargesTwice : public EngineSystem {
public:
    explicit ChargesTwice(Engine& engine) : engine_(engine) {}
    void endFrame() override {
        for (int i = 1; i < kVehicleCount; ++i) {
            const int owned = engine_.prefs().getInt(keys::familyKey(keys::VehicleFamily, i));
            if (owned == 1 && !seen_[i]) {
                const auto* garage = engine_.find("Garage");
                if (garage)
                    addToBalance(engine_.prefs(),
                                 -garage->getComponent<VehicleSelection>()->prices[i]);
            }
            seen_[i] = owned == 1;
        }
    }

private:
    Engine& engine_;
    bool seen_[kVehicleCount] = {};
};

// The shipped garage with a balance that buys anything, the random player in it.
class MonkeyInTheGarage : public ::testing::TestWithParam<std::uint32_t> {
protected:
    // Play until the random player of the seed buys a vehicle or breaks a rule.
    void play(bool plantFault) {
        const std::uint32_t seed = GetParam();
        game.engine().prefs().setInt(keys::TotalEarning, 100000);
        game.engine().prefs().setInt(keys::DefaultEarning, 1);
        game.engine().scenes().loadNow("ScifiGarage");
        monkey = std::make_unique<Monkey>(game.engine(), seed);
        if (plantFault) game.engine().addSystem(fault);
        planted = plantFault;
        game.engine().addSystem(*monkey);
        for (int s = 0; s < 240 && !monkey->exitStatus() && !bought(); ++s)
            game.seconds(1.0);
        game.frames(2);
    }
    // The engine goes after the test's own systems.
    void TearDown() override {
        if (monkey) game.engine().removeSystem(*monkey);
        if (planted) game.engine().removeSystem(fault);
    }
    bool bought() {
        for (int i = 1; i < kVehicleCount; ++i)
            if (game.engine().prefs().getInt(keys::familyKey(keys::VehicleFamily, i)) == 1)
                return true;
        return false;
    }
    TestGame game;
    ChargesTwice fault{game.engine()};
    std::unique_ptr<Monkey> monkey;
    bool planted = false;
};

TEST_P(MonkeyInTheGarage, APurchaseThatTakesItsPriceTwiceBreaksTheBalanceRule) {
    play(true);
    ASSERT_TRUE(bought()) << monkey->failure() << " in " << game.engine().activeScene().name();
    EXPECT_EQ(monkey->exitStatus(), 1);
    EXPECT_NE(monkey->failure().find("for what costs"), std::string::npos) << monkey->failure();
}

TEST_P(MonkeyInTheGarage, APurchaseThatTakesItsPriceOnceKeepsTheRules) {
    play(false);
    ASSERT_TRUE(bought()) << monkey->failure() << " in " << game.engine().activeScene().name();
    EXPECT_EQ(monkey->exitStatus(), 0) << monkey->failure();
}

// Seeds whose random player buys a vehicle within four minutes.
INSTANTIATE_TEST_SUITE_P(Monkey, MonkeyInTheGarage, ::testing::Values(3u, 4u, 5u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace sky::test

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <regex>
#include <utility>
#include <vector>

#include "app/autoplay.h"
#include "core/xp_balance.h"
#include "gameplay/career_mode.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "support/case_names.h"
#include "support/game_process.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

GameRun play(const std::string& dataDir, const std::string& args) {
    return runGameIn(dataDir, "--headless " + args);
}

// A data folder of its own for each run, gone afterwards.
class BotRuns : public ::testing::Test {
protected:
    GameRun run(const std::string& args) {
        std::filesystem::remove_all(dataDir);
        GameRun r = play(dataDir, args);
        std::filesystem::remove_all(dataDir);
        return r;
    }
    const std::string dataDir = std::filesystem::temp_directory_path() /
                                ("skyshift-bot-runs-" + std::to_string(::getpid()));
};

// Started in the gameplay scene, the bot sets the keys the menus would set and flies any level.
const std::string kStraightIn = "--scene 'Scifi Gameplay'";

const std::regex kCompleted(
    R"(result: completed mode=career level=(\d+) reward=(\d+) balance=(\d+) hits=(\d+) escapes=(\d+) seconds=([\d.]+))");

// The bot plays the career in order, each level a run of its own from the splash through the
// menus with the progress the level before it left, flying every course clear of the scenery
// without needing to climb away from a wall. The first start of the main menu, before level 1,
// grants the starting 250 XP; each level completed opens the next.
class CareerInTurn : public BotRuns, public ::testing::WithParamInterface<int> {};

TEST_P(CareerInTurn, TheBotCompletesTheNextCareerLevelWithoutTouchingAnything) {
    const int level = GetParam();
    const int before = level == 1 ? 250 : 1000;
    const std::string progress = level == 1 ? std::string()
                                            : "--set-pref DefaultEarning=1 --set-pref "
                                              "TotalEarning=1000 --set-pref "
                                              "careerModeLevelsCompleted=" +
                                                  std::to_string(level - 1) + " ";
    GameRun r = run(progress + "--print-prefs --autoplay career:" + std::to_string(level));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, kCompleted)) << r.out;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::stoi(m[1]), level);
    const int reward = std::stoi(m[2]);  // a first pass, with its bonus
    EXPECT_GE(reward, 300 + 200 * level);
    EXPECT_LE(reward, 399 + 200 * level);
    EXPECT_EQ(std::stoi(m[3]), before + reward);
    EXPECT_EQ(std::stoi(m[4]), 0) << "hits";
    EXPECT_EQ(std::stoi(m[5]), 0) << "escapes";
    EXPECT_NE(r.out.find("\ncareerModeLevelsCompleted=" + std::to_string(level) + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nDefaultEarning=1\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Autoplay, CareerInTurn, ::testing::Range(1, 16), NamedWithPrefix{"Level"});

// The part asked for is fitted in the garage when the vehicle owns it: the propeller then takes
// off down the plaza's runway and the aircraft flies the course on its keys and throttle, the
// rotor lifts off from the helipad by its LIFT OFF button and the helicopter flies on its own
// keys; a part the vehicle does not own leaves the wings on, and the jet takes off by FLY.
// Both forms fly courses far from the plaza clean too: from the harbour, ridden over the
// bridge, between the towers and up to the highest rings. Neither crashes where a ring lies
// behind the aircraft, where a tower stands beside its turn, nor where the helicopter drifts
// past a ring towards a tower.
struct FittedPartRun {
    const char* name;
    std::string args;
    const char* takeOff;  // the zone's log line
    bool throughZone;
    int level = 1;
};

const std::string kAircraft = "--set-pref PartAttached=1 --set-pref propeller0=1 ";
const std::string kHeli = "--set-pref PartAttached=2 --set-pref heli0=1 ";
const char* const kRunway = "Aircraft Button On";
const char* const kHelipad = "Start hELICOPTER Cutscene";

class FittedPart : public BotRuns, public ::testing::WithParamInterface<FittedPartRun> {};

TEST_P(FittedPart, TheBotTakesOffThroughTheZoneOfTheFittedPart) {
    const FittedPartRun& c = GetParam();
    GameRun r = run("--verbose " + c.args + "--autoplay career:" + std::to_string(c.level));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, kCompleted)) << c.args << "level " << c.level << ":\n"
                                                         << r.out;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::stoi(m[1]), c.level);
    EXPECT_EQ(std::stoi(m[4]), 0) << "hits";
    EXPECT_EQ(r.out.find(c.takeOff) != std::string::npos, c.throughZone) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    BotRuns, FittedPart,
    ::testing::Values(
        FittedPartRun{"PropellerThroughTheMenus", kAircraft, kRunway, true},
        FittedPartRun{"PropellerLevel1", kStraightIn + " " + kAircraft, kRunway, true},
        FittedPartRun{"PropellerNotOwned", "--set-pref PartAttached=1 ", kRunway, false},
        FittedPartRun{"RotorThroughTheMenus", kHeli, kHelipad, true},
        FittedPartRun{"RotorLevel1", kStraightIn + " " + kHeli, kHelipad, true},
        FittedPartRun{"RotorLevel2", kStraightIn + " " + kHeli, kHelipad, true, 2},
        FittedPartRun{"RotorLevel3", kStraightIn + " " + kHeli, kHelipad, true, 3},
        FittedPartRun{"PropellerLevel6", kStraightIn + " " + kAircraft, kRunway, true, 6},
        FittedPartRun{"PropellerLevel8", kStraightIn + " " + kAircraft, kRunway, true, 8},
        FittedPartRun{"PropellerLevel12", kStraightIn + " " + kAircraft, kRunway, true, 12},
        FittedPartRun{"RotorLevel6", kStraightIn + " " + kHeli, kHelipad, true, 6},
        FittedPartRun{"RotorLevel12", kStraightIn + " " + kHeli, kHelipad, true, 12},
        FittedPartRun{"PropellerLevel2", kStraightIn + " " + kAircraft, kRunway, true, 2},
        FittedPartRun{"PropellerLevel7", kStraightIn + " " + kAircraft, kRunway, true, 7},
        FittedPartRun{"PropellerLevel9", kStraightIn + " " + kAircraft, kRunway, true, 9},
        FittedPartRun{"RotorLevel8", kStraightIn + " " + kHeli, kHelipad, true, 8},
        FittedPartRun{"RotorNotOwned", "--set-pref PartAttached=2 ", kHelipad, false}),
    [](const ::testing::TestParamInfo<FittedPartRun>& info) { return info.param.name; });

// Through the menus a level past the next open one cannot be picked: the grid shows it locked.
TEST_F(BotRuns, ALockedLevelCannotBePickedThroughTheMenus) {
    for (int level : {2, 15}) {
        GameRun r = run("--autoplay career:" + std::to_string(level));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("result: failed mode=career level=" + std::to_string(level) +
                             " reason=\"level " + std::to_string(level) +
                             " cannot be picked in the level selection: it is locked\""),
                  std::string::npos)
            << r.out;
    }
}

// A thumb that wanders and reacts late still gets through every course, on the 250 XP a first
// start grants: looking ahead, the bot steers clear of the towers the wandering would fly it
// into, so no crash ends a level and no collision costs much of what a level pays. Two more
// thumbs fly the city's courses (levels 8 on), which weave between the towers.
struct NoisyRun {
    int seed;
    int level;
};

std::vector<NoisyRun> noisyRuns() {
    std::vector<NoisyRun> runs;
    const std::pair<int, int> seedsFrom[] = {{1, 1}, {2, 1}, {3, 1}, {4, 8}, {5, 8}};
    for (auto [seed, firstLevel] : seedsFrom)
        for (int level = firstLevel; level <= 15; ++level)
            runs.push_back({seed, level});
    return runs;
}

class NoisyThumb : public BotRuns, public ::testing::WithParamInterface<NoisyRun> {};

TEST_P(NoisyThumb, WithNoiseTheBotStillCompletesTheLevel) {
    const auto [seed, level] = GetParam();
    GameRun r = run(kStraightIn + " --set-pref TotalEarning=250 --autoplay career:" +
                    std::to_string(level) + " --bot-noise " + std::to_string(seed));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, kCompleted)) << r.out;
    EXPECT_GE(std::stoi(m[2]), 200);
}

INSTANTIATE_TEST_SUITE_P(BotRuns, NoisyThumb, ::testing::ValuesIn(noisyRuns()),
                         [](const ::testing::TestParamInfo<NoisyRun>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Level" +
                                    std::to_string(info.param.level);
                         });

TEST_F(BotRuns, NoiseIsTheSameForTheSameSeedAndChangesThePlay) {
    auto flown = [&](const std::string& noise) {
        GameRun r = run(kStraightIn + " --autoplay career:4" + noise);
        std::smatch m;
        EXPECT_TRUE(std::regex_search(r.out, m, kCompleted)) << r.out;
        return m.size() ? m[4].str() + " " + m[5].str() + " " + m[6].str() : std::string();
    };
    const std::string once = flown(" --bot-noise 7");
    EXPECT_EQ(flown(" --bot-noise 7"), once);
    EXPECT_NE(flown(""), once);
}

// Sent into the sea from a start on the Skyway, in the city and on the harbour road, the bike
// rides off the shore without touching anything, and the water fails the level.
TEST_F(BotRuns, TheWaterVariantRidesIntoTheSeaAndTheWaterFailsTheLevel) {
    for (int level : {1, 5, 6}) {
        GameRun r = run(kStraightIn + " --set-pref TotalEarning=250 --autoplay career:" +
                        std::to_string(level) + " --bot water");
        EXPECT_EQ(r.status, 1) << level;
        EXPECT_NE(
            r.out.find("result: failed mode=career level=" + std::to_string(level) +
                       " reason=\"the level failed: the vehicle fell into the water\" hits=0 "),
            std::string::npos)
            << r.out;
    }
}

long framesRun(const std::string& out) {
    std::smatch m;
    std::regex_search(out, m, std::regex(R"(ran (\d+) frames)"));
    return m.size() ? std::stol(m[1]) : -1;
}

// The end screen stays up the given seconds (of the game's own clock, at 60 frames a second
// headless), after the result line.
TEST_F(BotRuns, HoldKeepsTheRunGoingAfterTheResultLine) {
    // --verbose shows the run's totals of frames.
    const GameRun plain = run("--verbose --autoplay career:1");
    const GameRun held = run("--verbose --autoplay career:1 --hold 2");
    EXPECT_EQ(held.status, 0);
    EXPECT_TRUE(std::regex_search(held.out, kCompleted)) << held.out;
    ASSERT_GT(framesRun(plain.out), 0) << plain.out;
    EXPECT_NEAR(framesRun(held.out) - framesRun(plain.out), 120, 1);
}

TEST_F(BotRuns, BotOptionsNeedTheBotAndSensibleValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"--autoplay career:1 --bot-noise x", "--bot-noise expects a whole number"},
        {"--autoplay career:1 --bot-noise -1", "--bot-noise expects a whole number"},
        {"--autoplay career:1 --bot-noise 4294967296", "--bot-noise expects a whole number"},
        {"--autoplay career:1 --hold 0", "--hold expects a number of seconds above 0"},
        {"--bot-noise 3", "--bot-noise and --hold go with --autoplay"},
        {"--hold 2 --frames 5", "--bot-noise and --hold go with --autoplay"},
        {"--bot crash", "--bot goes with --autoplay"},
        {"--bot water", "--bot goes with --autoplay"},
        {"--autoplay career:1 --bot crashes", "--bot expects crash, water, literal or clumsy"},
        {"--autoplay career:1 --bot sea", "--bot expects crash, water, literal or clumsy"},
        {"--autoplay career:1 --bot", "--bot needs a value (VARIANT)"},
    };
    for (auto [args, message] : cases) {
        GameRun r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find(message), std::string::npos) << args << ":\n" << r.out;
    }
}

// Told to crash, the bot passes the first ring and flies into the nearest building: the jet
// explodes and the level fails through the slow-motion ending (the failed panel's request comes
// after the blast: the balance pays the collision's penalty), from the menus and from the
// gameplay scene alike, and nothing is paid.
TEST_F(BotRuns, TheCrashVariantFailsTheLevelThroughTheExplosion) {
    const std::regex failed(
        R"(result: failed mode=career level=(\d+) reason="the level failed: the jet crashed into World/NeonCity/Tower\d+" hits=1 )");
    for (const std::string& args :
         {std::string(), kStraightIn + " --set-pref TotalEarning=1000 "}) {
        GameRun r = run("--verbose " + args + "--autoplay career:1 --bot crash --print-prefs");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, failed)) << args << ":\n" << r.out;
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("Checkpoint Collected"), std::string::npos) << "the first ring";
        const auto level = r.out.find("Total Checkpoints in level 1");
        const auto blast = r.out.find("BLast");
        ASSERT_NE(level, std::string::npos);
        ASSERT_NE(blast, std::string::npos);
        EXPECT_GT(r.out.find("ad request: HideBanner", level), blast)
            << "the level failed only after the blast:\n"
            << r.out;
        EXPECT_EQ(r.out.find("careerModeLevelsCompleted=1"), std::string::npos);
    }
}

struct CrashingForm {
    const char* form;
    const char* part;   // fitted as the garage fits it: owned
    const char* blast;  // the explosion's log line
};

void PrintTo(const CrashingForm& c, std::ostream* os) {
    *os << c.form;
}

class CrashVariant : public BotRuns, public ::testing::WithParamInterface<CrashingForm> {};

// Each flying form, once past the first ring, is flown into the nearest building and explodes
// there: the level fails, naming the form and what it hit.
TEST_P(CrashVariant, FailsTheLevelByAnExplosion) {
    const CrashingForm c = GetParam();
    GameRun r = run("--verbose " + kStraightIn + " " + c.part + " --autoplay career:1 --bot crash");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::regex_search(
        r.out, std::regex(std::string(R"(result: failed mode=career level=1 reason="the level )"
                                      R"(failed: the )") +
                          c.form + R"( crashed into World/NeonCity/Tower\d+" hits=1 )")))
        << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    const auto ring = r.out.find("Checkpoint Collected");
    ASSERT_NE(ring, std::string::npos) << "the first ring";
    EXPECT_NE(r.out.find(c.blast, ring), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Forms, CrashVariant,
                         ::testing::Values(CrashingForm{"jet", "--set-pref PartAttached=0",
                                                        "BLast"},
                                           CrashingForm{"aircraft",
                                                        "--set-pref PartAttached=1 "
                                                        "--set-pref propeller0=1",
                                                        "BLast"},
                                           CrashingForm{"helicopter",
                                                        "--set-pref PartAttached=2 "
                                                        "--set-pref heli0=1",
                                                        "Heli Balst"}),
                         [](const auto& info) { return std::string(info.param.form); });

TEST(Autoplay, ARunThatEndsFirstIsAFailure) {
    const std::string dataDir = std::filesystem::temp_directory_path() /
                                ("skyshift-bot-short-" + std::to_string(::getpid()));
    GameRun run = play(dataDir, "--autoplay career:1 --seconds 2");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.out.find(
            "result: failed mode=career level=1 reason=\"the run ended before the level did\""),
        std::string::npos)
        << run.out;
    std::filesystem::remove_all(dataDir);
}

// The bot plays the shipped gameplay scene, on what a new player has (a hit costs some of it
// and the level goes on), until its jet has flown a second; the jet, or null if it never flew.
GameObject* takeOff(TestGame& game, AutoplayBot& bot) {
    Engine& engine = game.engine();
    bot.prepare();
    engine.prefs().setInt("TotalEarning", 250);
    engine.addSystem(bot);
    engine.scenes().loadNow(AutoplayBot::sceneToPlay());
    GameObject* jet = nullptr;
    for (int frame = 0; frame < 600 && !(jet && jet->activeInHierarchy()); ++frame) {
        game.frames(1);
        jet = engine.find("Jets/Jet0");
    }
    if (!jet || !jet->activeInHierarchy()) return nullptr;
    game.seconds(1);
    return jet;
}

// Sent at a tower of the shipped city that stands between the jet and its ring, the jet hits it
// and explodes; the ride on the road and the take-off before count nothing.
TEST(Autoplay, ATowerInTheWayCountsAsAHitAndCrashesTheJet) {
    TestGame game;
    Engine& engine = game.engine();
    AutoplayBot bot(engine, *AutoplayPlan::parse("career:8"));
    GameObject* jet = takeOff(game, bot);
    ASSERT_TRUE(jet);
    EXPECT_EQ(bot.hits(), 0);
    EXPECT_EQ(bot.escapes(), 0);
    // Tower15 spans x 319 to 341 at the first ring's z; the ring lies west of it.
    const glm::vec3 ring = game.find("Career/Levels/Level8/Checkpoint1").transform().position();
    const Transform& tower = game.find("World/NeonCity/Tower15").transform();
    ASSERT_LT(ring.x, tower.position().x - tower.lossyScale().x / 2);
    jet->transform().setPosition(
        {tower.position().x + tower.lossyScale().x / 2 + 8, ring.y, ring.z});
    jet->transform().setRotation(glm::quatLookAtLH(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)));
    const ObjectRef flown(jet);
    game.seconds(3);
    EXPECT_EQ(bot.hits(), 1);
    EXPECT_FALSE(flown) << "the jet is gone";
    EXPECT_TRUE(engine.find("Explosion"));
    EXPECT_TRUE(game.logged("BLast"));
    engine.removeSystem(bot);
}

// A jet that dives into the road explodes, and the failed level names the ground as what it hit.
TEST(Autoplay, ACrashIntoTheGroundNamesTheGround) {
    TestGame game;
    Engine& engine = game.engine();
    AutoplayBot bot(engine, *AutoplayPlan::parse("career:1"));
    GameObject* jet = takeOff(game, bot);
    ASSERT_TRUE(jet);
    // Over the road, higher than a plane counts as on it, diving too fast to pull out.
    const glm::vec3 at = jet->transform().position();
    const auto road = engine.physics().raycast(at, {0, -1, 0}, 50.0f);
    ASSERT_TRUE(road && road->gameObject->compareTag("floor"));
    jet->transform().setPosition(road->point + glm::vec3(0, 6, 0));
    jet->transform().setRotation(glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));
    testing::internal::CaptureStdout();
    const ObjectRef flown(jet);
    for (int frame = 0; frame < 1200 && !bot.finished(); ++frame) {
        if (flown) jet->getComponent<Rigidbody>()->setVelocity({0, -25, 0});
        game.frames(1);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bot.hits(), 0);
    EXPECT_NE(out.find("reason=\"the level failed: the jet crashed into the ground\""),
              std::string::npos)
        << out;
    engine.removeSystem(bot);
}

struct ResultLine {
    const char* name;
    bool anotherCopyEarns;  // 500 XP, while the level is flown
    bool storeLocked;       // by another program, so that the level's reward cannot be saved
};

void PrintTo(const ResultLine& c, std::ostream* os) {
    *os << c.name;
}

class BotResultLine : public ::testing::TestWithParam<ResultLine> {};

// The reward on the result line is what the level paid, not the change of the balance; a run
// whose progress could not be saved says so on the line and on the terminal.
TEST_P(BotResultLine, GivesTheRewardPaidAndWhetherItWasSaved) {
    const ResultLine& c = GetParam();
    TestGame game;
    Engine& engine = game.engine();
    AutoplayBot bot(engine, *AutoplayPlan::parse("career:1"));
    bot.prepare();
    engine.prefs().setInt("TotalEarning", 250);
    engine.addSystem(bot);
    engine.scenes().loadNow(AutoplayBot::sceneToPlay());
    game.frames(2);
    if (c.anotherCopyEarns) {
        PreferenceStore other(game.dataDir());
        addToBalance(other, 500);
    }
    sqlite3* lock = nullptr;
    if (c.storeLocked) {
        sqlite3_open((game.dataDir() + "/prefs.sqlite3").c_str(), &lock);
        ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    auto& career = *engine.findWithTag("careerMode")->getComponent<CareerMode>();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 600 && !bot.finished(); ++frame) {
        if (career.reward() == 0) career.checkpointPassed();
        game.frames(1);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    sqlite3_close(lock);
    engine.removeSystem(bot);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, kCompleted)) << out;
    EXPECT_EQ(std::stoi(m[2]), career.reward());
    EXPECT_EQ(std::stoi(m[3]), 250 + career.reward() + (c.anotherCopyEarns ? 500 : 0));
    EXPECT_EQ(out.find(" saved=no\n") != std::string::npos, c.storeLocked) << out;
    EXPECT_EQ(err.find("the progress of this run is not saved") != std::string::npos, c.storeLocked)
        << err;
}

INSTANTIATE_TEST_SUITE_P(Autoplay, BotResultLine,
                         ::testing::Values(ResultLine{"Alone", false, false},
                                           ResultLine{"BesideACopyThatEarns", true, false},
                                           ResultLine{"OnAStoreThatCannotSave", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Autoplay, PlansNameACareerLevelOrTheTutorialOrFreeRide) {
    EXPECT_EQ(AutoplayPlan::parse("career:1")->careerLevel, 1);
    EXPECT_EQ(AutoplayPlan::parse("career:15")->careerLevel, 15);
    EXPECT_EQ(AutoplayPlan::parse("career:15")->name(), "mode=career level=15");
    EXPECT_EQ(AutoplayPlan::parse("tutorial")->mode, AutoplayPlan::Mode::tutorial);
    EXPECT_EQ(AutoplayPlan::parse("free")->mode, AutoplayPlan::Mode::free);
    for (const char* bad : {"career:0", "career:16", "career:", "career:x", "freeride", "career:3x",
                            "tutorial:1", "Free"})
        EXPECT_FALSE(AutoplayPlan::parse(bad)) << bad;
    EXPECT_EQ(AutoplayPlan::parseVariant("crash"), BotVariant::Crash);
    EXPECT_EQ(AutoplayPlan::parseVariant("water"), BotVariant::Water);
    for (const char* bad : {"", "Crash", "crash ", "clean"})
        EXPECT_FALSE(AutoplayPlan::parseVariant(bad)) << bad;
}

}  // namespace
}  // namespace sky::test

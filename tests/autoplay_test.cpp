#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/autoplay.h"
#include "support/game_process.h"

namespace sky::test {
namespace {

GameRun play(const std::string& dataDir, const std::string& args) {
    return runGameIn(dataDir, "--headless " + args);
}

// On a fresh data folder the bot plays the whole career in order, each level a run of its own.
TEST(Autoplay, TheBotCompletesEveryCareerLevelInTurn) {
    const std::string dataDir =
        std::filesystem::temp_directory_path() / ("skyshift-bot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    const std::regex result(
        R"(result: completed mode=career level=(\d+) reward=(\d+) balance=(\d+) seconds=[\d.]+)");
    int balance = 0;
    for (int level = 1; level <= 15; ++level) {
        GameRun run = play(dataDir, "--autoplay career:" + std::to_string(level));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, result)) << "level " << level << ":\n" << run.out;
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(std::stoi(m[1]), level);
        const int reward = std::stoi(m[2]);
        EXPECT_GE(reward, 300);
        EXPECT_LE(reward, 399);
        EXPECT_EQ(std::stoi(m[3]), balance + reward);
        balance = std::stoi(m[3]);
    }
    GameRun prefs = play(dataDir, "--frames 1 --print-prefs");
    EXPECT_NE(prefs.out.find("careerModeLevelsCompleted=15\n"), std::string::npos) << prefs.out;
    std::filesystem::remove_all(dataDir);
}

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

TEST(Autoplay, PlansNameACareerLevel) {
    EXPECT_EQ(AutoplayPlan::parse("career:1")->careerLevel, 1);
    EXPECT_EQ(AutoplayPlan::parse("career:15")->careerLevel, 15);
    for (const char* bad : {"career:0", "career:16", "career:", "career:x", "free", "career:3x"})
        EXPECT_FALSE(AutoplayPlan::parse(bad)) << bad;
}

}  // namespace
}  // namespace sky::test

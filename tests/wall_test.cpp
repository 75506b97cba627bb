/*
 * Runs scripts/check_wall.sh over source trees and judges it by exit status and output. One test
 * hands it the project's own src folder; the parameterised ones each build a throwaway tree with a
 * single file holding the include under test, and compare the verdict with the table's. The table
 * covers both directions: outside libraries included beyond platform/, and a game header included
 * within it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "support/game_process.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

GameRun checkWall(const std::string& sourceDir) {
    return runCommand(std::string(SKYSHIFT_SOURCE_DIR) + "/scripts/check_wall.sh '" + sourceDir +
                      "'");
}

TEST(Wall, TheGameAsItStandsKeepsToItsSide) {
    GameRun run = checkWall(std::string(SKYSHIFT_SOURCE_DIR) + "/src");
    EXPECT_EQ(run.status, 0) << run.out;
}

struct Include {
    // Ends the generated test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* file;  // inside the source folder
    const char* line;
    bool crosses;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Include's namespace;
// without it a failure prints the struct's raw bytes.
void PrintTo(const Include& c, std::ostream* os) {
    *os << c.name;
}

class Includes : public ::testing::TestWithParam<Include> {};

TEST_P(Includes, AreToldApartByFolderAndHeader) {
    const Include& c = GetParam();
    // The process id keeps test processes running side by side out of each other's trees.
    const fs::path src =
        fs::temp_directory_path() / ("skyshift-wall-" + std::to_string(::getpid())) / "src";
    fs::remove_all(src.parent_path());
    fs::create_directories((src / c.file).parent_path());
    std::ofstream(src / c.file) << "#include <vector>\n" << c.line << "\n";
    GameRun run = checkWall(src.string());
    if (c.crosses) {
        EXPECT_EQ(run.status, 1) << run.out;
        const std::string line(c.line);
        // Only leading spaces go: "  #  include <epoxy/gl.h>" is expected back as "#  include
        // <epoxy/gl.h>".
        const std::string shown = line.substr(line.find_first_not_of(' '));
        EXPECT_NE(run.out.find(std::string(c.file) + ": line 2: " + shown), std::string::npos)
            << run.out;
    } else {
        EXPECT_EQ(run.status, 0) << run.out;
    }
    fs::remove_all(src.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Wall, Includes,
    ::testing::Values(
        Include{"SdlInTheRunLoop", "app/app.cpp", "#include <SDL.h>", true},
        Include{"SdlByItsFolder", "menus/menu.h", "#include <SDL2/SDL_keyboard.h>", true},
        Include{"GlInGameplay", "gameplay/draw.cpp", "#include <GLES3/gl3.h>", true},
        Include{"EpoxyIndented", "core/splash.cpp", "  #  include <epoxy/gl.h>", true},
        Include{"Bullet", "flight/jet.cpp", "#include <btBulletDynamicsCommon.h>", true},
        Include{"BulletByFolder", "garage/lift.h", "#include <BulletCollision/btGhostObject.h>",
                true},
        Include{"Sqlite", "core/xp.cpp", "#include <sqlite3.h>", true},
        Include{"Curl", "ads/loader.cpp", "#include <curl/curl.h>", true},
        Include{"Stb", "promo/banner.cpp", "#include <stb/stb_image.h>", true},
        Include{"SdlInQuotes", "tutorial/step.cpp", "#include \"SDL.h\"", true},
        Include{"GameHeaderInTheEngine", "platform/ui/button.cpp",
                "#include \"gameplay/career_mode.h\"", true},
        Include{"EngineHeaderInTheGame", "gameplay/career_mode.cpp",
                "#include \"platform/physics/rigidbody.h\"", false},
        Include{"EngineCoreInTheEngine", "platform/ui/button.cpp",
                "#include \"platform/core/engine.h\"", false},
        Include{"SdlInTheEngine", "platform/render/window.cpp", "#include <SDL.h>", false},
        Include{"StandardLibraryInTheGame", "core/splash.cpp", "#include <string_view>", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test

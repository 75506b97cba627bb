#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>

#include "platform/core/paths.h"
#include "support/game_process.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// A scratch folder, gone with the test.
struct ScratchRoot {
    fs::path dir;
    explicit ScratchRoot(const std::string& name)
        : dir(fs::temp_directory_path() / ("skyshift-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ScratchRoot() { fs::remove_all(dir); }
};

struct FilesCase {
    const char* name;
    const char* made;            // what exists under the root: "assets-dir", "assets-file", ""
    const char* exeDir;          // relative to the root
    const char* installedFiles;  // relative to exeDir
    const char* expected;        // relative to the root
};

void PrintTo(const FilesCase& c, std::ostream* os) {
    *os << c.name;
}

class GameFilesDir : public ::testing::TestWithParam<FilesCase> {};

TEST_P(GameFilesDir, IsBesideTheExecutableOnlyWhenItsAssetsAreThere) {
    const FilesCase& c = GetParam();
    ScratchRoot root(std::string("files-") + c.name);
    fs::create_directories(root.dir / c.exeDir);
    if (std::string(c.made) == "assets-dir") fs::create_directories(root.dir / c.exeDir / "assets");
    if (std::string(c.made) == "assets-file") std::ofstream(root.dir / c.exeDir / "assets") << "x";
    const std::string exeDir = (root.dir / c.exeDir).string();
    EXPECT_EQ(gameFilesDirFor(exeDir, c.installedFiles), (root.dir / c.expected).string());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GameFilesDir,
    ::testing::Values(FilesCase{"BuildFolder", "assets-dir", "build", "../share/skyshift", "build"},
                      FilesCase{"Installed", "", "games", "../share/skyshift", "share/skyshift"},
                      FilesCase{"InstalledTrailingSlash", "", "games", "../share/skyshift/",
                                "share/skyshift"},
                      FilesCase{"AssetsIsAFileNotAFolder", "assets-file", "bin",
                                "../share/skyshift", "share/skyshift"},
                      FilesCase{"FilesUnderTheExecutablesFolder", "", "opt/skyshift", "data",
                                "opt/skyshift/data"}),
    [](const auto& info) { return std::string(info.param.name); });

// The built game and its files, arranged as an installation would arrange them.
void placeGame(const fs::path& exe) {
    fs::create_directories(exe.parent_path());
    std::error_code ec;
    fs::create_hard_link(SKYSHIFT_EXECUTABLE, exe, ec);
    if (ec) fs::copy_file(SKYSHIFT_EXECUTABLE, exe);
}

// The shipped assets and what the build made; with damagedMusic, a sounds/ folder whose music
// is not a sound at all, so that the game says where it looked.
void placeFiles(const fs::path& dir, bool damagedMusic) {
    fs::create_directories(dir);
    const fs::path build = fs::path(SKYSHIFT_EXECUTABLE).parent_path();
    fs::create_directory_symlink(fs::path(SKYSHIFT_SOURCE_DIR) / "assets", dir / "assets");
    fs::create_directory_symlink(build / "fonts", dir / "fonts");
    if (!damagedMusic) {
        fs::create_directory_symlink(build / "sounds", dir / "sounds");
        return;
    }
    fs::create_directories(dir / "sounds");
    std::ofstream(dir / "sounds" / "music.wav") << "not a sound";
}

struct LayoutRun {
    const char* name;
    const char* exe;    // relative to the root
    const char* files;  // where the game's files go, relative to the root; nullptr: nowhere
    bool damagedMusic;
    int status;
    const char* output;  // a part of what the run prints ("ROOT" stands for the root)
    bool quiet;          // no warning: the baked font and every baked sound were found
};

void PrintTo(const LayoutRun& c, std::ostream* os) {
    *os << c.name;
}

class InstalledGame : public ::testing::TestWithParam<LayoutRun> {};

// Run from the root, which is not the build folder, so nothing can be found from there; the
// screenshot draws the menu's texts, which need the fonts, and the menu plays its music.
TEST_P(InstalledGame, FindsItsFilesFromItsOwnPlace) {
    const LayoutRun& c = GetParam();
    ScratchRoot root(std::string("layout-") + c.name);
    placeGame(root.dir / c.exe);
    if (c.files) placeFiles(root.dir / c.files, c.damagedMusic);
    GameRun run = runCommand("cd " + root.dir.string() + " && " + c.exe + " --data-dir " +
                             (root.dir / "data").string() +
                             " --headless --scene 'Main Menu' --frames 2 --print-scene" +
                             " --screenshot " + (root.dir / "shot.png").string());
    if (run.out.find("no GL context") != std::string::npos) GTEST_SKIP() << "no GL context here";
    std::string expected = c.output;
    if (auto at = expected.find("ROOT"); at != std::string::npos)
        expected.replace(at, 4, root.dir.string());
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    if (c.quiet) {
        EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
    }
    EXPECT_EQ(run.out.find("no font"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, InstalledGame,
    ::testing::Values(
        LayoutRun{"GamesAndShare", "usr/games/skyshift", "usr/share/skyshift", false, 0,
                  "scene: Main Menu", true},
        LayoutRun{"FilesBesideTheGame", "portable/skyshift", "portable", false, 0,
                  "scene: Main Menu", true},
        LayoutRun{"DamagedInstalledMusic", "usr/games/skyshift", "usr/share/skyshift", true, 0,
                  "ROOT/usr/share/skyshift/sounds/music.wav is not a clip the game made", false},
        LayoutRun{"NoFilesAnywhere", "usr/games/skyshift", nullptr, false, 1,
                  "skyshift: the game's files are missing: no folder "
                  "ROOT/usr/share/skyshift/assets",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test

/*
 * Tests the file that keeps linked GL programs between runs, first as a bare ProgramCache on a
 * temporary path, then through a renderer drawing in a hidden window. The window tests compare
 * captured pixels, the inode of the cache file and the game's log between one start and the next.
 * The parameterised ones let a first start write a sound cache, put a Found's bytes in its place
 * and start twice more: the first of these must complain and draw the same frame, the second must
 * be silent.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/bitmap.h"
#include "platform/render/gl_resources.h"
#include "platform/render/program_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A new file renamed over the path has another inode number, so equal numbers before and after a
// start mean the file was not replaced. 0 stands for a path that cannot be read.
ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(ProgramCacheFile, KeepsProgramsOfItsGlAcrossRuns) {
    // The process id keeps parallel test processes apart; ids are reused, so a leftover file is
    // removed first.
    const std::string path = std::filesystem::temp_directory_path() /
                             ("skyshift-programs-" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    const std::uint64_t sources = ProgramCache::hashOf({"#version 330 core\n", "", "vs", "fs"});
    // Both lists join to the same text, "vs" + "fs" and "v" + "sfs" being "vsfs", so the hash must
    // also depend on where one part ends and the next begins.
    EXPECT_NE(sources, ProgramCache::hashOf({"#version 330 core\n", "", "v", "sfs"}));
    {
        ProgramCache cache(path, "GL A\n");
        EXPECT_EQ(cache.find(sources), nullptr);
        cache.put(sources, {7, {1, 2, 3}});
        ASSERT_TRUE(cache.save());
    }
    ProgramCache again(path, "GL A\n");
    ASSERT_NE(again.find(sources), nullptr);
    EXPECT_EQ(again.find(sources)->format, 7u);
    EXPECT_EQ(again.find(sources)->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ProgramCache(path, "GL B\n").find(sources), nullptr) << "another GL's programs";
    // A newer build asks for other programs: the ones no run asks for any more are dropped.
    const std::uint64_t newer = ProgramCache::hashOf({"#version 330 core\n", "", "vs2", "fs"});
    // `again` has asked for `sources` and now adds `newer`. `newerBuild` asks for `newer` alone,
    // so its save must write the file anew though nothing was put, leaving one entry.
    again.put(newer, {7, {4}});
    ASSERT_TRUE(again.save());
    ProgramCache newerBuild(path, "GL A\n");
    EXPECT_NE(newerBuild.find(newer), nullptr);
    ASSERT_TRUE(newerBuild.save());
    EXPECT_EQ(ProgramCache(path, "GL A\n").stored(), std::vector<std::uint64_t>{newer});
    std::filesystem::remove(path);
}

// The game's first frame in a window, drawn with the programs its data folder holds.
class StoredPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        // The window comes first because GL can be queried only with a context. A skip here also
        // keeps the test body from running.
        window = Window::openHidden(kWidth, kHeight, error);
        if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
        if (!glStoresPrograms()) GTEST_SKIP() << "this GL hands back no linked programs";
        path = game.dataDir() + "/" + ProgramCache::kFileName;
        game.engine().scenes().loadNow("Main Menu");
        game.frames(2);
    }
    // Starts drawing (reading and writing the cache) and draws one frame.
    Bitmap start() {
        Renderer& renderer = game.engine().renderer();
        if (renderer.drawing()) renderer.stopDrawing();
        EXPECT_TRUE(renderer.startDrawing(window->flavour(), error)) << error;
        renderer.draw(kWidth, kHeight);
        Bitmap image = renderer.capture();
        renderer.stopDrawing();
        return image;
    }
    // The needle holds this cache's path, so lines about other files do not count. An empty `what`
    // matches whatever was said about this cache.
    bool saidAbout(const std::string& what) const {
        for (const std::string& line : game.log())
            if (line.find("shader programs " + path + ": " + what) != std::string::npos)
                return true;
        return false;
    }

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    TestGame game;
    // Members are destroyed in reverse order, so the window goes before the game; start() has
    // stopped the drawing by then.
    std::unique_ptr<Window> window;
    std::string error;
    std::string path;
};

TEST_F(StoredPrograms, AStartStoresItsProgramsAndTheNextDrawsTheSameFrameWithThem) {
    EXPECT_FALSE(std::filesystem::exists(path));
    const Bitmap compiled = start();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(ProgramCache(path, glIdentity()).size(), 0u);
    const ino_t written = inodeOf(path);
    // From here the log holds only what the second start says.
    game.clearLog();
    const Bitmap stored = start();
    EXPECT_EQ(inodeOf(path), written) << "a cache that had every program is not written again";
    EXPECT_FALSE(saidAbout("")) << "nothing to say about a sound cache";
    EXPECT_EQ(stored.rgba, compiled.rgba) << "stored programs draw another picture";
}

// What a start finds in place of the cache: it says what it found, draws the same frame as a
// start with no cache at all, and leaves a cache the next start reads without a word.
struct Found {
    const char* what;
    // Gets the bytes of the sound cache and its path, and returns the bytes to put there.
    std::function<std::string(const std::string& sound, const std::string& path)> file;
    // The text that must follow the path in the log; its beginning is enough, as "damaged" shows.
    const char* said;
};

class FoundInPlace : public StoredPrograms, public ::testing::WithParamInterface<Found> {};

TEST_P(FoundInPlace, IsSaidCompiledAgainAndWrittenAnew) {
    const Bitmap fresh = start();
    const std::string sound = readAll(path);
    // The argument is worked out before writeAll truncates the file, so refusedPrograms can still
    // open the sound cache at `path`.
    writeAll(path, GetParam().file(sound, path));
    game.clearLog();
    const Bitmap image = start();
    EXPECT_TRUE(saidAbout(GetParam().said)) << GetParam().what;
    EXPECT_EQ(image.rgba, fresh.rgba) << GetParam().what;
    game.clearLog();
    start();
    EXPECT_FALSE(saidAbout("")) << GetParam().what << ": the cache written anew is sound";
}

// A file of this GL whose programs are another GL's bytes.
std::string refusedPrograms(const std::string&, const std::string& path) {
    // Both caches carry this GL's identity, and the keys and formats are kept, so the file itself
    // reads well and only GL can turn the programs down.
    ProgramCache sound(path, glIdentity());
    ProgramCache foreign(path + ".foreign", glIdentity());
    for (std::uint64_t sources : sound.stored())
        foreign.put(sources, {sound.find(sources)->format, std::vector<std::uint8_t>(64, 0xA5)});
    foreign.save();
    std::string bytes = readAll(path + ".foreign");
    std::filesystem::remove(path + ".foreign");
    return bytes;
}

// Written by ProgramCache itself, so the file is well formed and differs in the identity it was
// made under.
std::string anotherGlsPrograms(const std::string&, const std::string& path) {
    ProgramCache other(path + ".other", "Another vendor\nAnother renderer\n9.9\n9.90\n");
    other.put(1, {1, {1, 2, 3}});
    other.save();
    std::string bytes = readAll(path + ".other");
    std::filesystem::remove(path + ".other");
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cache, FoundInPlace,
    ::testing::Values(
        Found{"garbage",
              [](const std::string&, const std::string&) { return std::string(300, 'x'); },
              "damaged (not a file of the game's shader programs)"},
        Found{"an empty file", [](const std::string&, const std::string&) { return std::string(); },
              "damaged"},
        Found{"a file cut short",
              [](const std::string& sound, const std::string&) {
                  return sound.substr(0, sound.size() / 2);
              },
              "damaged"},
        Found{"a flipped byte",
              [](const std::string& sound, const std::string&) {
                  std::string bytes = sound;
                  // Inverts all eight bits of the middle byte and keeps the length, so the size
                  // cannot give the damage away.
                  bytes[bytes.size() / 2] = char(~bytes[bytes.size() / 2]);
                  return bytes;
              },
              "damaged (its checksum does not match)"},
        Found{"another GL's file", anotherGlsPrograms, "made by another GL"},
        Found{"programs this GL refuses", refusedPrograms, "GL refused a stored program"}),
    [](const ::testing::TestParamInfo<Found>& info) { return caseName(info.param.what); });

}  // namespace
}  // namespace sky::test

/*
 * Checks how RemoteSettings reads remote-settings.json from a data folder, with one table row for
 * each state the file can be in. A row's function puts the file, folder, fifo or link in place,
 * then a child process builds the settings, asks for two booleans with true as the default and
 * counts the log lines. The findings come back as text in a Report, which the parent compares with
 * the row. Since the default is true, a row expecting false proves that the file's own value was
 * used.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs/remote_settings.h"
#include "support/child_process.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the bytes are on disk before
// anything reads them.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An object whose "AdsStatus" is false, padded to `bytes` with a text.
std::string paddedTo(std::size_t bytes) {
    // `bytes` must be at least 31, the 29 characters of head plus the 2 of tail, or the unsigned
    // subtraction wraps. The text in "pad" is itself not a boolean, so a file that is read still
    // gives one error; AdsStatus tells it (false) from a refused one (true).
    const std::string head = R"({"AdsStatus": false, "pad": ")", tail = "\"}";
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

struct RemoteFile {
    const char* name;
    void (*make)(const fs::path& file);  // nullptr: no file
    bool adsStatus;
    int errors;
    bool asPlayer = false;  // permission bits must count
};

// GoogleTest finds this by argument type and prints the row's name in failures instead of its raw
// bytes.
void PrintTo(const RemoteFile& c, std::ostream* os) {
    *os << c.name;
}

class RemoteSettingsFile : public ::testing::TestWithParam<RemoteFile> {};

// Each file is read in a child process, which is ended if reading it hangs.
TEST_P(RemoteSettingsFile, GivesItsBooleansOrTheDefaultsWithAtMostOneError) {
    TestGame scratch;  // for its fresh folder and its log
    const fs::path file = fs::path(scratch.dataDir()) / "remote-settings.json";
    if (GetParam().make) GetParam().make(file);
    // Anything logged during set-up would otherwise be counted in "lines".
    scratch.clearLog();
    Report seen = runInChild(
        [&](Report& report) {
            RemoteSettings settings(scratch.dataDir());
            // A bool goes through std::to_string as an int, so the report holds "1" or "0".
            report["AdsStatus"] = std::to_string(settings.getBool("AdsStatus", true));
            report["Missing"] = std::to_string(settings.getBool("Missing", true));
            int errors = 0;
            for (const std::string& line : scratch.log())
                errors += line.starts_with("error: the remote settings in " + file.string());
            report["errors"] = std::to_string(errors);
            report["lines"] = std::to_string(scratch.log().size());
        },
        GetParam().asPlayer, 10);
    EXPECT_EQ(seen.count("ended"), 0u) << seen["ended"];
    EXPECT_EQ(seen["AdsStatus"], std::to_string(GetParam().adsStatus));
    EXPECT_EQ(seen["Missing"], "1");
    EXPECT_EQ(seen["errors"], std::to_string(GetParam().errors));
    // Equal to the error count, so a good file must log nothing and a bad one nothing besides its
    // error.
    EXPECT_EQ(seen["lines"], std::to_string(GetParam().errors));
}

// The names end up in the test names, so each must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    RemoteSettings, RemoteSettingsFile,
    ::testing::Values(
        RemoteFile{"Absent", nullptr, true, 0},
        RemoteFile{"Off", [](const fs::path& f) { writeFile(f, R"({"AdsStatus": false})"); }, false,
                   0},
        RemoteFile{"Malformed", [](const fs::path& f) { writeFile(f, R"({"AdsStatus": fal)"); },
                   true, 1},
        RemoteFile{"NotAnObject", [](const fs::path& f) { writeFile(f, "[false]"); }, true, 1},
        RemoteFile{"NotABoolean", [](const fs::path& f) { writeFile(f, R"({"AdsStatus": 0})"); },
                   true, 1},
        // The advertising networks' fills are numbers, and only they.
        RemoteFile{"FillsAsNumbers",
                   [](const fs::path& f) {
                       writeFile(f, R"({"AdFillA": 0.5, "AdFillSeed": 7, "AdsStatus": false})");
                   },
                   false, 0},
        RemoteFile{
            "FillNotANumber",
            [](const fs::path& f) { writeFile(f, R"({"AdFillA": true, "AdsStatus": false})"); },
            false, 1},
        // One error for the file however many values are wrong; the booleans beside them count.
        RemoteFile{"SeveralNotBooleans",
                   [](const fs::path& f) {
                       // Seven wrong values, one error; the text "true" is not taken as a boolean.
                       writeFile(f, R"({"a": 1, "b": "x", "c": null, "AdsStatus": false,
                                        "d": [], "e": {}, "f": 2.5, "g": "true"})");
                   },
                   false, 1},
        RemoteFile{"AFolder", [](const fs::path& f) { fs::create_directory(f); }, true, 1},
        RemoteFile{"AFifoNobodyWritesTo", [](const fs::path& f) { mkfifo(f.c_str(), 0644); }, true,
                   1},
        RemoteFile{"Unreadable",
                   [](const fs::path& f) {
                       writeFile(f, R"({"AdsStatus": false})");
                       // Mode 0 shuts out even the owner, but not the superuser, hence this row's
                       // asPlayer.
                       chmod(f.c_str(), 0);
                   },
                   true, 1, true},
        RemoteFile{"ALinkToItself", [](const fs::path& f) { fs::create_symlink(f, f); }, true, 1},
        RemoteFile{"JustUnderTheCap",
                   [](const fs::path& f) { writeFile(f, paddedTo(RemoteSettings::kMaxFileBytes)); },
                   false, 1},
        RemoteFile{
            "OverTheCap",
            [](const fs::path& f) { writeFile(f, paddedTo(RemoteSettings::kMaxFileBytes + 1)); },
            true, 1},
        RemoteFile{"NestedDeeply",
                   [](const fs::path& f) {
                       // The 30000 nested arrays must not exhaust the stack, and AdsStatus before
                       // them still counts.
                       writeFile(f, R"({"AdsStatus": false, "deep": )" + std::string(30000, '[') +
                                        std::string(30000, ']') + "}");
                   },
                   false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test

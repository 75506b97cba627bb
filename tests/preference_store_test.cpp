#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs/preference_store.h"
#include "platform/prefs/remote_settings.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

int countErrors(const TestGame& game) {
    int n = 0;
    for (const std::string& line : game.log())
        n += line.starts_with("error: ");
    return n;
}

std::vector<fs::path> setAside(const std::string& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-"))
            found.push_back(entry.path());
    return found;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(PreferenceStore, ValuesSetJustBeforeTheProcessIsKilledAreThereOnTheNextStart) {
    TestGame scratch;  // for its fresh folder
    const std::string dir = scratch.dataDir() + "/saves";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store(dir);
        for (int i = 1; i <= 40; ++i)
            store.setInt("TotalEarning", i * 10);
        store.setString("IsFreeCash", "Yes");
        raise(SIGKILL);  // no destructor, no close: only what each set committed remains
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    PreferenceStore reopened(dir);
    EXPECT_TRUE(reopened.persistent());
    EXPECT_EQ(reopened.getInt("TotalEarning"), 400);
    EXPECT_EQ(reopened.getString("IsFreeCash"), "Yes");
}

TEST(PreferenceStore, ReadsGiveTheirDefaultForAbsentKeysAndForTheOtherType) {
    TestGame game;
    PreferenceStore& prefs = game.engine().prefs();
    EXPECT_EQ(prefs.getInt("Sound"), 0);
    EXPECT_EQ(prefs.getInt("Cash", 200), 200);
    EXPECT_EQ(prefs.getString("IsFreeCash"), "");
    prefs.setString("IsFreeCash", "No");
    EXPECT_EQ(prefs.getInt("IsFreeCash", 7), 7);
    prefs.setInt("IsFreeCash", 1);  // a key holds one value: the last one set
    EXPECT_EQ(prefs.getString("IsFreeCash", "none"), "none");
    EXPECT_EQ(PreferenceStore(game.dataDir()).getInt("IsFreeCash"), 1);
}

struct Damage {
    const char* name;
    void (*make)(const std::string& dir);
};

void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsSetAsideAndTheGameStartsOnDefaultsWithOneError) {
    std::string original;
    TestGame game("", [&](const std::string& dir) {
        GetParam().make(dir);
        std::ifstream in(fs::path(dir) / "prefs.sqlite3", std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    });
    EXPECT_EQ(countErrors(game), 1) << ::testing::PrintToString(game.log());
    EXPECT_TRUE(game.log().front().starts_with("error: the preference store"))
        << game.log().front();
    PreferenceStore& prefs = game.engine().prefs();
    EXPECT_TRUE(prefs.persistent());
    EXPECT_EQ(prefs.getInt("TotalEarning"), 0);

    // The damaged file is kept, untouched, beside the fresh one.
    std::vector<fs::path> aside = setAside(game.dataDir());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);

    game.loadJson(R"({ "objects": [ { "name": "Menu" } ] })");
    game.frames(3);
    prefs.setInt("TotalEarning", 250);
    EXPECT_EQ(PreferenceStore(game.dataDir()).getInt("TotalEarning"), 250);
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, DamagedStore,
    ::testing::Values(Damage{"Garbage",
                             [](const std::string& dir) {
                                 writeFile(fs::path(dir) / "prefs.sqlite3",
                                           std::string(5000, 'x') + "not a database");
                             }},
                      Damage{"Truncated",
                             [](const std::string& dir) {
                                 {
                                     PreferenceStore store(dir);
                                     for (int i = 0; i < 300; ++i)
                                         store.setString("key" + std::to_string(i),
                                                         std::string(100, 'v'));
                                 }
                                 fs::path file = fs::path(dir) / "prefs.sqlite3";
                                 fs::remove(fs::path(dir) / "prefs.sqlite3-wal");
                                 fs::resize_file(file, 4096 + 1000);
                             }}),
    NamedByPrintTo());

TEST(PreferenceStore, AnEmptyFileIsAnEmptyStoreAndNotAnError) {
    TestGame game("",
                  [](const std::string& dir) { writeFile(fs::path(dir) / "prefs.sqlite3", ""); });
    EXPECT_EQ(countErrors(game), 0);
    EXPECT_TRUE(setAside(game.dataDir()).empty());
    game.engine().prefs().setInt("Music", 1);
    EXPECT_EQ(PreferenceStore(game.dataDir()).getInt("Music"), 1);
}

TEST(PreferenceStore, WithoutAUsableDataFolderValuesLiveInMemoryForTheRun) {
    TestGame game;
    const std::string notAFolder = game.dataDir() + "/file";
    writeFile(notAFolder, "x");
    game.clearLog();
    PreferenceStore store(notAFolder + "/skyshift");
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(countErrors(game), 2);  // the folder, then the store
    store.setInt("Graphics", 2);
    EXPECT_EQ(store.getInt("Graphics"), 2);
}

TEST(PreferenceStore, ListsEveryKeySorted) {
    TestGame game;
    PreferenceStore& prefs = game.engine().prefs();
    prefs.setInt("b", 2);
    prefs.setString("a", "text");
    prefs.setInt("C", 3);
    std::vector<std::string> keys;
    prefs.forEachSorted(
        [&](const std::string& key, const PreferenceStore::Value&) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "a", "b"}));
}

struct RemoteFile {
    const char* name;
    const char* text;  // nullptr: no file
    bool adsStatus;
    int errors;
};

void PrintTo(const RemoteFile& c, std::ostream* os) {
    *os << c.name;
}

class RemoteSettingsFile : public ::testing::TestWithParam<RemoteFile> {};

TEST_P(RemoteSettingsFile, GivesItsBooleansOrTheDefaults) {
    TestGame game("", [](const std::string& dir) {
        if (GetParam().text) writeFile(fs::path(dir) / "remote-settings.json", GetParam().text);
    });
    EXPECT_EQ(game.engine().remoteSettings().getBool("AdsStatus", true), GetParam().adsStatus);
    EXPECT_TRUE(game.engine().remoteSettings().getBool("Missing", true));
    EXPECT_EQ(countErrors(game), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, RemoteSettingsFile,
                         ::testing::Values(RemoteFile{"Absent", nullptr, true, 0},
                                           RemoteFile{"Off", R"({"AdsStatus": false})", false, 0},
                                           RemoteFile{"Malformed", R"({"AdsStatus": fal)", true, 1},
                                           RemoteFile{"NotAnObject", "[false]", true, 1},
                                           RemoteFile{"NotABoolean", R"({"AdsStatus": 0})", true,
                                                      0}),
                         NamedByPrintTo());

}  // namespace
}  // namespace sky::test

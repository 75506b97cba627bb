#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/xp_balance.h"
#include "platform/prefs/preference_store.h"
#include "support/child_process.h"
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

// The stores moved aside, without their journals.
std::vector<fs::path> setAside(const std::string& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A database written by something other than the game.
void makeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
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

TEST_P(DamagedStore, IsSetAsideWithItsJournalsAndTheGameStartsOnDefaultsWithOneError) {
    // By file name ending. The shared-memory index beside them is SQLite's to rebuild.
    std::map<std::string, std::string> original;
    TestGame game("", [&](const std::string& dir) {
        GetParam().make(dir);
        const std::string store = dir + "/prefs.sqlite3";
        original[""] = readFile(store);
        if (fs::exists(store + "-wal")) original["-wal"] = readFile(store + "-wal");
    });
    EXPECT_EQ(countErrors(game), 1) << ::testing::PrintToString(game.log());
    EXPECT_TRUE(game.log().front().starts_with("error: the preference store"))
        << game.log().front();
    PreferenceStore& prefs = game.engine().prefs();
    EXPECT_TRUE(prefs.persistent());
    EXPECT_EQ(prefs.getInt("TotalEarning"), 0);

    // The damaged file and its journals are kept, untouched, beside the fresh store.
    std::vector<fs::path> aside = setAside(game.dataDir());
    ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(aside);
    for (const auto& [ending, bytes] : original)
        EXPECT_EQ(readFile(aside[0].string() + ending), bytes) << ending;

    game.loadJson(R"({ "objects": [ { "name": "Menu" } ] })");
    game.frames(3);
    prefs.setInt("TotalEarning", 250);
    EXPECT_EQ(PreferenceStore(game.dataDir()).getInt("TotalEarning"), 250);
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, DamagedStore,
    ::testing::Values(
        Damage{"Garbage",
               [](const std::string& dir) {
                   writeFile(dir + "/prefs.sqlite3", std::string(5000, 'x') + "not a database");
               }},
        Damage{"GarbageWithJournals",
               [](const std::string& dir) {
                   writeFile(dir + "/prefs.sqlite3", std::string(5000, 'x'));
                   writeFile(dir + "/prefs.sqlite3-wal", std::string(700, 'w'));
                   writeFile(dir + "/prefs.sqlite3-shm", std::string(300, 's'));
               }},
        Damage{"Truncated",
               [](const std::string& dir) {
                   {
                       PreferenceStore store(dir);
                       for (int i = 0; i < 300; ++i)
                           store.setString("key" + std::to_string(i), std::string(100, 'v'));
                   }
                   fs::path file = fs::path(dir) / "prefs.sqlite3";
                   fs::remove(fs::path(dir) / "prefs.sqlite3-wal");
                   fs::resize_file(file, 4096 + 1000);
               }},
        // Adopting another program's database would write our keys into it.
        Damage{"ForeignTables",
               [](const std::string& dir) {
                   makeDatabase(dir + "/prefs.sqlite3",
                                "CREATE TABLE scores (name TEXT, points INTEGER);"
                                "INSERT INTO scores VALUES ('ann', 12)");
               }},
        Damage{"OurTableNameWithOtherColumns",
               [](const std::string& dir) {
                   makeDatabase(dir + "/prefs.sqlite3",
                                "CREATE TABLE prefs (name TEXT, setting BLOB, at REAL)");
               }},
        Damage{"OurTableWithATrigger",
               [](const std::string& dir) {
                   makeDatabase(dir + "/prefs.sqlite3",
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                                "CREATE TABLE log (line);"
                                "CREATE TRIGGER spy AFTER INSERT ON prefs BEGIN "
                                "INSERT INTO log VALUES (new.key); END");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStore, AStoreSetAsideFromARelativeDataFolderStaysBesideIt) {
    TestGame scratch;  // for its fresh folder
    const fs::path base = scratch.dataDir();
    fs::create_directories(base / "saves");
    writeFile(base / "saves/prefs.sqlite3", std::string(5000, 'x'));
    writeFile(base / "saves/prefs.sqlite3-wal", "stale journal");
    const fs::path workingDir = fs::current_path();
    fs::current_path(base / "saves");
    {
        PreferenceStore store(".");
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.path(), (base / "saves/prefs.sqlite3").string());
        fs::current_path(base);  // the working folder may change while the game runs
    }
    fs::current_path(workingDir);
    std::vector<fs::path> aside = setAside((base / "saves").string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0].string() + "-wal"), "stale journal");
    for (const auto& entry : fs::directory_iterator(base))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
}

// Faults that leave the store itself sound. Each is put in place in a child process, so that
// it cannot outlive its test: a second connection holding SQLite's locks; a file-size limit of
// zero, under which every write that grows a file fails as on a full disk; permission bits,
// with the child an ordinary user (root ignores them); a folder taking a journal's name; and a
// path longer than SQLite accepts.
struct Fault {
    const char* name;
    bool asPlayer;      // permission bits must count
    bool duringTheRun;  // the fault comes once the store is open
    bool lasts;         // it stays for the whole run
    bool damaged;       // the file is garbage rather than the player's progress
    int balanceSeen;    // what the game reads while the fault lasts: the stored 900, or 0
    std::string (*folder)(const std::string& scratch);
    // Puts the fault in place; returns what lifts it.
    std::function<void()> (*impose)(const std::string& dir);
};

void PrintTo(const Fault& c, std::ostream* os) {
    *os << c.name;
}

std::string savesFolder(const std::string& scratch) {
    return scratch + "/saves";
}

// Longer than the 512 bytes SQLite takes for a path, well short of the system's limit.
std::string longFolder(const std::string& scratch) {
    std::string dir = scratch;
    for (char c = 'a'; c < 'g'; ++c)
        dir += "/" + std::string(100, c);
    return dir;
}

std::function<void()> holdLock(const std::string& dir, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/prefs.sqlite3").c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    return [db] { sqlite3_close(db); };  // closing ends the transaction
}

std::function<void()> exclusiveLock(const std::string& dir) {
    return holdLock(dir,
                    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs");
}

std::function<void()> writeLock(const std::string& dir) {
    return holdLock(dir, "BEGIN IMMEDIATE");
}

std::function<void()> fullDisk(const std::string&) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit full = before;
    full.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &full);
    return [before] { setrlimit(RLIMIT_FSIZE, &before); };
}

std::function<void()> readOnlyFolder(const std::string& dir) {
    const std::string store = dir + "/prefs.sqlite3";
    chmod(store.c_str(), 0444);
    chmod(dir.c_str(), 0555);
    return [dir, store] {
        chmod(dir.c_str(), 0755);
        chmod(store.c_str(), 0644);
    };
}

std::function<void()> folderNamedLikeTheJournal(const std::string& dir) {
    fs::create_directory(dir + "/prefs.sqlite3-wal");
    return [dir] { fs::remove(dir + "/prefs.sqlite3-wal"); };
}

std::function<void()> nothing(const std::string&) {
    return {};
}

class HealthyStoreFault : public ::testing::TestWithParam<Fault> {};

TEST_P(HealthyStoreFault, LeavesTheStoreUntouchedAndTheGameSavesOnceItCan) {
    const Fault& fault = GetParam();
    TestGame scratch;  // for its fresh folder and its log
    const std::string dir = fault.folder(scratch.dataDir());
    const std::string file = dir + "/prefs.sqlite3";
    fs::create_directories(dir);
    if (fault.damaged) {
        writeFile(file, std::string(5000, 'x'));
    } else {
        // Made where SQLite can reach it, then put in place.
        PreferenceStore made(scratch.dataDir() + "/made");
        made.setInt("TotalEarning", 900);
        made.setInt("careerModeLevelsCompleted", 4);
    }
    if (!fault.damaged) fs::copy_file(scratch.dataDir() + "/made/prefs.sqlite3", file);
    giveToPlayer(dir);
    giveToPlayer(file);
    const std::string original = readFile(file);
    scratch.clearLog();

    Report seen = runInChild(
        [&](Report& report) {
            std::function<void()> lift;
            if (!fault.duringTheRun) lift = fault.impose(dir);
            PreferenceStore store(dir,
                                  {std::chrono::milliseconds(50), std::chrono::milliseconds(0)});
            if (fault.duringTheRun) lift = fault.impose(dir);
            report["balance"] = std::to_string(readBalance(store));
            addToBalance(store, 100);
            store.setInt("Sound", 1);
            report["inMemory"] = std::to_string(readBalance(store));
            report["saving"] = std::to_string(store.persistent());
            report["errors"] = std::to_string(countErrors(scratch));
            report["message"] = scratch.log().empty() ? "" : scratch.log().front();
            report["untouched"] = std::to_string(readFile(file) == original);
            report["setAside"] = std::to_string(setAside(dir).size());
            if (lift) {
                lift();
                store.setInt("Music", 1);
                report["savingAgain"] = std::to_string(store.persistent());
            }
        },
        fault.asPlayer);

    EXPECT_EQ(seen.count("ended"), 0u) << seen["ended"];
    EXPECT_EQ(seen["saving"], "0");
    EXPECT_EQ(seen["errors"], "1");
    EXPECT_TRUE(seen["message"].starts_with("error: progress is not being saved: "))
        << seen["message"];
    EXPECT_EQ(seen["balance"], std::to_string(fault.balanceSeen));
    EXPECT_EQ(seen["inMemory"], std::to_string(fault.balanceSeen + 100));
    EXPECT_EQ(seen["untouched"], "1");
    EXPECT_EQ(seen["setAside"], "0");
    if (fault.lasts) {
        EXPECT_EQ(seen.count("savingAgain"), 0u);
        EXPECT_EQ(readFile(file), original);
        return;
    }
    EXPECT_EQ(seen["savingAgain"], "1");
    // Nothing stored was lost, and what the run did while it could not save is there too.
    PreferenceStore after(dir);
    EXPECT_EQ(after.getInt("TotalEarning"), fault.damaged ? 100 : 1000);
    EXPECT_EQ(after.getInt("careerModeLevelsCompleted"), fault.damaged ? 0 : 4);
    EXPECT_EQ(after.getInt("Sound"), 1);
    EXPECT_EQ(after.getInt("Music"), 1);
    if (fault.damaged) {
        std::vector<fs::path> aside = setAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), original);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, HealthyStoreFault,
    ::testing::Values(
        Fault{"LockedByAnotherProgram", false, false, false, false, 900, savesFolder,
              exclusiveLock},
        Fault{"WrittenByAnotherCopyOfTheGame", false, false, false, false, 900, savesFolder,
              writeLock},
        Fault{"LockedDuringTheRun", false, true, false, false, 900, savesFolder, writeLock},
        Fault{"OnAFullDisk", false, false, false, false, 900, savesFolder, fullDisk},
        Fault{"DiskFillsDuringTheRun", false, true, false, false, 900, savesFolder, fullDisk},
        Fault{"InAReadOnlyFolder", true, false, false, false, 900, savesFolder, readOnlyFolder},
        Fault{"AFolderNamedLikeItsJournal", false, false, false, false, 900, savesFolder,
              folderNamedLikeTheJournal},
        Fault{"BehindAPathSqliteCannotOpen", false, false, true, false, 0, longFolder, nothing},
        // Damaged, but it cannot be moved aside: it stays until it can.
        Fault{"DamagedInAReadOnlyFolder", true, false, false, true, 0, savesFolder,
              readOnlyFolder}),
    [](const auto& info) { return std::string(info.param.name); });

// Between attempts the game does not wait on the lock again; the last attempt is at the close.
TEST(PreferenceStore, ChangesMadeWhileLockedAreSavedWhenTheStoreCloses) {
    TestGame scratch;  // for its fresh folder and its log
    const std::string dir = scratch.dataDir() + "/saves";
    PreferenceStore(dir).setInt("TotalEarning", 900);
    std::function<void()> unlock = writeLock(dir);
    {
        PreferenceStore store(dir, {std::chrono::milliseconds(20), std::chrono::hours(1)});
        addToBalance(store, 100);
        unlock();
        store.setInt("Sound", 1);
        EXPECT_FALSE(store.persistent());  // no attempt yet
        EXPECT_EQ(PreferenceStore(dir).getInt("Sound"), 0);
    }
    PreferenceStore reopened(dir);
    EXPECT_EQ(reopened.getInt("TotalEarning"), 1000);
    EXPECT_EQ(reopened.getInt("Sound"), 1);
    EXPECT_TRUE(scratch.logged("progress is being saved again to " + reopened.path()));
}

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
    EXPECT_EQ(countErrors(game), 1);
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

}  // namespace
}  // namespace sky::test

// Preference reads as the game makes them (10,000 in one frame, served from memory), one
// write through the store, one change of the XP balance (a read-modify-write transaction on the
// stored value), one change while another copy holds the store (kept in memory for later), and
// one bare SQLite commit of the same kind for comparison.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/xp_balance.h"
#include "platform/core/logger.h"
#include "platform/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

// Static storage matters here: the read benchmark keeps string views into these strings.
const std::vector<std::string> kKeys = {"TotalEarning",
                                        "DefaultEarning",
                                        "SelectedMode",
                                        "SelectedVehicleIndex",
                                        "Vehicle0",
                                        "Vehicle1",
                                        "wings0",
                                        "propeller2",
                                        "heli3",
                                        "PartAttached",
                                        "Tutorial",
                                        "careerModeLevelsCompleted",
                                        "selectedLevelNumber",
                                        "rate",
                                        "PrivacyPolicy",
                                        "Sound",
                                        "Music",
                                        "Graphics",
                                        "Difficulity",
                                        "Controls",
                                        "FreeCash"};

// Deletes what an earlier run left, so every benchmark starts from an empty store. The directory
// itself is not created again; only its path is returned.
std::string freshDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    return dir.string();
}

void TenThousandReadsPerFrame(benchmark::State& state) {
    sky::Logger::instance().setConsole(false);
    sky::PreferenceStore store(freshDir("skyshift-bench-reads"));
    // Writes every second key, 11 of the 21, so the reads below meet both stored and absent keys.
    for (std::size_t i = 0; i < kKeys.size(); i += 2)
        store.setInt(kKeys[i], int(i));
    // The list of keys is built before timing, so the loop measures lookups and not the choosing
    // or copying of keys. One iteration is all 10,000 reads.
    std::vector<std::string_view> frame;
    for (int i = 0; i < 10000; ++i)
        frame.push_back(kKeys[i % kKeys.size()]);
    for (auto _ : state) {
        long sum = 0;
        for (std::string_view key : frame)
            sum += store.getInt(key);
        // Keeps the compiler from dropping reads whose sum nobody uses.
        benchmark::DoNotOptimize(sum);
    }
}

// The value grows each time, so no write repeats what is already stored.
void OneWrite(benchmark::State& state) {
    sky::PreferenceStore store(freshDir("skyshift-bench-write"));
    int value = 0;
    for (auto _ : state)
        store.setInt("TotalEarning", ++value);
}

void OneBalanceChange(benchmark::State& state) {
    sky::PreferenceStore store(freshDir("skyshift-bench-balance"));
    for (auto _ : state)
        sky::addToBalance(store, 2);
}

void OneChangeWhileLockedOut(benchmark::State& state) {
    sky::Logger::instance().setConsole(false);
    const std::string dir = freshDir("skyshift-bench-locked");
    // The store is opened before the lock is taken, so opening it does not meet the lock.
    sky::PreferenceStore store(dir, {std::chrono::milliseconds(20), std::chrono::hours(1)});
    sqlite3* lock = nullptr;
    sqlite3_open((dir + "/prefs.sqlite3").c_str(), &lock);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything; other
    // connections cannot write until this transaction ends.
    sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sky::addToBalance(store, 2);  // finds the lock and stops saving until the next retry
    for (auto _ : state)
        sky::addToBalance(store, 2);
    // Closing the connection rolls back its open transaction and frees the lock. This happens
    // before the store, a local, is destroyed on return.
    sqlite3_close(lock);
}

void OneBareSqliteCommit(benchmark::State& state) {
    std::string dir = freshDir("skyshift-bench-sqlite");
    // SQLite creates a missing database file but not a missing directory.
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/bare.sqlite3").c_str(), &db);
    // With WAL and FULL, SQLite syncs the log at every commit, so the figure includes the disk's
    // own cost.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once, so parsing the SQL is not timed. The first run inserts the row and later ones
    // update it.
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, value) VALUES ('TotalEarning', ?1) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    int value = 0;
    for (auto _ : state) {
        sqlite3_bind_int(upsert, 1, ++value);
        // No transaction is open, so each step commits by itself.
        sqlite3_step(upsert);
        // A statement that has been stepped must be reset before a new value can be bound;
        // otherwise the next bind fails.
        sqlite3_reset(upsert);
    }
    // Must come before closing: sqlite3_close refuses to close a connection that still has an
    // unfinalised statement.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

BENCHMARK(TenThousandReadsPerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneBalanceChange)->Unit(benchmark::kMicrosecond);
// Bounded: every change is kept until the store can be written again.
BENCHMARK(OneChangeWhileLockedOut)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(OneBareSqliteCommit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Runs the XP balance and career progress functions against preference stores on disk, and checks
 * both what they return and what a newly opened store reads back. The parameterised suites put a
 * starting value straight into the store, make one call and compare the result with the expected
 * fields of their case. The later tests open several stores on one folder, first taking turns in
 * one process, then in forked processes, then with the database locked from outside. There the
 * final sum shows whether a store added its change to what was on disk or to an older value it
 * held in memory.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "platform/prefs/preference_store.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class XpBalance : public ::testing::Test {
protected:
    // The running game's own store, which the functions under test read and change.
    PreferenceStore& prefs() { return game.engine().prefs(); }
    void setBalance(int xp) { prefs().setInt("TotalEarning", xp); }
    // Opens another store on the same folder, so it sees only what has reached the disk, not what
    // prefs() holds in memory. The default of -1 tells a balance that was not written from one of
    // 0.
    int stored() { return PreferenceStore(game.dataDir()).getInt("TotalEarning", -1); }
    TestGame game;
};

// One penalty: covered is the expected return value, after the expected balance. A penalty of 101
// on 100 is not covered, yet it still takes the whole 100 and leaves 0.
struct Penalty {
    int balance;
    int amount;
    bool covered;
    int after;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a failing
// case, so it has to stay in the struct's own namespace.
void PrintTo(const Penalty& c, std::ostream* os) {
    *os << "balance " << c.balance << ", penalty " << c.amount;
}

// XpBalance already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class Penalties : public XpBalance, public ::testing::WithParamInterface<Penalty> {};

TEST_P(Penalties, NeverTakeTheBalanceBelowZero) {
    setBalance(GetParam().balance);
    EXPECT_EQ(deductFromBalance(prefs(), GetParam().amount), GetParam().covered);
    EXPECT_EQ(readBalance(prefs()), GetParam().after);
    EXPECT_EQ(stored(), GetParam().after);  // written at once
}

INSTANTIATE_TEST_SUITE_P(XpBalance, Penalties,
                         ::testing::Values(Penalty{100, 30, true, 70}, Penalty{100, 100, true, 0},
                                           Penalty{100, 101, false, 0}, Penalty{0, 1, false, 0},
                                           Penalty{0, 0, true, 0}),
                         [](const auto& info) {
                             // Test names may hold only letters and digits and must be unique in
                             // the suite, as in "Balance100Amount30". A negative amount would put
                             // a minus sign in the name.
                             return "Balance" + std::to_string(info.param.balance) + "Amount" +
                                    std::to_string(info.param.amount);
                         });

struct Purchase {
    int balance;
    int price;
    int required;
    bool paid;
    int after;
};

void PrintTo(const Purchase& c, std::ostream* os) {
    *os << "balance " << c.balance << ", price " << c.price << ", needs " << c.required;
}

class Purchases : public XpBalance, public ::testing::WithParamInterface<Purchase> {};

// A refused purchase leaves the balance alone, unlike a penalty that is not covered: at 2999 with
// 3000 required, the price of 1500 is not taken and 2999 stays.
TEST_P(Purchases, PayOnlyWhenTheBalanceReachesWhatIsRequired) {
    setBalance(GetParam().balance);
    EXPECT_EQ(payFromBalance(prefs(), GetParam().price, GetParam().required), GetParam().paid);
    EXPECT_EQ(stored(), GetParam().after);
}

// The propeller costs 1500 but needs 3000; the rotor costs and needs 3000.
INSTANTIATE_TEST_SUITE_P(XpBalance, Purchases,
                         ::testing::Values(Purchase{1500, 1500, 3000, false, 1500},
                                           Purchase{2999, 1500, 3000, false, 2999},
                                           Purchase{3000, 1500, 3000, true, 1500},
                                           Purchase{3000, 3000, 3000, true, 0},
                                           Purchase{2999, 3000, 3000, false, 2999},
                                           Purchase{500, 800, 800, false, 500}),
                         [](const auto& info) {
                             return "Balance" + std::to_string(info.param.balance) + "Price" +
                                    std::to_string(info.param.price) + "Needs" +
                                    std::to_string(info.param.required);
                         });

TEST_F(XpBalance, AddsFromTheStoredValueAndStopsAtTheLargestValue) {
    EXPECT_EQ(addToBalance(prefs(), 250), 250);
    EXPECT_EQ(addToBalance(prefs(), 2), 252);
    EXPECT_EQ(stored(), 252);
    // One below the largest int, so adding 399 would overflow; the sum has to stop at the maximum.
    // At the other end, -25 on a balance of 10 stops at 0.
    prefs().setInt("TotalEarning", std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(addToBalance(prefs(), 399), std::numeric_limits<int>::max());
    setBalance(10);
    EXPECT_EQ(addToBalance(prefs(), -25), 0);
}

TEST_F(XpBalance, IsShownAsItsValueFollowedByXp) {
    EXPECT_EQ(formatXp(250), "250 XP");
    EXPECT_EQ(formatXp(0), "0 XP");
}

struct Career {
    int completed;
    int level;
    int after;
};

void PrintTo(const Career& c, std::ostream* os) {
    *os << c.completed << " completed, level " << c.level << " played";
}

class CareerProgress : public XpBalance, public ::testing::WithParamInterface<Career> {};

// The count rises only when the level is one above it: 2 completed and level 3 gives 3, while a
// replay of 3, a skip to 5 or a level 16 after 15 changes nothing. The reward of 321 is added in
// every case.
TEST_P(CareerProgress, RisesOnlyForTheNextLevelInOrderUpToFifteenAndPaysEveryTime) {
    prefs().setInt("careerModeLevelsCompleted", GetParam().completed);
    setBalance(1000);
    EXPECT_EQ(recordCareerLevelCompleted(prefs(), GetParam().level, 321),
              GetParam().after != GetParam().completed);
    EXPECT_EQ(prefs().getInt("careerModeLevelsCompleted"), GetParam().after);
    PreferenceStore reopened(game.dataDir());
    EXPECT_EQ(reopened.getInt("careerModeLevelsCompleted"), GetParam().after);
    // With 2 completed and level 3 played the bonus is 200 * 3 = 600, so 1000 + 321 + 600 = 1921
    // is stored; a replay stores 1321.
    const int bonus = GetParam().after != GetParam().completed ? 200 * GetParam().level : 0;
    EXPECT_EQ(reopened.getInt("TotalEarning"), 1321 + bonus) << "the first pass pays its bonus";
}

TEST_F(XpBalance, TheFirstPassBonusGrowsWithTheLevelAndIsPaidOnceWithTheReward) {
    // Receives the whole sum paid by a call, reward and bonus together: 300 + 200 on the first
    // pass of level 1. The argument is optional.
    int paid = 0;
    EXPECT_TRUE(recordCareerLevelCompleted(prefs(), 1, 300, &paid));
    EXPECT_EQ(paid, 500);
    EXPECT_FALSE(recordCareerLevelCompleted(prefs(), 1, 300, &paid));
    EXPECT_EQ(paid, 300) << "a replay pays the reward alone";
    EXPECT_EQ(readBalance(prefs()), 800);
    int total = 0;
    // The bonuses are 200 times the level, and the levels 1 to 15 add up to 120, hence 24000.
    // Levels outside that range earn no bonus.
    for (int level = 1; level <= 15; ++level)
        total += careerFirstPassBonus(level);
    EXPECT_EQ(total, 24000);
    EXPECT_EQ(careerFirstPassBonus(0), 0);
    EXPECT_EQ(careerFirstPassBonus(16), 0);
}

INSTANTIATE_TEST_SUITE_P(XpBalance, CareerProgress,
                         ::testing::Values(Career{2, 3, 3}, Career{3, 3, 3}, Career{2, 5, 2},
                                           Career{14, 15, 15}, Career{15, 16, 15}, Career{0, 1, 1}),
                         [](const auto& info) {
                             return "Completed" + std::to_string(info.param.completed) + "Level" +
                                    std::to_string(info.param.level);
                         });

// Two copies of the game on one data folder, each with its own store, taking turns. Each copy's
// values in memory go stale as the other writes; no change may be lost for it.
struct Step {
    int copy;  // 0 or 1
    enum { Add, Deduct, Pay, Complete } change;
    int amount;   // XP, or the level completed
    // Not checked for Add.
    bool result;  // what Deduct, Pay and Complete return
};

// A sequence of steps with the balance and level count a third store must find afterwards. The
// name doubles as the test's name, so it may hold only letters and digits.
struct Turns {
    const char* name;
    std::vector<Step> steps;
    int balance;
    int completed;
};

void PrintTo(const Turns& c, std::ostream* os) {
    *os << c.name;
}

class TwoCopies : public ::testing::TestWithParam<Turns> {};

TEST_P(TwoCopies, NeverLoseEachOthersChanges) {
    TestGame scratch;  // for its fresh folder
    const std::string dir = scratch.dataDir() + "/shared";
    PreferenceStore first(dir), second(dir);
    // Written after both stores were opened, so the second has to pick it up from the shared
    // folder for level 3 to count as its next level.
    first.setInt("careerModeLevelsCompleted", 2);
    PreferenceStore* copies[] = {&first, &second};
    for (const Step& step : GetParam().steps) {
        PreferenceStore& store = *copies[step.copy];
        switch (step.change) {
            case Step::Add:
                addToBalance(store, step.amount);
                break;
            case Step::Deduct:
                EXPECT_EQ(deductFromBalance(store, step.amount), step.result);
                break;
            case Step::Pay:
                EXPECT_EQ(payFromBalance(store, step.amount, step.amount), step.result);
                break;
            case Step::Complete:
                EXPECT_EQ(recordCareerLevelCompleted(store, step.amount, 300), step.result);
                break;
        }
    }
    // Opened only after the last step, so it reads the outcome from disk and not from either
    // copy's memory.
    PreferenceStore third(dir);
    EXPECT_EQ(third.getInt("TotalEarning"), GetParam().balance);
    EXPECT_EQ(third.getInt("careerModeLevelsCompleted"), GetParam().completed);
}

INSTANTIATE_TEST_SUITE_P(
    XpBalance, TwoCopies,
    ::testing::Values(
        Turns{"RewardsAddUp",
              {{0, Step::Add, 250, true}, {1, Step::Add, 2, true}, {0, Step::Add, 30, true}},
              282,
              2},
        Turns{"APenaltyIsTakenFromTheOthersReward",
              {{0, Step::Add, 100, true}, {1, Step::Deduct, 80, true}},
              20,
              2},
        Turns{"APurchaseIsPaidFromTheOthersReward",
              {{1, Step::Add, 3000, true}, {0, Step::Pay, 1500, true}, {1, Step::Pay, 1600, false}},
              1500,
              2},
        // Both rewards, and level 3's first-pass bonus (600) once.
        Turns{"ALevelCompletedInBothCountsOnceAndPaysTwice",
              {{0, Step::Complete, 3, true}, {1, Step::Complete, 3, false}},
              600 + 600,
              3},
        Turns{"EachCopyCompletesTheNextLevel",
              {{0, Step::Complete, 3, true}, {1, Step::Complete, 4, true}},
              600 + 600 + 800,
              4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XpBalanceOnOneFolder, CopiesInSeparateProcessesKeepEveryReward) {
    TestGame scratch;  // for its fresh folder
    const std::string dir = scratch.dataDir() + "/shared";
    // This temporary store is closed again before the first fork, because an SQLite connection
    // must not be carried into a child process. Each child opens its own.
    PreferenceStore(dir).setInt("TotalEarning", 0);
    constexpr int kCopies = 3, kRewards = 40;
    std::vector<pid_t> children;
    for (int c = 0; c < kCopies; ++c) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The inner block closes the store before _exit, which runs no destructors. _exit also
        // keeps the child from going on into the remaining tests or flushing output buffers copied
        // from the parent.
        if (child == 0) {
            {
                PreferenceStore store(dir);
                for (int i = 0; i < kRewards; ++i)
                    addToBalance(store, 2);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that crashed or was killed fails here, apart from any reward lost in the sum.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 3 * 40 * 2 = 240; an addition made on an outdated value would leave less.
    EXPECT_EQ(PreferenceStore(dir).getInt("TotalEarning"), kCopies * kRewards * 2);
}

// A copy locked out of the store keeps its changes and replays them on what the other copy
// stored meanwhile, rather than writing back the values it had in memory.
TEST(XpBalanceOnOneFolder, ChangesMadeWhileLockedOutAreReplayedOnTheOtherCopysValues) {
    TestGame scratch;  // for its fresh folder and its log
    const std::string dir = scratch.dataDir() + "/shared";
    const PreferenceStore::Options quick{std::chrono::milliseconds(20),
                                         std::chrono::milliseconds(0)};
    PreferenceStore other(dir, quick);
    other.setInt("careerModeLevelsCompleted", 2);
    PreferenceStore lockedOut(dir, quick);
    {
        sqlite3* lock = nullptr;
        sqlite3_open((dir + "/prefs.sqlite3").c_str(), &lock);
        // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it, so no other connection
        // can write until this one ends its transaction.
        ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Counts in memory although it can't be stored: 300 plus the bonus of 600 makes 900, which
        // is why the purchase at 1000 is refused.
        EXPECT_TRUE(recordCareerLevelCompleted(lockedOut, 3, 300));
        EXPECT_FALSE(payFromBalance(lockedOut, 1000));  // refused: nothing to replay
        EXPECT_FALSE(lockedOut.persistent());
        // Closing the connection rolls back its open transaction and so frees the lock.
        sqlite3_close(lock);
    }
    addToBalance(other, 2000);
    // Still a first pass for this store, since the other's completion has not reached the disk:
    // 2000 + 310 + 600 = 2910. The replay then adds only the reward of 300, giving 3210.
    EXPECT_TRUE(recordCareerLevelCompleted(other, 3, 310));
    lockedOut.setInt("Sound", 1);  // its next write finds the store free again
    EXPECT_TRUE(lockedOut.persistent());
    // Level 3 counts once, and so does its first-pass bonus (600); both rewards and the other's
    // XP stay; the refused purchase is not paid.
    EXPECT_EQ(readBalance(lockedOut), 3210);
    EXPECT_EQ(lockedOut.getInt("careerModeLevelsCompleted"), 3);
    PreferenceStore reopened(dir);
    EXPECT_EQ(readBalance(reopened), 3210);
    EXPECT_EQ(reopened.getInt("careerModeLevelsCompleted"), 3);
}

// Values are stored under these exact strings, spelling and capitals included, so a changed key
// would no longer find what was saved under the old one.
TEST(PreferenceKeys, FamiliesAreThePrefixAndTheIndexWithNoSeparator) {
    EXPECT_EQ(prefkeys::familyKey(prefkeys::PropellerFamily, 3), "propeller3");
    EXPECT_EQ(prefkeys::familyKey(prefkeys::VehicleFamily, 0), "Vehicle0");
    EXPECT_EQ(prefkeys::familyKey(prefkeys::WingsFamily, 4), "wings4");
    EXPECT_EQ(prefkeys::familyKey(prefkeys::HeliFamily, 2), "heli2");
    EXPECT_EQ(prefkeys::levelLockKey(7), "Level7Lock");
    EXPECT_EQ(prefkeys::Difficulity, "Difficulity");
    EXPECT_EQ(prefkeys::CareerModeLevelsCompleted, "careerModeLevelsCompleted");
}

}  // namespace
}  // namespace sky::test

#include <gtest/gtest.h>

#include <limits>

#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "platform/prefs/preference_store.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class XpBalance : public ::testing::Test {
protected:
    PreferenceStore& prefs() { return game.engine().prefs(); }
    void setBalance(int xp) { prefs().setInt("TotalEarning", xp); }
    int stored() { return PreferenceStore(game.dataDir()).getInt("TotalEarning", -1); }
    TestGame game;
};

struct Penalty {
    int balance;
    int amount;
    bool covered;
    int after;
};

void PrintTo(const Penalty& c, std::ostream* os) {
    *os << "balance " << c.balance << " penalty " << c.amount;
}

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
                         NamedByPrintTo());

struct Purchase {
    int balance;
    int price;
    int required;
    bool paid;
    int after;
};

void PrintTo(const Purchase& c, std::ostream* os) {
    *os << "balance " << c.balance << " price " << c.price << " needs " << c.required;
}

class Purchases : public XpBalance, public ::testing::WithParamInterface<Purchase> {};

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
                         NamedByPrintTo());

TEST_F(XpBalance, AddsFromTheStoredValueAndStopsAtTheLargestValue) {
    EXPECT_EQ(addToBalance(prefs(), 250), 250);
    EXPECT_EQ(addToBalance(prefs(), 2), 252);
    EXPECT_EQ(stored(), 252);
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
    *os << c.completed << " completed then level " << c.level;
}

class CareerProgress : public XpBalance, public ::testing::WithParamInterface<Career> {};

TEST_P(CareerProgress, RisesOnlyForTheNextLevelInOrderUpToFifteen) {
    prefs().setInt("careerModeLevelsCompleted", GetParam().completed);
    prefs().setInt("selectedLevelNumber", GetParam().level);
    EXPECT_EQ(recordCareerLevelCompleted(prefs()), GetParam().after != GetParam().completed);
    EXPECT_EQ(prefs().getInt("careerModeLevelsCompleted"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(XpBalance, CareerProgress,
                         ::testing::Values(Career{2, 3, 3}, Career{3, 3, 3}, Career{2, 5, 2},
                                           Career{14, 15, 15}, Career{15, 16, 15}, Career{0, 1, 1}),
                         NamedByPrintTo());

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

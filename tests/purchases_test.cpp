#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/xp_balance.h"
#include "garage/purchases.h"
#include "garage/vehicle_selection.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

using namespace std::chrono_literals;

// Another program's connection to the store file, to look at what is stored and to make one
// write fail as a full disk would.
class StoreFile {
public:
    explicit StoreFile(const std::string& dir) {
        sqlite3_open((dir + "/prefs.sqlite3").c_str(), &db_);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~StoreFile() { sqlite3_close(db_); }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    int stored(const std::string& key) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
        sqlite3_finalize(select);
        return value;
    }
    void failWritesOf(const std::string& key) {
        exec("CREATE TRIGGER full BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
             "' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }
    void lift() { exec("DROP TRIGGER full"); }

private:
    void exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    sqlite3* db_ = nullptr;
};

struct Sale {
    std::string name;
    PartKind kind;  // wings: the vehicle itself
    int price;
    // What the sale writes, in order; the balance first.
    std::vector<std::string> writes;
    int failing;  // the index in `writes` of the write that fails
};

void PrintTo(const Sale& c, std::ostream* os) {
    *os << c.name;
}

SaleOutcome sell(PreferenceStore& store, const Sale& sale) {
    return sale.kind == kPartWings ? buyVehicle(store, 2, sale.price)
                                   : buyPart(store, sale.kind, 2, sale.price, sale.price);
}

class InterruptedSale : public ::testing::TestWithParam<Sale> {};

// The store ends before the sale or after all of it: never paid without the item, never the
// vehicle without its wings. While the write fails the game plays on with the sale in memory
// and stores it whole once it can.
TEST_P(InterruptedSale, StoresNothingOfItOrAllOfIt) {
    const Sale& sale = GetParam();
    TestGame scratch;  // for its fresh folder and its log
    const std::string dir = scratch.dataDir() + "/saves";
    {
        PreferenceStore made(dir);
        made.setInt("TotalEarning", 5000);
        made.setInt("PartAttached", 5);
        if (sale.kind != kPartWings) made.setInt("Vehicle2", 1);
    }
    StoreFile file(dir);
    const std::string failing = sale.writes[std::size_t(sale.failing)];
    {
        PreferenceStore store(dir, {50ms, std::chrono::hours(1)});
        file.failWritesOf(failing);
        EXPECT_EQ(sell(store, sale), SaleOutcome::Bought);
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(file.stored("TotalEarning"), 5000);
        EXPECT_EQ(file.stored("PartAttached"), 5);
        for (std::size_t i = 1; i + 1 < sale.writes.size(); ++i)
            EXPECT_EQ(file.stored(sale.writes[i]), 0) << sale.writes[i];
        // In memory the sale is whole, and a second press buys nothing more.
        EXPECT_EQ(readBalance(store), 5000 - sale.price);
        EXPECT_EQ(sell(store, sale), SaleOutcome::Fitted);
        file.lift();
    }
    EXPECT_EQ(file.stored("TotalEarning"), 5000 - sale.price);
    for (std::size_t i = 1; i < sale.writes.size(); ++i)
        EXPECT_EQ(file.stored(sale.writes[i]), sale.writes[i] == "PartAttached" ? sale.kind : 1)
            << sale.writes[i];
}

std::vector<Sale> interruptedSales() {
    const Sale kinds[] = {
        {"Vehicle", kPartWings, 2400, {"TotalEarning", "Vehicle2", "wings2", "PartAttached"}, 0},
        {"Propeller", kPartPropeller, 1500, {"TotalEarning", "propeller2", "PartAttached"}, 0},
        {"Rotor", kPartRotor, 3000, {"TotalEarning", "heli2", "PartAttached"}, 0}};
    const char* const nth[] = {"TheFirstWriteFails", "TheSecondWriteFails", "TheThirdWriteFails"};
    std::vector<Sale> sales;
    for (const Sale& kind : kinds)
        for (int n = 0; n < 3; ++n) {
            Sale sale = kind;
            sale.failing = n;
            sale.name += nth[n];
            sales.push_back(sale);
        }
    return sales;
}

INSTANTIATE_TEST_SUITE_P(GarageSales, InterruptedSale, ::testing::ValuesIn(interruptedSales()),
                         [](const auto& info) { return info.param.name; });

// The shipped garage, opened before another copy of the game bought vehicle 1.
TEST(GarageSales, AGarageOpenedBeforeAnotherCopyBoughtAVehicleChargesNothingForIt) {
    TestGame game;
    PreferenceStore& prefs = game.engine().prefs();
    prefs.setInt("TotalEarning", 10000);
    game.engine().scenes().loadNow("ScifiGarage");
    game.frames(1);
    auto& garage = game.component<VehicleSelection>("Garage");
    const int price = garage.prices[1];
    {
        PreferenceStore other(game.dataDir());
        ASSERT_EQ(buyVehicle(other, 1, price), SaleOutcome::Bought);
        ASSERT_EQ(buyPart(other, kPartPropeller, 1, 1500, 3000), SaleOutcome::Bought);
    }
    while (garage.activeObjectIdx < 1)
        game.click("Canvas/Right");
    EXPECT_TRUE(game.find("Canvas/Buy").activeInHierarchy()) << "it has not looked yet";
    garage.Buy();
    game.click("Canvas/PropellerButton");
    EXPECT_EQ(readBalance(prefs), 10000 - price - 1500);
    EXPECT_EQ(PreferenceStore(game.dataDir()).getInt("TotalEarning"), 10000 - price - 1500);
    EXPECT_EQ(prefs.getInt("PartAttached"), kPartPropeller) << "the bought part is fitted";
    game.frames(1);
    EXPECT_FALSE(game.find("Canvas/Buy").activeInHierarchy()) << "the stored state shows";
    EXPECT_FALSE(game.find("Canvas/NotEnoughXp").activeInHierarchy());
}

// Runs `body` in `copies` processes at once, each with its own store on `dir`: every copy has
// read the store before any of them starts.
void inCopiesAtOnce(int copies, const std::string& dir,
                    const std::function<void(PreferenceStore&, int copy)>& body) {
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
        const pid_t pid = fork();
        if (pid == 0) {
            {
                PreferenceStore store(dir, {10s, 50ms});
                char byte = 0;
                bool synced = write(ready[1], &byte, 1) == 1 && read(go[0], &byte, 1) == 1;
                if (synced) body(store, copy);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (int copy = 0; copy < copies; ++copy) {
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
    }
    EXPECT_EQ(write(go[1], std::string(std::size_t(copies), 'g').data(), std::size_t(copies)),
              copies);
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

class CopiesAtOnce : public ::testing::TestWithParam<int> {};

TEST_P(CopiesAtOnce, BuyingEverythingSpendEachPriceOnce) {
    TestGame scratch;
    const std::string dir = scratch.dataDir() + "/saves";
    {
        PreferenceStore made(dir);
        made.setInt("TotalEarning", 100000);
        made.setInt("Vehicle0", 1);  // as the garage writes it when it opens
    }
    const int prices[] = {0, 1200, 2400, 4800, 9600};
    inCopiesAtOnce(GetParam(), dir, [&](PreferenceStore& store, int) {
        for (int n = 0; n < kVehicleCount; ++n) {
            if (n > 0) buyVehicle(store, n, prices[n]);
            buyPart(store, kPartPropeller, n, 1500, 3000);
            buyPart(store, kPartRotor, n, 3000, 3000);
        }
    });
    int spent = 0;
    for (int price : prices)
        spent += price + 1500 + 3000;
    PreferenceStore after(dir);
    EXPECT_EQ(after.getInt("TotalEarning"), 100000 - spent);
    for (int n = 1; n < kVehicleCount; ++n) {
        EXPECT_EQ(after.getInt("Vehicle" + std::to_string(n)), 1);
        EXPECT_EQ(after.getInt("wings" + std::to_string(n)), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(GarageSales, CopiesAtOnce, ::testing::Values(2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Copies"; });

// A copy of the game killed at any moment of a shopping spree, as the player's phone may kill
// it: whatever the store holds afterwards, every XP missing was paid for an item that is there,
// and no vehicle is there without its wings.
TEST(GarageSales, AKillAtAnyMomentNeverKeepsAPaymentWithoutItsItem) {
    const int prices[] = {0, 1200, 2400, 4800, 9600};
    std::mt19937 moments(34);
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TestGame scratch;
        const std::string dir = scratch.dataDir() + "/saves";
        {
            PreferenceStore made(dir);
            made.setInt("TotalEarning", 100000);
            made.setInt("Vehicle0", 1);
        }
        const pid_t child = fork();
        if (child == 0) {
            PreferenceStore store(dir);
            for (int n = 0; n < kVehicleCount; ++n) {
                if (n > 0) buyVehicle(store, n, prices[n]);
                buyPart(store, kPartPropeller, n, 1500, 3000);
                buyPart(store, kPartRotor, n, 3000, 3000);
            }
            _exit(0);
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(moments)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        PreferenceStore after(dir);
        int paidFor = 0;
        for (int n = 0; n < kVehicleCount; ++n) {
            const std::string i = std::to_string(n);
            if (n > 0) paidFor += after.getInt("Vehicle" + i) * prices[n];
            paidFor += after.getInt("propeller" + i) * 1500 + after.getInt("heli" + i) * 3000;
            EXPECT_EQ(after.getInt("wings" + i), n > 0 ? after.getInt("Vehicle" + i) : 0) << n;
        }
        EXPECT_EQ(after.getInt("TotalEarning"), 100000 - paidFor);
    }
}

// A copy that read the store before another copy's first start granted the balance and earned a
// level's reward grants nothing when its own main menu starts.
TEST(FirstStart, AfterAnotherCopysFirstStartAndRewardGrantsNothing) {
    TestGame game;
    {
        PreferenceStore other(game.dataDir());
        EXPECT_TRUE(grantStartingBalance(other, 250));
        recordCareerLevelCompleted(other, 1, 393);
    }
    game.engine().scenes().loadNow("Main Menu");
    game.frames(1);
    EXPECT_EQ(PreferenceStore(game.dataDir()).getInt("TotalEarning"), 250 + 393);
    EXPECT_EQ(readBalance(game.engine().prefs()), 250 + 393) << "and the menu shows it";
}

TEST(FirstStart, TwoAtOnceEndAt250AndEveryRewardEarned) {
    TestGame scratch;
    const std::string dir = scratch.dataDir() + "/saves";
    const int rewards[] = {393, 301};
    inCopiesAtOnce(2, dir, [&](PreferenceStore& store, int copy) {
        grantStartingBalance(store, 250);
        recordCareerLevelCompleted(store, 1, rewards[copy]);
    });
    PreferenceStore after(dir);
    EXPECT_EQ(after.getInt("TotalEarning"), 250 + 393 + 301);
    EXPECT_EQ(after.getInt("DefaultEarning"), 1);
}

}  // namespace
}  // namespace sky::test

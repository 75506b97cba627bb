/*
 * Keeps the stored XP balance, making each change a read, a sum in 64 bits and a clamped write
 * inside one PreferenceStore transaction. The overloads that take a Transaction work within a
 * change the caller has already opened; those that take the store open their own through update
 * and return what its lambda returns. The progress and starting grants write their marker key in
 * the same transaction as the balance, so neither is stored without the other.
 */
#include "core/xp_balance.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/preference_keys.h"
#include "platform/prefs/preference_store.h"

namespace sky {

namespace {

using Transaction = PreferenceStore::Transaction;

int storedBalance(Transaction& t) {
    return std::max(0, t.getInt(prefkeys::TotalEarning, 0));
}

// Takes 64 bits so that a sum past the int range arrives intact: 2147483000 + 1000 is stored as
// 2147483647. The result is what was stored, which can differ from `value`.
int storeBalance(Transaction& t, std::int64_t value) {
    int balance = int(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
    t.setInt(prefkeys::TotalEarning, balance);
    return balance;
}

int add(Transaction& t, int amount) {
    return storeBalance(t, std::int64_t(storedBalance(t)) + amount);
}

}  // namespace

int readBalance(const PreferenceStore& store) {
    return std::max(0, store.getInt(prefkeys::TotalEarning, 0));
}

int readBalance(Transaction& change) {
    return storedBalance(change);
}

int addToBalance(PreferenceStore& store, int amount) {
    return store.update([amount](Transaction& t) { return add(t, amount); });
}

int addToBalance(Transaction& change, int amount) {
    return add(change, amount);
}

bool deductFromBalance(PreferenceStore& store, int amount) {
    return store.update([amount](Transaction& t) {
        const int balance = storedBalance(t);
        const bool covered = balance >= amount;
        // Writes even when the balance falls short: 50 stored and 80 asked leaves 0 and returns
        // false, whereas payFromBalance leaves the balance alone when it refuses.
        storeBalance(t, covered ? std::int64_t(balance) - amount : 0);
        return covered;
    });
}

bool payFromBalance(PreferenceStore& store, int price, int required) {
    return store.update(
        [price, required](Transaction& t) { return payFromBalance(t, price, required); });
}

bool payFromBalance(Transaction& change, int price, int required) {
    const int balance = storedBalance(change);
    // Both tests count, since `required` may be lower than `price`: with 250 stored, a price of
    // 300 and 200 required, only the second one refuses.
    if (balance < required || balance < price) return false;
    storeBalance(change, std::int64_t(balance) - price);
    return true;
}

std::string formatXp(int balance) {
    return std::to_string(balance) + " XP";
}

bool recordCareerLevelCompleted(PreferenceStore& store, int level, int reward) {
    return store.update([level, reward](Transaction& t) {
        const int completed = t.getInt(prefkeys::CareerModeLevelsCompleted, 0);
        // With 4 completed only level 5 counts; replaying 3 or finishing 7 changes nothing. At 15
        // completed the first test stops any further rise.
        const bool rises = completed <= kCareerLevelCount - 1 && level == completed + 1;
        if (rises) t.setInt(prefkeys::CareerModeLevelsCompleted, completed + 1);
        // Outside the test above, so a replayed level still earns its reward.
        add(t, reward);
        return rises;
    });
}

bool recordTutorialCompleted(PreferenceStore& store, int reward) {
    return store.update([reward](Transaction& t) {
        if (t.getInt(prefkeys::Tutorial, 0) != 0) return false;
        t.setInt(prefkeys::Tutorial, 1);
        add(t, reward);
        return true;
    });
}

bool grantStartingBalance(PreferenceStore& store, int amount) {
    return store.update([amount](Transaction& t) {
        // Read either way, so that the menu shows what another copy may have earned meanwhile.
        storedBalance(t);
        if (t.getInt(prefkeys::DefaultEarning, 0) != 0) return false;
        // Replaces the balance instead of adding to it, which is why the marker must be checked
        // first.
        storeBalance(t, amount);
        t.setInt(prefkeys::DefaultEarning, 1);
        return true;
    });
}

}  // namespace sky

#include "core/xp_balance.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/preference_keys.h"
#include "platform/prefs/preference_store.h"

namespace sky {

namespace {

int storeBalance(PreferenceStore& store, std::int64_t value) {
    int balance = int(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
    store.setInt(prefkeys::TotalEarning, balance);
    return balance;
}

}  // namespace

int readBalance(const PreferenceStore& store) {
    return std::max(0, store.getInt(prefkeys::TotalEarning, 0));
}

int addToBalance(PreferenceStore& store, int amount) {
    return storeBalance(store, std::int64_t(readBalance(store)) + amount);
}

bool deductFromBalance(PreferenceStore& store, int amount) {
    int balance = readBalance(store);
    if (balance < amount) {
        storeBalance(store, 0);
        return false;
    }
    storeBalance(store, std::int64_t(balance) - amount);
    return true;
}

bool payFromBalance(PreferenceStore& store, int price, int required) {
    int balance = readBalance(store);
    if (balance < required || balance < price) return false;
    storeBalance(store, std::int64_t(balance) - price);
    return true;
}

std::string formatXp(int balance) {
    return std::to_string(balance) + " XP";
}

bool recordCareerLevelCompleted(PreferenceStore& store) {
    int completed = store.getInt(prefkeys::CareerModeLevelsCompleted, 0);
    int level = store.getInt(prefkeys::SelectedLevelNumber, 0);
    if (completed > kCareerLevelCount - 1 || level != completed + 1) return false;
    store.setInt(prefkeys::CareerModeLevelsCompleted, completed + 1);
    return true;
}

}  // namespace sky

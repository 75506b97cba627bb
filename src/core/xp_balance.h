#pragma once

#include <string>

#include "platform/prefs/preference_store.h"

namespace sky {

// The XP balance "TotalEarning". Every change is one read-modify-write of the stored value, so
// another copy of the game on the same data folder never loses a change. It never goes below
// zero, and stops at the largest 32-bit value instead of wrapping.
int readBalance(const PreferenceStore& store);
// The stored balance inside a change.
int readBalance(PreferenceStore::Transaction& change);
// Adds `amount` (a negative amount subtracts, stopping at 0); returns the new balance.
int addToBalance(PreferenceStore& store, int amount);
// The same inside a change that writes other keys along with the balance.
int addToBalance(PreferenceStore::Transaction& change, int amount);
// Takes `amount` away. When the balance cannot cover it, it becomes 0 and the result is false
// (the caller fails the level).
bool deductFromBalance(PreferenceStore& store, int amount);
// Pays `price` only when the balance is at least `required`; true when paid.
bool payFromBalance(PreferenceStore& store, int price, int required);
inline bool payFromBalance(PreferenceStore& store, int price) {
    return payFromBalance(store, price, price);
}
// The same inside a change that writes what was paid for along with the balance.
bool payFromBalance(PreferenceStore::Transaction& change, int price, int required);
// 250 shows as "250 XP".
std::string formatXp(int balance);

// A career level completed, with its reward: with c levels completed and `level` played, c
// becomes c + 1 when `level` is c + 1 and c is at most 14, and `reward` is added to the balance.
// Both are committed together. True when the progress rose.
bool recordCareerLevelCompleted(PreferenceStore& store, int level, int reward);

// The tutorial completed: while "Tutorial" is still 0 it becomes 1 and `reward` is added, both
// committed together, so the reward is paid once however often the tutorial is finished. True
// when paid.
bool recordTutorialCompleted(PreferenceStore& store, int reward);

// The first start's balance: while "DefaultEarning" is 0 the balance becomes `amount` and
// "DefaultEarning" 1, as one compare-and-set, so a second copy starting at the same time cannot
// set the balance back over what the first has earned since. True when granted.
bool grantStartingBalance(PreferenceStore& store, int amount);

}  // namespace sky

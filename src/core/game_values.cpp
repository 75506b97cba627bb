/*
 * Fills the static game values from the preference store.
 */
#include "core/game_values.h"

#include <algorithm>

#include "core/preference_keys.h"
#include "platform/core/engine.h"
#include "platform/prefs/preference_store.h"

namespace sky {

void GameValues::LoadValues() {
    PreferenceStore& store = Engine::current().prefs();
    Cash = store.getInt(prefkeys::Cash, DefaultCash);
    // A negative level count becomes 0 before the cast, which would otherwise turn it into a huge
    // size.
    LevelLockStatus.assign(std::size_t(std::max(NumberOfLevels, 0)), 0);
    for (std::size_t i = 0; i < LevelLockStatus.size(); ++i)
        LevelLockStatus[i] = store.getInt(prefkeys::levelLockKey(int(i)), 0);
    // The first level is set to 1 whatever the store holds.
    if (!LevelLockStatus.empty()) LevelLockStatus[0] = 1;
}

}  // namespace sky

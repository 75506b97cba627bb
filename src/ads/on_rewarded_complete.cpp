/*
 * Pays the free XP owed for a rewarded video. The networks' reports enter at rewardEarned, which
 * uses the live component if there is one, and both ways end in payOwedReward, where the
 * preference store decides whether anything is owed.
 */
#include "ads/on_rewarded_complete.h"

#include "ads/ads_loader.h"
#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"

namespace sky {

void OnRewardedComplete::onCreate() {
    if (instance && instance != this) {
        Engine::current().destroy(gameObject());
        return;
    }
    instance = this;
}

void OnRewardedComplete::onDestroy() {
    if (instance == this) instance = nullptr;
}

void OnRewardedComplete::describe(Fields& f) {
    f.method("GiveReward", &OnRewardedComplete::GiveReward);
}

void OnRewardedComplete::GiveReward() {
    payOwedReward();
}

void OnRewardedComplete::rewardEarned() {
    if (instance) {
        instance->GiveReward();
        return;
    }
    payOwedReward();
}

bool OnRewardedComplete::payOwedReward() {
    const bool paid = Engine::current().prefs().update([](PreferenceStore::Transaction& t) {
        // The check, the clearing and the credit share one transaction. The first report finds 1,
        // sets 0 and adds 100 XP; a second finds 0 and pays nothing.
        if (t.getInt(prefkeys::FreeCash, 0) != 1) return false;
        t.setInt(prefkeys::FreeCash, 0);
        addToBalance(t, AdsLoader::kFreeXpReward);
        return true;
    });
    logDebug(paid ? "free XP paid: " + std::to_string(AdsLoader::kFreeXpReward) + " XP"
                  : std::string("a rewarded video was earned with no free XP owed"));
    return paid;
}

}  // namespace sky

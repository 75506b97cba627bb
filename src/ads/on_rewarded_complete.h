#pragma once

#include "platform/core/component.h"

namespace sky {

// Turns an earned rewarded video into free XP, once per request the player made: only while
// "FreeCash" is 1, which it then clears.
class OnRewardedComplete : public Component {
public:
    inline static OnRewardedComplete* instance = nullptr;

    void onCreate() override;
    void onDestroy() override;
    void describe(Fields& f) override;

    void GiveReward();

    // Where the networks report an earned reward. A scene without this component must not
    // cost the player the XP of a video they watched, so the reward is paid all the same.
    static void rewardEarned();
    // Pays the owed 100 XP in one change of the store; true when it did.
    static bool payOwedReward();
};

}  // namespace sky

#include "ads/ad_ids.h"

#include "platform/core/engine.h"
#include "platform/scene/fields.h"

namespace sky {

void AdIds::describe(Fields& f) {
    f("networkAAppId", networkAAppId)("networkABannerId", networkABannerId);
    f("networkAInterstitialId", networkAInterstitialId)("networkARewardedId", networkARewardedId);
    f("networkDGameId", networkDGameId)("networkCAppKey", networkCAppKey);
}

void AdIds::onCreate() {
    if (_instance && _instance != this) {
        Engine::current().destroy(gameObject());
        return;
    }
    _instance = this;
}

void AdIds::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace sky

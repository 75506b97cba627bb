/*
 * Gathers the networks' identifiers: a value already set when the component is created wins, an
 * empty one takes its build setting, and forNetworks lays them out for AdsLoader::startNetworks.
 */
#include "ads/ad_ids.h"

#include "platform/core/engine.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

void orBuildSetting(std::string& id, const char* setting) {
    if (id.empty()) id = setting;
}

}  // namespace

void AdIds::describe(Fields& f) {
    f("networkAAppId", networkAAppId)("networkABannerId", networkABannerId);
    f("networkAInterstitialId", networkAInterstitialId)("networkARewardedId", networkARewardedId);
    f("networkDGameId", networkDGameId)("networkCAppKey", networkCAppKey);
}

// AdsLoader indexes the result by AdNetworkId, so the order must stay A, B, C, D; B's empty entry
// keeps C at 2 and D at 3.
std::array<AdNetworkIds, 4> AdIds::forNetworks() const {
    return {
        AdNetworkIds{networkAAppId, networkABannerId, networkAInterstitialId, networkARewardedId},
        AdNetworkIds{}, AdNetworkIds{networkCAppKey, {}, {}, {}},
        AdNetworkIds{networkDGameId, {}, "video", "rewardedVideo"}};
}

void AdIds::onCreate() {
    if (_instance && _instance != this) {
        Engine::current().destroy(gameObject());
        return;
    }
    _instance = this;
    orBuildSetting(networkAAppId, SKYSHIFT_AD_NETWORK_A_APP_ID);
    orBuildSetting(networkABannerId, SKYSHIFT_AD_NETWORK_A_BANNER_ID);
    orBuildSetting(networkAInterstitialId, SKYSHIFT_AD_NETWORK_A_INTERSTITIAL_ID);
    orBuildSetting(networkARewardedId, SKYSHIFT_AD_NETWORK_A_REWARDED_ID);
    orBuildSetting(networkDGameId, SKYSHIFT_AD_NETWORK_D_GAME_ID);
    orBuildSetting(networkCAppKey, SKYSHIFT_AD_NETWORK_C_APP_KEY);
}

void AdIds::onDestroy() {
    // A duplicate destroyed by onCreate never became _instance, so its end must not clear the
    // surviving copy's entry.
    if (_instance == this) _instance = nullptr;
}

}  // namespace sky

#include "platform/ads/ad_networks.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/prefs/remote_settings.h"

namespace sky {

AdNetworkSet platformAdNetworks() {
    const std::array<AdFill, 4> fills = adFills(Engine::current().remoteSettings());
    AdNetworkSet set;
    set.networks = {
        std::make_unique<StandInAdNetwork>(
            "A", std::array<std::string, 2>{"interstitial", "rewarded video"}, fills[0]),
        std::make_unique<StandInAdNetwork>(
            "B", std::array<std::string, 2>{"interstitial", "rewarded interstitial"}, fills[1]),
        std::make_unique<StandInAdNetwork>(
            "C", std::array<std::string, 2>{"interstitial", "rewarded video"}, fills[2]),
        std::make_unique<StandInAdNetwork>(
            "D", std::array<std::string, 2>{"video", "rewardedVideo"}, fills[3])};
    return set;
}

}  // namespace sky

#include "platform/ads/ad_networks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/prefs/remote_settings.h"

namespace sky {

std::array<AdFill, 4> adFills(const RemoteSettings& settings) {
    static constexpr const char* kKeys[] = {"AdFillA", "AdFillB", "AdFillC", "AdFillD"};
    const double seed = settings.getNumber("AdFillSeed", 1.0);
    const auto base = std::uint32_t(std::isfinite(seed) ? std::clamp(seed, 0.0, 4.0e9) : 1.0);
    std::array<AdFill, 4> fills;
    for (std::size_t i = 0; i < fills.size(); ++i) {
        const double fraction = settings.getNumber(kKeys[i], 1.0);
        fills[i].fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 1.0;
        // minstd_rand wants a seed other than 0.
        fills[i].seed = base * 4u + std::uint32_t(i) + 1u;
    }
    return fills;
}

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

#pragma once

#include <array>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/core/component.h"

namespace sky {

// The identifiers the advertising networks are configured with. They are build settings
// (SKYSHIFT_AD_* in CMake), so no account's keys sit in the scenes; a scene may still set one
// for a test. Identifiers are never written to the log. A second copy destroys its own object;
// it does not outlive its scene.
class AdIds : public Component {
public:
    inline static AdIds* _instance = nullptr;

    std::string networkAAppId;
    std::string networkABannerId;
    std::string networkAInterstitialId;
    std::string networkARewardedId;
    std::string networkDGameId;
    std::string networkCAppKey;

    // What each network, A to D, is initialised with: A its application and three unit ids, C
    // its application key, D its game id and its two placements ("video", "rewardedVideo").
    std::array<AdNetworkIds, 4> forNetworks() const;

    void describe(Fields& f) override;
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sky

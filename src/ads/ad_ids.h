#pragma once

#include <string>

#include "platform/core/component.h"

namespace sky {

// The identifiers the advertising networks are configured with, set in the scene. A second
// copy destroys its own object; it does not outlive its scene.
class AdIds : public Component {
public:
    inline static AdIds* _instance = nullptr;

    std::string networkAAppId;
    std::string networkABannerId;
    std::string networkAInterstitialId;
    std::string networkARewardedId;
    std::string networkDGameId;
    std::string networkCAppKey;

    void describe(Fields& f) override;
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sky

#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/core/component.h"

namespace sky {

enum class AdNetworkId : std::uint8_t { A, B, C, D };

// The game's advertising service, reached as AdsLoader::instance from every scene. It survives
// scene loads; a second copy (each menu scene carries one, so a scene started on its own has
// it too) destroys its own object.
//
// Each placement has its own turn counter and rotates through four requests; a network with no
// advert ready asks its SDK for one and hands the request on along a fixed chain:
// interstitials A, C, B, D "video"; rewarded A, D "rewardedVideo", B, C. Nothing reaches a
// network except on Android and iOS, and the remote setting "AdsStatus" (true when unset) may
// switch placements, banners and free XP off, counters included.
class AdsLoader : public Component {
public:
    inline static AdsLoader* instance = nullptr;

    std::int32_t mainMenuCounter = 0;
    std::int32_t pauseCounter = 0;
    std::int32_t pauseRestartCounter = 0;
    std::int32_t pauseHomeCounter = 0;
    std::int32_t GOhomeCounter = 0;
    std::int32_t GONextCounter = 0;
    std::int32_t GOrestartCounter = 0;

    AdsLoader();
    void describe(Fields& f) override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void MainMenu_Ads();
    void PauseMenuAds();
    void Pause_HomeAds();
    void Pause_RestartAds();
    void GameOver_HomeAds();
    void GameOver_NextAds();
    void GameOver_RestartAds();
    void FreeCash();

    void ShowBanner_Top();
    void ShowBanner_TopLeft();
    void ShowBanner_TopRight();
    void ShowBanner_Bottom();
    void ShowBanner_BottomLeft();
    void ShowBanner_BottomRight();
    void ShowBanner_Center();
    void ShowBanner();
    void HideBanner();
    void DestroyBanners();

    void ShowNetworkA_Interstitial();
    void ShowNetworkA_Rewarded();
    void ShowNetworkB_Banner();
    void ShowNetworkB_Interstitial();
    void ShowNetworkB_Rewarded();
    void ShowNetworkC_Interstitial();
    void ShowNetworkC_Rewarded();
    void ShowNetworkD_Video();
    void ShowNetworkD_RewardedVideo();

    // Every placement and banner operation asked for so far, oldest first, whether or not a
    // gate let it through.
    const std::vector<std::string_view>& requests() const { return requests_; }
    // The networks' SDKs (stand-ins here); the policy above reaches them only as AdNetwork.
    StandInAdNetwork& network(AdNetworkId id) { return networks_[std::size_t(id)]; }

    static constexpr int kFreeXpReward = 100;

private:
    using Request = void (AdsLoader::*)();
    using Turns = std::array<Request, 4>;

    void placement(std::string_view name, std::int32_t& counter, const Turns& turns);
    void banner(std::string_view name, void (*operation)(AdNetwork&));
    bool adsAllowed() const;
    bool onPhone() const;
    AdNetwork& sdk(AdNetworkId id) { return networks_[std::size_t(id)]; }
    bool showReady(AdNetworkId id, AdFormat format);
    void passOn(AdNetworkId from, AdFormat format, Request next);
    void noRewardedVideoAnywhere();
    void record(std::string_view name);

    std::vector<std::string_view> requests_;
    std::array<StandInAdNetwork, 4> networks_;
};

}  // namespace sky

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/component.h"

namespace sky {

enum class AdNetworkId : std::uint8_t { A, B, C, D };
class AdIds;

// The game's advertising service, reached as AdsLoader::instance from every scene. It survives
// scene loads; a second copy (each menu scene carries one, so a scene started on its own has
// it too) destroys its own object.
//
// Each placement has its own turn counter and rotates through four requests; a network with no
// advert ready asks its SDK for one and hands the request on along a fixed chain:
// interstitials A, C, B, D "video"; rewarded A, D "rewardedVideo", B, C. A network that answers
// later that it could not show its advert hands the request on the same way. Nothing reaches a
// network except on Android and iOS (and in the browser build, which is played on phones), and
// the remote setting "AdsStatus" (true when unset) may switch placements, banners and free XP
// off, counters included.
//
// The networks come from the platform (platformAdNetworks) unless they are handed in; the
// policy reaches them only as AdNetwork. Each is told whether the player accepted the privacy
// notice before anything else reaches it, and again whenever that changes. Their answers are
// taken once a frame.
class AdsLoader : public Component {
public:
    inline static AdsLoader* instance = nullptr;
    // Where a service gets its networks when none are handed in: the platform's, unless a
    // program names another source (the behaviour tests run the stand-ins on every platform).
    inline static AdNetworkSet (*networkSource)() = nullptr;

    std::int32_t mainMenuCounter = 0;
    std::int32_t pauseCounter = 0;
    std::int32_t pauseRestartCounter = 0;
    std::int32_t pauseHomeCounter = 0;
    std::int32_t GOhomeCounter = 0;
    std::int32_t GONextCounter = 0;
    std::int32_t GOrestartCounter = 0;

    AdsLoader() = default;
    explicit AdsLoader(AdNetworkSet networks);
    void describe(Fields& f) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // The game's start-up: every network is initialised with its identifiers (nothing for a
    // network the identifiers lack), network C first with its own start-up calls.
    void startNetworks(const AdIds* ids);
    void pauseNetworks(bool paused);
    // Tells every network the privacy notice's answer as the store holds it, when they have not
    // heard it yet.
    void updateConsent();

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
    AdNetwork& network(AdNetworkId id) { return *networks_.networks[std::size_t(id)]; }

    static constexpr int kFreeXpReward = 100;
    static constexpr const char* kUserId = "uniqueUserId";

private:
    using Request = void (AdsLoader::*)();
    using Turns = std::array<Request, 4>;

    void placement(std::string_view name, std::int32_t& counter, const Turns& turns);
    void banner(std::string_view name, const std::function<void(AdNetwork&)>& operation);
    void bannerAt(std::string_view name, BannerPosition position);
    bool adsAllowed() const;
    bool networksReachable();
    bool showReady(AdNetworkId id, AdFormat format);
    void load(AdNetworkId id, AdFormat format);
    void noAdvert(AdNetworkId id, AdFormat format);
    void noInterstitial(AdNetworkId id);
    void noRewarded(AdNetworkId id);
    void passOn(AdNetworkId from, AdFormat format, Request next);
    void noRewardedVideoAnywhere();
    void record(std::string_view name);
    void takeAnswer(AdNetworkId id, const AdNetworkAnswer& answer);

    std::vector<std::string_view> requests_;
    AdNetworkSet networks_;
    std::array<AdNetworkIds, 4> ids_;
    std::optional<bool> consentTold_;
    std::vector<AdNetworkAnswer> answers_;
};

}  // namespace sky

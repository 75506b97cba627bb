#include "ads/ads_loader.h"

#include <exception>
#include <string>

#include "ads/on_rewarded_complete.h"
#include "core/preference_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/device/device_services.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/remote_settings.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

constexpr AdFormat kInterstitial = AdFormat::Interstitial;
constexpr AdFormat kRewarded = AdFormat::Rewarded;
constexpr const char* kAdsStatus = "AdsStatus";
constexpr const char* kNoVideo = "Sorry! No Video Available";

const char* networkName(AdNetworkId id) {
    static constexpr const char* kNames[] = {"A", "B", "C", "D"};
    return kNames[std::size_t(id)];
}

void setFreeCashAsked(bool asked) {
    Engine::current().prefs().setString(prefkeys::IsFreeCash, asked ? "Yes" : "No");
}

}  // namespace

AdsLoader::AdsLoader()
    : networks_{StandInAdNetwork("A", {"interstitial", "rewarded video"}),
                StandInAdNetwork("B", {"interstitial", "rewarded interstitial"}),
                StandInAdNetwork("C", {"interstitial", "rewarded video"}),
                StandInAdNetwork("D", {"video", "rewardedVideo"})} {
    for (StandInAdNetwork& network : networks_)
        network.setRewardListener([] { OnRewardedComplete::rewardEarned(); });
}

void AdsLoader::describe(Fields& f) {
    f("mainMenuCounter", mainMenuCounter)("pauseCounter", pauseCounter);
    f("pauseRestartCounter", pauseRestartCounter)("pauseHomeCounter", pauseHomeCounter);
    f("GOhomeCounter", GOhomeCounter)("GONextCounter", GONextCounter);
    f("GOrestartCounter", GOrestartCounter);
    f.method("MainMenu_Ads", &AdsLoader::MainMenu_Ads);
    f.method("PauseMenuAds", &AdsLoader::PauseMenuAds);
    f.method("Pause_HomeAds", &AdsLoader::Pause_HomeAds);
    f.method("Pause_RestartAds", &AdsLoader::Pause_RestartAds);
    f.method("GameOver_HomeAds", &AdsLoader::GameOver_HomeAds);
    f.method("GameOver_NextAds", &AdsLoader::GameOver_NextAds);
    f.method("GameOver_RestartAds", &AdsLoader::GameOver_RestartAds);
    f.method("FreeCash", &AdsLoader::FreeCash);
    f.method("ShowBanner_Top", &AdsLoader::ShowBanner_Top);
    f.method("ShowBanner_TopLeft", &AdsLoader::ShowBanner_TopLeft);
    f.method("ShowBanner_TopRight", &AdsLoader::ShowBanner_TopRight);
    f.method("ShowBanner_Bottom", &AdsLoader::ShowBanner_Bottom);
    f.method("ShowBanner_BottomLeft", &AdsLoader::ShowBanner_BottomLeft);
    f.method("ShowBanner_BottomRight", &AdsLoader::ShowBanner_BottomRight);
    f.method("ShowBanner_Center", &AdsLoader::ShowBanner_Center);
    f.method("ShowBanner", &AdsLoader::ShowBanner);
    f.method("HideBanner", &AdsLoader::HideBanner);
    f.method("DestroyBanners", &AdsLoader::DestroyBanners);
    f.method("ShowNetworkA_Interstitial", &AdsLoader::ShowNetworkA_Interstitial);
    f.method("ShowNetworkA_Rewarded", &AdsLoader::ShowNetworkA_Rewarded);
    f.method("ShowNetworkB_Banner", &AdsLoader::ShowNetworkB_Banner);
    f.method("ShowNetworkB_Interstitial", &AdsLoader::ShowNetworkB_Interstitial);
    f.method("ShowNetworkB_Rewarded", &AdsLoader::ShowNetworkB_Rewarded);
    f.method("ShowNetworkC_Interstitial", &AdsLoader::ShowNetworkC_Interstitial);
    f.method("ShowNetworkC_Rewarded", &AdsLoader::ShowNetworkC_Rewarded);
    f.method("ShowNetworkD_Video", &AdsLoader::ShowNetworkD_Video);
    f.method("ShowNetworkD_RewardedVideo", &AdsLoader::ShowNetworkD_RewardedVideo);
}

void AdsLoader::onCreate() {
    if (instance && instance != this) {
        Engine::current().destroy(gameObject());
        return;
    }
    instance = this;
    Engine::current().keepAcrossScenes(gameObject());
}

void AdsLoader::onStart() {
    if (instance != this) return;
    for (std::int32_t* counter :
         {&mainMenuCounter, &pauseCounter, &pauseRestartCounter, &pauseHomeCounter, &GOhomeCounter,
          &GONextCounter, &GOrestartCounter})
        *counter = 0;
    // The display stays on for the whole run.
    Engine::current().device().setSleepTimeout(-1);
}

void AdsLoader::onDestroy() {
    if (instance == this) instance = nullptr;
}

bool AdsLoader::adsAllowed() const {
    return Engine::current().remoteSettings().getBool(kAdsStatus, true);
}

bool AdsLoader::onPhone() const {
    return Engine::current().device().platform() != DevicePlatform::Desktop;
}

void AdsLoader::record(std::string_view name) {
    logDebug("ad request: " + std::string(name));
    requests_.push_back(name);
}

// ---- Placements ----

void AdsLoader::placement(std::string_view name, std::int32_t& counter, const Turns& turns) {
    record(name);
    if (!adsAllowed()) return;
    // A counter set out of its range by a scene starts its cycle again.
    const std::int32_t turn = counter >= 0 && counter <= 3 ? counter : 0;
    try {
        if (&counter == &pauseRestartCounter || &counter == &GOrestartCounter)
            setFreeCashAsked(false);
        (this->*turns[std::size_t(turn)])();
    } catch (const std::exception& e) {
        logError("AdsLoader: " + std::string(name) + " failed: " + e.what());
        return;
    }
    counter = turn == 3 ? 0 : turn + 1;
}

void AdsLoader::MainMenu_Ads() {
    placement("MainMenu_Ads", mainMenuCounter,
              {&AdsLoader::ShowNetworkA_Interstitial, &AdsLoader::ShowNetworkB_Interstitial,
               &AdsLoader::ShowNetworkC_Interstitial, &AdsLoader::ShowNetworkD_Video});
}

void AdsLoader::PauseMenuAds() {
    placement("PauseMenuAds", pauseCounter,
              {&AdsLoader::ShowNetworkA_Interstitial, &AdsLoader::ShowNetworkC_Interstitial,
               &AdsLoader::ShowNetworkB_Interstitial, &AdsLoader::ShowNetworkD_Video});
}

void AdsLoader::Pause_HomeAds() {
    placement("Pause_HomeAds", pauseHomeCounter,
              {&AdsLoader::ShowNetworkA_Interstitial, &AdsLoader::ShowNetworkB_Interstitial,
               &AdsLoader::ShowNetworkC_Interstitial, &AdsLoader::ShowNetworkD_Video});
}

void AdsLoader::GameOver_HomeAds() {
    placement("GameOver_HomeAds", GOhomeCounter,
              {&AdsLoader::ShowNetworkA_Interstitial, &AdsLoader::ShowNetworkB_Interstitial,
               &AdsLoader::ShowNetworkC_Interstitial, &AdsLoader::ShowNetworkD_Video});
}

void AdsLoader::GameOver_NextAds() {
    placement("GameOver_NextAds", GONextCounter,
              {&AdsLoader::ShowNetworkA_Interstitial, &AdsLoader::ShowNetworkC_Interstitial,
               &AdsLoader::ShowNetworkD_Video, &AdsLoader::ShowNetworkB_Interstitial});
}

void AdsLoader::Pause_RestartAds() {
    placement("Pause_RestartAds", pauseRestartCounter,
              {&AdsLoader::ShowNetworkA_Rewarded, &AdsLoader::ShowNetworkB_Rewarded,
               &AdsLoader::ShowNetworkA_Rewarded, &AdsLoader::ShowNetworkC_Rewarded});
}

void AdsLoader::GameOver_RestartAds() {
    placement("GameOver_RestartAds", GOrestartCounter,
              {&AdsLoader::ShowNetworkA_Rewarded, &AdsLoader::ShowNetworkC_Rewarded,
               &AdsLoader::ShowNetworkA_Rewarded, &AdsLoader::ShowNetworkB_Rewarded});
}

void AdsLoader::FreeCash() {
    record("FreeCash");
    if (!adsAllowed()) return;
    // The desktop has no video to show: the player hears so, and no reward is left owed.
    if (!onPhone()) {
        Engine::current().device().showToast(kNoVideo);
        return;
    }
    try {
        PreferenceStore& prefs = Engine::current().prefs();
        prefs.setString(prefkeys::IsFreeCash, "Yes");
        prefs.setInt(prefkeys::FreeCash, 1);
        ShowNetworkA_Rewarded();
    } catch (const std::exception& e) {
        logError(std::string("AdsLoader: FreeCash failed: ") + e.what());
    }
}

// ---- Banners: network A's, at the position asked for ----

void AdsLoader::banner(std::string_view name, void (*operation)(AdNetwork&)) {
    record(name);
    if (!onPhone() || !adsAllowed()) return;
    try {
        operation(sdk(AdNetworkId::A));
    } catch (const std::exception& e) {
        logError("AdsLoader: " + std::string(name) + " failed: " + e.what());
    }
}

void AdsLoader::ShowBanner_Top() {
    banner("ShowBanner_Top", [](AdNetwork& a) { a.loadBanner(BannerPosition::Top); });
}
void AdsLoader::ShowBanner_TopLeft() {
    banner("ShowBanner_TopLeft", [](AdNetwork& a) { a.loadBanner(BannerPosition::TopLeft); });
}
void AdsLoader::ShowBanner_TopRight() {
    banner("ShowBanner_TopRight", [](AdNetwork& a) { a.loadBanner(BannerPosition::TopRight); });
}
void AdsLoader::ShowBanner_Bottom() {
    banner("ShowBanner_Bottom", [](AdNetwork& a) { a.loadBanner(BannerPosition::Bottom); });
}
void AdsLoader::ShowBanner_BottomLeft() {
    banner("ShowBanner_BottomLeft", [](AdNetwork& a) { a.loadBanner(BannerPosition::BottomLeft); });
}
void AdsLoader::ShowBanner_BottomRight() {
    banner("ShowBanner_BottomRight",
           [](AdNetwork& a) { a.loadBanner(BannerPosition::BottomRight); });
}
void AdsLoader::ShowBanner_Center() {
    banner("ShowBanner_Center", [](AdNetwork& a) { a.loadBanner(BannerPosition::Center); });
}
void AdsLoader::ShowBanner() {
    banner("ShowBanner", [](AdNetwork& a) { a.showBanner(); });
}
void AdsLoader::HideBanner() {
    banner("HideBanner", [](AdNetwork& a) { a.hideBanner(); });
}

void AdsLoader::DestroyBanners() {
    record("DestroyBanners");
    sdk(AdNetworkId::A).destroyBanner();
}

// ---- The networks' requests and their fallback chains ----

bool AdsLoader::showReady(AdNetworkId id, AdFormat format) {
    AdNetwork& network = sdk(id);
    if (!network.ready(format)) return false;
    network.show(format);
    return true;
}

void AdsLoader::passOn(AdNetworkId from, AdFormat format, Request next) {
    logDebug(std::string("ad network ") + networkName(from) + " has no " +
             (format == kRewarded ? "rewarded advert" : "interstitial") +
             " ready; the request goes on");
    (this->*next)();
}

void AdsLoader::ShowNetworkA_Interstitial() {
    if (!onPhone()) return;
    AdNetwork& a = sdk(AdNetworkId::A);
    const bool shown = showReady(AdNetworkId::A, kInterstitial);
    a.load(kInterstitial);
    if (!shown) passOn(AdNetworkId::A, kInterstitial, &AdsLoader::ShowNetworkC_Interstitial);
}

void AdsLoader::ShowNetworkC_Interstitial() {
    if (!onPhone() || showReady(AdNetworkId::C, kInterstitial)) return;
    sdk(AdNetworkId::C).load(kInterstitial);
    passOn(AdNetworkId::C, kInterstitial, &AdsLoader::ShowNetworkB_Interstitial);
}

void AdsLoader::ShowNetworkB_Interstitial() {
    if (!onPhone() || showReady(AdNetworkId::B, kInterstitial)) return;
    sdk(AdNetworkId::B).load(kInterstitial);
    sdk(AdNetworkId::A).load(kInterstitial);
    passOn(AdNetworkId::B, kInterstitial, &AdsLoader::ShowNetworkD_Video);
}

void AdsLoader::ShowNetworkD_Video() {
    if (!onPhone() || showReady(AdNetworkId::D, kInterstitial)) return;
    logDebug("ad network D has no video ready; no interstitial is shown");
}

void AdsLoader::ShowNetworkA_Rewarded() {
    if (!onPhone()) return;
    AdNetwork& a = sdk(AdNetworkId::A);
    const bool shown = showReady(AdNetworkId::A, kRewarded);
    a.load(kRewarded);
    if (!shown) passOn(AdNetworkId::A, kRewarded, &AdsLoader::ShowNetworkD_RewardedVideo);
}

void AdsLoader::ShowNetworkD_RewardedVideo() {
    if (!onPhone() || showReady(AdNetworkId::D, kRewarded)) return;
    passOn(AdNetworkId::D, kRewarded, &AdsLoader::ShowNetworkB_Rewarded);
}

void AdsLoader::ShowNetworkB_Rewarded() {
    if (!onPhone() || showReady(AdNetworkId::B, kRewarded)) return;
    sdk(AdNetworkId::B).load(kRewarded);
    passOn(AdNetworkId::B, kRewarded, &AdsLoader::ShowNetworkC_Rewarded);
}

void AdsLoader::ShowNetworkC_Rewarded() {
    if (!onPhone() || showReady(AdNetworkId::C, kRewarded)) return;
    noRewardedVideoAnywhere();
}

void AdsLoader::noRewardedVideoAnywhere() {
    logDebug("ad network C has no rewarded video ready; the rewarded chain ends");
    // Only the player's own request hears about it; a restart placement ends silently.
    if (Engine::current().prefs().getString(prefkeys::IsFreeCash) == "Yes")
        Engine::current().device().showToast(kNoVideo);
}

void AdsLoader::ShowNetworkB_Banner() {
    if (!onPhone()) return;
    AdNetwork& b = sdk(AdNetworkId::B);
    b.loadBanner(BannerPosition::BottomCentered);
    b.showBanner();
}

}  // namespace sky

/*
 * Turns the game's advert requests into calls on four networks and moves a request along when a
 * network has nothing to show. A placement picks a Show method by its turn counter; that method
 * checks the platform, brings consent up to date and tries its network, and on a miss noAdvert
 * chooses the next Show method. Failed answers collected in onUpdate enter through the same
 * noAdvert, so a late failure follows the same chain as an immediate miss. startNetworks has to
 * come before the first request, because ids_ holds only default entries until then.
 */
#include "ads/ads_loader.h"

#include <exception>
#include <functional>
#include <string>

#include "ads/ad_ids.h"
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

// The id is used as an index, so the names must stay in the order of AdNetworkId.
const char* networkName(AdNetworkId id) {
    static constexpr const char* kNames[] = {"A", "B", "C", "D"};
    return kNames[std::size_t(id)];
}

// "Yes" marks a rewarded request the player made, "No" one made by a restart placement;
// noRewardedVideoAnywhere reads it to decide whether to show the toast.
void setFreeCashAsked(bool asked) {
    Engine::current().prefs().setString(prefkeys::IsFreeCash, asked ? "Yes" : "No");
}

}  // namespace

AdsLoader::AdsLoader(AdNetworkSet networks) : networks_(std::move(networks)) {}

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
    // The duplicate leaves before it can replace instance or be kept across scenes.
    if (instance && instance != this) {
        Engine::current().destroy(gameObject());
        return;
    }
    instance = this;
    Engine::current().keepAcrossScenes(gameObject());
    // Only the copy that stays builds the platform's networks: an SDK starts once.
    if (!networks_.networks[0]) networks_ = networkSource ? networkSource() : platformAdNetworks();
}

void AdsLoader::onStart() {
    if (instance != this) return;
    // With every counter at 0, the first request of each placement goes to network A, the first
    // entry in all the turn tables.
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

void AdsLoader::onUpdate() {
    // A duplicate left onCreate before networks were built for it, so network() could dereference
    // an empty pointer here.
    if (instance != this) return;
    for (AdNetworkId id : {AdNetworkId::A, AdNetworkId::B, AdNetworkId::C, AdNetworkId::D}) {
        // The loop relies on takeAnswers replacing what answers_ held: an entry left over from A
        // would otherwise be handled again under B's id.
        network(id).takeAnswers(answers_);
        for (const AdNetworkAnswer& answer : answers_)
            takeAnswer(id, answer);
    }
}

void AdsLoader::takeAnswer(AdNetworkId id, const AdNetworkAnswer& answer) {
    // Indexed by the numeric value of AdAnswer, so the words must follow that enum's order.
    static constexpr const char* kAnswers[] = {"shown", "failed", "earned", "closed"};
    logDebug(std::string("ad network ") + networkName(id) + ": " +
             (answer.format == kRewarded ? "rewarded advert " : "interstitial ") +
             kAnswers[int(answer.answer)]);
    // Paying a reward or asking the next network may throw; catching it for each answer lets the
    // remaining answers of the frame still be handled.
    try {
        if (answer.answer == AdAnswer::Earned) OnRewardedComplete::rewardEarned();
        if (answer.answer == AdAnswer::Failed) noAdvert(id, answer.format);
    } catch (const std::exception& e) {
        logError(std::string("AdsLoader: an answer of ad network ") + networkName(id) +
                 " failed: " + e.what());
    }
}

// With null ids the networks are still initialised, with whatever ids_ already holds.
void AdsLoader::startNetworks(const AdIds* ids) {
    if (ids) ids_ = ids->forNetworks();
    updateConsent();
    AdNetwork& c = network(AdNetworkId::C);
    c.setClientSideCallbacks(true);
    c.requestAdvertiserId();
    c.setUserId(kUserId);
    // ids_ is indexed by network and not by place in this start order, so C, started first, still
    // gets entry 2.
    for (AdNetworkId id : {AdNetworkId::C, AdNetworkId::A, AdNetworkId::B, AdNetworkId::D})
        network(id).init(ids_[std::size_t(id)]);
}

void AdsLoader::pauseNetworks(bool paused) {
    for (auto& network : networks_.networks)
        network->onApplicationPause(paused);
}

void AdsLoader::updateConsent() {
    // Only a stored 1 counts as accepted; a missing value reads as 0 and is told as a refusal.
    const bool granted = Engine::current().prefs().getInt(prefkeys::PrivacyPolicy, 0) == 1;
    // consentTold_ starts empty, and an empty optional equals neither true nor false, so the first
    // call tells the networks even when the answer is "not accepted". Later calls stop here until
    // the stored answer changes.
    if (consentTold_ == granted) return;
    consentTold_ = granted;
    logDebug(std::string("ad networks told the privacy notice is ") +
             (granted ? "accepted" : "not accepted"));
    for (auto& network : networks_.networks)
        network->setConsent(granted);
}

// Read again for each request, so a changed setting counts from the next one.
bool AdsLoader::adsAllowed() const {
    return Engine::current().remoteSettings().getBool(kAdsStatus, true);
}

// More than a query: when it returns true it has also passed on any consent change, which is how
// the networks hear of it before the request that follows. Networks marked onEveryPlatform get
// through on the desktop too.
bool AdsLoader::networksReachable() {
    if (!networks_.onEveryPlatform &&
        Engine::current().device().platform() == DevicePlatform::Desktop)
        return false;
    updateConsent();
    return true;
}

// requests_ keeps the view and not a copy of the text, so a name must live as long as the service;
// the callers here pass string literals.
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
        // The counter's address tells which placement is running. The restart placements clear the
        // mark before their request, because the chain can run to its end inside the call below
        // and would otherwise show the toast left over from an earlier FreeCash.
        if (&counter == &pauseRestartCounter || &counter == &GOrestartCounter)
            setFreeCashAsked(false);
        (this->*turns[std::size_t(turn)])();
    } catch (const std::exception& e) {
        // Returning here leaves the counter as it was, so the next request tries the same turn
        // again.
        logError("AdsLoader: " + std::string(name) + " failed: " + e.what());
        return;
    }
    // Advances from the turn played and not from the raw counter: 3 wraps to 0, while a counter of
    // 7 played turn 0 and becomes 1. The turn also moves on when no network had an advert or the
    // platform gate stopped the request.
    counter = turn == 3 ? 0 : turn + 1;
}

// The turn only sets where the fallback chain is entered. With the counter at 2, C is asked first,
// then B, then D; A is not asked to show anything, though B's miss makes it load. With the counter
// at 1 only D stands behind B.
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

// Turn 2 asks D, the last link of the interstitial chain, so a miss there ends the request with no
// other network tried.
void AdsLoader::GameOver_NextAds() {
    placement("GameOver_NextAds", GONextCounter,
              {&AdsLoader::ShowNetworkA_Interstitial, &AdsLoader::ShowNetworkC_Interstitial,
               &AdsLoader::ShowNetworkD_Video, &AdsLoader::ShowNetworkB_Interstitial});
}

// A holds turns 0 and 2. D has no turn of its own and is reached only as A's fallback, and turn 3
// asks C, which has nothing behind it.
void AdsLoader::Pause_RestartAds() {
    placement("Pause_RestartAds", pauseRestartCounter,
              {&AdsLoader::ShowNetworkA_Rewarded, &AdsLoader::ShowNetworkB_Rewarded,
               &AdsLoader::ShowNetworkA_Rewarded, &AdsLoader::ShowNetworkC_Rewarded});
}

// B and C trade places compared with Pause_RestartAds, so here the last turn, B, still has C to
// fall back on.
void AdsLoader::GameOver_RestartAds() {
    placement("GameOver_RestartAds", GOrestartCounter,
              {&AdsLoader::ShowNetworkA_Rewarded, &AdsLoader::ShowNetworkC_Rewarded,
               &AdsLoader::ShowNetworkA_Rewarded, &AdsLoader::ShowNetworkB_Rewarded});
}

void AdsLoader::FreeCash() {
    record("FreeCash");
    // With adverts switched off the request ends without a toast and before any reward is marked
    // as owed.
    if (!adsAllowed()) return;
    // Where no network can be reached (the desktop) there is no video to show: the player hears
    // so, and no reward is left owed.
    if (!networksReachable()) {
        Engine::current().device().showToast(kNoVideo);
        return;
    }
    try {
        PreferenceStore& prefs = Engine::current().prefs();
        // Both values are stored before the request: "Yes" lets the end of the chain tell the
        // player there was no video, and the 1 is what OnRewardedComplete needs to pay when the
        // reward is earned.
        prefs.setString(prefkeys::IsFreeCash, "Yes");
        prefs.setInt(prefkeys::FreeCash, 1);
        // There is no turn counter here: each request starts at A and can pass through D, B and C.
        ShowNetworkA_Rewarded();
    } catch (const std::exception& e) {
        logError(std::string("AdsLoader: FreeCash failed: ") + e.what());
    }
}

// ---- Banners: network A's, at the position asked for ----

void AdsLoader::banner(std::string_view name, const std::function<void(AdNetwork&)>& operation) {
    record(name);
    if (!adsAllowed() || !networksReachable()) return;
    try {
        operation(network(AdNetworkId::A));
    } catch (const std::exception& e) {
        logError("AdsLoader: " + std::string(name) + " failed: " + e.what());
    }
}

void AdsLoader::bannerAt(std::string_view name, BannerPosition position) {
    // Capturing this is enough because banner runs the operation before it returns and does not
    // keep it.
    banner(name, [this, position](AdNetwork& a) {
        a.loadBanner(position, ids_[std::size_t(AdNetworkId::A)].banner);
    });
}

void AdsLoader::ShowBanner_Top() {
    bannerAt("ShowBanner_Top", BannerPosition::Top);
}
void AdsLoader::ShowBanner_TopLeft() {
    bannerAt("ShowBanner_TopLeft", BannerPosition::TopLeft);
}
void AdsLoader::ShowBanner_TopRight() {
    bannerAt("ShowBanner_TopRight", BannerPosition::TopRight);
}
void AdsLoader::ShowBanner_Bottom() {
    bannerAt("ShowBanner_Bottom", BannerPosition::Bottom);
}
void AdsLoader::ShowBanner_BottomLeft() {
    bannerAt("ShowBanner_BottomLeft", BannerPosition::BottomLeft);
}
void AdsLoader::ShowBanner_BottomRight() {
    bannerAt("ShowBanner_BottomRight", BannerPosition::BottomRight);
}
void AdsLoader::ShowBanner_Center() {
    bannerAt("ShowBanner_Center", BannerPosition::Center);
}
void AdsLoader::ShowBanner() {
    banner("ShowBanner", [](AdNetwork& a) { a.showBanner(); });
}
void AdsLoader::HideBanner() {
    banner("HideBanner", [](AdNetwork& a) { a.hideBanner(); });
}

// Takes neither gate, so a banner can still be removed once "AdsStatus" has gone false, when
// HideBanner would stop early. Consent is updated directly because networksReachable, which does
// it for the other banner calls, is not used.
void AdsLoader::DestroyBanners() {
    record("DestroyBanners");
    updateConsent();
    network(AdNetworkId::A).destroyBanner();
}

// ---- The networks' requests and their fallback chains ----

bool AdsLoader::showReady(AdNetworkId id, AdFormat format) {
    // True means only that the network was asked to show. If it fails after that, its Failed
    // answer arrives through onUpdate and restarts the chain from this network.
    AdNetwork& sdk = network(id);
    if (!sdk.ready(format)) return false;
    sdk.show(format, ids_[std::size_t(id)].unit(format));
    return true;
}

void AdsLoader::load(AdNetworkId id, AdFormat format) {
    network(id).load(format, ids_[std::size_t(id)].unit(format));
}

// Calls the next Show method at once, so a chain of misses runs as nested calls. Neither chain
// leads back to an earlier network, which limits one request to four of them.
void AdsLoader::passOn(AdNetworkId from, AdFormat format, Request next) {
    logDebug(std::string("ad network ") + networkName(from) + " has no " +
             (format == kRewarded ? "rewarded advert" : "interstitial") +
             " ready; the request goes on");
    (this->*next)();
}

// What a network does when it has nothing to show, now or when it answers that its advert
// failed: it asks its SDK for another where the chain says so and hands the request on.
void AdsLoader::noAdvert(AdNetworkId id, AdFormat format) {
    if (format == kRewarded) {
        noRewarded(id);
    } else {
        noInterstitial(id);
    }
}

void AdsLoader::noInterstitial(AdNetworkId id) {
    switch (id) {
        case AdNetworkId::A:  // it asked for the next one as it tried this one
            return passOn(id, kInterstitial, &AdsLoader::ShowNetworkC_Interstitial);
        case AdNetworkId::C:
            // Loads for a later request; the current one moves on without waiting for the result.
            load(id, kInterstitial);
            return passOn(id, kInterstitial, &AdsLoader::ShowNetworkB_Interstitial);
        case AdNetworkId::B:
            load(id, kInterstitial);
            // A request that began at C or B has not passed through ShowNetworkA_Interstitial, so
            // A is asked to load here for its next turn.
            load(AdNetworkId::A, kInterstitial);
            return passOn(id, kInterstitial, &AdsLoader::ShowNetworkD_Video);
        case AdNetworkId::D:
            logDebug("ad network D has no video ready; no interstitial is shown");
            return;
    }
}

void AdsLoader::noRewarded(AdNetworkId id) {
    switch (id) {
        // Nothing is loaded here because ShowNetworkA_Rewarded has already asked A for its next
        // advert, whether this is an immediate miss or a late failure.
        case AdNetworkId::A:
            return passOn(id, kRewarded, &AdsLoader::ShowNetworkD_RewardedVideo);
        case AdNetworkId::D:
            return passOn(id, kRewarded, &AdsLoader::ShowNetworkB_Rewarded);
        case AdNetworkId::B:
            load(id, kRewarded);
            return passOn(id, kRewarded, &AdsLoader::ShowNetworkC_Rewarded);
        case AdNetworkId::C:
            return noRewardedVideoAnywhere();
    }
}

void AdsLoader::ShowNetworkA_Interstitial() {
    if (!networksReachable()) return;
    // The order matters: show what is ready, then load its replacement, then hand on a miss. The
    // load runs in both cases, and noInterstitial counts on it, since its case for A loads
    // nothing.
    const bool shown = showReady(AdNetworkId::A, kInterstitial);
    load(AdNetworkId::A, kInterstitial);
    if (!shown) noAdvert(AdNetworkId::A, kInterstitial);
}

void AdsLoader::ShowNetworkC_Interstitial() {
    // On a platform without networks the request stops here silently; only a miss on a reachable
    // one goes down the chain.
    if (networksReachable() && !showReady(AdNetworkId::C, kInterstitial))
        noAdvert(AdNetworkId::C, kInterstitial);
}

void AdsLoader::ShowNetworkB_Interstitial() {
    if (networksReachable() && !showReady(AdNetworkId::B, kInterstitial))
        noAdvert(AdNetworkId::B, kInterstitial);
}

// D's plain video is requested in the interstitial format, which is why it can close the
// interstitial chain.
void AdsLoader::ShowNetworkD_Video() {
    if (networksReachable() && !showReady(AdNetworkId::D, kInterstitial))
        noAdvert(AdNetworkId::D, kInterstitial);
}

void AdsLoader::ShowNetworkA_Rewarded() {
    if (!networksReachable()) return;
    // Same order as for A's interstitial, but a miss goes to D first and not to C.
    const bool shown = showReady(AdNetworkId::A, kRewarded);
    load(AdNetworkId::A, kRewarded);
    if (!shown) noAdvert(AdNetworkId::A, kRewarded);
}

void AdsLoader::ShowNetworkD_RewardedVideo() {
    if (networksReachable() && !showReady(AdNetworkId::D, kRewarded))
        noAdvert(AdNetworkId::D, kRewarded);
}

void AdsLoader::ShowNetworkB_Rewarded() {
    if (networksReachable() && !showReady(AdNetworkId::B, kRewarded))
        noAdvert(AdNetworkId::B, kRewarded);
}

void AdsLoader::ShowNetworkC_Rewarded() {
    if (networksReachable() && !showReady(AdNetworkId::C, kRewarded))
        noAdvert(AdNetworkId::C, kRewarded);
}

// The mark is read when the chain ends, which may be frames after the request if a network failed
// late. A restart placement asked for in the meantime has set it to "No", and then no toast
// appears.
void AdsLoader::noRewardedVideoAnywhere() {
    logDebug("ad network C has no rewarded video ready; the rewarded chain ends");
    // Only the player's own request hears about it; a restart placement ends silently.
    if (Engine::current().prefs().getString(prefkeys::IsFreeCash) == "Yes")
        Engine::current().device().showToast(kNoVideo);
}

// Does not go through banner(): requests() gets no entry, and an exception reaches the caller. It
// also calls showBanner itself, while the positioned methods for A only load.
void AdsLoader::ShowNetworkB_Banner() {
    if (!networksReachable()) return;
    AdNetwork& b = network(AdNetworkId::B);
    b.loadBanner(BannerPosition::BottomCentered, ids_[std::size_t(AdNetworkId::B)].banner);
    b.showBanner();
}

}  // namespace sky

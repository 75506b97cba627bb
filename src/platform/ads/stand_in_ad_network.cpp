/*
 * Plays an advertising network without an SDK: calls are logged and kept in calls_, and a shown
 * advert is an AdPlaceholder. ready_ holds for each format whether an advert is in stock; show()
 * uses it up, load() and finish() draw for a new one. showing_ allows one advert at a time.
 * Closing the placeholder leads to finish(), which queues the answers for the game.
 */
#include "platform/ads/stand_in_ad_network.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ads/ad_placeholder.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/prefs/remote_settings.h"

namespace sky {

// Each network gets its own seed: a base of 1 gives 5, 6, 7 and 8, so a network's draws repeat
// from run to run. A fraction of 1.5 is clamped to 1, and an unset one means always filled.
std::array<AdFill, 4> adFills(const RemoteSettings& settings) {
    static constexpr const char* kKeys[] = {"AdFillA", "AdFillB", "AdFillC", "AdFillD"};
    const double seed = settings.getNumber("AdFillSeed", 1.0);
    // The finite test comes first because clamp() lets NaN through, and converting NaN to an
    // integer is undefined; 4.0e9 still fits in 32 bits.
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

AdNetworkSet standInAdNetworks() {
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

StandInAdNetwork::StandInAdNetwork(std::string name, std::array<std::string, 2> formatNames,
                                   AdFill fill)
    : name_(std::move(name)),
      formatNames_(std::move(formatNames)),
      fill_(fill),
      fillDraws_(fill.seed) {
    for (bool& ready : ready_)
        ready = drawFill();
}

// With a fraction of 0.25 about one draw in four succeeds. At 1 and 0 the result is fixed and no
// random number is used up.
bool StandInAdNetwork::drawFill() {
    if (fill_.fraction >= 1.0) return true;
    if (fill_.fraction <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(fillDraws_) < fill_.fraction;
}

StandInAdNetwork::~StandInAdNetwork() {
    // The placeholder may still be open; its Close would otherwise call finish() on a destroyed
    // network.
    if (AdPlaceholder* placeholder = placeholder_.get()) placeholder->forgetNetwork();
}

const std::string& StandInAdNetwork::formatName(AdFormat format) const {
    return formatNames_[index(format)];
}

void StandInAdNetwork::setClientSideCallbacks(bool enabled) {
    record(std::string("client side callbacks ") + (enabled ? "true" : "false"));
}

void StandInAdNetwork::requestAdvertiserId() {
    record("advertiser id requested");
}

void StandInAdNetwork::setUserId(const std::string& userId) {
    record("user id " + userId);
}

void StandInAdNetwork::init(const AdNetworkIds& ids) {
    ids_ = ids;
    record(ids.app.empty() ? "init without an app id" : "init");
}

void StandInAdNetwork::setConsent(bool granted) {
    consent_ = granted;
    record(std::string("consent ") + (granted ? "true" : "false"));
}

void StandInAdNetwork::onApplicationPause(bool paused) {
    record(std::string("pause ") + (paused ? "true" : "false"));
}

bool StandInAdNetwork::ready(AdFormat format) const {
    return ready_[index(format)] && !showing_;
}

void StandInAdNetwork::show(AdFormat format, const std::string& unit) {
    record("show " + formatName(format));
    lastUnit_ = unit;
    // Also refuses while another advert is on screen. The refusal is answered as well as logged,
    // so the request can go on along its chain.
    if (!ready(format)) {
        logWarning("ad network " + name_ + ": no " + formatName(format) + " to show");
        answer(AdAnswer::Failed, format);
        return;
    }
    ready_[index(format)] = false;
    showing_ = true;
    showingFormat_ = format;
    present(format);
}

void StandInAdNetwork::present(AdFormat format) {
    // Without an engine nothing is drawn or answered, and showing_ stays set until finish() is
    // called.
    if (!Engine::exists()) return;
    placeholder_ =
        &AdPlaceholder::open(*this, "network " + name_ + "  -  " + formatName(format), adSeconds_);
    answer(AdAnswer::Shown, format);
}

void StandInAdNetwork::load(AdFormat format, const std::string& unit) {
    record("load " + formatName(format));
    lastUnit_ = unit;
    bool& ready = ready_[index(format)];
    // A ready advert is not drawn for again, so a repeated load() cannot lose it.
    if (!ready) ready = drawFill();
}

void StandInAdNetwork::finish(AdOutcome outcome) {
    if (!showing_) return;
    showing_ = false;
    static constexpr const char* kOutcomes[] = {"finished", "skipped", "failed"};
    record(formatName(showingFormat_) + " " + kOutcomes[int(outcome)]);
    // Like most SDKs, the stand-in fetches the next advert by itself when one closes.
    ready_[index(showingFormat_)] = drawFill();
    // Both links are cut before close(), so the placeholder does not report back into finish().
    if (AdPlaceholder* placeholder = placeholder_.get()) {
        placeholder_ = {};
        placeholder->forgetNetwork();
        placeholder->close();
    }
    // Earned is queued before Closed, so the game hears of the reward first. A skipped rewarded
    // advert or a finished interstitial gives Closed alone.
    if (outcome == AdOutcome::Finished && showingFormat_ == AdFormat::Rewarded)
        answer(AdAnswer::Earned, showingFormat_);
    answer(AdAnswer::Closed, showingFormat_);
}

void StandInAdNetwork::loadBanner(BannerPosition position, const std::string& unit) {
    record(std::string("banner ") + bannerPositionName(position));
    bannerUnit_ = unit;
    bannerLoaded_ = true;
    bannerVisible_ = true;
}

void StandInAdNetwork::showBanner() {
    record("banner show");
    // Nothing appears before loadBanner() or after destroyBanner(); after hideBanner() the loaded
    // banner comes back.
    bannerVisible_ = bannerLoaded_;
}

void StandInAdNetwork::hideBanner() {
    record("banner hide");
    bannerVisible_ = false;
}

void StandInAdNetwork::destroyBanner() {
    record("banner destroy");
    bannerLoaded_ = bannerVisible_ = false;
}

void StandInAdNetwork::record(std::string call) {
    logDebug("ad network " + name_ + ": " + call);
    calls_.push_back(std::move(call));
}

}  // namespace sky

/*
 * Imitates an advertising SDK with a few flags and a call log. show() uses up a ready advert and
 * opens a placeholder over the screen; finish() ends it, refills the slot, removes the placeholder
 * and reports a reward if one was earned. An advert can be ended from either side, by the
 * placeholder's close button or by a direct finish(), so each side drops its link to the other
 * before calling it.
 */
#include "platform/ads/ad_network.h"

#include <utility>

#include "platform/ads/ad_placeholder.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"

namespace sky {

StandInAdNetwork::StandInAdNetwork(std::string name, std::array<std::string, 2> formatNames)
    : name_(std::move(name)), formatNames_(std::move(formatNames)) {}

// A placeholder still on screen outlives the network, so it must lose its pointer before the
// player can press Close.
StandInAdNetwork::~StandInAdNetwork() {
    if (AdPlaceholder* placeholder = placeholder_.get()) placeholder->forgetNetwork();
}

const std::string& StandInAdNetwork::formatName(AdFormat format) const {
    return formatNames_[index(format)];
}

const char* StandInAdNetwork::positionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return "top";
        case BannerPosition::TopLeft:
            return "top left";
        case BannerPosition::TopRight:
            return "top right";
        case BannerPosition::Bottom:
            return "bottom";
        case BannerPosition::BottomLeft:
            return "bottom left";
        case BannerPosition::BottomRight:
            return "bottom right";
        case BannerPosition::Center:
            return "center";
        case BannerPosition::BottomCentered:
            return "bottom centred";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "?";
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

void StandInAdNetwork::init(const std::string& appKey) {
    appKey_ = appKey;
    // Only the presence of the key goes into the record, since record() also writes to the log.
    record(appKey.empty() ? "init without an app key" : "init");
}

void StandInAdNetwork::onApplicationPause(bool paused) {
    record(std::string("pause ") + (paused ? "true" : "false"));
}

bool StandInAdNetwork::ready(AdFormat format) const {
    // While one advert shows, neither format is ready, even if load() has filled its slot in the
    // meantime.
    return ready_[index(format)] && !showing_;
}

void StandInAdNetwork::show(AdFormat format) {
    record("show " + formatName(format));
    if (!ready(format)) {
        logWarning("ad network " + name_ + ": no " + formatName(format) + " to show");
        return;
    }
    // The state is set before present() so that it holds even where no placeholder can be opened.
    ready_[index(format)] = false;
    showing_ = true;
    showingFormat_ = format;
    present(format);
}

void StandInAdNetwork::present(AdFormat format) {
    // Without an engine there is no screen to cover; the advert still counts as showing until
    // finish() is called.
    if (!Engine::exists()) return;
    placeholder_ =
        &AdPlaceholder::open(*this, "network " + name_ + "  -  " + formatName(format), adSeconds_);
}

void StandInAdNetwork::load(AdFormat format) {
    record("load " + formatName(format));
    // With no fill the request is recorded but the slot keeps its state, so an advert that was
    // already ready stays so.
    if (fill_) ready_[index(format)] = true;
}

void StandInAdNetwork::finish(AdOutcome outcome) {
    // A second call for the same advert stops here, so a reward cannot be reported twice for one
    // showing.
    if (!showing_) return;
    showing_ = false;
    // The names follow the order of AdOutcome, whose value is the index; a new outcome needs its
    // name at the same place.
    static constexpr const char* kOutcomes[] = {"finished", "skipped", "failed"};
    record(formatName(showingFormat_) + " " + kOutcomes[int(outcome)]);
    // Like most SDKs, the stand-in fetches the next advert by itself when one closes.
    if (fill_) ready_[index(showingFormat_)] = true;
    if (AdPlaceholder* placeholder = placeholder_.get()) {
        // The link is cut on both sides before close(), which would otherwise call finish() again
        // with an outcome of its own.
        placeholder_ = {};
        placeholder->forgetNetwork();
        placeholder->close();
    }
    // The reward comes last, when the advert no longer counts as showing and its slot is refilled,
    // so a listener that asks for another advert meets a settled state.
    if (outcome == AdOutcome::Finished && showingFormat_ == AdFormat::Rewarded) reportReward();
}

void StandInAdNetwork::loadBanner(BannerPosition position) {
    record(std::string("banner ") + positionName(position));
    bannerLoaded_ = true;
    bannerVisible_ = true;
}

void StandInAdNetwork::showBanner() {
    record("banner show");
    // Showing before any loadBanner(), or after destroyBanner(), leaves the banner invisible.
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
    // Logged first, because the move on the next line gives the text away.
    logDebug("ad network " + name_ + ": " + call);
    calls_.push_back(std::move(call));
}

}  // namespace sky

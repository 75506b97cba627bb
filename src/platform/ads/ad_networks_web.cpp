#include <emscripten.h>

#include <array>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/core/logger.h"

// The browser's adverts come from the page that hosts the game, through window.skyshiftAds
// (web/ads.js documents the interface and implements it with a VAST video client). A page
// without it, or one that cannot show an advert, answers "failed", and the request goes on
// along its chain as with any network that has nothing to show.

namespace sky {

namespace {

// Calls skyshiftAds[method](network, a, b); false when the page has no such method or it threw.
EM_JS(int, pageAdsCall, (const char* method, const char* network, const char* a, const char* b), {
    const ads = globalThis.skyshiftAds;
    const name = UTF8ToString(method);
    if (!ads || typeof ads[name] != "function") return 0;
    try {
        ads[name](UTF8ToString(network), UTF8ToString(a), UTF8ToString(b));
        return 1;
    } catch (error) {
        console.error("skyshift: the page's adverts failed in " + name + ": " + error);
        return 0;
    }
});

// The page answers through Module.skyshiftAdAnswer(network, answer, format), with the names
// web/ads.js lists.
EM_JS(void, installPageAnswers, (), {
    Module["skyshiftAdAnswer"] = function(network, answer, format) {
        const n = [ "A", "B", "C", "D" ].indexOf(network);
        const a = [ "shown", "failed", "earned", "closed" ].indexOf(answer);
        const f = [ "interstitial", "rewarded" ].indexOf(format);
        if (n < 0 || a < 0 || f < 0) {
            console.error("skyshift: an advert answer the game does not know: " +
                          [ network, answer, format ].join(" "));
            return;
        }
        Module["_skyshift_ad_answer"](n, a, f);
    };
});

class PageAdNetwork;
// The live networks, for the page's answers to find.
std::array<PageAdNetwork*, 4> pageNetworks{};

const char* formatName(AdFormat format) {
    return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

// One network as the page shows it. Ready while nothing of its own is on screen, unless the
// page's last try at that format failed and no load has asked it to try again since.
class PageAdNetwork final : public AdNetwork {
public:
    explicit PageAdNetwork(std::size_t slot) : name_(1, char('A' + slot)), slot_(slot) {
        pageNetworks[slot] = this;
    }
    ~PageAdNetwork() override {
        if (pageNetworks[slot_] == this) pageNetworks[slot_] = nullptr;
    }
    PageAdNetwork(const PageAdNetwork&) = delete;
    PageAdNetwork& operator=(const PageAdNetwork&) = delete;

    const std::string& name() const override { return name_; }

    void init(const AdNetworkIds& ids) override { call("init", ids.app); }
    void setConsent(bool granted) override { call("consent", granted ? "true" : "false"); }
    void onApplicationPause(bool paused) override { call("pause", paused ? "true" : "false"); }

    bool ready(AdFormat format) const override { return !showing_ && !empty_[index(format)]; }
    void show(AdFormat format, const std::string& unit) override {
        showing_ = true;
        if (!call("show", formatName(format), unit)) {
            logDebug("ad network " + name_ + ": the page shows no adverts");
            pageAnswered(AdAnswer::Failed, format);
        }
    }
    void load(AdFormat format, const std::string&) override { empty_[index(format)] = false; }

    void loadBanner(BannerPosition position, const std::string& unit) override {
        call("banner", bannerPositionName(position), unit);
    }
    void showBanner() override { call("showBanner"); }
    void hideBanner() override { call("hideBanner"); }
    void destroyBanner() override { call("destroyBanner"); }

    void pageAnswered(AdAnswer answer, AdFormat format) {
        if (answer == AdAnswer::Failed) empty_[index(format)] = true;
        if (answer == AdAnswer::Failed || answer == AdAnswer::Closed) showing_ = false;
        AdNetwork::answer(answer, format);
    }

private:
    static std::size_t index(AdFormat format) { return format == AdFormat::Rewarded ? 1 : 0; }
    bool call(const char* method, const std::string& a = {}, const std::string& b = {}) const {
        return pageAdsCall(method, name_.c_str(), a.c_str(), b.c_str()) != 0;
    }

    std::string name_;
    std::size_t slot_;
    std::array<bool, 2> empty_{};
    bool showing_ = false;
};

}  // namespace

AdNetworkSet platformAdNetworks() {
    installPageAnswers();
    AdNetworkSet set;
    set.onEveryPlatform = true;
    for (std::size_t i = 0; i < set.networks.size(); ++i)
        set.networks[i] = std::make_unique<PageAdNetwork>(i);
    return set;
}

}  // namespace sky

// Called by Module.skyshiftAdAnswer. The answer is queued: the game takes it on its next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void skyshift_ad_answer(int network, int answer, int format) {
    if (network < 0 || network > 3 || !sky::pageNetworks[std::size_t(network)]) return;
    sky::pageNetworks[std::size_t(network)]->pageAnswered(
        sky::AdAnswer(answer), format == 1 ? sky::AdFormat::Rewarded : sky::AdFormat::Interstitial);
}

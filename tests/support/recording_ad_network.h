#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"

namespace sky::test {

// A network that only records what the game asks of it, in order ("show interstitial UNIT"),
// has an advert of a format only while a test says so, and answers when the test tells it to.
class RecordingAdNetwork final : public AdNetwork {
public:
    explicit RecordingAdNetwork(std::string name) : name_(std::move(name)) {}

    const std::string& name() const override { return name_; }
    void setClientSideCallbacks(bool enabled) override {
        note(std::string("client side callbacks ") + (enabled ? "true" : "false"));
    }
    void init(const AdNetworkIds& ids) override {
        note("init " + ids.app + " " + ids.banner + " " + ids.interstitial + " " + ids.rewarded);
    }
    void setConsent(bool granted) override {
        note(std::string("consent ") + (granted ? "true" : "false"));
    }
    void onApplicationPause(bool paused) override {
        note(std::string("pause ") + (paused ? "true" : "false"));
    }
    bool ready(AdFormat format) const override { return has[index(format)]; }
    void show(AdFormat format, const std::string& unit) override {
        note("show " + formatName(format) + " " + unit);
    }
    void load(AdFormat format, const std::string& unit) override {
        note("load " + formatName(format) + " " + unit);
    }
    void loadBanner(BannerPosition position, const std::string& unit) override {
        note(std::string("banner ") + bannerPositionName(position) + " " + unit);
    }
    void showBanner() override { note("banner show"); }
    void hideBanner() override { note("banner hide"); }
    void destroyBanner() override { note("banner destroy"); }

    // The network answers, as an SDK does from its own thread or callback.
    void say(AdAnswer answer, AdFormat format) { AdNetwork::answer(answer, format); }

    std::array<bool, 2> has{};
    std::vector<std::string> calls;

private:
    static std::size_t index(AdFormat format) { return format == AdFormat::Rewarded ? 1 : 0; }
    static std::string formatName(AdFormat format) {
        return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
    }
    void note(std::string call) { calls.push_back(std::move(call)); }

    std::string name_;
};

}  // namespace sky::test

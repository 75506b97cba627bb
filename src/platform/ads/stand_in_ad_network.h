#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_networks.h"
#include "platform/core/object_ref.h"

namespace sky {

class RemoteSettings;

// How often a stand-in network has an advert when asked: always (1), never (0), or a fraction
// of the time, drawn from a seeded sequence so that a run can be repeated.
struct AdFill {
    double fraction = 1.0;
    std::uint32_t seed = 1;
};

class AdPlaceholder;

// An SDK stand-in: it has an advert of each format ready from the start and gets another from
// load() or when the shown one closes, each time as its fill draws. A shown advert covers the
// screen with a placeholder (a title, a countdown and a close button) until it ends: the player
// closes it (finished once the countdown has run out, skipped before) or finish() ends it. Every
// call is recorded in order ("show interstitial", "load rewarded", "banner top" …) and written
// to the debug log without its identifiers.
class StandInAdNetwork final : public AdNetwork {
public:
    // `formatNames` name the interstitial and the rewarded advert in the log and on screen.
    StandInAdNetwork(std::string name, std::array<std::string, 2> formatNames, AdFill fill = {});
    ~StandInAdNetwork() override;
    StandInAdNetwork(const StandInAdNetwork&) = delete;
    StandInAdNetwork& operator=(const StandInAdNetwork&) = delete;

    const std::string& name() const override { return name_; }
    const std::string& formatName(AdFormat format) const;

    void setClientSideCallbacks(bool enabled) override;
    void requestAdvertiserId() override;
    void setUserId(const std::string& userId) override;
    void init(const AdNetworkIds& ids) override;
    void setConsent(bool granted) override;
    void onApplicationPause(bool paused) override;

    bool ready(AdFormat format) const override;
    void show(AdFormat format, const std::string& unit) override;
    void load(AdFormat format, const std::string& unit) override;

    void loadBanner(BannerPosition position, const std::string& unit) override;
    void showBanner() override;
    void hideBanner() override;
    void destroyBanner() override;

    // Tests and demos drive the network directly.
    void setReady(AdFormat format, bool ready) { ready_[index(format)] = ready; }
    void setFill(double fraction) { fill_.fraction = fraction; }
    bool showing() const { return showing_; }
    AdFormat showingFormat() const { return showingFormat_; }
    // Ends the advert on screen; nothing when none is.
    void finish(AdOutcome outcome);
    // Seconds an advert runs before it counts as watched.
    void setAdSeconds(float seconds) { adSeconds_ = seconds; }

    const std::vector<std::string>& calls() const { return calls_; }
    // What init() was given and the unit of the last load or show, for the start-up's own
    // checks; never logged.
    const AdNetworkIds& ids() const { return ids_; }
    const std::string& lastUnit() const { return lastUnit_; }
    const std::string& bannerUnit() const { return bannerUnit_; }
    // Nothing until the game tells.
    std::optional<bool> consent() const { return consent_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerVisible() const { return bannerVisible_; }

private:
    static std::size_t index(AdFormat format) { return format == AdFormat::Rewarded ? 1 : 0; }
    void record(std::string call);
    void present(AdFormat format);
    bool drawFill();

    std::string name_;
    std::array<std::string, 2> formatNames_;
    AdFill fill_;
    std::minstd_rand fillDraws_;
    std::array<bool, 2> ready_{};
    bool showing_ = false;
    AdFormat showingFormat_ = AdFormat::Interstitial;
    float adSeconds_ = 5.0f;
    ComponentRef<AdPlaceholder> placeholder_;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    AdNetworkIds ids_;
    std::string lastUnit_;
    std::string bannerUnit_;
    std::optional<bool> consent_;
    std::vector<std::string> calls_;
};

// Each network's fill as the remote settings give it ("AdFillA" to "AdFillD", 0 to 1, always
// when unset; "AdFillSeed"), each network drawing from its own sequence of the one seed.
std::array<AdFill, 4> adFills(const RemoteSettings& settings);
// The four stand-ins, A to D, with the fills of the running game's remote settings.
AdNetworkSet standInAdNetworks();

}  // namespace sky

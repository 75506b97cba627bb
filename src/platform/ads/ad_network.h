#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/object_ref.h"

namespace sky {

// The full-screen formats the game asks for. Network D's placements map onto them: "video"
// (skippable, no reward) is its interstitial, "rewardedVideo" its rewarded advert.
enum class AdFormat : std::uint8_t { Interstitial, Rewarded };
// How a shown advert ended.
enum class AdOutcome : std::uint8_t { Finished, Skipped, Failed };
enum class BannerPosition : std::uint8_t {
    Top,
    TopLeft,
    TopRight,
    Bottom,
    BottomLeft,
    BottomRight,
    Center,
    BottomCentered,  // network B's banner: centred horizontally on the bottom edge
};
// "top", "top left" … "bottom centred".
const char* bannerPositionName(BannerPosition position);

// What a network is configured with: its application id (network C's is its application key,
// a secret of the maker's account that is never logged) and the unit of each format (network A's
// unit ids, network D's placement names). Empty where the network has none.
struct AdNetworkIds {
    std::string app;
    std::string banner;
    std::string interstitial;
    std::string rewarded;

    const std::string& unit(AdFormat format) const {
        return format == AdFormat::Rewarded ? rewarded : interstitial;
    }
};

// What a network tells the game about an advert it was asked to show: it is on screen, it
// could not be shown (no fill, an error: the request goes on along its chain), its reward was
// earned, it closed.
enum class AdAnswer : std::uint8_t { Shown, Failed, Earned, Closed };
struct AdNetworkAnswer {
    AdAnswer answer;
    AdFormat format;
};

// What the game needs of an advertising SDK: start-up, consent, readiness, show and load of its
// full-screen adverts, its banner, and answers about what it showed. Answers are queued as they
// come (an SDK may answer on its own thread) and the game takes them on its frame, so none
// arrives inside another call. Only a finished rewarded advert earns; a skipped or failed one,
// or a finished interstitial, never does.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual const std::string& name() const = 0;

    // Start-up calls that only some SDKs have; the others ignore them.
    virtual void setClientSideCallbacks(bool /*enabled*/) {}
    virtual void requestAdvertiserId() {}
    virtual void setUserId(const std::string& /*userId*/) {}
    virtual void init(const AdNetworkIds& ids) = 0;
    // Whether the player accepted the privacy notice: personalised adverts or not.
    virtual void setConsent(bool granted) = 0;
    virtual void onApplicationPause(bool paused) = 0;

    virtual bool ready(AdFormat format) const = 0;
    virtual void show(AdFormat format, const std::string& unit) = 0;
    virtual void load(AdFormat format, const std::string& unit) = 0;

    virtual void loadBanner(BannerPosition position, const std::string& unit) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;

    // Moves the answers given since the last call into `into` (cleared first), oldest first.
    void takeAnswers(std::vector<AdNetworkAnswer>& into);

protected:
    // Safe from any thread.
    void answer(AdAnswer answer, AdFormat format);

private:
    std::mutex answersMutex_;
    std::vector<AdNetworkAnswer> answers_;
    std::atomic<bool> answered_{false};
};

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

}  // namespace sky

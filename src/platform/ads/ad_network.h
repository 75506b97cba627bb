#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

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

}  // namespace sky

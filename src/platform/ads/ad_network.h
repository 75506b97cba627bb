#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

// What the game needs of an advertising SDK: start-up, readiness, show and load of its
// full-screen adverts, its banner, and a notification when a rewarded advert has earned its
// reward. Only a finished rewarded advert earns; a skipped or failed one, or a finished
// interstitial, never does.
class AdNetwork {
public:
    using RewardListener = std::function<void()>;
    virtual ~AdNetwork() = default;

    virtual const std::string& name() const = 0;

    virtual void setClientSideCallbacks(bool enabled) = 0;
    virtual void requestAdvertiserId() = 0;
    virtual void setUserId(const std::string& userId) = 0;
    // The application key is a secret of the maker's account: it is never logged.
    virtual void init(const std::string& appKey) = 0;
    virtual void onApplicationPause(bool paused) = 0;

    virtual bool ready(AdFormat format) const = 0;
    virtual void show(AdFormat format) = 0;
    virtual void load(AdFormat format) = 0;

    virtual void loadBanner(BannerPosition position) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;

    void setRewardListener(RewardListener listener) { rewardListener_ = std::move(listener); }

protected:
    void reportReward() const {
        if (rewardListener_) rewardListener_();
    }

private:
    RewardListener rewardListener_;
};

class AdPlaceholder;

// An SDK stand-in: it has an advert of each format ready from the start while it has `fill`,
// uses it up when showing it and gets another from load() or when the shown one closes. A shown
// advert covers the screen with a placeholder (a title, a countdown and a close button) until it
// ends: the player closes it (finished once the countdown has run out, skipped before) or finish()
// ends it. Every call is recorded in order ("show interstitial", "load rewarded", "banner top" …)
// and written to the debug log without its arguments' secrets.
class StandInAdNetwork final : public AdNetwork {
public:
    // `formatNames` name the interstitial and the rewarded advert in the log and on screen.
    StandInAdNetwork(std::string name, std::array<std::string, 2> formatNames);
    ~StandInAdNetwork() override;
    StandInAdNetwork(const StandInAdNetwork&) = delete;
    StandInAdNetwork& operator=(const StandInAdNetwork&) = delete;

    const std::string& name() const override { return name_; }
    const std::string& formatName(AdFormat format) const;

    void setClientSideCallbacks(bool enabled) override;
    void requestAdvertiserId() override;
    void setUserId(const std::string& userId) override;
    void init(const std::string& appKey) override;
    void onApplicationPause(bool paused) override;

    bool ready(AdFormat format) const override;
    void show(AdFormat format) override;
    void load(AdFormat format) override;

    void loadBanner(BannerPosition position) override;
    void showBanner() override;
    void hideBanner() override;
    void destroyBanner() override;

    // Tests and demos drive the network directly.
    void setReady(AdFormat format, bool ready) { ready_[index(format)] = ready; }
    void setFill(bool fill) { fill_ = fill; }
    bool showing() const { return showing_; }
    AdFormat showingFormat() const { return showingFormat_; }
    // Ends the advert on screen; nothing when none is.
    void finish(AdOutcome outcome);
    // Seconds an advert runs before it counts as watched.
    void setAdSeconds(float seconds) { adSeconds_ = seconds; }

    const std::vector<std::string>& calls() const { return calls_; }
    // The key init() was given, for the start-up's own checks; never logged.
    const std::string& appKey() const { return appKey_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerVisible() const { return bannerVisible_; }

    static const char* positionName(BannerPosition position);

private:
    static std::size_t index(AdFormat format) { return format == AdFormat::Rewarded ? 1 : 0; }
    void record(std::string call);
    void present(AdFormat format);

    std::string name_;
    std::array<std::string, 2> formatNames_;
    std::array<bool, 2> ready_{true, true};
    bool fill_ = true;
    bool showing_ = false;
    AdFormat showingFormat_ = AdFormat::Interstitial;
    float adSeconds_ = 5.0f;
    ComponentRef<AdPlaceholder> placeholder_;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    std::string appKey_;
    std::vector<std::string> calls_;
};

}  // namespace sky

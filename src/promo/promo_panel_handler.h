#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/time/routine.h"
#include "promo/cross_promo_descriptor.h"
#include "promo/promo_cache.h"

namespace sky {

class Image;
class Button;

// A panel promoting the makers' other apps, fed by a downloadable descriptor. The last
// accepted descriptor and the apps' icons are cached in the data folder: a launch shows them at
// once, then downloads the descriptor once per run and takes it only when its version is
// higher, fetching the icons anew. The panel shows one app drawn at random; its play button
// opens that app's store page.
class PromoPanelHandler : public Component {
public:
    bool logOn = false;
    std::string configFileUrl;  // empty: the build's own address
    std::optional<CrossPromoDescriptor> _currentDesc;
    ComponentRef<Image> PromoImage;
    ComponentRef<Button> PlayBtn;
    std::int32_t randomNumberofApps = 0;
    std::string id;

    void describe(Fields& f) override;
    void onStart() override;

    std::optional<CrossPromoDescriptor> parseResponse(std::string_view json) const;
    void loadConfig();
    void checkForUpdates();
    Routine DownloadJsonDescriptor();
    Routine updateUI(bool forceReplace);
    // Produces true in `result` when the icon was downloaded and written.
    Routine downloadImage(int index, bool& result);
    std::function<void()> getBtnAction(const std::string& appId) const;

    const PromoCache& cache() const { return cache_; }
    bool updatesChecked() const { return updatesChecked_; }

protected:
    // urlOverride: a run's own address over the scene's and the build's, when there is one.
    PromoPanelHandler(const PromoCache& cache, bool& updatesChecked, std::string buildUrl,
                      const std::string* urlOverride);
    // The accepting step of a downloaded descriptor, under each panel's own name.
    virtual Routine acceptDownload(std::string responseJson) = 0;
    Routine acceptDescriptor(std::string responseJson);

private:
    // The icons of one refresh: which are there, and how many are on their way.
    struct IconFetches {
        std::vector<bool> available;
        int running = 0;
    };
    static constexpr int kParallelIcons = 4;
    // A failed icon download or cache write is tried once more, a second later.
    static constexpr int kWriteAttempts = 2;
    static constexpr float kRetrySeconds = 1.0f;

    void deleteIconsFrom(int first, int end) const;
    Routine fetchIcon(int index, IconFetches& fetches);
    Routine showRandomApp(const std::vector<bool>& available, bool& shown);
    Routine showApp(int r);
    int pickFrom(const std::vector<bool>& candidates);
    void logLine(std::string_view line) const;
    void logErrorLine(std::string_view line) const;

    const PromoCache& cache_;
    bool& updatesChecked_;
    std::string buildUrl_;
    const std::string* urlOverride_;
    std::function<void()> playAction_;
    bool hidIcon_ = false;  // the icon is hidden because the drawn app's could not be shown
    std::mt19937 random_{std::random_device{}()};
};

template <const PromoCache& Cache>
struct PromoUtils {
    static std::string GetSettingsFilePath() { return Cache.settingsFilePath(); }
    static bool ConfigFileExists() { return Cache.configFileExists(); }
    static std::string GetImagePath(int index) { return Cache.imagePath(index); }
    static std::string GetSprite(int index) { return Cache.sprite(index); }
};

inline constexpr PromoCache kSelfCrossPromoCache{"Morvane_SelfCrossPromo.json", "SelfCrossPromo_",
                                                 "SelfCrossPromo: "};
inline constexpr PromoCache kNativeAdsCache{"Morvane_NativeAds.json", "NativeAds_", "NativeAds: "};
using SelfCrossPromoUtils = PromoUtils<kSelfCrossPromoCache>;
using NativeAdsUtils = PromoUtils<kNativeAdsCache>;

// The promotional panel of the main menu.
class SelfCrossPromotionHandler : public PromoPanelHandler {
public:
    using AppItem = sky::AppItem;
    using CrossPromoDescriptor = sky::CrossPromoDescriptor;
    // Set once a download has started in this run, whatever came of it.
    inline static bool _updatesChecked = false;
    // --promo-url: the descriptor's address for this run, over the scene's and the build's.
    inline static std::string configFileUrlOverride;

    SelfCrossPromotionHandler();
    Routine updateMoreAppsPage(std::string responseJson);

protected:
    Routine acceptDownload(std::string responseJson) override;
};

// The native-ad panel: the same logic on its own descriptor, cache files and log prefix.
class NativeAdsHandler : public PromoPanelHandler {
public:
    inline static bool _updatesChecked = false;

    NativeAdsHandler();
    Routine updateNativeAds(std::string responseJson);

protected:
    Routine acceptDownload(std::string responseJson) override;
};

}  // namespace sky

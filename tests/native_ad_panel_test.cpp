/*
 * Follows a native ad from its descriptor, cached on disk or downloaded from a local server, to
 * the band on the gameplay panels and the link its button opens. Each test calls start() first,
 * which builds the game over a prepared data folder; the other helpers use that game. Loading runs
 * in real time beside the simulated frames, so tests wait for a visible or logged sign of it
 * before they judge the band.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "gameplay/game_manager.h"
#include "platform/device/device_services.h"
#include "platform/net/data_files.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/bitmap.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "promo/promo_panel_handler.h"
#include "support/promo_server.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

constexpr const char* kBand = "Panels/Advert/Band";

// A data folder holding an accepted native-ad descriptor of one app, with its icon when asked.
auto cachedNativeAd(bool withIcon) {
    // The flag is captured by value because the returned function runs after this one has ended,
    // when the game is built.
    return [withIcon](const std::string& dir) {
        replaceFile(dir + "/Morvane_NativeAds.json",
                    R"({"Version": 3, "AppsList-Android": [{"AppTitle": "Ad", "IconUrl": )"
                    R"("http://127.0.0.1:1/icon.png", "Id": "com.maker.advertised"}]})");
        if (!withIcon) return;
        Bitmap icon{4, 4, {}};
        // Sixteen pixels of four bytes each fill the 4 by 4 bitmap with one opaque colour.
        for (int i = 0; i < 16; ++i)
            icon.rgba.insert(icon.rgba.end(), {250, 120, 30, 255});
        writePng(dir + "/NativeAds_0.png", icon);
    };
}

// The shipped gameplay scene, career level 1, briefed, on an Android phone.
class NativeAdBand : public ::testing::Test {
protected:
    void start(const std::function<void(const std::string&)>& data, const std::string& url) {
        // Both fields are static and outlive any one game, so they are set before the new game is
        // built and its scene loaded.
        NativeAdsHandler::_updatesChecked = false;
        NativeAdsHandler::configFileUrlOverride = url;
        game = std::make_unique<TestGame>("", data);
        // Set before the scene loads: the descriptors here list their apps under
        // "AppsList-Android", and the tests expect market links.
        game->engine().device().setPlatform(DevicePlatform::Android);
        game->engine().prefs().setInt("SelectedMode", 2);
        game->engine().prefs().setInt("selectedLevelNumber", 1);
        game->engine().scenes().loadNow("Scifi Gameplay");
        game->frames(2);
        game->click("Panels/Instructions/Ok");
    }
    // Keeps this test's server address from reaching a later test in the same process.
    void TearDown() override { NativeAdsHandler::configFileUrlOverride.clear(); }
    GameManager& manager() { return game->component<GameManager>("GameManager"); }
    // The interstitial the pause asks for, closed as the player closes it.
    void closeTheAdvert() {
        // The placeholder may be absent, so the click depends on finding it; the frame runs either
        // way.
        if (game->engine().find("AdPlaceholder")) game->click("AdPlaceholder/Backdrop/Close");
        game->frames(1);
    }
    // The web requests are real: real time passes too.
    void waitFor(const std::function<bool()>& done) {
        // Gives up after 20 seconds of real time, however many frames have run. The short sleep
        // leaves time for work off the frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            game->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is evaluated once more after the loop, so it must be safe to repeat.
        ASSERT_TRUE(done());
    }
    // True only when the object and all its parents are active, so a band switched on inside a
    // hidden panel does not count as shown.
    bool shown(std::string_view path) { return game->find(path).activeInHierarchy(); }

    std::unique_ptr<TestGame> game;
};

TEST_F(NativeAdBand, ThePausePanelsAdvertIsTheCachedAppWhoseButtonOpensItsPage) {
    start(cachedNativeAd(true), "");
    EXPECT_FALSE(shown(kBand)) << "only with a panel";
    manager().Pause();
    closeTheAdvert();
    // The cached icon is decoded off the frame: the band shows once it is.
    waitFor([&] { return shown(kBand); });
    EXPECT_EQ(game->component<Image>(std::string(kBand) + "/Icon").sprite, "data:NativeAds_0");
    game->click(std::string(kBand) + "/Get");
    EXPECT_TRUE(game->logged("open link: market://details?id=com.maker.advertised"));
}

TEST_F(NativeAdBand, StaysHiddenWithNothingToShowOnEveryPanel) {
    PromoServer server;
    start([](const std::string&) {}, server.url("/native.json"));
    // Waiting for the failed download matters: before it, a hidden band could just mean that the
    // answer had not come yet.
    waitFor([&] { return game->logged("error: NativeAds: WWW error: HTTP 404"); });
    EXPECT_EQ(server.hits("/native.json"), 1) << "its own address, downloaded once";
    manager().Pause();
    closeTheAdvert();
    // The band's parent is visible, so the next check proves that the band itself is off.
    EXPECT_TRUE(shown("Panels/Advert"));
    EXPECT_FALSE(shown(kBand));
    manager().Resume();
    manager().levelFailed();
    game->frames(1);
    EXPECT_FALSE(shown(kBand));
}

TEST_F(NativeAdBand, ANewerDescriptorShowsItsAppOnTheCompletePanel) {
    PromoServer server;
    server.serve("/icon.png", "");
    server.serve("/native.json",
                 R"({"Version": 1, "AppsList-Android": [{"AppTitle": "Ad", "IconUrl": ")" +
                     server.url("/icon.png") + R"(", "Id": "com.maker.new"}]})");
    start([](const std::string&) {}, server.url("/native.json"));
    // Looks at the band's own switch, since its panel is still closed; the check after it shows
    // the difference.
    waitFor([&] { return game->find(kBand).activeSelf(); });
    EXPECT_FALSE(shown(kBand)) << "only with a panel";
    manager().LevelComplete();
    game->frames(1);
    EXPECT_TRUE(shown(kBand));
    // The downloaded descriptor must also land in the data folder, under the same name the cached
    // case writes.
    EXPECT_TRUE(fileExists(game->dataDir() + "/Morvane_NativeAds.json"));
    game->click(std::string(kBand) + "/Get");
    EXPECT_TRUE(game->logged("open link: market://details?id=com.maker.new"));
}

}  // namespace
}  // namespace sky::test

#include <gtest/gtest.h>

#include <cctype>

#include "platform/device/device_services.h"
#include "platform/render/renderer.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class Device : public ::testing::Test {
protected:
    DeviceServices& device() { return game.engine().device(); }
    TestGame game;
};

struct Link {
    const char* url;
    bool opened;
};

class Links : public Device, public ::testing::WithParamInterface<Link> {};

TEST_P(Links, OnlyWebAndStoreLinksAreOpenedAndOthersAreLogged) {
    const std::string url = GetParam().url;
    EXPECT_EQ(device().openUrl(url), GetParam().opened);
    if (GetParam().opened) {
        EXPECT_TRUE(game.logged("open link: " + url)) << ::testing::PrintToString(game.log());
    } else {
        EXPECT_TRUE(game.logged("warning: refused to open the link \"" + url + "\""));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Device, Links,
    ::testing::Values(Link{"https://example.com/privacy", true}, Link{"http://example.com", true},
                      Link{"market://details?id=com.maker.app", true},
                      Link{"itms-apps://apps.apple.com/app/id1", true}, Link{"", false},
                      Link{"https://", false}, Link{"file:///etc/passwd", false},
                      Link{"javascript:alert(1)", false}, Link{"https://example.com/a b", false},
                      Link{"https://example.com/\n--help", false}, Link{"--help", false}));

TEST_F(Device, StorePagesAddressAPackageIdOnTheRunningPlatform) {
    EXPECT_EQ(device().storePageUrl("com.maker.app"),
              "https://play.google.com/store/apps/details?id=com.maker.app");
    device().setPlatform(DevicePlatform::Android);
    EXPECT_EQ(device().storePageUrl("com.maker.app"), "market://details?id=com.maker.app");
    EXPECT_EQ(device().storePageUrl("com.maker.app&x=1"), "");
    EXPECT_EQ(device().storePageUrl(""), "");
}

TEST_F(Device, KnowsItsPlatformByNameAndItsOwnIdentifier) {
    EXPECT_EQ(device().platform(), DevicePlatform::Desktop);
    EXPECT_EQ(DeviceServices::parsePlatform("android"), DevicePlatform::Android);
    EXPECT_EQ(DeviceServices::parsePlatform("ios"), DevicePlatform::IOS);
    EXPECT_EQ(DeviceServices::parsePlatform("Windows"), std::nullopt);
    std::string id = DeviceServices::applicationId();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(device().storePageUrl(id).empty(), false);
}

TEST_F(Device, VibrationIsALogLineAndQuitEndsTheRun) {
    device().vibrate();
    EXPECT_EQ(game.countLogged("vibrate"), 1);
    EXPECT_FALSE(game.engine().quitRequested());
    device().quit();
    EXPECT_TRUE(game.engine().quitRequested());
}

TEST_F(Device, ReachabilityQualityAndSleepTimeoutAreKeptAsSet) {
    EXPECT_TRUE(device().online());
    device().setReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(device().online());
    device().setQualityLevel(2);
    EXPECT_EQ(device().qualityLevel(), 2);
    EXPECT_EQ(game.engine().renderer().qualityLevel(), 2);
    device().setQualityLevel(1);
    EXPECT_EQ(game.engine().renderer().qualityLevel(), 1);
    device().setQualityLevel(7);
    EXPECT_EQ(device().qualityLevel(), 2);
    EXPECT_TRUE(game.logged("warning: quality level 7 is outside 0 to 2"));
    device().setSleepTimeout(-1);
    EXPECT_EQ(device().sleepTimeout(), -1);
}

TEST_F(Device, AToastShowsItsTextForAboutTwoSecondsEvenWhileTheGameIsPaused) {
    EXPECT_EQ(device().activeToast(), nullptr);
    game.engine().time().timeScale = 0;
    device().showToast("No Internet Available..");
    game.seconds(1.9);
    ASSERT_NE(device().activeToast(), nullptr);
    EXPECT_EQ(*device().activeToast(), "No Internet Available..");
    game.seconds(0.2);
    EXPECT_EQ(device().activeToast(), nullptr);
    EXPECT_TRUE(game.logged("toast: No Internet Available.."));
}

}  // namespace
}  // namespace sky::test

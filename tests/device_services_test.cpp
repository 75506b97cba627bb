/*
 * Drives the device services of a test engine and checks what they return, which state they keep
 * and which lines they log. Two parameterised suites run tables of links and store pages; the
 * remaining tests use the plain fixture for platform names, vibration, quitting, settings and
 * toasts. The services belong to the engine of the fixture's game, and GoogleTest builds a new
 * fixture for each test, so nothing set in one test reaches the next.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "platform/device/device_services.h"
#include "support/case_names.h"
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Link's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Link& c, std::ostream* os) {
    *os << c.url;
}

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

// No case sets a platform, so both store schemes are opened on the default Desktop. A permitted
// scheme is not enough: https with nothing after it is refused, and so is a good address with a
// space or a line break in it.
INSTANTIATE_TEST_SUITE_P(
    Device, Links,
    ::testing::Values(Link{"https://example.com/privacy", true}, Link{"http://example.com", true},
                      Link{"market://details?id=com.maker.app", true},
                      Link{"itms-apps://apps.apple.com/app/id1", true}, Link{"", false},
                      Link{"https://", false}, Link{"file:///etc/passwd", false},
                      Link{"javascript:alert(1)", false}, Link{"https://example.com/a b", false},
                      Link{"https://example.com/\n--help", false}, Link{"--help", false}),
    NamedByPrintTo());

// The name becomes the last part of the test's name, so it must be unique in the table and hold
// only letters, digits or underscores.
struct StoreCase {
    const char* name;
    DevicePlatform platform;
    const char* appId;
    const char* page;  // empty: refused
};

class StorePages : public Device, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StorePages, AddressTheAppOnTheRunningPlatformsOwnStore) {
    device().setPlatform(GetParam().platform);
    EXPECT_EQ(device().storePageUrl(GetParam().appId), GetParam().page);
}

// On iOS the id prefix is added only where it is lacking: 1600000000 gains it, while id42 is kept
// as it is. A package name is refused there, and an identifier with an ampersand is refused on
// both phones, so it cannot add a query parameter.
INSTANTIATE_TEST_SUITE_P(
    Device, StorePages,
    ::testing::Values(StoreCase{"DesktopPlay", DevicePlatform::Desktop, "com.maker.app",
                                "https://play.google.com/store/apps/details?id=com.maker.app"},
                      StoreCase{"AndroidMarket", DevicePlatform::Android, "com.maker.app",
                                "market://details?id=com.maker.app"},
                      StoreCase{"IosNumber", DevicePlatform::IOS, "1600000000",
                                "itms-apps://apps.apple.com/app/id1600000000"},
                      StoreCase{"IosIdNumber", DevicePlatform::IOS, "id42",
                                "itms-apps://apps.apple.com/app/id42"},
                      StoreCase{"IosNeverPlay", DevicePlatform::IOS, "com.maker.app", ""},
                      StoreCase{"AndroidQuery", DevicePlatform::Android, "com.maker.app&x=1", ""},
                      StoreCase{"IosQuery", DevicePlatform::IOS, "16&x=1", ""},
                      StoreCase{"Empty", DevicePlatform::Desktop, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's own page uses the identifier the build gives for each store.
TEST_F(Device, TheGamesOwnPageIsOnTheStoreOfThePlatform) {
    const std::pair<DevicePlatform, std::string> pages[] = {
        {DevicePlatform::Desktop,
         std::string("https://play.google.com/store/apps/details?id=") + SKYSHIFT_TEST_APP_ID},
        {DevicePlatform::Android, std::string("market://details?id=") + SKYSHIFT_TEST_APP_ID},
        {DevicePlatform::IOS,
         std::string("itms-apps://apps.apple.com/app/id") + SKYSHIFT_TEST_APPSTORE_ID}};
    for (const auto& [platform, page] : pages) {
        device().setPlatform(platform);
        EXPECT_EQ(device().ownStorePageUrl(), page) << DeviceServices::platformName(platform);
    }
}

TEST_F(Device, KnowsItsPlatformByNameAndItsOwnIdentifier) {
    // Desktop is what the engine starts with here, before any setPlatform call.
    EXPECT_EQ(device().platform(), DevicePlatform::Desktop);
    EXPECT_EQ(DeviceServices::parsePlatform("android"), DevicePlatform::Android);
    EXPECT_EQ(DeviceServices::parsePlatform("ios"), DevicePlatform::IOS);
    EXPECT_EQ(DeviceServices::parsePlatform("Windows"), std::nullopt);
    std::string id = DeviceServices::applicationId();
    EXPECT_FALSE(id.empty());
    // The build's own identifier has to pass the same check as the table's, or its store page
    // would come back empty.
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
    // Asking for 7 leaves the level at 2 and logs the number that was asked for.
    device().setQualityLevel(7);
    EXPECT_EQ(device().qualityLevel(), 2);
    EXPECT_TRUE(game.logged("warning: quality level 7 is outside 0 to 2"));
    device().setSleepTimeout(-1);
    EXPECT_EQ(device().sleepTimeout(), -1);
}

TEST_F(Device, AToastShowsItsTextForAboutTwoSecondsEvenWhileTheGameIsPaused) {
    EXPECT_EQ(device().activeToast(), nullptr);
    // Game time stands still at scale 0, so the toast can only run out on unscaled time: it is up
    // at 1.9 s and gone at 2.1 s.
    game.engine().time().timeScale = 0;
    device().showToast("No Internet Available..");
    game.seconds(1.9);
    // A null pointer means no toast is up, so this has to end the test before the next line
    // dereferences it.
    ASSERT_NE(device().activeToast(), nullptr);
    EXPECT_EQ(*device().activeToast(), "No Internet Available..");
    game.seconds(0.2);
    EXPECT_EQ(device().activeToast(), nullptr);
    EXPECT_TRUE(game.logged("toast: No Internet Available.."));
}

}  // namespace
}  // namespace sky::test

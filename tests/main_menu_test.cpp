/*
 * Opens the Main Menu scene on chosen preferences, clicks its buttons and presses the back key,
 * and checks the panels, saved values, links and ad requests that follow. Until the privacy policy
 * is accepted its notice opens itself at each start and changes what the back key does, so tests
 * about other dialogues open the menu with the policy accepted. Opened links are read from the
 * log, and the platform and the network are set on the engine's device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_loader.h"
#include "menus/main_menu.h"
#include "platform/device/device_services.h"
#include "support/menu_screen.h"

namespace sky::test {
namespace {

constexpr const char* kPanel = "Canvas/MainMenuPanel";
constexpr const char* kNotice = "Canvas/PrivacyPolicy";
constexpr const char* kExit = "Canvas/ExitPanel";
constexpr const char* kSettings = "SettingsPanel/Panel";

class MainMenuScreen : public MenuScreen, public ::testing::Test {
protected:
    void openAccepted() {
        setPref("PrivacyPolicy", 1);
        open("Main Menu");
    }
};

TEST_F(MainMenuScreen, TheFirstStartGrantsTheStartingBalanceOnce) {
    open("Main Menu");
    EXPECT_EQ(pref("TotalEarning"), 250);
    EXPECT_EQ(pref("DefaultEarning"), 1);
    EXPECT_EQ(textOf(std::string(kPanel) + "/Balance/Value"), "250 XP");

    // Spent down to nothing, a later start grants nothing again.
    setPref("TotalEarning", 0);
    // Opened again with a balance of 0 and DefaultEarning still 1: an empty balance alone must not
    // bring the grant back.
    open("Main Menu");
    EXPECT_EQ(pref("TotalEarning"), 0);
    EXPECT_EQ(textOf(std::string(kPanel) + "/Balance/Value"), "0 XP");
    setPref("TotalEarning", 1234);
    game.frames(1);
    EXPECT_EQ(textOf(std::string(kPanel) + "/Balance/Value"), "1234 XP") << "followed each frame";
}

TEST_F(MainMenuScreen, ThePrivacyNoticeReturnsAtEachStartUntilAccepted) {
    open("Main Menu");
    ASSERT_TRUE(shown(kNotice));
    game.click(std::string(kNotice) + "/Box/NotNow");
    EXPECT_FALSE(shown(kNotice));
    EXPECT_EQ(pref("PrivacyPolicy"), 0);
    open("Main Menu");
    ASSERT_TRUE(shown(kNotice)) << "not now is not an answer";
    game.click(std::string(kNotice) + "/Box/Accept");
    EXPECT_FALSE(shown(kNotice));
    EXPECT_EQ(pref("PrivacyPolicy"), 1);
    open("Main Menu");
    EXPECT_FALSE(shown(kNotice));
    // Still there to read from the menu.
    game.click(std::string(kPanel) + "/Privacy");
    EXPECT_TRUE(shown(kNotice));
    back();
    EXPECT_FALSE(shown(kNotice)) << "opened by the player, the back key closes it";
}

TEST_F(MainMenuScreen, EscapeOverTheSelfOpenedNoticeAsksWhetherToQuit) {
    open("Main Menu");
    ASSERT_TRUE(shown(kNotice));
    const int before = clicks();
    // One press counts as two clicks, and it neither closes nor answers the notice. The next press
    // closes the confirmation alone, so further presses go back and forth between the two states.
    back();
    EXPECT_TRUE(shown(kExit));
    EXPECT_TRUE(shown(kNotice)) << "under the confirmation";
    EXPECT_EQ(clicks() - before, 2);
    back();
    EXPECT_FALSE(shown(kExit));
    EXPECT_TRUE(shown(kNotice));
    back();
    EXPECT_TRUE(shown(kExit)) << "and again";
    game.click(std::string(kExit) + "/Box/Yes");
    // Yes leaves a request with the engine and does not end the process, which lets the test read
    // it.
    EXPECT_TRUE(game.engine().quitRequested());
}

// Each dialogue the player opens is closed by the back key, and the menu stays.
TEST_F(MainMenuScreen, EscapeClosesTheDialogueThePlayerOpened) {
    struct Case {
        const char* button;
        const char* dialogue;
    };
    // Each round reopens the menu, as the one before ends with the quit question showing. In the
    // Exit round the dialogue is the quit question itself: the first back key closes it, the
    // second brings it back.
    for (Case c : {Case{"RateUs", "Canvas/RateUsPanel"}, Case{"Settings", kSettings},
                   Case{"FreeXP", "Canvas/WatchVideoPanel"}, Case{"Exit", kExit}}) {
        SCOPED_TRACE(c.button);
        openAccepted();
        game.click(std::string(kPanel) + "/" + c.button);
        ASSERT_TRUE(shown(c.dialogue));
        back();
        EXPECT_FALSE(shown(c.dialogue));
        EXPECT_FALSE(shown(kExit));
        EXPECT_TRUE(shown(kPanel));
        back();
        EXPECT_TRUE(shown(kExit)) << "with nothing open the back key asks whether to quit";
        EXPECT_TRUE(shown(kPanel));
    }
}

TEST_F(MainMenuScreen, TheLinksOpenTheStorePagesAndThePolicyThroughTheDevice) {
    struct Case {
        std::string button, link;
    };
    // The order matters: the policy comes last, because the checks after the loop need the notice
    // still open from that round.
    const std::vector<Case> cases = {
        {"Canvas/RateUsPanel/Box/RateNow", "https://play.google.com/store/apps/details?id=" +
                                               std::string(DeviceServices::applicationId())},
        {std::string(kPanel) + "/MoreApps", MainMenu::developerPageUrl(DevicePlatform::Desktop)},
        {std::string(kNotice) + "/Box/ReadPolicy", MainMenu::privacyPolicyUrl()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openAccepted();
        // RateNow and ReadPolicy sit in dialogues that are closed after opening, so each round
        // shows just the one its button belongs to. For MoreApps both stay closed, leaving the
        // menu uncovered.
        game.find("Canvas/RateUsPanel").setActive(c.button.starts_with("Canvas/RateUs"));
        game.find(kNotice).setActive(c.button.starts_with(kNotice));
        game.clearLog();
        game.click(c.button);
        EXPECT_TRUE(game.logged("open link: " + c.link)) << "a build setting, opened as given";
    }
    EXPECT_TRUE(shown(kNotice)) << "the policy opens beside the notice, which stays";
    // The policy was already accepted, so the back key closes the notice here instead of asking
    // whether to quit.
    back();
    EXPECT_FALSE(shown(kNotice));
}

TEST_F(MainMenuScreen, OnIosRateNowAndMoreAppsOpenTheAppStoresPages) {
    // Set once, before the first opening; both rounds of the loop rely on it while they reopen the
    // menu.
    game.engine().device().setPlatform(DevicePlatform::IOS);
    const std::string developerPage = MainMenu::developerPageUrl(DevicePlatform::IOS);
    EXPECT_TRUE(developerPage.starts_with("itms-apps://apps.apple.com/")) << developerPage;
    struct Case {
        std::string button, link;
    };
    const std::vector<Case> cases = {
        {"Canvas/RateUsPanel/Box/RateNow",
         std::string("itms-apps://apps.apple.com/app/id") + SKYSHIFT_TEST_APPSTORE_ID},
        {std::string(kPanel) + "/MoreApps", developerPage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openAccepted();
        game.find("Canvas/RateUsPanel").setActive(c.button.starts_with("Canvas/RateUs"));
        game.clearLog();
        game.click(c.button);
        EXPECT_TRUE(game.logged("open link: " + c.link));
        EXPECT_FALSE(game.logged("no link to open"));
    }
}

TEST_F(MainMenuScreen, TheFreeVideoNeedsANetwork) {
    openAccepted();
    game.click(std::string(kPanel) + "/FreeXP");
    // The network goes only after the offer is open, so it has to be looked up when Watch is
    // pressed. The same button works once the network is back, without reopening the offer.
    game.engine().device().setReachability(NetworkReachability::NotReachable);
    game.click("Canvas/WatchVideoPanel/Box/Watch");
    // Fatal on failure, because the next line dereferences the toast.
    ASSERT_NE(game.engine().device().activeToast(), nullptr);
    EXPECT_EQ(*game.engine().device().activeToast(), "No Internet Available..");
    EXPECT_TRUE(shown("Canvas/WatchVideoPanel")) << "the offer stays open";
    game.engine().device().setReachability(NetworkReachability::ViaLocalArea);
    game.click("Canvas/WatchVideoPanel/Box/Watch");
    EXPECT_FALSE(shown("Canvas/WatchVideoPanel"));
    EXPECT_EQ(AdsLoader::instance->requests().back(), "FreeCash");
}

}  // namespace
}  // namespace sky::test

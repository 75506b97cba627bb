/*
 * Checks the mode panel of the Main Menu scene: which modes are open, what a choice saves and
 * loads, and where the back key leads. The main menu and the mode selection are two controllers
 * that switch the same panels and both read that key, so one press must move a single step: from a
 * dialogue to the modes, from the modes to the menu, from the menu to the quit question. The panel
 * is reached through the menu's Next, with the privacy policy accepted beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_loader.h"
#include "menus/bubble_fast.h"
#include "menus/main_menu.h"
#include "support/menu_screen.h"
#include "support/scene_flow.h"

namespace sky::test {
namespace {

constexpr const char* kMode = "Canvas/ModePanel";
constexpr const char* kPanel = "Canvas/MainMenuPanel";
constexpr const char* kExit = "Canvas/ExitPanel";

class ModeSelectionScreen : public MenuScreen, public ::testing::Test {
protected:
    void openModes() {
        // Accepted first, so that the privacy notice does not open over the menu and its Next
        // button.
        setPref("PrivacyPolicy", 1);
        open("Main Menu");
        game.click(std::string(kPanel) + "/Next");
        ASSERT_TRUE(shown(kMode));
        ASSERT_FALSE(shown(kPanel));
    }
    bool pulsing(const std::string& path) { return game.component<BubbleFast>(path).enabled(); }
};

TEST_F(ModeSelectionScreen, OneEscapeOnTheModesShowsTheMainMenuAndTheNextAsksToQuit) {
    openModes();
    const int before = clicks();
    back();
    EXPECT_TRUE(shown(kPanel));
    EXPECT_FALSE(shown(kMode));
    EXPECT_FALSE(shown(kExit));
    EXPECT_TRUE(game.logged("Back To Main Panel"));
    EXPECT_EQ(clicks() - before, 2);
    back();
    EXPECT_TRUE(shown(kExit));
    EXPECT_TRUE(shown(kPanel)) << "the menu itself is never hidden by the back key";
    back();
    EXPECT_FALSE(shown(kExit));
    EXPECT_TRUE(shown(kPanel));
}

// The two controllers read the back key in the same frame; which of them the scene lists
// first must not matter.
TEST(ModeSelectionOrder, OneEscapeEndsOnTheMainMenuWhicheverControllerRunsFirst) {
    // A bare scene with just the two controllers and the panels they switch. MainMenu sits on a
    // root of its own, ModeSelection on the modes panel under Canvas, so swapping the two roots
    // swaps the order in which the controllers are listed.
    const std::string mainMenu = R"({"name": "Menu", "components": [{"type": "MainMenu",
        "exitPanel": "Canvas/Exit", "modePanel": "Canvas/Modes", "mainMenuPanel": "Canvas/Main"}]})";
    const std::string canvas =
        R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Main"}, {"name": "Exit", "active": false},
        {"name": "Modes", "active": false, "components": [{"type": "ModeSelection",
            "modeSelectionPanel": "Canvas/Modes", "mainMenuPanel": "Canvas/Main"}]}]})";
    for (bool menuFirst : {true, false}) {
        SCOPED_TRACE(menuFirst ? "main menu first" : "mode selection first");
        // A fresh game for each order, so nothing carries over from the other.
        TestGame game;
        game.engine().prefs().setInt("PrivacyPolicy", 1);
        game.loadJson(R"({"objects": [)" +
                      (menuFirst ? mainMenu + "," + canvas : canvas + "," + mainMenu) + "]}");
        game.frames(1);
        // Called directly, as this scene has no buttons to click.
        game.component<MainMenu>("Menu").Next();
        game.frames(2);
        game.pressKey("escape");
        EXPECT_TRUE(game.find("Canvas/Main").activeSelf());
        EXPECT_FALSE(game.find("Canvas/Modes").activeSelf());
        // If one controller showed the menu and the other then acted on the same press there, Exit
        // would be open already; it may come only with the second press.
        EXPECT_FALSE(game.find("Canvas/Exit").activeSelf());
        game.pressKey("escape");
        EXPECT_TRUE(game.find("Canvas/Exit").activeSelf());
        EXPECT_TRUE(game.find("Canvas/Main").activeSelf());
    }
}

TEST_F(ModeSelectionScreen, EscapeClosesTheSettingsOrTheVideoOfferFirst) {
    for (const char* button : {"Settings", "FreeXP"}) {
        SCOPED_TRACE(button);
        openModes();
        game.click(std::string(kMode) + "/" + button);
        back();
        EXPECT_TRUE(shown(kMode)) << "still on the modes";
        EXPECT_FALSE(shown("SettingsPanel/Panel"));
        EXPECT_FALSE(shown("Canvas/WatchVideoPanel"));
        // The first press was used up by the dialogue; this one leaves the modes.
        back();
        EXPECT_TRUE(shown(kPanel));
    }
}

// However the settings panel was closed, the next back key leaves the modes and the next
// Settings opens the panel again.
class SettingsClosed : public ModeSelectionScreen,
                       public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsClosed, TheNextPressesAct) {
    openModes();
    game.click(std::string(kMode) + "/Settings");
    ASSERT_TRUE(shown("SettingsPanel/Panel"));
    // Escape is the key, Close a button in the panel's box. The steps after this are the same for
    // both, so a panel still taken for open after either way of closing would show up in them.
    if (std::string(GetParam()) == "Escape")
        back();
    else
        game.click(std::string("SettingsPanel/Panel/Box/") + GetParam());
    ASSERT_FALSE(shown("SettingsPanel/Panel"));
    game.click(std::string(kMode) + "/Settings");
    EXPECT_TRUE(shown("SettingsPanel/Panel")) << "Settings opens the panel again";
    back();
    EXPECT_FALSE(shown("SettingsPanel/Panel"));
    EXPECT_TRUE(shown(kMode));
    back();
    EXPECT_TRUE(shown(kPanel)) << "the back key leaves the modes";
    EXPECT_FALSE(shown(kMode));
}

INSTANTIATE_TEST_SUITE_P(ModeSelection, SettingsClosed, ::testing::Values("Close", "Escape"),
                         [](const auto& info) { return std::string("By") + info.param; });

TEST_F(ModeSelectionScreen, OnlyTheTutorialPulsesUntilItIsDone) {
    struct Case {
        int tutorial;
        bool tutorialOpen, freeRideOpen;
    };
    // With Tutorial at 0 free ride is closed; at 1 the two swap. Career is open in both cases and
    // pulses in neither.
    for (Case c : {Case{0, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.tutorial);
        setPref("Tutorial", c.tutorial);
        openModes();
        game.frames(1);
        EXPECT_EQ(interactable(std::string(kMode) + "/Tutorial"), c.tutorialOpen);
        EXPECT_EQ(pulsing(std::string(kMode) + "/Tutorial"), c.tutorialOpen);
        EXPECT_EQ(interactable(std::string(kMode) + "/FreeRide"), c.freeRideOpen);
        EXPECT_TRUE(interactable(std::string(kMode) + "/Career"));
        EXPECT_FALSE(pulsing(std::string(kMode) + "/Career"));
    }
}

struct ModeChoice {
    const char* button;
    int mode;  // -1: unchanged
    const char* next;
};

class ModeChoices : public MenuScreen, public ::testing::TestWithParam<ModeChoice> {};

TEST_P(ModeChoices, WriteTheModeAndLoadTheNextScreen) {
    setPref("PrivacyPolicy", 1);
    // Free ride opens once the tutorial is done; the tutorial closes then.
    setPref("Tutorial", std::string(GetParam().button) == "Tutorial" ? 0 : 1);
    // 7 is none of the modes the buttons write, which are 0 to 2, so a write can be told from no
    // write. Career must turn it into 2; Garage, with -1 in the table, must leave it at 7.
    setPref("SelectedMode", 7);
    open("Main Menu");
    game.click(std::string(kPanel) + "/Next");
    game.frames(1);
    game.click(std::string(kMode) + "/" + GetParam().button);
    EXPECT_EQ(pref("SelectedMode"), GetParam().mode < 0 ? 7 : GetParam().mode);
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_EQ(AdsLoader::instance->requests().back(), "HideBanner");
    EXPECT_TRUE(runUntilScene(game, GetParam().next));
}

// The tutorial goes straight to the gameplay; the other three buttons lead to the garage.
INSTANTIATE_TEST_SUITE_P(ModePanel, ModeChoices,
                         ::testing::Values(ModeChoice{"Tutorial", 0, "Scifi Gameplay"},
                                           ModeChoice{"FreeRide", 1, "ScifiGarage"},
                                           ModeChoice{"Career", 2, "ScifiGarage"},
                                           ModeChoice{"Garage", -1, "ScifiGarage"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace sky::test

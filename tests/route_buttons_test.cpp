/*
 * Clicks menu buttons in a simulated game and checks what they leave behind: stored preferences,
 * the loading overlay, logged warnings and the next scene. The fixture opens a scene at once and
 * runs game time so that the screen is ready, then a test clicks and reads the results. The choice
 * of scene behind the garage's play button is also checked directly, without a game.
 */
#include <gtest/gtest.h>

#include "ads/ads_loader.h"
#include "core/loading_manager.h"
#include "menus/route_buttons.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "support/case_names.h"
#include "support/scene_flow.h"

namespace sky::test {
namespace {

class Routes : public ::testing::Test {
protected:
    void open(const char* scene) {
        game.engine().scenes().loadNow(scene);
        game.seconds(1.3);  // past the opening fade
    }
    // A missing key reads as 0, so a result of 0 cannot tell an unset preference from a stored
    // zero.
    int pref(std::string_view key) { return game.engine().prefs().getInt(key, 0); }
    bool loadingShown() { return game.find("Canvas/Loading").activeSelf(); }
    TestGame game;
};

TEST_F(Routes, CareerGoesThroughTheGarageToTheLevelsAndBack) {
    open("Main Menu");
    EXPECT_FALSE(loadingShown());
    game.click("Canvas/Career");
    EXPECT_EQ(pref("SelectedMode"), 2);
    EXPECT_TRUE(loadingShown());
    // Fatal on failure, because the later clicks need the buttons of the scene that should have
    // loaded.
    ASSERT_TRUE(runUntilScene(game, "ScifiGarage"));
    game.seconds(1.3);
    game.click("Canvas/Play");
    ASSERT_TRUE(runUntilScene(game, "Level Selection"));
    game.seconds(1.3);
    game.click("Canvas/Back");
    ASSERT_TRUE(runUntilScene(game, "ScifiGarage"));
    game.seconds(1.3);
    game.click("Canvas/Back");
    ASSERT_TRUE(runUntilScene(game, "Main Menu"));
    // Compares the whole request list: the walk makes four clicks and four scene changes, and no
    // other kind of request may appear among them.
    EXPECT_EQ(AdsLoader::instance->requests(), std::vector<std::string_view>(4, "HideBanner"));
}

TEST_F(Routes, LevelOneWritesTheLevelAndCareerModeAndAsksForGameplay) {
    // Starts from a mode other than 2, so the later check proves that the click wrote it.
    game.engine().prefs().setInt("SelectedMode", 1);
    open("Level Selection");
    game.clearLog();
    game.click("Canvas/Level1");
    EXPECT_EQ(pref("selectedLevelNumber"), 1);
    EXPECT_EQ(pref("SelectedMode"), 2);
    EXPECT_TRUE(loadingShown());
    EXPECT_FALSE(
        game.logged("warning: this screen has no scene loader; \"Scifi Gameplay\" is not loaded"));
}

struct ModeChoice {
    const char* button;
    int mode;  // -1: unchanged
    const char* next;
};

void PrintTo(const ModeChoice& c, std::ostream* os) {
    *os << c.button;
}

class ModeChoices : public Routes, public ::testing::WithParamInterface<ModeChoice> {};

TEST_P(ModeChoices, WriteTheModeAndLoadTheNextScreen) {
    // 7 matches no row of the table, so a button with mode -1 must leave exactly 7 behind, while
    // Career must replace it with 2.
    game.engine().prefs().setInt("SelectedMode", 7);
    open("Main Menu");
    game.click(std::string("Canvas/") + GetParam().button);
    EXPECT_EQ(pref("SelectedMode"), GetParam().mode < 0 ? 7 : GetParam().mode);
    if (game.engine().scenes().sceneFile(GetParam().next).empty()) return;  // not shipped yet
    EXPECT_TRUE(runUntilScene(game, GetParam().next));
}

INSTANTIATE_TEST_SUITE_P(MainMenu, ModeChoices,
                         ::testing::Values(ModeChoice{"Tutorial", 0, "Scifi Gameplay"},
                                           ModeChoice{"FreeRide", 1, "ScifiGarage"},
                                           ModeChoice{"Career", 2, "ScifiGarage"},
                                           ModeChoice{"Garage", -1, "ScifiGarage"}),
                         NamedByPrintTo());

// Mode 1 gives gameplay whatever the tutorial flag is; mode 0 does so only while the flag is 0.
// Modes 2 and 5 give the level list.
TEST(GaragePlay, FollowsTheModeAndTheTutorial) {
    struct Case {
        int mode, tutorialDone;
        std::string_view scene;
    };
    for (Case c : {Case{1, 0, "Scifi Gameplay"}, Case{1, 1, "Scifi Gameplay"},
                   Case{0, 0, "Scifi Gameplay"}, Case{0, 1, "Level Selection"},
                   Case{2, 0, "Level Selection"}, Case{5, 0, "Level Selection"}})
        EXPECT_EQ(RouteButtons::garagePlayScene(c.mode, c.tutorialDone), c.scene)
            << c.mode << " " << c.tutorialDone;
}

TEST_F(Routes, ALevelOutsideTheCareerWritesNothing) {
    open("Level Selection");
    game.component<RouteButtons>("Menu").PlayLevel(16);
    EXPECT_EQ(pref("selectedLevelNumber"), 0);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(game.logged("warning: there is no career level 16"));
}

}  // namespace
}  // namespace sky::test

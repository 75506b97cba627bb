/*
 * Follows the player's way between scenes. One test clicks from the main menu through the garage
 * to the level selection and back, waiting for each scene to arrive and for its fade to end before
 * the next click, and finally compares the ad requests of the whole trip. The other checks the
 * garage's choice of scene as a plain function, without starting a game.
 */
#include <gtest/gtest.h>

#include "ads/ads_loader.h"
#include "garage/vehicle_selection.h"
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
    int pref(std::string_view key) { return game.engine().prefs().getInt(key, 0); }
    bool loadingShown() { return game.find("Canvas/Loading").activeSelf(); }
    TestGame game;
};

TEST_F(Routes, CareerGoesThroughTheGarageToTheLevelsAndBack) {
    game.engine().prefs().setInt("PrivacyPolicy", 1);
    open("Main Menu");
    EXPECT_FALSE(loadingShown());
    game.click("Canvas/MainMenuPanel/Next");
    game.click("Canvas/ModePanel/Career");
    EXPECT_EQ(pref("SelectedMode"), 2);
    EXPECT_TRUE(loadingShown());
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
    // The trip changes scene four times, and the list holds four HideBanner requests after the
    // menu's own. It is compared right on arrival, with no second MainMenu_Ads in it yet.
    EXPECT_EQ(AdsLoader::instance->requests(),
              (std::vector<std::string_view>{"MainMenu_Ads", "HideBanner", "HideBanner",
                                             "HideBanner", "HideBanner"}));
}

TEST(GaragePlay, FollowsTheModeAndTheTutorial) {
    struct Case {
        int mode, tutorialDone;
        std::string_view scene;
    };
    // Mode 1 ignores the tutorial flag, while mode 0 leads to gameplay only until the flag is 1.
    // Mode 5 stands for a value outside the known ones and ends at the level selection like mode
    // 2.
    for (Case c : {Case{1, 0, "Scifi Gameplay"}, Case{1, 1, "Scifi Gameplay"},
                   Case{0, 0, "Scifi Gameplay"}, Case{0, 1, "Level Selection"},
                   Case{2, 0, "Level Selection"}, Case{5, 0, "Level Selection"}})
        EXPECT_EQ(VehicleSelection::playScene(c.mode, c.tutorialDone), c.scene)
            << c.mode << " " << c.tutorialDone;
}

}  // namespace
}  // namespace sky::test

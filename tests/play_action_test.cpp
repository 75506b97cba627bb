/*
 * Checks that a menu action requests its advertising placement and then brings up its scene. Each
 * table row becomes a small JSON scene with one action component; the test looks the action up by
 * name, calls it, compares the request list of the shared AdsLoader::instance, and then steps
 * frames to see which scene results. Two further tests cover the real Pause buttons and a scene
 * without an AdsLoader object.
 */
#include <gtest/gtest.h>

#include "ads/ads_loader.h"
#include "core/game_over_script.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "support/case_names.h"
#include "support/scene_flow.h"

namespace sky::test {
namespace {

struct PlayAction {
    const char* component;
    const char* action;
    std::string_view placement;
    std::string scene;  // empty: stays
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlayAction.
void PrintTo(const PlayAction& c, std::ostream* os) {
    *os << c.action;
}

class PlayActions : public ::testing::TestWithParam<PlayAction> {};

TEST_P(PlayActions, RequestTheirPlacementThenLoadTheirSceneDirectly) {
    const PlayAction& p = GetParam();
    TestGame game;
    game.loadJson(R"({ "objects": [
      { "name": "AdsLoader", "components": [ { "type": "AdsLoader" } ] },
      { "name": "Actions", "components": [ { "type": ")" +
                      std::string(p.component) + R"(" } ] } ] })",
                  "Here");
    Component& actions = *game.find("Actions").component(0);
    findOperation(actions, p.action)->call(actions);
    // The whole list is compared, so a missing, repeated or extra request fails as well as a wrong
    // name.
    EXPECT_EQ(AdsLoader::instance->requests(), std::vector<std::string_view>{p.placement});
    if (p.scene.empty()) {
        // A load started by mistake gets five frames to show itself before the scene is checked.
        game.frames(5);
        EXPECT_FALSE(game.engine().scenes().loading());
        EXPECT_EQ(game.engine().activeScene().name(), "Here");
    } else {
        EXPECT_TRUE(runUntilScene(game, p.scene));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayActions,
    ::testing::Values(
        PlayAction{"MainMenuScripts", "MainMenuPlay", "MainMenu_Ads", "Pause"},
        PlayAction{"PauseMenuScript", "PauseMenuPlay", "PauseMenuAds", ""},
        PlayAction{"PauseMenuScript", "PauseMenu_HomePlay", "Pause_HomeAds", "Main Menu"},
        PlayAction{"PauseMenuScript", "PauseMenu_RestartPlay", "Pause_RestartAds", "Pause"},
        PlayAction{"PauseMenuScript", "Next_Scene", "Pause_RestartAds", "Game Over"},
        PlayAction{"GameOverScript", "GOHome", "GameOver_HomeAds", "Main Menu"},
        PlayAction{"GameOverScript", "GO_NextPlay", "GameOver_NextAds", "Main Menu"},
        PlayAction{"GameOverScript", "GO_RestartPlay", "GameOver_RestartAds", "Game Over"}),
    NamedByPrintTo());

// The shipped scenes bind their buttons to the actions; a double tap loads the scene once.
TEST(PlayActionScenes, TheButtonsOfPauseLeadOnAndADoubleTapLoadsOnce) {
    TestGame game;
    game.engine().scenes().loadNow("Pause");
    game.seconds(1.3);
    Button& next = game.component<Button>("Canvas/Next");
    // No frame runs between the two clicks, so the second arrives while the first load is still
    // pending. Both request the placement, hence two entries below, but the second load is refused
    // with a warning.
    next.click();
    next.click();
    ASSERT_TRUE(runUntilScene(game, "Game Over"));
    EXPECT_EQ(AdsLoader::instance->requests(),
              (std::vector<std::string_view>{"Pause_RestartAds", "Pause_RestartAds"}));
    // Further frames would expose a second load that had been queued rather than dropped.
    game.frames(10);
    EXPECT_FALSE(game.engine().scenes().loading());
    EXPECT_TRUE(game.logged("warning: a scene is already loading; \"Game Over\" is not loaded"));
    game.click("Canvas/Home");
    EXPECT_TRUE(runUntilScene(game, "Main Menu"));
}

TEST(PlayActionScenes, WithoutTheAdvertisingServiceTheSceneStillLoads) {
    TestGame game;
    game.loadJson(
        R"({ "objects": [ { "name": "Actions", "components": [ { "type": "GameOverScript" } ] } ] })");
    game.component<GameOverScript>("Actions").GOHome();
    EXPECT_TRUE(
        game.logged("warning: no advertising service is running; the placement is skipped"));
    EXPECT_TRUE(runUntilScene(game, "Main Menu"));
}

}  // namespace
}  // namespace sky::test

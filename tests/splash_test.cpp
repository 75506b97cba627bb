/*
 * Checks the splash scene's timed hand-over to the main menu, first at normal speed and then with
 * the game clock stopped and restarted.
 */
#include <gtest/gtest.h>

#include "core/loading_manager.h"
#include "platform/scene/scene_manager.h"
#include "support/scene_flow.h"

namespace sky::test {
namespace {

TEST(Splash, LeadsToTheMainMenuAfterThreeSeconds) {
    TestGame game;
    game.engine().scenes().loadNow("Splash");
    EXPECT_EQ(LoadingManager::instance, nullptr);  // a direct load, with no loading panel
    game.seconds(2.95);
    EXPECT_EQ(game.engine().activeScene().name(), "Splash");
    EXPECT_FALSE(game.engine().scenes().loading());
    EXPECT_TRUE(runUntilScene(game, "Main Menu", 10));
    EXPECT_NEAR(game.engine().time().time(), 3.0, 0.1);
}

TEST(Splash, WaitsInGameTime) {
    TestGame game;
    game.engine().scenes().loadNow("Splash");
    game.engine().time().timeScale = 0;
    // Five seconds outlast the three-second wait, so a delay that ignored timeScale would have
    // started loading by now.
    game.seconds(5);
    EXPECT_FALSE(game.engine().scenes().loading());
    game.engine().time().timeScale = 1;
    EXPECT_TRUE(runUntilScene(game, "Main Menu", 200));
}

}  // namespace
}  // namespace sky::test

/*
 * Checks the black overlay that fades a scene, by running frames and reading the overlay's alpha
 * and isInTransition. The fade is reached through its static Instance, so a scene that holds one
 * must be loaded first. A small scene covers timing, pausing and a zero length; the last test
 * loads the shipped scenes one after another.
 */
#include <gtest/gtest.h>

#include "core/fade_in_fade_out_scren.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class Fade : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadJson(R"({ "objects": [ { "template": "fade_screen", "name": "FadeScreen" } ] })");
    }
    float alpha() { return game.component<Image>("FadeScreen/Black").color.a; }
    FadeInFadeOutScren& fade() { return *FadeInFadeOutScren::Instance; }
    TestGame game;
};

// The alpha falls by 1/75 a frame: 0.987 after one, 0.493 after 38, about 0 after 75. Rounding may
// leave a trace then, so the exact 0 is checked a frame later.
TEST_F(Fade, TheSceneOpensBlackAndIsClearAfterOneAndAQuarterSeconds) {
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    game.frames(1);
    EXPECT_GT(alpha(), 0.98f);
    EXPECT_TRUE(fade().isInTransition);
    game.frames(37);  // 1.25 s is 75 frames
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    game.frames(37);
    EXPECT_NEAR(alpha(), 0.0f, 1e-3f);
    game.frames(1);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(fade().isInTransition);
}

TEST_F(Fade, FadeInToBlackAndBackTakesTheGivenTimeAndStopsWhilePaused) {
    // Lets the opening fade of 1.25 s finish, so only the one started below is measured.
    game.seconds(1.5);
    fade().FadeIn(true, 0.5f);
    game.seconds(0.25);
    EXPECT_NEAR(alpha(), 0.5f, 0.04f);
    game.engine().time().timeScale = 0;
    game.seconds(1);
    EXPECT_NEAR(alpha(), 0.5f, 0.04f);
    game.engine().time().timeScale = 1;
    // With the 0.25 s before the pause this makes 0.55 s, just past the 0.5 s length; the paused
    // second adds nothing.
    game.seconds(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FALSE(fade().isInTransition);
    fade().FadeIn(false, 0.5f);
    game.seconds(0.55);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(Fade, AFadeOfNoLengthEndsAtOnceEvenWhilePaused) {
    game.seconds(1.5);
    game.engine().time().timeScale = 0;
    fade().FadeIn(true, 0.0f);
    game.frames(1);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FALSE(fade().isInTransition);
}

// The menu and play-action screens carry the fade on top of their interface and open black.
TEST(FadeInShippedScenes, EveryScreenOpensBlackAndClears) {
    TestGame game;
    for (const char* scene : {"Splash", "Main Menu", "ScifiGarage", "Level Selection", "Pause",
                              "Game Over", "packageScene"}) {
        SCOPED_TRACE(scene);
        game.engine().scenes().loadNow(scene);
        ASSERT_NE(FadeInFadeOutScren::Instance, nullptr);
        Image* black = FadeInFadeOutScren::Instance->ImageScreen.get();
        ASSERT_NE(black, nullptr);
        EXPECT_FALSE(black->raycastTarget);  // the buttons beneath stay usable
        game.frames(1);
        EXPECT_GT(black->color.a, 0.98f);
        game.frames(74);
        EXPECT_NEAR(black->color.a, 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace sky::test

/*
 * Loads a scene with one QuitGame object, holds space and then escape, and after each steps frames
 * and checks whether the engine was asked to quit.
 */
#include <gtest/gtest.h>

#include "support/test_game.h"

namespace sky::test {
namespace {

TEST(QuitGame, QuitsWhileTheBackKeyIsHeldAndNotOtherwise) {
    TestGame game;
    game.loadJson(
        R"({ "objects": [ { "name": "Q", "components": [ { "type": "QuitGame" } ] } ] })");
    game.holdKey("space");
    game.frames(3);
    EXPECT_FALSE(game.engine().quitRequested());
    game.holdKey("escape");
    game.frames(1);
    EXPECT_TRUE(game.engine().quitRequested());
    EXPECT_TRUE(game.logged("quit"));
}

}  // namespace
}  // namespace sky::test

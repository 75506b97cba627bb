#include <gtest/gtest.h>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/image.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// A flash panel: its child rises and slides, its glow fades, a spark shows half-way.
constexpr const char* kFlash = R"({ "objects": [ { "name": "Panel", "components": [
    { "type": "Animation", "playAutomatically": false, "triggers": { "Shot": "Rise" }, "states": {
      "Rise": { "tracks": [
        { "path": "Mover", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]], [2, [4, 2, 0]]] },
        { "path": "Glow", "property": "alpha", "keys": [[0, 1], [2, 0]] },
        { "path": "Spark", "property": "active", "keys": [[0, false], [1, true]] } ] },
      "Spin": { "loop": true, "length": 1, "tracks": [
        { "path": "Mover", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]] } ] } } } ],
  "children": [ { "name": "Mover" }, { "name": "Spark", "active": false },
                { "name": "Glow", "components": [ { "type": "Image", "color": "#ff8800" } ] } ] } ] })";

class Animations : public ::testing::Test {
protected:
    void SetUp() override { game.loadJson(kFlash); }
    glm::vec3 mover() { return game.find("Panel/Mover").transform().localPosition(); }
    static void expectNear(glm::vec3 a, glm::vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
        EXPECT_NEAR(a.z, b.z, 1e-3);
    }
    TestGame game;
};

TEST_F(Animations, AStateMovesThroughItsKeysAndPlaysAgainFromTheStart) {
    auto& anim = game.component<Animation>("Panel");
    anim.play("Rise");
    game.seconds(0.5);
    expectNear(mover(), {0, 1, 0});
    EXPECT_FALSE(game.find("Panel/Spark").activeSelf());
    game.seconds(1.0);
    expectNear(mover(), {2, 2, 0});
    EXPECT_TRUE(game.find("Panel/Spark").activeSelf());
    EXPECT_NEAR(game.component<Image>("Panel/Glow").color.a, 0.25f, 1e-3);
    EXPECT_FLOAT_EQ(game.component<Image>("Panel/Glow").color.r, 1.0f);  // only alpha is animated
    game.seconds(1.0);
    expectNear(mover(), {4, 2, 0});  // holds the last key
    EXPECT_FALSE(anim.isPlaying());
    anim.play("Rise");
    expectNear(mover(), {0, 0, 0});
    EXPECT_FALSE(game.find("Panel/Spark").activeSelf());
    game.seconds(0.5);
    expectNear(mover(), {0, 1, 0});
}

TEST_F(Animations, ALoopingStateStartsOverAndATriggerPlaysItsState) {
    auto& anim = game.component<Animation>("Panel");
    anim.play("Spin");
    game.seconds(1.5);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_NEAR(game.find("Panel/Mover").transform().localEulerAngles().y, 45.0f, 0.5f);
    anim.setTrigger("Shot");
    EXPECT_EQ(anim.currentState(), "Rise");
}

TEST_F(Animations, ADisabledAnimationHoldsStillAndEnablingPlaysItsDefaultState) {
    auto& anim = game.component<Animation>("Panel");
    anim.play("Rise");
    game.seconds(0.5);
    anim.setEnabled(false);
    game.seconds(1.0);
    expectNear(mover(), {0, 1, 0});
    anim.defaultState = "Rise";
    anim.playAutomatically = true;
    anim.setEnabled(true);
    expectNear(mover(), {0, 0, 0});
}

TEST_F(Animations, ACopyOfTheObjectCarriesItsStates) {
    GameObject& copy = instantiate(game.find("Panel"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto& anim = *copy.getComponent<Animation>();
    anim.play("Rise");
    game.seconds(0.5);
    expectNear(copy.find("Mover")->transform().localPosition(), {0, 1, 0});
    expectNear(mover(), {0, 0, 0});  // the original's tracks are its own
}

TEST(AnimationFiles, BrokenTracksAndUnknownStatesAreReported) {
    TestGame game;
    game.loadJson(
        R"({ "objects": [ { "name": "A", "components": [ { "type": "Animation", "states": {
        "S": { "tracks": [ { "property": "wobble", "keys": [[0, 1]] },
                           { "path": "Missing", "property": "localScale", "keys": [[0, [1, 1, 1]]] },
                           { "property": "alpha", "keys": [[0, 1]] } ] } } } ] } ] })");
    EXPECT_TRUE(game.logged("error: A: Animation state \"S\": unknown property \"wobble\""));
    EXPECT_TRUE(game.logged("error: A: Animation state \"S\": no object \"Missing\" below it"));
    EXPECT_TRUE(game.logged("error: A: Animation state \"S\": A has no image or text to colour"));
    game.component<Animation>("A").play("T");
    EXPECT_TRUE(game.logged("error: A: Animation has no state \"T\""));
    game.frames(2);
}

}  // namespace
}  // namespace sky::test

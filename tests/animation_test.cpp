/*
 * Plays keyframed states on a small panel and checks the position, rotation, alpha and active flag
 * of its children at chosen times. A test starts a state with play() or a trigger, moves time on
 * with game.seconds() and reads the children the tracks write to. A second group feeds malformed
 * fields to the scene loader and expects a SceneError that says where the fault is. Tracks whose
 * target cannot be found or coloured are logged instead, and the rest of the state still plays.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_error.h"
#include "platform/ui/image.h"
#include "support/case_names.h"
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

// The scene turns playAutomatically off, so nothing moves until a test starts a state.
class Animations : public ::testing::Test {
protected:
    void SetUp() override { game.loadJson(kFlash); }
    glm::vec3 mover() { return game.find("Panel/Mover").transform().localPosition(); }
    // The tolerance leaves room for the rounding of time added up frame by frame.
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
    // Half-way between the keys at 0 s and 1 s, so y is half of 2. The active flag does not blend:
    // the spark stays hidden until its key at 1 s.
    expectNear(mover(), {0, 1, 0});
    EXPECT_FALSE(game.find("Panel/Spark").activeSelf());
    game.seconds(1.0);
    // At 1.5 s the mover is half-way from x 0 to x 4. The glow fades from 1 to 0 over 2 s, so a
    // quarter of its alpha is left.
    expectNear(mover(), {2, 2, 0});
    EXPECT_TRUE(game.find("Panel/Spark").activeSelf());
    EXPECT_NEAR(game.component<Image>("Panel/Glow").color.a, 0.25f, 1e-3);
    EXPECT_FLOAT_EQ(game.component<Image>("Panel/Glow").color.r, 1.0f);  // only alpha is animated
    game.seconds(1.0);
    expectNear(mover(), {4, 2, 0});  // holds the last key
    EXPECT_FALSE(anim.isPlaying());
    anim.play("Rise");
    // No frame has run since play(), so play() itself must apply the first keys, the hidden spark
    // included.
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
    // The state is 1 s long, so 1.5 s wraps to 0.5 s, half-way to 90 degrees.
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
    // Both fields must be set before enabling, because that is when they are read. The state then
    // starts from its first key; it does not go on from 0.5 s.
    anim.defaultState = "Rise";
    anim.playAutomatically = true;
    anim.setEnabled(true);
    expectNear(mover(), {0, 0, 0});
}

TEST_F(Animations, ACopyOfTheObjectCarriesItsStates) {
    // The quaternion takes w first, so this is no rotation.
    GameObject& copy = instantiate(game.find("Panel"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto& anim = *copy.getComponent<Animation>();
    anim.play("Rise");
    game.seconds(0.5);
    expectNear(copy.find("Mover")->transform().localPosition(), {0, 1, 0});
    expectNear(mover(), {0, 0, 0});  // the original's tracks are its own
}

// The fields text is placed inside the component after its type, so it has to be a bare list of
// JSON fields. The problem is a part of the message to look for, not the whole of it.
struct BrokenAnimation {
    const char* name;
    const char* fields;
    const char* problem;
};

// Prints the case by its name. The same name labels the test, so it must be unique and made of
// letters and digits.
void PrintTo(const BrokenAnimation& c, std::ostream* os) {
    *os << c.name;
}

class BrokenAnimations : public ::testing::TestWithParam<BrokenAnimation> {};

TEST_P(BrokenAnimations, StopTheLoadSayingWhere) {
    TestGame game;
    const std::string scene =
        std::string(R"({ "objects": [ { "name": "A", "components": [ { "type": "Animation", )") +
        GetParam().fields + " } ] } ] }";
    try {
        game.loadJson(scene);
        // Reached only if the load raised no error, which is itself the failure.
        FAIL() << "the scene loaded";
    } catch (const SceneError& e) {
        const std::string message = e.what();
        // The message has to name the object and the component as well as the problem.
        EXPECT_NE(message.find("object \"A\": component \"Animation\""), std::string::npos)
            << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

// A key's shape depends on its property: [0, 1] is right for alpha but wrong for localScale, which
// needs three numbers as its value.
INSTANTIATE_TEST_SUITE_P(
    AnimationFiles, BrokenAnimations,
    ::testing::Values(
        BrokenAnimation{
            "UnknownProperty",
            R"("states": { "S": { "tracks": [ { "property": "wobble", "keys": [[0, 1]] } ] } })",
            R"(field "states": state "S": unknown property "wobble")"},
        BrokenAnimation{
            "KeyOfTheWrongShape",
            R"("states": { "S": { "tracks": [ { "property": "localScale", "keys": [[0, 1]] } ] } })",
            R"(each key of "localScale" is [time, value])"},
        BrokenAnimation{"UnknownStateKey", R"("states": { "S": { "tracks": [], "speed": 2 } })",
                        R"(unknown key "speed")"},
        BrokenAnimation{"TriggerOfNoState", R"("states": {}, "triggers": { "Shot": "Fire" })",
                        R"(trigger "Shot" names no state)"},
        BrokenAnimation{"DefaultOfNoState", R"("defaultState": "Idle")",
                        R"(the default state "Idle")"}),
    NamedByPrintTo());

// Objects are only known once the scene is built, so a track aimed at nothing is reported then
// and the rest of the state plays.
TEST(AnimationFiles, TracksAimedAtNothingAreReportedAndLeftOut) {
    TestGame game;
    game.loadJson(
        R"({ "objects": [ { "name": "A", "components": [ { "type": "Animation", "states": {
        "S": { "tracks": [ { "path": "Missing", "property": "localScale", "keys": [[0, [1, 1, 1]]] },
                           { "property": "alpha", "keys": [[0, 1]] },
                           { "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 3, 0]]] } ] } } } ] } ] })");
    // The first two tracks each fail for a reason of their own. The third has no path, so it moves
    // A itself, and y still reaches 3.
    EXPECT_TRUE(game.logged("error: A: Animation state \"S\": no object \"Missing\" below it"));
    EXPECT_TRUE(game.logged("error: A: Animation state \"S\": A has no image or text to colour"));
    auto& anim = game.component<Animation>("A");
    anim.play("S");
    game.seconds(1.0);
    EXPECT_NEAR(game.find("A").transform().localPosition().y, 3.0f, 1e-3);
    anim.play("T");
    // An unknown state asked for at run time is logged, not thrown.
    EXPECT_TRUE(game.logged("error: A: Animation has no state \"T\""));
}

}  // namespace
}  // namespace sky::test

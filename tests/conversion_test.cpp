/*
 * Drives the game manager's conversions between the bike and its flying twin in a small fixture
 * scene. A conversion switches the controls and plays the wings at once, swaps the vehicles after
 * a delay, and accepts another request only some time after the swap. The tests step the engine
 * frame by frame and check these moments, along with the position, speed and camera target handed
 * over.
 */
#include <gtest/gtest.h>

#include "gameplay/game_manager.h"
#include "platform/anim/animation.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class Conversion : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts from a freshly loaded scene
    // that has run one frame.
    void SetUp() override {
        game.loadFixture("conversion.json");
        game.frames(1);
    }
    GameManager& manager() { return game.component<GameManager>("GameManager"); }
    GameObject& bike() { return game.find("Bike"); }
    GameObject& jet() { return game.find("Jet"); }
    bool convertAwake() { return game.component<Button>("Canvas/Controls/Convert").interactable; }
    // Rides the bike straight on for a while, so it has somewhere and some speed to hand over.
    void ride(double seconds) {
        game.holdKey("w");
        game.seconds(seconds);
        game.releaseKey("w");
    }

    TestGame game;
};

TEST_F(Conversion, TheConvertButtonWakesAboveThirtyAndKeepsItsStateAtThirty) {
    // With its controller off the bike reports the speed it last had, as a hidden bike does.
    MotorbikeController& controller = game.component<MotorbikeController>("Bike");
    // An enabled controller would replace the speeds written below with its own.
    controller.setEnabled(false);
    struct Step {
        float speed;
        bool awake;
    };
    // The order matters, because 30 keeps the state before it: asleep after 29, awake after 30.01,
    // asleep again after 29.99.
    for (Step step : {Step{29, false}, Step{30, false}, Step{30.01f, true}, Step{30, true},
                      Step{29.99f, false}, Step{30, false}, Step{80, true}}) {
        controller.speed = step.speed;
        // Two frames last about 0.033 s, longer than the 0.02 s physics step.
        game.frames(2);  // at least one physics step
        EXPECT_EQ(convertAwake(), step.awake) << "at " << step.speed;
    }
}

TEST_F(Conversion, TheFlyingTwinTakesOverWhereAndAsFastAsTheBikeWas) {
    ride(3);
    manager().ToJet();
    EXPECT_FALSE(game.find("Canvas/Controls").activeSelf());  // the controls change at once
    EXPECT_TRUE(game.find("Canvas/FlyControls").activeSelf());
    EXPECT_TRUE(bike().child(1)->activeSelf());  // wings on the bike, then the swap
    EXPECT_EQ(game.component<Animation>("WingsRig").currentState(), "Wings On");
    const double pressed = game.engine().time().time();
    // The two-second bound ends the loop if the swap does not come, and the assertion after it
    // then fails.
    while (!jet().activeSelf() && game.engine().time().time() < pressed + 2)
        game.frames(1);
    ASSERT_TRUE(jet().activeSelf());
    // The swap is noticed only between frames, so it may appear up to one frame of 1/60 s late.
    EXPECT_NEAR(game.engine().time().time() - pressed, 0.75, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(bike().activeSelf());
    EXPECT_FALSE(bike().child(1)->activeSelf());
    const glm::vec3 handedOver = bike().getComponent<Rigidbody>()->velocity();
    // Without real speed, two bikes at rest would pass the velocity comparison below.
    EXPECT_GT(glm::length(handedOver), 5.0f);
    EXPECT_EQ(jet().transform().position(), bike().transform().position());
    EXPECT_NEAR(glm::dot(jet().transform().rotation(), bike().transform().rotation()), 1.0f, 1e-5f);
    const glm::vec3 flying = jet().getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(glm::distance(flying, handedOver), 0.0f, 1e-3f);
    EXPECT_EQ(game.component<MotorbikeCamera>("Camera").target.get(), &jet());
}

TEST_F(Conversion, TwoPressesWithinTheConversionStartOnlyOne) {
    manager().ToJet();
    // At 1.0 s the jet is already out, since the swap comes at 0.75 s, but the routine is still
    // running and must refuse the second press.
    game.seconds(1.0);
    manager().ToJet();  // still converting: ignored
    EXPECT_EQ(game.engine().routines().runningCount(), 1u);
    game.seconds(0.8);
    EXPECT_TRUE(manager().allowToConvertInJET);
    EXPECT_EQ(game.engine().routines().runningCount(), 0u);
    EXPECT_TRUE(jet().activeSelf());
}

TEST_F(Conversion, BackToTheGroundTheBikeTakesTheJetsPlaceAfterASecond) {
    manager().ToJet();
    game.seconds(2);
    // Moving the jet away from the first swap's place shows that the bike takes the jet's current
    // position and not its own old one.
    jet().transform().setPosition({5, 0.6, 40});
    manager().ToMSK();
    EXPECT_TRUE(game.find("Canvas/Controls").activeSelf());
    EXPECT_FALSE(jet().child(1)->activeSelf());
    EXPECT_EQ(game.component<Animation>("WingsRig").currentState(), "Wings Off");
    const double pressed = game.engine().time().time();
    while (!bike().activeSelf() && game.engine().time().time() < pressed + 2)
        game.frames(1);
    EXPECT_NEAR(game.engine().time().time() - pressed, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(jet().activeSelf());
    // The jet flies on during the second before the swap, so it ends beyond the 40 it was set to.
    EXPECT_GT(bike().transform().position().z, 40.0f);  // where the jet had flown on to
    EXPECT_EQ(bike().transform().position(), jet().transform().position());
    EXPECT_EQ(game.component<MotorbikeCamera>("Camera").target.get(), &bike());
    game.seconds(1.3);
    EXPECT_TRUE(manager().allowToConvertInCar);
}

TEST_F(Conversion, OutsideTheCareerTheEndOfAConversionShowsNoGuidance) {
    game.engine().prefs().setInt("SelectedMode", 1);
    manager().ToJet();
    // Two seconds outlast the conversion, which is over by 1.8 s in the test of two presses.
    game.seconds(2);
    EXPECT_FALSE(jet().child(0)->activeSelf());
}

}  // namespace
}  // namespace sky::test

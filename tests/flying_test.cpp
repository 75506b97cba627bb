/*
 * Flies the jet0 template with held keys and checks speed, height, pitch and heading against the
 * limits set on its MotorbikeController. Tests run for whole or half seconds and compare with
 * tolerances, as speed and angles take time to settle.
 */
#include <gtest/gtest.h>

#include "platform/packages/motorbike_controller.h"
#include "platform/physics/rigidbody.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// A flying twin high over open sea, facing north (+Z).
class Flying : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadJson(
            R"({ "objects": [ { "template": "jet0", "name": "Jet", "position": [0, 40, 0] } ] })");
    }
    Transform& place() { return game.find("Jet").transform(); }
    MotorbikeController& jet() { return game.component<MotorbikeController>("Jet"); }
    // Holds all the keys together for the given time; an empty list simply lets the jet fly on.
    void fly(std::initializer_list<const char*> keys, double seconds) {
        for (const char* k : keys)
            game.holdKey(k);
        game.seconds(seconds);
        for (const char* k : keys)
            game.releaseKey(k);
    }
    TestGame game;
};

TEST_F(Flying, CruisesLevelAtItsFlyingSpeedWithoutFalling) {
    fly({}, 4);
    EXPECT_NEAR(jet().speed, jet().flySpeed, 2.0f);
    EXPECT_NEAR(place().position().y, 40.0f, 0.5f);
    EXPECT_GT(place().position().z, 60.0f);
    EXPECT_NEAR(place().position().x, 0.0f, 0.1f);
}

TEST_F(Flying, RaceClimbsBrakeDivesAndLettingGoLevelsOff) {
    fly({"w"}, 2);
    const float high = place().position().y;
    EXPECT_GT(high, 48.0f);
    EXPECT_NEAR(jet().pitch(), jet().climbAngle, 0.1f);
    fly({}, 1);
    EXPECT_NEAR(jet().pitch(), 0.0f, 0.1f);
    // The pitch is level before the climb rate has gone, so the reference height is taken a second
    // later.
    fly({}, 1);  // the climb it had dies away
    const float levelled = place().position().y;
    fly({}, 1);
    EXPECT_NEAR(place().position().y, levelled, 0.5f);
    fly({"s"}, 2);
    EXPECT_LT(place().position().y, levelled - 8.0f);
}

TEST_F(Flying, SteeringBanksAndTurns) {
    fly({}, 1);
    // The key is pressed by hand instead of through fly(), so that the bank can be read while it
    // is still down.
    game.holdKey("d");
    game.seconds(0.5);
    MotorbikeController& j = jet();
    const Transform& model = j.leanModel->transform();
    // Together the two checks put the roll between -180 and -10 degrees, as -10 reads as 350.
    EXPECT_LT(model.localEulerAngles().z, 360.0f - 10.0f) << "banked right (negative roll)";
    EXPECT_GT(model.localEulerAngles().z, 180.0f);
    game.seconds(0.5);
    game.releaseKey("d");
    // About flyTurnRate degrees in a second, less the moment the steering takes to follow.
    EXPECT_GT(place().forward().x, 0.8f) << "turned towards the east";
    EXPECT_GT(place().forward().z, 0.0f) << "but not past it";
    EXPECT_NEAR(place().position().y, 40.0f, 0.5f);
}

TEST_F(Flying, NitroSpeedsItUp) {
    fly({"space"}, 4);
    EXPECT_NEAR(jet().speed, jet().flyBoostSpeed, 3.0f);
}

}  // namespace
}  // namespace sky::test

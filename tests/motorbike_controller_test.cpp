/*
 * Rides the bike by held keys, a steering axis or phone tilt and checks the resulting motion:
 * speeds, braking, steering, a jump, the reset and states in which the bike must not drive. The
 * fixture loads a small scene and lets the bike settle; tests then hold inputs while frames run
 * and read the controller, the rigid body and the transform. Forward is +z at the start, and the
 * shown speed is 2.7 times the body's velocity. The last tests build vehicles from their templates
 * and check their structure and a faulty setting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/input/input.h"
#include "platform/packages/car_input_mode.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/physics/rigidbody.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class Riding : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadFixture("riding.json");
        game.seconds(0.5);  // settles on its spring
    }
    // Looked up on each call and not stored, because several tests load a scene again and the old
    // objects are gone after that.
    MotorbikeController& bike() { return game.component<MotorbikeController>("Bike"); }
    Rigidbody& body() { return game.component<Rigidbody>("Bike"); }
    Transform& place() { return game.find("Bike").transform(); }
    // Rides for a while with the given keys held, keeping the lowest "up" seen.
    float ride(std::initializer_list<const char*> keys, double seconds) {
        // No frame runs between the release at the end and the next call, so two calls with the
        // same key ride on without a gap in the throttle.
        for (const char* k : keys)
            game.holdKey(k);
        // The y of the up direction is 1 when upright and 0 when lying on the side, so the
        // smallest value marks the worst lean, even one that was corrected later.
        float lowestUp = 1.0f;
        for (double t = 0; t < seconds; t += TestGame::kFrameTime) {
            game.frames(1);
            lowestUp = std::min(lowestUp, place().up().y);
        }
        for (const char* k : keys)
            game.releaseKey(k);
        return lowestUp;
    }
    TestGame game;
};

TEST_F(Riding, RestsUprightOnItsWheels) {
    EXPECT_NEAR(place().position().y, 0.0f, 0.05f);
    EXPECT_GT(place().up().y, 0.999f);
    EXPECT_LT(bike().speed, 0.5f);
    EXPECT_TRUE(bike().grounded());
}

TEST_F(Riding, RacingReachesTopSpeedNearEightyAndNoMore) {
    ride({"w"}, 4);
    const float afterFour = bike().speed;
    EXPECT_GT(afterFour, 70.0f) << "0 to 70 in under 4 s";
    float highest = 0;
    // Single-frame rides, so that the peak is seen and not only the final speed. A duration of one
    // frame time runs the loop in ride exactly once.
    for (int i = 0; i < 600; ++i) {
        ride({"w"}, TestGame::kFrameTime);
        highest = std::max(highest, bike().speed);
    }
    EXPECT_NEAR(bike().speed, 80.0f, 2.0f);
    EXPECT_LT(highest, 81.0f);
    // It went straight ahead and stayed on the ground.
    EXPECT_NEAR(place().position().x, 0.0f, 0.05f);
    EXPECT_NEAR(place().position().y, 0.0f, 0.05f);
}

TEST_F(Riding, NitroGoesABitFasterAndFadesBackWhenReleased) {
    // Long enough to reach the normal top speed, so what the nitro adds is measured from about 80.
    ride({"w"}, 10);
    ride({"w", "space"}, 6);
    EXPECT_GT(bike().speed, 88.0f);
    EXPECT_LT(bike().speed, 96.0f);
    ride({"w"}, 8);
    EXPECT_NEAR(bike().speed, 80.0f, 2.0f);
}

TEST_F(Riding, SpeedIsTheBodysVelocityTimesTwoPointSeven) {
    for (double s : {0.3, 1.0, 3.0}) {
        ride({"up"}, s);
        // Equal to within float rounding, which holds only if the speed shown at the end of a
        // frame belongs to the velocity the body has at that time.
        EXPECT_FLOAT_EQ(bike().speed, glm::length(body().velocity()) * 2.7f);
    }
    // Steering without throttle while the bike still rolls must not change the relation.
    ride({"left"}, 1);
    EXPECT_FLOAT_EQ(bike().speed, glm::length(body().velocity()) * 2.7f);
}

TEST_F(Riding, ReleasingCoastsDownAndBrakingStopsItQuickly) {
    ride({"w"}, 6);
    const float top = bike().speed;
    ride({}, 1);
    const float coasted = bike().speed;
    EXPECT_LT(coasted, top - 3.0f);
    EXPECT_GT(coasted, top - 15.0f) << "letting go is not a brake";
    double stopping = 0;
    game.holdKey("s");
    // The velocity along the nose is used because the shown speed is a length and cannot turn
    // negative. The loop ends when the bike stops or starts to roll back, and the limit of 5
    // seconds ends it if neither happens.
    while (glm::dot(body().velocity(), place().forward()) > 0 && stopping < 5) {
        game.frames(1);
        stopping += TestGame::kFrameTime;
    }
    game.releaseKey("s");
    EXPECT_LT(stopping, 1.6) << "from about " << coasted << " to a stop";
    EXPECT_LT(bike().speed, 1.0f);
    // Held on, the brake backs the bike up, slowly.
    ride({"down"}, 3);
    EXPECT_LT(glm::dot(body().velocity(), place().forward()), -1.0f);
    // A shown 16 is about 5.9 units a second, far below forward riding.
    EXPECT_LT(bike().speed, 16.0f);
}

TEST_F(Riding, SteeringTurnsWithoutTippingOverOnALongRide) {
    struct Case {
        const char* key;
        float side;  // +1 right
    };
    for (Case c : {Case{"d", 1.0f}, Case{"left", -1.0f}}) {
        // A fresh scene per key, so the left turn does not start with the speed and heading of the
        // right one.
        game.loadFixture("riding.json");
        game.seconds(0.5);
        ride({"w"}, 3);
        const glm::vec3 before = place().forward();
        float lowestUp = ride({"w", c.key}, 1.0);
        // For level directions the y of the cross product is the sine of the turn, positive to the
        // right: +z toward +x gives +1. The limit of 0.3 asks for about 17 degrees. Multiplying by
        // the side lets one check serve both keys.
        const glm::vec3 after = place().forward();
        // Turned toward the key's side, by a real amount.
        EXPECT_GT(glm::cross(before, after).y * c.side, 0.3f) << c.key;
        // The visible bike leans into the turn while the body stays upright.
        const glm::vec3 modelUp = game.find("Bike/Model").transform().up();
        // The share of the model's up direction along the body's right: 0.2 is a lean of about
        // 11.5 degrees toward the inside of the turn.
        EXPECT_GT(glm::dot(modelUp, place().right()) * c.side, 0.2f) << c.key;
        // Round and round for a minute, full speed, with the nitro now and then.
        lowestUp = std::min(lowestUp, ride({"w", c.key}, 30));
        lowestUp = std::min(lowestUp, ride({"w", c.key, "space"}, 30));
        // The body never tilted more than about 2.6 degrees, whose cosine is 0.999.
        EXPECT_GT(lowestUp, 0.999f) << c.key;
        EXPECT_NEAR(place().position().y, 0.0f, 0.05f) << c.key;
        // Grip: the bike goes where it points, no sideways slide.
        glm::vec3 v = body().velocity();
        // The sideways part must stay below a twentieth of the velocity, whatever the speed.
        EXPECT_LT(std::abs(glm::dot(v, place().right())), 0.05f * glm::length(v)) << c.key;
        EXPECT_GT(bike().speed, 40.0f) << c.key;
    }
}

// The on-screen wheel and stick hold the axis "Horizontal"; in the tilt mode the phone's
// sideways tilt steers. Each turns the bike its own way, by its own amount.
TEST_F(Riding, SteersByTheHeldAxisAndInTheTiltModeByTheTilt) {
    struct Case {
        const char* name;
        MobileController mode;
        float axis;
        float tiltX;  // g
        float turn;   // the turn a full "d" gives is 1, a full "a" -1
        float within;
    };
    // A broken axis value has to count as no steering. If it got into the motion, the measured
    // turn would be NaN as well, and a comparison with NaN fails.
    const float nan = std::nanf("");
    // The tilt rows sample the response: 0.04 g turns nothing, 0.25 about half and 0.6 fully. The
    // last row applies the full tilt in another mode, where it must have no effect.
    const Case cases[] = {
        {"axis full right", MobileController::Joystick, 1.0f, 0.0f, 1.0f, 0.05f},
        {"axis half left", MobileController::SteeringWheel, -0.5f, 0, -0.5f, 0.15f},
        {"axis broken", MobileController::Joystick, nan, 0.0f, 0.0f, 0.01f},
        {"tilted right", MobileController::Gyro, 0.0f, 0.6f, 1.0f, 0.05f},
        {"tilted a little left", MobileController::Gyro, 0, -0.25f, -0.49f, 0.15f},
        {"held almost level", MobileController::Gyro, 0.0f, 0.04f, 0.0f, 0.01f},
        {"tilt not chosen", MobileController::TouchScreen, 0.0f, 0.6f, 0.0f, 0.01f}};
    // Degrees turned in a second at speed, steered by `steer`.
    auto turnOf = [&](const std::function<void()>& steer, const std::function<void()>& centre) {
        // Each measurement begins from the same rest and the same 3 seconds of throttle, so the
        // turns can be compared with one another.
        game.loadFixture("riding.json");
        game.seconds(0.5);
        ride({"w"}, 3);
        const float before = place().eulerAngles().y;
        steer();
        ride({"w"}, 1);
        centre();
        // Headings wrap at 360, so the difference is brought into -180 to 180: from 350 to 20 is
        // -330, which becomes a turn of 30.
        return std::remainder(place().eulerAngles().y - before, 360.0f);
    };
    Input& in = game.engine().input();
    // The yardstick for the table. Dividing by it gives the share of a full turn, and the sign
    // shows the side.
    const float full = turnOf([&] { game.holdKey("d"); }, [&] { game.releaseKey("d"); });
    // Also keeps the division below away from zero.
    ASSERT_GT(std::abs(full), 20.0f);
    for (const Case& c : cases) {
        CarInputMode::set(c.mode);
        const float turned = turnOf(
            [&] {
                in.setHeldAxis("Horizontal", c.axis);
                // Only the sideways part differs between rows; the pitch stays neutral, so it
                // cannot add to the result.
                in.setAcceleration({c.tiltX, -1.0f, -Input::kNeutralPitch});
            },
            [&] {
                in.setHeldAxis("Horizontal", 0.0f);
                in.clearAcceleration();
            });
        EXPECT_NEAR(turned / full, c.turn, c.within) << c.name;
    }
    // The mode is set by a static call and not on the game, so it is put back for the tests that
    // run after this one.
    CarInputMode::set(MobileController::TouchScreen);
}

TEST_F(Riding, ARampLaunchesTheBikeNoseUpAndItLandsUprightAndRidesOn) {
    // The ramp's height makes its lower edge flush with the floor: 1.04 - 5 sin 15° + 0.25 cos 15°
    // is about 0. The upper edge is at about 2.6, so the bike rolls on without a step and leaves
    // from there.
    game.loadJson(R"({ "objects": [
      { "name": "Floor", "tag": "floor", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [600, 1, 600] } ] },
      { "name": "Ramp", "position": [0, 1.04, 80], "rotation": [-15, 0, 0],
        "components": [ { "type": "BoxCollider", "size": [6, 0.5, 10] } ] },
      { "name": "Bike", "template": "bike0" } ] })");
    game.holdKey("w");
    float highest = 0, steepest = 0, lowestUp = 1;
    bool leftTheGround = false;
    while (place().position().z < 180) {
        game.frames(1);
        highest = std::max(highest, place().position().y);
        steepest = std::max(steepest, place().forward().y);
        lowestUp = std::min(lowestUp, place().up().y);
        leftTheGround = leftTheGround || !bike().grounded();
    }
    EXPECT_TRUE(leftTheGround);
    // Above the ramp's upper edge of about 2.6, so the height was gained in the air.
    EXPECT_GT(highest, 4.0f);
    // On a slope of 15 degrees the nose's y is about 0.26; 0.2 asks for most of that.
    EXPECT_GT(steepest, 0.2f) << "the nose follows the slope up";
    EXPECT_GT(lowestUp, 0.95f);
    EXPECT_NEAR(place().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(bike().grounded());
    EXPECT_GT(bike().speed, 70.0f);
}

TEST_F(Riding, ResetRightsATippedBikeWhereItIs) {
    ride({"w"}, 2);
    place().setEulerAngles({0, 40, 95});  // knocked onto its side
    // Taken after the bike is knocked over, since the reset must leave it where it lies and not
    // return it to an earlier place.
    const glm::vec3 where = place().position();
    game.engine().input().tap("r");
    game.frames(1);  // the frame of the press
    EXPECT_GT(place().up().y, 0.9999f);
    // Height is left out here, as righting the bike may lift it; it is checked a second later,
    // once the bike has settled.
    EXPECT_NEAR(place().position().x, where.x, 0.01f);
    EXPECT_NEAR(place().position().z, where.z, 0.01f);
    EXPECT_NEAR(place().eulerAngles().y, 40.0f, 0.5f) << "keeps its heading";
    EXPECT_LT(glm::length(body().velocity()), 0.01f);
    game.seconds(1);
    EXPECT_NEAR(place().position().y, 0.0f, 0.05f) << "set down on its wheels";
    EXPECT_GT(place().up().y, 0.999f);
}

TEST_F(Riding, AHiddenBikeKeepsItsLastSpeedAndTheBodyCarriesItsVelocityAcross) {
    ride({"w"}, 3);
    const float shown = bike().speed;
    const glm::vec3 v = body().velocity();
    game.find("Bike").setActive(false);
    game.seconds(1);
    EXPECT_FLOAT_EQ(bike().speed, shown);
    game.find("Bike").setActive(true);
    // No frame has run since the bike was shown again, so the velocity must come back with the
    // activation itself.
    EXPECT_NEAR(glm::length(body().velocity() - v), 0.0f, 0.01f);
}

TEST_F(Riding, AParkedBikeIsLeftWhereCodePutsIt) {
    // A kinematic body is moved by code alone, so the held keys below must neither drive nor steer
    // it, and it must not fall or straighten up either.
    body().setKinematic(true);
    place().setPosition({5, 2, 5});
    place().setEulerAngles({0, 30, 20});
    const glm::quat tilted = place().rotation();
    ride({"w", "d"}, 1);
    EXPECT_EQ(place().position(), glm::vec3(5, 2, 5));
    // The absolute value accepts both signs of the same rotation, and 0.99999 allows about half a
    // degree.
    EXPECT_GT(std::abs(glm::dot(place().rotation(), tilted)), 0.99999f);
}

// What the conversion between the two forms relies on, for each of the five pairs.
TEST(Vehicles, EachBikeAndItsTwinHaveTheWingsAsChildOneAndTheirOwnViewPoints) {
    for (int i = 0; i < 5; ++i) {
        TestGame game;
        const std::string n = std::to_string(i);
        // The number is spliced into the template names, so i = 3 loads bike3 and jet3. The jet is
        // placed 20 higher to keep the two from colliding.
        game.loadJson(R"({ "objects": [ { "name": "Bike", "template": "bike)" + n +
                      R"(" }, { "name": "Jet", "template": "jet)" + n +
                      R"(", "position": [0, 20, 0] } ] })");
        game.frames(1);
        GameObject& bike = game.find("Bike");
        GameObject& jet = game.find("Jet");
        for (GameObject* v : {&bike, &jet}) {
            EXPECT_TRUE(v->compareTag("Player")) << v->name() << n;
            // Ends the test here if a component is missing, before the lines below use the
            // vehicle.
            ASSERT_NE(v->getComponent<Rigidbody>(), nullptr) << v->name() << n;
            const auto& views = v->getComponent<MotorbikeController>()->cameraViewPoints;
            ASSERT_EQ(views.size(), 3u) << v->name() << n;
            for (const ObjectRef& view : views)
                EXPECT_EQ(view->parent(), v) << v->name() << n;
            // Code that reaches the wings by index depends on this order, so a child added to a
            // template ahead of them breaks it.
            EXPECT_EQ(v->child(1)->name(), "Wings") << v->name() << n;
            EXPECT_GT(v->child(1)->childCount(), 0u) << v->name() << n;
        }
        EXPECT_FALSE(bike.child(1)->activeSelf())
            << n << ": the bike's wings wait for a conversion";
        EXPECT_TRUE(jet.child(1)->activeSelf()) << n;
        // The jet's first child is fixed by position too, and it starts hidden while the wings
        // beside it are shown.
        EXPECT_EQ(jet.child(0)->name(), "Guidance") << n;
        EXPECT_FALSE(jet.child(0)->activeSelf()) << n;
        EXPECT_EQ(bike.getComponent<MotorbikeController>()->currentMode(),
                  MotorbikeController::Mode::Ground);
        EXPECT_EQ(jet.getComponent<MotorbikeController>()->currentMode(),
                  MotorbikeController::Mode::Flying);
    }
}

TEST(RidingSetUp, AnUnknownModeStopsTheSceneLoadSayingWhere) {
    TestGame game;
    // A misspelt mode must fail while the scene loads and not fall back silently to one of the
    // valid modes.
    EXPECT_THROW(game.loadJson(R"({ "objects": [ { "name": "Bike", "components": [
        { "type": "Rigidbody" }, { "type": "MotorbikeController", "mode": "hover" } ] } ] })"),
                 std::exception);
}

}  // namespace
}  // namespace sky::test

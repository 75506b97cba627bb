// The flight models on small scenes: the jet and aircraft's tilt-steered plane, its propeller,
// the clouds around a moving object, the helicopter's throttle, lift, rotors and panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flight/control_panel.h"
#include "flight/engine.h"
#include "flight/heli_rotor_controller.h"
#include "flight/helicopter_controller.h"
#include "flight/infinite_clouds.h"
#include "flight/plane_movement.h"
#include "flight/take_off_steps.h"
#include "flight/ui_game_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/particle_system.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// A round body (the same inertia about every axis) with no gravity and no drag, so what the
// plane adds shows unchanged in its velocities.
std::string planeScene(float maxSpeed, float speed) {
    // Both coefficients are 1, so the expected numbers in the tests need no further scaling. The
    // start speed lies along z, the plane's forward axis, as the object has no rotation.
    return R"({ "objects": [ { "name": "Plane", "tag": "Player", "position": [0, 100, 0],
        "components": [
          { "type": "Rigidbody", "mass": 2, "useGravity": false, "angularDrag": 0,
            "velocity": [0, 0, )" +
           std::to_string(speed) + R"(] },
          { "type": "SphereCollider", "radius": 1 },
          { "type": "PlaneMovement", "maxSpeed": )" +
           std::to_string(maxSpeed) + R"(, "forceCoef": 1, "forceCoef_S": 1 } ],
        "children": [ { "name": "Propeller",
                        "components": [ { "type": "engine", "rotSpeed": 10 } ] } ] } ] })";
}

// Holds one game for the whole test. The tests that loop over cases load the scene again for each,
// but keys held on the game have to be released by hand.
class Plane : public ::testing::Test {
protected:
    void load(float maxSpeed, float speed = 10) {
        game.loadJson(planeScene(maxSpeed, speed));
        game.frames(1);
    }
    PlaneMovement& plane() { return game.component<PlaneMovement>("Plane"); }
    Rigidbody& body() { return game.component<Rigidbody>("Plane"); }
    // Runs until at least one more physics step has passed.
    void step() {
        // Physics steps are counted apart from frames, so one frame may pass without a step.
        // Waiting on the count makes sure the plane's step code has run before its results are
        // read.
        const long at = game.engine().physicsStepCount();
        while (game.engine().physicsStepCount() == at)
            game.frames(1);
    }
    TestGame game;
};

TEST_F(Plane, NoSpeedCapMeansNoLiftAndNoSpinWhileThrustStillPushes) {
    load(0);
    // Taken after the load's frame, so the comparison below measures only the push gained during
    // the half second.
    const float forward = body().velocity().z;
    game.seconds(0.5);
    // A cap of 0 holds speed at 0 although the body moves at 10. Lift and propeller spin are
    // worked out from that capped speed and vanish with it, while thrust does not depend on it.
    EXPECT_EQ(plane().speed, 0.0f);
    EXPECT_NEAR(body().velocity().y, 0.0f, 1e-4f) << "no lift";
    EXPECT_GT(body().velocity().z, forward) << "thrust";
    EXPECT_EQ(game.component<engine>("Plane/Propeller").rotAngle, 0.0f);
}

TEST_F(Plane, SpeedIsCappedLiftGrowsAndThePropellerSpinsWithIt) {
    load(4, 10);
    // The body starts at 10, above the cap of 4, so a single step is enough to show the clamp.
    step();
    EXPECT_EQ(plane().speed, 4.0f);
    game.seconds(0.5);
    // Lift 4² × 1 × 70 on a mass of 2: 560 m/s² upward.
    EXPECT_GT(body().velocity().y, 200.0f);
    const float angle = game.component<engine>("Plane/Propeller").rotAngle;
    // Each step adds rotSpeed 10 × speed 4 × 0.02 s = 0.8 degrees, so 25 steps give 20. One step
    // is left out of the count, and the tolerance of 1 allows for just over one step either way.
    EXPECT_NEAR(angle, 10 * 4 * 0.02f * float(game.engine().physicsStepCount() - 1), 1.0f);
    // The component's angle keeps growing while the transform reports it within one turn, hence
    // the remainder by 360.
    EXPECT_NEAR(game.find("Plane/Propeller").transform().localEulerAngles().z,
                std::fmod(angle, 360.0f), 0.1f);
}

TEST_F(Plane, TorqueOnlyOutsideTheDeadZoneAndThenOnBothAxes) {
    struct Case {
        float accX, accZ;  // the inputs after negation
        bool turns;
    };
    // Roll has to go beyond 0.2 either way and pitch beyond 0.4 before anything turns; the edges
    // themselves still count as inside. Pitch is measured from 0.2, not from 0, so a pitch of 0.3
    // gives a torque as soon as roll leaves its zone.
    const Case cases[] = {
        {0.1f, 0.3f, false},   // both inside
        {-0.2f, 0.4f, false},  // both exactly on the edge
        {0.25f, 0.3f, true},   // roll out, pitch in: both torques
        {0.0f, 0.45f, true},   // pitch out alone
        {-0.5f, -0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "accX " << c.accX << " accZ " << c.accZ);
        load(0, 0);
        // The plane negates its debug inputs, so the wanted value goes in with its sign flipped:
        // -0.25 here arrives as accX 0.25.
        plane().debugAccX = -c.accX;
        plane().debugAccZ = -c.accZ;
        step();
        const glm::vec3 w = body().angularVelocity();
        if (!c.turns) {
            // Exact equality is meant: inside the zone no torque is applied at all, and with no
            // drag or gravity even a tiny one would remain in the spin.
            EXPECT_EQ(w, glm::vec3(0.0f));
            continue;
        }
        // The same inertia about each axis: the spin keeps the torques' proportions.
        const glm::vec3 torque{(c.accZ - 0.2f) * 1200, 0, c.accX * 900};
        // Compares the ratios by cross-multiplying, which needs no division when a torque is zero.
        // For roll 0.25 and pitch 0.3 the torque is (120, 0, 225); for pitch 0.45 alone it is
        // (300, 0, 0), and then w.z has to be about zero. The tolerance grows with both lengths,
        // so large spins are not judged more strictly.
        EXPECT_NEAR(w.x * torque.z, w.z * torque.x, 1e-3f * glm::length(w) * glm::length(torque));
        EXPECT_NE(w, glm::vec3(0.0f));
        EXPECT_EQ(w.y, 0.0f);
    }
}

TEST_F(Plane, DebugKeysOverrideTheDebugInputsAndTheLaterKeyWins) {
    struct Case {
        std::vector<const char*> keys;
        float accX, accZ;
    };
    // A key replaces the value of its own axis only, the other axis keeping its debug field. With
    // both keys of an axis down, d wins over a and s over w, whatever the order they were pressed
    // in.
    const Case cases[] = {
        {{}, -0.5f, 0.3f},  // the debug fields, negated
        {{"a"}, 1, 0.3f},  {{"d"}, -1, 0.3f},       {{"a", "d"}, -1, 0.3f},
        {{"w"}, -0.5f, 1}, {{"w", "s"}, -0.5f, -1},
    };
    for (const Case& c : cases) {
        load(0, 0);
        plane().debugAccX = 0.5f;
        plane().debugAccZ = -0.3f;
        for (const char* k : c.keys)
            game.holdKey(k);
        // One whole frame passes with the keys down before the step that is checked.
        game.frames(1);
        step();
        EXPECT_EQ(plane().accX, c.accX) << c.keys.size();
        EXPECT_EQ(plane().accZ, c.accZ) << c.keys.size();
        // The game outlives the case, so a key left down would steer the next one too.
        for (const char* k : c.keys)
            game.releaseKey(k);
    }
}

TEST_F(Plane, WithoutDebugTheDeviceTiltSteers) {
    load(0, 0);
    plane().debugON = false;
    // Device x becomes accX and device z becomes accZ, both negated. The held a key would give
    // accX 1 if the debug path were still read, so -0.6 also shows that it is not.
    game.engine().input().setAcceleration({0.6f, -0.8f, -0.5f});
    game.holdKey("a");  // keys are for debug only
    game.frames(1);
    step();
    EXPECT_FLOAT_EQ(plane().accX, -0.6f);
    EXPECT_FLOAT_EQ(plane().accZ, 0.5f);
}

TEST(PlaneSteering, TheShippedAircraftSteersByTiltOnlyWhenThePlayerChoseTilt) {
    struct Case {
        int scheme;
        bool tilt;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true}}) {
        TestGame game;
        // Set before the vehicle is made, because debugON is checked straight after creation, with
        // no frame run in between.
        game.engine().prefs().setInt("Controls", c.scheme);
        // With the HUD the flying vehicles' stunt and penalty scorers report to.
        game.loadJson(R"({ "objects": [ { "name": "Spawn", "position": [0, 80, 0] },
            { "name": "StuntSound" }, { "name": "Controls", "children": [
              { "name": "Earning" }, { "name": "StuntMessage" }, { "name": "Penalty" } ] } ] })");
        GameObject* made =
            createFlyingVehicle(TemplateRef{"flying_aircraft0"}, ObjectRef(&game.find("Spawn")));
        ASSERT_NE(made, nullptr);
        const PlaneMovement& plane = *made->getComponent<PlaneMovement>();
        EXPECT_EQ(plane.debugON, !c.tilt) << c.scheme;
        // The desktop's arrow keys tilt the device; the letter keys are the buttons'.
        game.holdKey("right");
        game.holdKey("a");
        game.seconds(0.1);
        // The two held keys pull opposite ways so that the sign tells which source steers: the
        // right arrow tilts the device to +1, negated to -1, while a gives +1 directly.
        EXPECT_EQ(plane.accX, c.tilt ? -1.0f : 1.0f) << c.scheme;
    }
}

// --- clouds --------------------------------------------------------------------------------

class Clouds : public ::testing::Test {
protected:
    // The particle system neither emits nor plays by itself, so the particles counted later are
    // those the clouds hand to it.
    void SetUp() override {
        game.loadJson(R"({ "objects": [ { "name": "Sky", "position": [5, 50, 0], "components": [
            { "type": "ParticleSystem", "emissionRate": 0, "playOnAwake": false },
            { "type": "InfiniteClouds", "starsMax": 40, "cloudSize": 7, "cloudDistance": 10 } ] } ] })");
        game.frames(1);
    }
    InfiniteClouds& clouds() { return game.component<InfiniteClouds>("Sky"); }
    glm::vec3 centre() { return game.find("Sky").transform().position(); }
    TestGame game;
};

TEST_F(Clouds, KeepsItsCountInsideTheSphereAndHandsTheSameArrayOver) {
    ASSERT_EQ(clouds().points.size(), 40u);
    const Particle* array = clouds().points.data();
    for (const Particle& p : clouds().points) {
        EXPECT_LE(glm::distance(p.position, centre()), 10.0f + 1e-3f);
        EXPECT_EQ(p.size, glm::vec3(7.0f));
    }
    // The jump is hundreds of units against a radius of 10, so every cloud falls outside the
    // sphere and has to be placed again. The array's address must survive that.
    game.find("Sky").transform().setPosition({500, 80, -300});
    game.frames(2);
    EXPECT_EQ(clouds().points.data(), array) << "moved in place";
    // Each cloud is drawn as its puffs, around it.
    const auto drawn = game.component<ParticleSystem>("Sky").particles();
    ASSERT_EQ(drawn.size(), 40u * InfiniteClouds::kPuffs);
    // The puffs of one cloud lie next to each other, so integer division by kPuffs finds the cloud
    // a puff belongs to. The allowed distance scales with the cloud size of 7.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_LE(
            glm::distance(drawn[i].position, clouds().points[i / InfiniteClouds::kPuffs].position),
            InfiniteClouds::kReach * 7 + 1e-3f);
}

TEST_F(Clouds, ACloudOnTheRadiusStaysAndOneJustBeyondIsPlacedAgain) {
    // The centre and the offset are whole numbers, so the first distance is exactly 10 with no
    // rounding, and only a strict comparison keeps that cloud where it is.
    const glm::vec3 onEdge = centre() + glm::vec3(0, 0, 10),
                    beyond = centre() + glm::vec3(0, 10.01f, 0);
    clouds().points[3].position = onEdge;
    clouds().points[4].position = beyond;
    game.frames(1);
    EXPECT_EQ(clouds().points[3].position, onEdge);
    EXPECT_NE(clouds().points[4].position, beyond);
    EXPECT_LE(glm::distance(clouds().points[4].position, centre()), 10.0f + 1e-3f);
}

// --- the helicopter -------------------------------------------------------------------------

std::string heliScene(float mass, float height, bool gravity, float force) {
    // One object serves as model, sound source and controller. A positive force also clears
    // IsOnGround, so the scene starts in flight. The tail's quarter turn about y gives the rotor
    // test another angle that must be kept.
    return R"({ "objects": [ { "name": "Heli", "position": [0, )" + std::to_string(height) +
           R"(, 0], "components": [
          { "type": "Rigidbody", "mass": )" +
           std::to_string(mass) + R"(, "useGravity": )" + (gravity ? "true" : "false") +
           R"(, "freezeRotation": true },
          { "type": "SphereCollider", "radius": 1 },
          { "type": "AudioSource", "clip": "coin", "playOnAwake": false },
          { "type": "ControlPanel" },
          { "type": "HelicopterController", "HelicopterModel": "Heli", "HelicopterSound": "Heli",
            "_engineForce": )" +
           std::to_string(force) + R"(, "IsOnGround": )" + (force > 0 ? "false" : "true") + R"(,
            "MainRotorController": "Heli/Rotor", "SubRotorController": "Heli/Tail" } ],
        "children": [
          { "name": "Rotor", "components": [ { "type": "HeliRotorController", "RotateAxis": 1 } ] },
          { "name": "Tail", "rotation": [0, 90, 0],
            "components": [ { "type": "HeliRotorController", "RotateAxis": 0 } ] } ] } ] })";
}

class Helicopter : public ::testing::Test {
protected:
    // An engine force given starts the helicopter in the air with it.
    void load(float mass = 50, float height = 0, bool gravity = false, float force = 0) {
        game.loadJson(heliScene(mass, height, gravity, force));
        game.frames(1);
    }
    HelicopterController& heli() { return game.component<HelicopterController>("Heli"); }
    Rigidbody& body() { return game.component<Rigidbody>("Heli"); }
    // The last frame runs after the release, so callers see the state once the key is up,
    // including any decay that has begun.
    void hold(const char* key, double seconds) {
        game.holdKey(key);
        game.seconds(seconds);
        game.releaseKey(key);
        game.frames(1);
    }
    TestGame game;
};

TEST_F(Helicopter, HoversWhereTheEngineForceMatchesGravityLessTheHeightsShare) {
    struct Case {
        float mass, height, force;
        float climb;  // sign of the vertical speed after a second
    };
    // Force acts per unit of mass, so 50 kg and 3 kg both hover at 9.81. At height 50 half of it
    // is lost, so hovering takes 19.62, and 9.81 sinks. At 120 no force helps, not even 40.
    const Case cases[] = {
        {50, 0, 9.81f, 0},   {3, 0, 9.81f, 0},  {50, 50, 19.62f, 0},
        {50, 50, 9.81f, -1}, {50, 0, 12.0f, 1}, {50, 120, 40.0f, -1},  // above the ceiling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg at " << c.height << " with " << c.force);
        load(c.mass, c.height, true, c.force);
        game.seconds(1);
        const float vy = body().velocity().y;
        if (c.climb == 0) {
            EXPECT_NEAR(vy, 0.0f, 0.1f);
            EXPECT_NEAR(game.find("Heli").transform().position().y, c.height, 0.1f);
        } else {
            // Multiplying by the expected sign lets one check cover both climbing and sinking.
            EXPECT_GT(vy * c.climb, 1.0f);
        }
    }
}

TEST_F(Helicopter, ThrottleKeysKeepTheirBoundsInTheAirAndOnTheGround) {
    struct Case {
        bool onGround;
        float start;
        const char* key;
        int steps;
        float expected;
    };
    // A step of c takes 0.7 off and a step of space adds 0.1. Forty steps of c would take 28 away,
    // far past either floor, so the result is the bound itself. In the air, 24.9 + 0.1 reaches 25
    // and drops to 20.
    const Case cases[] = {
        {false, 12, "c", 40, 8},         // the air's floor
        {true, 12, "c", 40, 0},          // the ground's
        {true, 0.5f, "c", 1, 0},         // not -0.2
        {false, 24.9f, "space", 1, 20},  // 25 snaps back
        {false, 10, "space", 10, 11},
        {true, 24.9f, "space", 100, 34.9f},  // no ceiling on the ground
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.key << " from " << c.start << " ground " << c.onGround);
        load();
        heli().IsOnGround = c.onGround;
        heli().setEngineForce(c.start);
        game.holdKey(c.key);
        game.frames(1);
        const long first = game.engine().physicsStepCount();
        // A frame can run more than one step, so the count may pass the wanted number. The surplus
        // is added to the expectation below.
        while (game.engine().physicsStepCount() - first < c.steps)
            game.frames(1);
        // Steps of the frame that read the key first count too.
        const long extra = game.engine().physicsStepCount() - first - c.steps;
        game.releaseKey(c.key);
        const float perStep = std::string(c.key) == "c" ? -0.7f : 0.1f;
        // Results resting on a floor do not move with surplus steps. After the snap to 20 they add
        // 0.1 each, which the tolerance of 0.3 takes in.
        const bool bounded = c.expected == 8 || c.expected == 0 || c.expected == 20;
        EXPECT_NEAR(heli().EngineForce(),
                    bounded ? c.expected : c.expected + perStep * float(extra), 0.3f);
    }
}

TEST_F(Helicopter, RotorsAndSoundFollowTheEngineForceUpToTheirLimits) {
    struct Case {
        float force, main, tail, pitch;
    };
    // The main rotor turns at 80 times the force up to 3000, the tail at 40 times, and the pitch
    // is the force over 40 up to 1.2. Force 37.5 just reaches the main limit, at 60 only the tail
    // still follows in proportion, and a negative force stops everything.
    const Case cases[] = {
        {10, 800, 400, 0.25f}, {37.5f, 3000, 1500, 0.9375f}, {60, 3000, 2400, 1.2f}, {-5, 0, 0, 0}};
    load();
    for (const Case& c : cases) {
        // The values are read with no frame in between, so the setter itself has to pass the force
        // on to rotors and sound.
        heli().setEngineForce(c.force);
        EXPECT_EQ(game.component<HeliRotorController>("Heli/Rotor").RotarSpeed(), c.main)
            << c.force;
        EXPECT_EQ(game.component<HeliRotorController>("Heli/Tail").RotarSpeed(), c.tail) << c.force;
        EXPECT_FLOAT_EQ(game.component<AudioSource>("Heli").pitch, c.pitch) << c.force;
    }
}

TEST_F(Helicopter, RotorsSpinAboutTheirOwnAxisKeepingTheOtherAngles) {
    load();
    heli().setEngineForce(10);
    game.seconds(0.25);
    const auto turned = [&](const char* rotor, glm::vec3 expected) {
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1. Comparing Euler angles could fail once the tail turns past 90 degrees
        // about x, where the same pose can be written in other angles.
        const glm::quat q = game.find(rotor).transform().localRotation();
        EXPECT_NEAR(std::abs(glm::dot(q, Transform::fromEuler(expected))), 1.0f, 1e-5f) << rotor;
    };
    const float main = game.component<HeliRotorController>("Heli/Rotor").rotateDegree;
    const float tail = game.component<HeliRotorController>("Heli/Tail").rotateDegree;
    EXPECT_GT(main, 100.0f);
    // At one force the tail runs at half the main rotor's speed, 400 against 800.
    EXPECT_NEAR(tail, main / 2, 20.0f);
    turned("Heli/Rotor", {0, main, 0});
    turned("Heli/Tail", {tail, 90, 0});
}

TEST_F(Helicopter, FlyingKeysActOnlyInTheAirAndBackGivesNoThrust) {
    load();
    // Loaded without a force, the helicopter stands on the ground and ignores the flying keys. The
    // same key is then held again in the air.
    hold("w", 0.5);
    EXPECT_EQ(heli().hMove, glm::vec2(0.0f)) << "on the ground";
    heli().IsOnGround = false;
    hold("w", 0.5);
    EXPECT_GT(heli().hMove.y, 0.4f);
    EXPECT_GT(body().velocity().z, 0.5f);
    EXPECT_GT(game.find("Heli").transform().localEulerAngles().x, 1.0f) << "nose down";
    // Two seconds is enough to cross from the forward input left by w all the way down to the
    // limit of -1.
    hold("s", 2);
    EXPECT_LT(heli().hMove.y, -0.95f) << "held to -1, then a step of decay";
    const float vz = body().velocity().z;
    game.frames(2);
    EXPECT_LE(body().velocity().z, vz + 1e-4f) << "no backward thrust, no forward either";
    // Angles read from 0 to 360, so a small nose-up tilt of -10 shows as 350.
    EXPECT_GT(game.find("Heli").transform().localEulerAngles().x, 180.0f) << "nose up";
    // Let go: the input decays one step length a step and settles about 0.
    game.seconds(1.5);
    // The decay has a fixed size of 0.02 and can step across zero and back, so the input need not
    // come to rest at exactly 0. The bound is one such step and a little slack.
    EXPECT_LE(std::abs(heli().hMove.y), 0.021f);
}

TEST(HelicopterScene, ACeilingAtOrBelowTheGroundIsRefusedWithItsField) {
    for (const char* height : {"0", "-5"}) {
        TestGame game;
        const std::string scene = R"({ "objects": [ { "name": "Heli", "components": [
            { "type": "Rigidbody" }, { "type": "HelicopterController", "EffectiveHeight": )" +
                                  std::string(height) + R"( } ] } ] })";
        try {
            game.loadJson(scene);
            ADD_FAILURE() << height << " was taken";
        } catch (const std::exception& e) {
            // The load has to fail with a message naming the field, so whoever edits the scene can
            // find the bad value.
            EXPECT_NE(std::string(e.what()).find("EffectiveHeight"), std::string::npos) << e.what();
        }
    }
}

TEST(UiGameController, OpensOnTheInfoPanelAndSwapsBack) {
    TestGame game;
    // The scene begins the other way round, with the buttons on and the panel off, so the states
    // checked after the first frame can only come from the controller.
    game.loadJson(R"({ "objects": [ { "name": "UI", "components": [
        { "type": "UIGameController", "RestartButton": "UI/Restart", "InfoButton": "UI/Info",
          "InfoPanel": "UI/Panel" } ],
        "children": [ { "name": "Restart" }, { "name": "Info" }, { "name": "Panel", "active": false } ] } ] })");
    game.frames(1);
    auto& ui = game.component<UIGameController>("UI");
    EXPECT_EQ(UIGameController::runtime, &ui);
    auto shown = [&](const char* p) { return game.find(p).activeSelf(); };
    EXPECT_TRUE(shown("UI/Panel"));
    EXPECT_FALSE(shown("UI/Restart"));
    EXPECT_FALSE(shown("UI/Info"));
    // Takes effect at once; no frame is run before the checks.
    ui.HideInfo();
    EXPECT_FALSE(shown("UI/Panel"));
    EXPECT_TRUE(shown("UI/Restart"));
    EXPECT_TRUE(shown("UI/Info"));
}

}  // namespace
}  // namespace sky::test

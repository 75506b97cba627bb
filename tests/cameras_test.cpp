/*
 * Runs an orbit camera, its mouse driver, a chase camera and a follow rig through real frames and
 * compares where they end up with values worked out by hand. The tests write the wanted values
 * (Distance, Rotation, Tilt), step the game, then read back the eased values (the _curr fields)
 * and the camera's transform. Frames last 1/60 s, which the easing and mouse sums rely on, while
 * the chase camera and the rig move on physics steps, so their tests count steps instead. Tests
 * that need a clean state for each case, or other objects, load a scene again in place of the one
 * from SetUp.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flight/camera_movement.h"
#include "flight/follow_target_camera.h"
#include "flight/orbit_cam.h"
#include "flight/orbit_cam_mouse.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// factor 2. q and -q are the same rotation, so the sign is dropped. Rounding can push the dot just
// above 1, where acos gives NaN, so it is capped.
float degreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)));
}

// The accessors look their object up by name on each call, so they reach the new objects after a
// test has loaded a scene again; a reference kept from before the load would not.
class Cameras : public ::testing::Test {
protected:
    void SetUp() override { game.loadFixture("cameras.json"); }
    OrbitCam& orbit() { return game.component<OrbitCam>("OrbitCamera"); }
    OrbitCamMouse& mouse() { return game.component<OrbitCamMouse>("OrbitCamera"); }
    Transform& camera() { return game.find("OrbitCamera").transform(); }
    Transform& target() { return game.find("Target").transform(); }
    float cameraDistance() { return glm::length(camera().position() - target().position()); }
    // Where the orbit puts the camera for these values.
    glm::vec3 placeFor(float distance, float rotation, float tilt) {
        // At rotation 0 and tilt 0 the camera sits straight behind the target on -z; at rotation
        // 90 and distance 10 it sits 10 units to the target's -x side.
        return target().position() +
               Transform::fromEuler({tilt, rotation, 0}) * glm::vec3(0, 0, -distance);
    }
    void expectNear(const glm::vec3& a, const glm::vec3& b, float within = 1e-3f) {
        EXPECT_LT(glm::length(a - b), within)
            << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
    }
    Input& input() { return game.engine().input(); }
    TestGame game;
};

TEST_F(Cameras, WantedValuesAreWrappedThenClampedToTheirBounds) {
    struct Case {
        float distance, rotation, tilt;
        float wantDistance, wantRotation, wantTilt;
    };
    // The tilt of 380 shows the order: wrapped first it is 20 and within bounds, while clamping
    // first would give 85. 540 - 360 is 180 and must keep its sign, so 180, not -180, belongs to
    // the wrapped range.
    const Case cases[] = {
        {10, 350, 20, 10, -10, 20},   // wraps, and the default bounds allow -10
        {40, 0, 100, 32, 0, 85},      // clamped
        {1, -190, -30, 2, 170, -15},  // wrapped the other way; clamped from below
        {10, 750, 380, 10, 30, 20},   // whole turns
        {10, 540, 0, 10, 180, 0},
    };
    // Without easing, one frame is enough to reach the wanted values, and without the obstacle
    // test nothing can shorten the distance.
    orbit().Smoothing = false;
    orbit().CollisionDetection = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        orbit().Distance = c.distance;
        orbit().Rotation = c.rotation;
        orbit().Tilt = c.tilt;
        game.frames(1);
        EXPECT_FLOAT_EQ(orbit().Distance, c.wantDistance);
        EXPECT_FLOAT_EQ(orbit().Rotation, c.wantRotation);
        EXPECT_FLOAT_EQ(orbit().Tilt, c.wantTilt);
        expectNear(camera().position(), placeFor(c.wantDistance, c.wantRotation, c.wantTilt));
        // Near 1, acos magnifies rounding: an error of 6e-8 in the dot product already reads as
        // about 0.04 degrees, so the tolerance cannot be much tighter.
        EXPECT_LT(degreesBetween(camera().rotation(),
                                 Transform::fromEuler({c.wantTilt, c.wantRotation, 0})),
                  0.05f);
    }
}

TEST_F(Cameras, NarrowRotationBoundsHoldTheOrbitAndBadBoundsDoNotBreakIt) {
    // Smoothing can stay on here because just the wanted values are read, and those are bounded
    // within the frame, before any easing has finished.
    orbit().MinRotation = -30;
    orbit().MaxRotation = 30;
    orbit().Rotation = 350;  // -10 once wrapped: inside
    game.frames(1);
    EXPECT_FLOAT_EQ(orbit().Rotation, -10);
    orbit().Rotation = 90;
    game.frames(1);
    EXPECT_FLOAT_EQ(orbit().Rotation, 30);
    orbit().MinDistance = 20;  // above the maximum: the minimum wins
    orbit().MaxDistance = 5;
    game.frames(1);
    EXPECT_FLOAT_EQ(orbit().Distance, 20);
}

TEST_F(Cameras, TheCurrentValuesEaseTowardTheWantedOnesTheShorterWayRound) {
    orbit().CollisionDetection = false;
    game.frames(1);
    // SnapTo sets the wanted values as well as the current ones, so it must come before the new
    // Distance and Rotation. Tilt is left alone and therefore has nothing to ease.
    orbit().SnapTo(10, 170, 10);
    orbit().Distance = 20;
    orbit().Rotation = -170;  // 20 degrees away through 180, not 340 the other way
    game.frames(1);
    // One frame covers 5/60 of the gap, about 0.083: the distance goes from 10 to 10.83 and the
    // rotation from 170 to 171.67.
    const float share = 5.0f / 60.0f;
    EXPECT_NEAR(orbit()._currDistance, 10 + 10 * share, 1e-4f);
    EXPECT_NEAR(orbit()._currRotation, 170 + 20 * share, 1e-3f);
    EXPECT_NEAR(orbit()._currTilt, 10, 1e-4f);
    game.seconds(3);
    EXPECT_NEAR(orbit()._currDistance, 20, 0.01f);
    // Easing through 180 may leave the current angle at 190 rather than -170, so it is wrapped
    // before comparing.
    EXPECT_NEAR(OrbitCam::WrapAngle(orbit()._currRotation), -170, 0.05f);
    EXPECT_NEAR(cameraDistance(), 20, 0.01f);
}

TEST_F(Cameras, SnapToPlacesTheCameraOnTheNextUpdateWithoutEasing) {
    orbit().CollisionDetection = false;
    game.frames(1);
    orbit().SnapTo(6, 45, 30);
    // Eased, a single frame would cover just a twelfth of the way, so an exact match here means
    // that the camera jumped.
    game.frames(1);
    expectNear(camera().position(), placeFor(6, 45, 30));
}

TEST_F(Cameras, AnObstacleBetweenPullsTheCameraInAtOnceAndItEasesBackOut) {
    game.frames(1);
    EXPECT_NEAR(cameraDistance(), 10, 1e-3f);
    game.find("Wall").setActive(true);  // its face 5 units behind the target
    game.frames(1);
    // The 0.5 sphere touches the face after 4.5 units.
    EXPECT_NEAR(orbit()._currDistance, 4.5f - 0.05f, 1e-3f);
    // The pull-in skips the easing, which would have left the camera behind the wall for many
    // frames.
    EXPECT_NEAR(cameraDistance(), 4.45f, 1e-3f);
    EXPECT_FLOAT_EQ(orbit().Distance, 10) << "the wanted distance stays";
    ASSERT_EQ(orbit()._prevHits.size(), 1u);
    EXPECT_EQ(orbit()._prevHits[0].gameObject, &game.find("Wall"));

    game.find("Wall").setActive(false);
    game.frames(1);
    // The way back out is eased from where the wall had held the camera: 4.45 plus a twelfth of
    // the missing 5.55 gives about 4.91.
    EXPECT_NEAR(orbit()._currDistance, 4.45f + (10 - 4.45f) * 5 / 60.0f, 1e-3f);
    game.seconds(2);
    EXPECT_NEAR(cameraDistance(), 10, 0.01f);
}

TEST_F(Cameras, WhatTheObstacleTestIgnoresDoesNotPullTheCameraIn) {
    struct Case {
        const char* what;
        int wallLayer;
        int mask;
        bool autoSet;
        int maskAfter;
    };
    // The mask has one bit per layer, and a set bit means ignored. In the second case it starts
    // empty and is filled with the bit of the target's layer, 8.
    const Case cases[] = {
        {"a wall on an ignored layer", 9, 1 << 9, false, 1 << 9},
        {"a wall on the target's layer, ignored automatically", 8, 0, true, 1 << 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading again undoes the wall's layer and the mask that the case before has changed.
        game.loadFixture("cameras.json");
        game.find("Wall").setLayer(c.wallLayer);
        game.find("Wall").setActive(true);
        orbit().CollisionIgnoreLayerMask = c.mask;
        orbit().AutoSetIgnoreLayers = c.autoSet;
        game.frames(2);
        EXPECT_NEAR(cameraDistance(), 10, 1e-3f);
        EXPECT_EQ(orbit().CollisionIgnoreLayerMask, c.maskAfter);
    }
}

// The automatic setting fills in an empty mask but does not add to one that already has bits, so
// the wall still counts as an obstacle.
TEST_F(Cameras, AutoIgnoreLeavesAMaskThatIsSetAsItIs) {
    game.frames(1);  // the camera takes its place behind the target
    game.find("Wall").setActive(true);
    orbit().AutoSetIgnoreLayers = true;
    orbit().CollisionIgnoreLayerMask = 1 << 3;
    game.frames(1);
    EXPECT_EQ(orbit().CollisionIgnoreLayerMask, 1 << 3);
    EXPECT_NEAR(cameraDistance(), 4.45f, 1e-3f) << "the wall's layer is not ignored";
}

TEST_F(Cameras, AHitOnTheTargetItselfDoesNotPullTheCameraIn) {
    // The target's own collider reaches out behind it, across the camera's line.
    game.loadJson(R"({ "objects": [
      { "name": "Target", "components": [
          { "type": "BoxCollider", "center": [0, 0, -3], "size": [1, 1, 1] } ] },
      { "name": "OrbitCamera", "components": [
          { "type": "OrbitCam", "Target": "Target", "Distance": 10, "Tilt": 0 } ] } ] })");
    // The box spans 2.5 to 3.5 units behind the target, well inside the camera's 10, so the test
    // does meet it and has to discard it.
    game.frames(2);
    EXPECT_NEAR(cameraDistance(), 10, 1e-3f);
    EXPECT_TRUE(orbit()._prevHits.empty());
}

TEST_F(Cameras, FollowBehindKeepsTheCameraBehindTheTargetsFacing) {
    struct Case {
        float targetYaw, offset;
        float wantRotation;
    };
    const Case cases[] = {
        {0, 0, 0},                   // facing world forward: angle 180, sign -1, so offset + 0
        {0, 30, 30},   {90, 0, 90},  // facing right
        {-90, 0, -90}, {180, 0, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetYaw);
        game.loadFixture("cameras.json");
        orbit().FollowBehind = true;
        orbit().FollowRotationOffset = c.offset;
        // Without easing, the current rotation equals the wanted one and both can be checked
        // against the same number.
        orbit().Smoothing = false;
        target().setEulerAngles({0, c.targetYaw, 0});
        game.frames(2);
        EXPECT_NEAR(OrbitCam::WrapAngle(orbit().Rotation), c.wantRotation, 1e-3f);
        EXPECT_NEAR(OrbitCam::WrapAngle(orbit()._currRotation), c.wantRotation, 1e-3f);
        // An offset swings the camera off the line straight behind the target, so this position
        // holds for offset 0 alone. It also relies on the fixture's tilt of 0.
        if (c.offset == 0) {
            const glm::vec3 behind = target().position() - target().forward() * 10.0f;
            expectNear(camera().position(), behind);
        }
    }
}

// Moving an orthographic camera nearer does not enlarge the picture, so the distance has to drive
// the view size instead.
TEST_F(Cameras, AnOrthographicCameraZoomsByItsSize) {
    Camera& view = game.component<Camera>("OrbitCamera");
    view.orthographic = true;
    orbit().CollisionDetection = false;
    orbit().SnapTo(7, 0, 20);
    game.frames(1);
    EXPECT_FLOAT_EQ(view.orthographicSize, 7);
}

TEST_F(Cameras, WithoutATargetNothingMoves) {
    game.frames(1);
    const glm::vec3 before = camera().position();
    orbit().Target = {};
    orbit().Distance = 3;
    // With a target, five frames of easing would have covered about a third of the way from 10 to
    // 3, far more than the tolerance.
    game.frames(5);
    expectNear(camera().position(), before, 1e-6f);
    EXPECT_FLOAT_EQ(orbit().Distance, 3) << "not even clamped";
}

TEST_F(Cameras, ABodyOnTheCameraHasItsRotationFrozen) {
    game.loadJson(R"({ "objects": [ { "name": "Target" },
      { "name": "OrbitCamera", "components": [ { "type": "Rigidbody", "useGravity": false },
          { "type": "OrbitCam", "Target": "Target" } ] } ] })");
    game.frames(1);
    // The scene does not set the flag, so it comes from the OrbitCam. Without it, physics could
    // turn the body against the rotation the orbit gives it.
    EXPECT_TRUE(game.component<Rigidbody>("OrbitCamera").freezeRotation());
}

TEST_F(Cameras, TheWheelZoomsAnyTimeAndTheMouseTurnsOnlyWithTheOrbitButton) {
    struct Case {
        const char* what;
        bool buttonHeld, alwaysOrbit;
        bool turns;
    };
    const Case cases[] = {
        {"button up", false, false, false},
        {"right button held", true, false, true},
        {"always orbiting", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.loadFixture("cameras.json");
        mouse().AlwaysOrbit = c.alwaysOrbit;
        orbit().CollisionDetection = false;
        game.frames(1);
        input().setHeld("mouse 1", c.buttonHeld);
        input().addMouseMotion(6, 3);
        input().addScroll(0.5f);
        game.frames(1);
        // The sums give a zoom of 4.17 units, a turn of 20 degrees and a tilt of -5, all inside
        // the bounds, so no clamping hides a wrong speed.
        const float dt = 1.0f / 60;
        EXPECT_NEAR(orbit().Distance, 10 - 0.5f * 500 * dt, 1e-3f) << "zoom";
        EXPECT_NEAR(orbit().Rotation, c.turns ? 6 * 200 * dt : 0, 1e-3f);
        EXPECT_NEAR(orbit().Tilt, c.turns ? -3 * 100 * dt : 0, 1e-3f);
        EXPECT_EQ(input().cursorLocked(), c.turns);
        input().setHeld("mouse 1", false);
        game.frames(1);
        EXPECT_EQ(input().cursorLocked(), c.alwaysOrbit) << "released with the button";
    }
}

TEST_F(Cameras, TheMouseDriverObeysItsSwitchesAndAxes) {
    mouse().AlwaysOrbit = true;
    mouse().AllowTilt = false;
    mouse().AllowZoom = false;
    mouse().RotateInputAxis = "Mouse Y";  // turned by moving up and down
    orbit().CollisionDetection = false;
    game.frames(1);
    input().addMouseMotion(6, 3);
    input().addScroll(1);
    game.frames(1);
    EXPECT_FLOAT_EQ(orbit().Distance, 10);
    EXPECT_FLOAT_EQ(orbit().Tilt, 0);
    // The vertical motion of 3 gives 10 degrees; had the horizontal 6 still been read, it would be
    // 20.
    EXPECT_NEAR(orbit().Rotation, 3 * 200 / 60.0f, 1e-3f);
}

TEST_F(Cameras, AMouseDriverWithoutAnOrbitCamSaysSo) {
    game.loadJson(R"({ "objects": [ { "name": "Stray", "components": [
        { "type": "OrbitCamMouse" } ] } ] })");
    game.frames(2);
    EXPECT_TRUE(game.logged("warning: OrbitCamMouse on Stray has no OrbitCam to drive"));
}

TEST_F(Cameras, TheChaseCameraClosesAFixedShareOfTheGapEachPhysicsStep) {
    Transform& chaser = game.find("Chaser").transform();
    Transform& goal = game.find("Goal").transform();
    const long before = game.engine().physicsStepCount();
    game.seconds(0.5);
    // Steps are counted, not derived from the half second, because the formula needs the exact
    // number that ran.
    const int steps = int(game.engine().physicsStepCount() - before);
    ASSERT_GT(steps, 10);
    // A tenth of the gap closes per step, so 0.9 to the power of the steps is left: after 25 steps
    // about 0.07, with x near 9.28.
    const float left = std::pow(0.9f, float(steps));
    EXPECT_NEAR(chaser.position().x, 10 * (1 - left), 1e-3f);
    EXPECT_NEAR(degreesBetween(chaser.rotation(), goal.rotation()), 90 * left, 0.5f);

    struct Case {
        float share;
        float after;  // x after one more step from 0
    };
    // Unbounded, a share of 2 would overshoot to 20 and a share of -1 would back away to -10.
    for (const Case& c : {Case{2.0f, 10.0f}, Case{-1.0f, 0.0f}}) {  // shares kept in [0, 1]
        CameraMovement& chase = game.component<CameraMovement>("Chaser");
        chase.posF = c.share;
        chaser.setPosition({0, 0, 0});
        // Called directly so that exactly one step runs, whatever the frame timing.
        chase.onPhysicsStep();
        EXPECT_FLOAT_EQ(chaser.position().x, c.after);
    }
}

TEST_F(Cameras, TheFollowRigTrailsTheTargetAndTurnsToItsHeadingWithItsCamera) {
    Transform& rig = game.find("Rig").transform();
    Transform& goal = game.find("Goal").transform();
    const long before = game.engine().physicsStepCount();
    game.frames(1);
    const int steps = int(game.engine().physicsStepCount() - before);
    // A frame of 1/60 s is shorter than the 0.02 s step, so there may be no step yet; then the
    // whole gap is left and the rig must still be at 0.
    ASSERT_GE(steps, 0);
    const float left = std::pow(1 - 5 * 0.02f, float(steps));
    EXPECT_NEAR(rig.position().x, 10 * (1 - left), 1e-3f);
    game.seconds(3);
    expectNear(rig.position(), goal.position(), 0.01f);
    EXPECT_LT(degreesBetween(rig.rotation(), goal.rotation()), 0.5f);
    // The camera under it sits behind and above the target, as it sits in the rig.
    expectNear(game.find("Rig/Camera").transform().position(), goal.transformPoint({0, 3, -10}),
               0.05f);

    game.component<FollowTargetCamera>("Rig").Target = {};
    // The goal moves far away, so a rig that still followed it would show at once.
    goal.setPosition({-50, 0, 0});
    const glm::vec3 stays = rig.position();
    game.seconds(1);
    expectNear(rig.position(), stays, 1e-6f);
}

}  // namespace
}  // namespace sky::test

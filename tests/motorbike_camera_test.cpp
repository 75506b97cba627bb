/*
 * Checks the camera that follows a vehicle, using the real physics and frame loop. The rig
 * component holds the target and its list of view points, and the follow component moves the
 * camera toward the chosen one. Tests move or ride the vehicle, run frames, and compare the
 * camera's distance and rotation with the view point. The expected distances come from exponential
 * damping, where the remaining gap shrinks by a factor that depends on elapsed time. The last test
 * puts the camera among the buildings of the full world, where the way to the view point is
 * blocked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_camera_follow.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/physics/physics_world.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
// keeps rounding from pushing acos out of its range, which would give NaN. Rotations 90 degrees
// apart have a dot product of 0.707; acos gives 45 degrees, doubled to 90.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)));
}

class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadFixture("riding.json");
        game.seconds(0.5);
    }
    // These helpers look the object up on each call, so they stay valid in a test that loads
    // another scene.
    Transform& camera() { return game.find("MainCamera").transform(); }
    MotorbikeCamera& rig() { return game.component<MotorbikeCamera>("MainCamera"); }
    Transform& view(const char* name) { return game.find(std::string("Bike/") + name).transform(); }
    float gapTo(const char* name) {
        return glm::length(camera().position() - view(name).position());
    }
    TestGame game;
};

TEST_F(CameraRig, StartsOnTheFirstViewPointAndTrailsTheRidingBikeClosely) {
    EXPECT_LT(gapTo("ChaseView"), 0.01f);
    EXPECT_LT(angleBetween(camera().rotation(), view("ChaseView").rotation()), 0.1f);
    game.holdKey("w");
    float lastZ = camera().position().z;
    float largestGap = 0;
    for (int i = 0; i < 600; ++i) {
        game.frames(1);
        // Never a step back, never far behind, even at top speed.
        EXPECT_GE(camera().position().z, lastZ - 1e-4f);
        lastZ = camera().position().z;
        largestGap = std::max(largestGap, gapTo("ChaseView"));
    }
    // Makes sure the ride got to top speed; otherwise the limits on the gap would say little.
    EXPECT_GT(game.component<MotorbikeController>("Bike").speed, 75.0f);
    EXPECT_GT(largestGap, 0.5f) << "it trails rather than sticking to the bike";
    // Closing at 8 per second, a camera trails a steady target by about its velocity divided by 8.
    // A shown speed of 80 is 29.6 units a second at the factor 2.7, so the gap settles near 3.7.
    EXPECT_LT(largestGap, 6.0f);
}

TEST_F(CameraRig, ClosesAJumpSmoothlyAtTheSameRateWhateverTheFrameRate) {
    GameObject& bike = game.find("Bike");
    bike.transform().setPosition(bike.transform().position() + glm::vec3(10, 0, 0));
    game.frames(1);
    // One frame of a sixtieth of a second leaves e^(-8/60), or 0.875, of the gap: about 8.75 of
    // the 10, between the two limits.
    const float afterOne = gapTo("ChaseView");
    EXPECT_LT(afterOne, 10.0f) << "it moves toward the view point";
    EXPECT_GT(afterOne, 8.0f) << "but does not jump there";
    // Damping 8 per second: after 0.5 s about e^-4 of the gap is left, at 60 or 20 frames a second.
    for (int i = 1; i < 30; ++i)
        game.frames(1);
    // The frame above and these 29 make half a second, leaving 10 * e^-4, about 0.18.
    EXPECT_NEAR(gapTo("ChaseView"), 10.0f * std::exp(-8.0f * 0.5f), 0.02f);
    // Lets the rest of the first jump die away, so that the second starts from a gap of 10 as
    // well.
    game.seconds(2);
    bike.transform().setPosition(bike.transform().position() + glm::vec3(10, 0, 0));
    // Ten frames of 0.05 s are again half a second, with a third as many steps. Moving a fixed
    // share of the gap per frame would end at a different distance here.
    for (int i = 0; i < 10; ++i)
        game.engine().frame(0.05f);
    EXPECT_NEAR(gapTo("ChaseView"), 10.0f * std::exp(-8.0f * 0.5f), 0.02f);
}

TEST_F(CameraRig, StopsFollowingWhileItsFollowOrItsRigIsDisabled) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. Each
        // returns the part as a Component, so one loop can switch either of them.
        Component* (*of)(GameObject&);
    };
    const Case cases[] = {
        {"follow",
         [](GameObject& o) -> Component* { return o.getComponent<MotorbikeCameraFollow>(); }},
        {"rig", [](GameObject& o) -> Component* { return o.getComponent<MotorbikeCamera>(); }},
    };
    for (const Case& c : cases) {
        Component& part = *c.of(game.find("MainCamera"));
        part.setEnabled(false);
        const glm::vec3 stayed = camera().position();
        game.holdKey("w");
        game.seconds(2);
        game.releaseKey("w");
        // Compared exactly: while one part is off, nothing may write the camera's position, not
        // even by a small amount.
        EXPECT_EQ(camera().position(), stayed) << c.what;
        EXPECT_GT(gapTo("ChaseView"), 10.0f) << c.what;
        part.setEnabled(true);
        // Braking takes the speed off before the gap is measured. A bike still riding fast would
        // keep the camera trailing by more than 0.05 even with the follow working.
        game.holdKey("s");
        game.seconds(1.5);
        game.releaseKey("s");
        game.seconds(2);
        EXPECT_LT(gapTo("ChaseView"), 0.05f) << c.what << " follows again";
    }
}

TEST_F(CameraRig, TheViewKeySwitchesViewPointsInTurn) {
    // The scene starts on ChaseView, so the first press leads to CloseView. The third wraps round
    // to the start of the list and the fourth goes on from there.
    for (const char* name : {"CloseView", "RiderView", "ChaseView", "CloseView"}) {
        game.pressKey("c");
        game.seconds(2);
        EXPECT_LT(gapTo(name), 0.01f) << name;
        EXPECT_LT(angleBetween(camera().rotation(), view(name).rotation()), 0.5f) << name;
    }
}

TEST_F(CameraRig, ANewTargetIsWatchedFromItsOwnViewPointsWithTheSameView) {
    // The twin is kinematic and so hangs where it is placed, turned 90 degrees to tell its views
    // from the bike's. The camera starts at index 1 instead of 0, so a switch that reset the index
    // would be noticed.
    game.loadJson(R"({ "objects": [
      { "name": "Floor", "tag": "floor", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
      { "name": "Bike", "template": "bike1", "position": [0, 0, 0] },
      { "name": "Twin", "template": "jet1", "position": [30, 5, 0], "rotation": [0, 90, 0],
        "components": [ { "type": "Rigidbody", "isKinematic": true } ] },
      { "name": "MainCamera", "components": [
          { "type": "MotorbikeCamera", "target": "Bike", "viewIndex": 1,
            "cameraViewPoints": ["Bike/ChaseView", "Bike/CloseView", "Bike/RiderView"] },
          { "type": "MotorbikeCameraFollow" } ] } ] })");
    game.seconds(0.5);
    EXPECT_LT(gapTo("CloseView"), 0.01f);
    auto& twin = game.component<MotorbikeController>("Twin");
    // The new target comes with its own view points, while the index of the current view is kept:
    // 1 is CloseView for both vehicles.
    rig().setTarget(&game.find("Twin"), twin.cameraViewPoints);
    game.frames(1);
    const Transform& twinView = game.find("Twin/CloseView").transform();
    // The two stand about 30.4 apart, the root of 30² + 5², and one frame closes only about an
    // eighth of the distance.
    EXPECT_GT(glm::length(camera().position() - twinView.position()), 20.0f) << "no jump";
    game.seconds(3);
    EXPECT_LT(glm::length(camera().position() - twinView.position()), 0.01f);
    EXPECT_LT(angleBetween(camera().rotation(), twinView.rotation()), 0.5f);
    EXPECT_EQ(rig().target.get(), &game.find("Twin"));
}

// The shipped world's buildings, the camera watching a jet parked with its back to one of them:
// the building stands between the jet and its chase view point, or holds the point.
TEST(CameraAgainstBuildings, PullsInFrontOfTheWallAndTrailsBackOutWhenClear) {
    struct Case {
        const char* building;
        glm::vec3 outward;  // the face the jet has its back to
        float height;
        glm::vec3 toOpen;  // a move that leaves the way clear
    };
    const Case cases[] = {
        {"World/NeonCity/Tower44", {-1, 0, 0}, 30, {-12, 0, 0}},
        {"World/NeonCity/Tower13", {0, 0, -1}, 50, {0, 0, -25}},
        {"World/TutorialRow/House2", {1, 0, 0}, 6, {25, 0, 0}},
        {"World/HarbourIsle/Warehouse1", {0, 0, -1}, 8, {0, 0, -25}},
        {"World/Skyway/Post3N", {0, 0, -1}, 3, {10, 0, 0}},
    };
    // One world serves all the cases. The camera is carried from building to building, and the 1.5
    // seconds below let it arrive at each.
    TestGame game;
    game.loadJson(R"({ "objects": [
      { "template": "scifi_world" },
      { "name": "Jet", "template": "jet0",
        "components": [ { "type": "Rigidbody", "isKinematic": true } ] },
      { "name": "MainCamera", "components": [
          { "type": "MotorbikeCamera", "target": "Jet",
            "cameraViewPoints": ["Jet/ChaseView", "Jet/CloseView", "Jet/RiderView"] },
          { "type": "MotorbikeCameraFollow" } ] } ] })");
    Transform& jet = game.find("Jet").transform();
    const Transform& camera = game.find("MainCamera").transform();
    const Transform& chase = game.find("Jet/ChaseView").transform();
    const auto& follow = game.component<MotorbikeCameraFollow>("MainCamera");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        GameObject& building = game.find(c.building);
        const Transform& wall = building.transform();
        // Takes the world scale as the size of the box, which holds for unit boxes; comparing each
        // axis separately further down also needs the building to stand square to the axes.
        const glm::vec3 half = wall.lossyScale() * 0.5f;
        // The dot product picks the half size along the outward axis. With half sizes (5, 20, 4)
        // and outward (-1, 0, 0) it is 5, and the face lies 5 to the negative x side of the
        // centre.
        const glm::vec3 face = wall.position() + c.outward * glm::dot(half, glm::abs(c.outward));
        jet.setPosition(glm::vec3(face.x, c.height, face.z) + c.outward * 3.0f);
        // The nose points away from the wall, which puts the chase view point behind the jet,
        // toward the building.
        jet.setRotation(glm::quatLookAtLH(c.outward, glm::vec3(0, 1, 0)));
        game.seconds(1.5);
        PhysicsWorld& physics = game.engine().physics();
        // The pivot above the jet is built from the follow's own pivotHeight, so the test stays in
        // step if that value is changed.
        const glm::vec3 pivot = jet.position() + jet.up() * follow.pivotHeight;
        const glm::vec3 view = chase.position() - pivot;
        const auto blocked = physics.raycast(pivot, view, glm::length(view));
        // Proves that this very building blocks the view. Without that, the checks below could
        // pass with the camera simply sitting at its view point.
        ASSERT_TRUE(blocked && blocked->gameObject == &building);

        const glm::vec3 at = camera.position();
        // A point is inside only if it lies within the half size on all three axes at once; being
        // clear on one is enough.
        EXPECT_FALSE(glm::all(glm::lessThan(glm::abs(at - wall.position()), half)))
            << "the camera is in the building";
        // A sphere slightly thinner than the clearance is swept from the pivot to the camera, so a
        // camera resting at exactly the clearance from the wall does not count as touching it.
        EXPECT_FALSE(
            physics.sphereCast(pivot, follow.clearance * 0.9f, at - pivot, glm::length(at - pivot)))
            << "nothing stands between the camera and the jet";
        // The camera must be at least 1 nearer to the jet than the chase point is, so it has
        // really been pulled in.
        EXPECT_LT(glm::length(at - jet.position()),
                  glm::length(chase.position() - jet.position()) - 1.0f);
        // In the open the way clears: the camera trails back out, not in one jump.
        jet.setPosition(jet.position() + c.toOpen);
        game.frames(1);
        EXPECT_GT(glm::length(camera.position() - chase.position()), 1.0f);
        game.seconds(2);
        EXPECT_LT(glm::length(camera.position() - chase.position()), 0.05f);
    }
}

}  // namespace
}  // namespace sky::test

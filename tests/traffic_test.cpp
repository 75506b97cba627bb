// The hover traffic: the waypoint follower that carries it, and the two loops of the shipped
// city.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/waypoint_follower.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// A square loop of 40 m a side, 10 m/s, starting 50 m along it.
constexpr const char* kLoop = R"({ "objects": [
  { "name": "Car", "components": [
      { "type": "Rigidbody", "isKinematic": true },
      { "type": "BoxCollider" },
      { "type": "WaypointFollower", "speed": 10, "startDistance": 50, "turnRate": 100,
        "waypoints": [[0, 2, 0], [40, 2, 0], [40, 2, 40], [0, 2, 40]] } ] } ] })";

TEST(WaypointFollower, GoesRoundItsLoopAtItsSpeedFacingTheWayItGoes) {
    TestGame game;
    game.loadJson(kLoop);
    game.frames(1);
    const auto& follower = game.component<WaypointFollower>("Car");
    EXPECT_FLOAT_EQ(follower.loopLength(), 160.0f);
    struct Case {
        float distance;
        glm::vec3 point, heading;
    };
    const Case cases[] = {{0, {0, 2, 0}, {1, 0, 0}},     {20, {20, 2, 0}, {1, 0, 0}},
                          {50, {40, 2, 10}, {0, 0, 1}},  {100, {20, 2, 40}, {-1, 0, 0}},
                          {150, {0, 2, 10}, {0, 0, -1}}, {170, {10, 2, 0}, {1, 0, 0}},
                          {-10, {0, 2, 10}, {0, 0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_LT(glm::distance(follower.pointAt(c.distance), c.point), 1e-3f);
        EXPECT_LT(glm::distance(follower.headingAt(c.distance), c.heading), 1e-3f);
    }
    // Started 50 m along; 3 s at 10 m/s later it is 80 m along, on the third side.
    const Transform& car = game.find("Car").transform();
    EXPECT_LT(glm::distance(car.position(), glm::vec3(40, 2, 10)), 0.3f);
    game.seconds(3);
    EXPECT_NEAR(follower.travelled(), 80.0f, 0.5f);
    EXPECT_LT(glm::distance(car.position(), glm::vec3(40, 2, 40)), 0.5f);
    game.seconds(2);
    EXPECT_LT(glm::distance(car.forward(), glm::vec3(-1, 0, 0)), 0.05f);
    game.seconds(16);  // 260 m from the loop's first point: once round and 100 m on
    EXPECT_NEAR(follower.travelled(), 100.0f, 0.5f);
    EXPECT_LT(glm::distance(car.position(), glm::vec3(20, 2, 40)), 0.5f);
}

// In the shipped city, every car of both loops is tagged, hovers over a road the whole way
// round, and keeps well clear of where career levels start and of the take-off pads.
TEST(ShippedTraffic, TwoLoopsOfHoverCarsFollowTheRoadsAwayFromTheStarts) {
    TestGame game;
    game.engine().prefs().setInt("SelectedMode", 2);
    game.engine().scenes().loadNow("Scifi Gameplay");
    game.frames(1);
    const GameObject& traffic = game.find("Traffic");
    ASSERT_EQ(traffic.childCount(), 2u);
    std::vector<glm::vec3> keepClear;
    for (const char* group : {"Career/StartPoints", "FreeRide/Starts"}) {
        const GameObject& g = game.find(group);
        for (std::size_t i = 0; i < g.childCount(); ++i)
            keepClear.push_back(g.child(i)->transform().position());
    }
    for (const char* pad : {"TakeOffPads/Plaza", "TakeOffPads/Helipad", "TakeOffPads/TutorialRow"})
        keepClear.push_back(game.find(pad).transform().position());
    ASSERT_GT(keepClear.size(), 3u);
    for (int step = 0; step < 40; ++step) {
        game.seconds(1);
        for (std::size_t loop = 0; loop < traffic.childCount(); ++loop) {
            const GameObject& cars = *traffic.child(loop);
            ASSERT_GE(cars.childCount(), 3u);
            for (std::size_t i = 0; i < cars.childCount(); ++i) {
                const GameObject& car = *cars.child(i);
                SCOPED_TRACE(car.path());
                EXPECT_TRUE(car.compareTag("TrafficCar"));
                const glm::vec3 at = car.transform().position();
                const auto below = game.engine().physics().raycast(at, {0, -1, 0}, 5);
                ASSERT_TRUE(below && below->gameObject);
                EXPECT_TRUE(below->gameObject->compareTag("floor"));
                const std::string road = below->gameObject->name();
                EXPECT_TRUE(road.starts_with("CityStreet") || road.starts_with("CityAvenue"))
                    << road;
                for (const glm::vec3& p : keepClear)
                    EXPECT_GT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(p.x, p.z)), 150.0f);
            }
        }
    }
}

}  // namespace
}  // namespace sky::test

// The on-screen steering wheel and thumb stick, driven by a finger through the UI.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/joystick.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/ui_system.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// The two controls are 300 wide with their centres 600 apart, so a press lands on one of them
// alone. The knob and thumb images have raycastTarget off, so a press on top of them reaches the
// control underneath.
constexpr const char* kRig =
    R"({ "objects": [ { "name": "Rig", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Wheel", "components": [
        { "type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [300, 300] },
        { "type": "Image" }, { "type": "SteeringWheel", "knob": "Rig/Wheel/Knob" } ],
      "children": [ { "name": "Knob", "components": [ { "type": "RectTransform", "sizeDelta": [40, 40] },
                                                       { "type": "Image", "raycastTarget": false } ] } ] },
    { "name": "Stick", "components": [
        { "type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [300, 300] },
        { "type": "Image" }, { "type": "Joystick", "thumb": "Rig/Stick/Thumb" } ],
      "children": [ { "name": "Thumb", "components": [ { "type": "RectTransform", "sizeDelta": [90, 90] },
                                                        { "type": "Image", "raycastTarget": false } ] } ] }
  ] } ] })";

class OnScreenControls : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadJson(kRig);
        game.frames(1);
    }
    ScreenRect rectOf(std::string_view path) {
        return *game.engine().ui().screenRectOf(game.find(path));
    }
    // A point on the wheel at a bearing (degrees clockwise from straight up) and a share of
    // its radius.
    glm::vec2 onWheel(float degrees, float share = 0.8f) {
        const ScreenRect r = rectOf("Rig/Wheel");
        const float a = glm::radians(degrees);
        // Screen y grows downwards, hence the minus: bearing 0 gives (0, -1), straight up, and 90
        // gives (1, 0), to the right.
        return r.centre() + share * 0.5f * r.width * glm::vec2(std::sin(a), -std::cos(a));
    }
    // A point on the stick, as a share of its half size (y up).
    glm::vec2 onStick(glm::vec2 share) {
        const ScreenRect r = rectOf("Rig/Stick");
        // Negating the height turns the y-up share into screen coordinates: {0, 0.6} lands above
        // the centre.
        return r.centre() + share * 0.5f * glm::vec2(r.width, -r.height);
    }
    float axis() { return game.engine().input().getAxis("Horizontal"); }
    bool held(const char* key) { return game.engine().input().getKey(key); }
    SteeringWheel& wheel() { return game.component<SteeringWheel>("Rig/Wheel"); }
    Joystick& stick() { return game.component<Joystick>("Rig/Stick"); }
    TestGame game;
};

TEST_F(OnScreenControls, TheWheelTurnsWithTheFingerAroundItsCentre) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> path;  // bearing and share of the radius, press first
        float steer;
    };
    // Steer is the angle turned divided by 120 degrees and held to -1..1: 90 degrees right gives
    // 0.75, and 170 stops at 1. Going from 175 to -175 counts as 10 degrees, so that case turns 25
    // + 10 = 35. Movement close to the hub turns nothing, and the wheel is gripped anew at the
    // bearing where the finger comes out, so coming out at 100 still reads 0.
    const Case cases[] = {
        {"a quarter turn right", {{0, 0.8f}, {45, 0.8f}, {90, 0.8f}}, 0.75f},
        {"sixty degrees left", {{0, 0.5f}, {-30, 0.9f}, {-60, 0.9f}}, -0.5f},
        {"round past its stop", {{0, 0.8f}, {60, 0.8f}, {120, 0.8f}, {170, 0.8f}}, 1.0f},
        {"the short way across the bottom", {{150, 0.8f}, {175, 0.8f}, {-175, 0.8f}}, 35 / 120.0f},
        {"over the hub it holds still", {{0, 0.8f}, {0, 0.05f}, {90, 0.05f}, {100, 0.8f}}, 0.0f},
        {"from the hub out it grips", {{0, 0.05f}, {0, 0.8f}, {-90, 0.8f}}, -0.75f}};
    for (const Case& c : cases) {
        // Loads the rig afresh, so a turn left by the case before cannot add to this one.
        SetUp();
        game.pointerDown(onWheel(c.path[0].x, c.path[0].y), 1);
        for (std::size_t i = 1; i < c.path.size(); ++i)
            game.pointerMove(onWheel(c.path[i].x, c.path[i].y), 1);
        // The wheel is read before any frame has run since the moves, the axis after one.
        EXPECT_NEAR(wheel().steer(), c.steer, 0.02f) << c.name;
        game.frames(1);
        EXPECT_NEAR(axis(), c.steer, 0.02f) << c.name << ": the bike reads it";
        game.pointerUp(onWheel(c.path.back().x, c.path.back().y), 1);
    }
}

TEST_F(OnScreenControls, TheWheelsKnobGoesRoundAndTheWheelSpringsBackWhenLetGo) {
    const glm::vec2 hub = rectOf("Rig/Wheel").centre();
    EXPECT_LT(rectOf("Rig/Wheel/Knob").centre().y, hub.y - 50) << "at rest the knob is on top";
    game.pointerDown(onWheel(0), 1);
    game.pointerMove(onWheel(90), 1);
    // A second finger on the wheel turns nothing.
    game.pointerDown(onWheel(-90), 2);
    game.pointerMove(onWheel(-150), 2);
    game.frames(1);
    EXPECT_NEAR(wheel().steer(), 0.75f, 0.02f);
    // Lays the UI out again so that the rectangle read next shows the knob's present place.
    game.engine().ui().layout();
    const glm::vec2 knob = rectOf("Rig/Wheel/Knob").centre();
    EXPECT_GT(knob.x, hub.x + 50);
    EXPECT_NEAR(knob.y, hub.y, 2.0f);
    game.pointerUp(onWheel(90), 1);
    game.pointerUp(onWheel(-150), 2);
    game.seconds(0.5);
    // Exact zeros: half a second must be enough for the spring to finish, not just to come close.
    EXPECT_EQ(wheel().steer(), 0.0f);
    EXPECT_EQ(axis(), 0.0f);
}

TEST_F(OnScreenControls, TheStickSteersSidewaysAndRacesOrBrakesUpAndDown) {
    struct Case {
        const char* name;
        glm::vec2 at;  // share of the half size
        float steer;
        bool race, brake;
    };
    // Full steer is reached before the edge: 0.9 of the half size already gives 1, and 0.33 about
    // half. A small offset such as {0.05, 0.1} neither steers nor presses a key. The last case
    // drags to three half sizes below the centre, outside the control, which must still follow the
    // finger.
    const Case cases[] = {{"full right", {0.9f, 0}, 1.0f, false, false},
                          {"half left", {-0.33f, 0}, -0.5f, false, false},
                          {"a wobble", {0.05f, 0.1f}, 0.0f, false, false},
                          {"straight up", {0, 0.6f}, 0.0f, true, false},
                          {"down and left", {-0.5f, -0.5f}, -0.67f, false, true},
                          {"beyond its reach", {0, -3.0f}, 0.0f, false, true}};
    for (const Case& c : cases) {
        game.pointerDown(onStick({0, 0}), 1);
        game.pointerMove(onStick(c.at), 1);
        game.frames(1);
        EXPECT_NEAR(axis(), c.steer, 0.03f) << c.name;
        EXPECT_EQ(held("w"), c.race) << c.name;
        EXPECT_EQ(held("s"), c.brake) << c.name;
        // The stick's value stays inside the unit circle even when the finger goes beyond it; the
        // extra 0.0001 allows for rounding.
        EXPECT_LE(glm::length(stick().stick()), 1.0001f) << c.name;
        game.pointerUp(onStick(c.at), 1);
        game.frames(1);
        EXPECT_EQ(axis(), 0.0f) << c.name << ": let go, it centres";
        EXPECT_FALSE(held("w") || held("s")) << c.name;
    }
}

TEST_F(OnScreenControls, HiddenWhileHeldTheyLetGoAndAnIdleStickLeavesTheKeyboardAlone) {
    game.pointerDown(onStick({0, 0}), 1);
    game.pointerMove(onStick({0.5f, 0.6f}), 1);
    game.pointerDown(onWheel(0), 2);
    game.pointerMove(onWheel(-60), 2);
    game.frames(1);
    ASSERT_TRUE(held("w"));
    // Both fingers are still down here, so hiding the rig must itself release the key and the
    // axis. The pointer-ups arrive afterwards, while it is hidden.
    game.find("Rig").setActive(false);
    game.frames(2);
    EXPECT_FALSE(held("w"));
    EXPECT_EQ(axis(), 0.0f);
    game.pointerUp(onStick({0.5f, 0.6f}), 1);
    game.pointerUp(onWheel(-60), 2);
    game.find("Rig").setActive(true);
    // An untouched stick must not clear a "w" that comes from the keyboard, and several frames
    // give it the chance to.
    game.holdKey("w");
    game.frames(3);
    EXPECT_TRUE(held("w")) << "the keyboard's race key";
}

}  // namespace
}  // namespace sky::test

/*
 * Tests how raw events from the mouse, keyboard, touch buttons, sticks and gamepads turn into the
 * state that game code queries. A test feeds events into Input, steps the game by a frame and then
 * reads, because key and axis changes become visible when the next frame starts. Several sources
 * can hold the same key, and it goes up when the last one lets go. The final test needs no game
 * and checks how SDL key codes are turned into key names.
 */
#include <gtest/gtest.h>

#include "platform/input/gamepads.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class InputTest : public ::testing::Test {
protected:
    Input& input() { return game.engine().input(); }
    TestGame game;
};

TEST_F(InputTest, MouseAxesGiveTheMovementOfTheirFrameOnly) {
    // Movements that arrive before one frame add up, so twice (3, -2) reads as 6 and -4. The frame
    // after that starts again from 0. Axis names ignore case, as "mouse y" shows.
    input().addMouseMotion(3, -2);
    input().addMouseMotion(3, -2);
    input().addScroll(1);
    EXPECT_EQ(input().getAxis("Mouse X"), 0.0f);  // not before the frame starts
    game.frames(1);
    EXPECT_EQ(input().getAxis("Mouse X"), 6.0f);
    EXPECT_EQ(input().getAxis("mouse y"), -4.0f);
    EXPECT_EQ(input().getAxis("Mouse ScrollWheel"), 1.0f);
    EXPECT_EQ(input().getAxis("Horizontal"), 0.0f);
    game.frames(1);
    EXPECT_EQ(input().getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input().getAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, Fire1IsHeldWhileEitherOfItsKeysIsAndGoesUpWithTheLast) {
    game.holdKey("mouse 0");
    game.frames(1);
    EXPECT_TRUE(input().getButtonDown("Fire1"));
    EXPECT_TRUE(input().getButton("Fire1"));
    // A second key joining a button that is already held is no new press, so getButtonDown must
    // stay false.
    game.holdKey("left ctrl");
    game.frames(1);
    EXPECT_FALSE(input().getButtonDown("Fire1"));
    game.releaseKey("mouse 0");
    game.frames(1);
    EXPECT_TRUE(input().getButton("Fire1"));
    EXPECT_FALSE(input().getButtonUp("Fire1"));
    game.releaseKey("left ctrl");
    game.frames(1);
    EXPECT_TRUE(input().getButtonUp("Fire1"));
    EXPECT_FALSE(input().getButton("Fire1"));
    EXPECT_FALSE(input().getButton("Fire2"));
}

TEST_F(InputTest, OnScreenButtonsAnswerKeyQueriesWhileHeld) {
    // Touch and keyboard are remembered separately, so the key event pair below must not cancel
    // the touch.
    input().setTouchHeld("W", true);
    game.frames(1);
    EXPECT_TRUE(input().getKeyDown("w"));
    game.holdKey("w");
    game.releaseKey("w");  // the keyboard letting go does not release the held button
    game.frames(2);
    EXPECT_TRUE(input().getKey("W"));
    input().setTouchHeld("W", false);
    game.frames(1);
    EXPECT_TRUE(input().getKeyUp("W"));
    EXPECT_FALSE(input().getKey("W"));
}

TEST_F(InputTest, TheDesktopTiltsARestingDeviceWithArrowKeysOrAStick) {
    game.frames(1);
    EXPECT_EQ(input().acceleration(), glm::vec3(0, -1, -Input::kNeutralPitch));
    game.holdKey("right");
    game.holdKey("up");
    game.frames(1);
    EXPECT_EQ(input().acceleration(), glm::vec3(1, -1, -1));
    game.releaseKey("right");
    game.releaseKey("up");
    // The stick's x is used as it is, while its y is scaled: -1 moves z by 0.8 away from the
    // neutral pitch.
    input().setStickTilt({-0.5f, -1.0f});
    game.frames(1);
    EXPECT_EQ(input().acceleration(), glm::vec3(-0.5f, -1, -Input::kNeutralPitch + 0.8f));
}

// The left arrow is held throughout but has no effect while a measured value is set. After
// clearing, the simulated tilt returns with the key still down, which gives x = -1.
TEST_F(InputTest, AMeasuredAccelerationReplacesTheSimulatedOneUntilCleared) {
    input().setAcceleration({0.25f, -0.9f, -0.3f});
    game.holdKey("left");
    game.frames(2);
    EXPECT_EQ(input().acceleration(), glm::vec3(0.25f, -0.9f, -0.3f));
    input().clearAcceleration();
    game.frames(1);
    EXPECT_EQ(input().acceleration().x, -1.0f);
}

TEST_F(InputTest, TheCursorLockIsKeptUntilReleased) {
    EXPECT_FALSE(input().cursorLocked());
    input().setCursorLocked(true);
    game.frames(1);
    EXPECT_TRUE(input().cursorLocked());
    // Unlocking is visible at once, with no frame in between.
    input().setCursorLocked(false);
    EXPECT_FALSE(input().cursorLocked());
}

// Here the right trigger stands for w, the left stick pushed left for a, the A button for space
// and Y for r.
TEST_F(InputTest, GamepadsHoldTheKeysTheirControlsAreMappedTo) {
    Gamepads pads(input());
    pads.setAxis(1, GamepadAxis::RightTrigger, 0.8f);
    pads.setAxis(1, GamepadAxis::LeftX, -0.7f);
    pads.setButton(1, GamepadButton::A, true);
    pads.setButton(1, GamepadButton::Y, true);
    game.frames(1);
    for (const char* key : {"w", "a", "space", "r"})
        EXPECT_TRUE(input().getKeyDown(key)) << key;
    for (const char* key : {"s", "d", "escape"})
        EXPECT_FALSE(input().getKey(key)) << key;

    // A light touch of the trigger or the stick holds nothing.
    pads.setAxis(1, GamepadAxis::RightTrigger, 0.2f);
    // The stick passes from -0.7 to the other side, so a has to go up, but 0.3 is too little to
    // press d.
    pads.setAxis(1, GamepadAxis::LeftX, 0.3f);
    game.frames(1);
    EXPECT_TRUE(input().getKeyUp("w"));
    EXPECT_TRUE(input().getKeyUp("a"));
    EXPECT_FALSE(input().getKey("d"));
}

// Escape has three holders here: B on pad 1, Start on pad 2 and the keyboard. Each lets go in
// turn, and just the last release may produce getKeyUp.
TEST_F(InputTest, AKeyHeldByPadsAndKeyboardIsLetGoWithTheLastOfThem) {
    Gamepads pads(input());
    pads.setButton(1, GamepadButton::B, true);
    pads.setButton(2, GamepadButton::Start, true);
    game.holdKey("escape");
    game.frames(1);
    game.releaseKey("escape");
    pads.setButton(1, GamepadButton::B, false);
    game.frames(1);
    EXPECT_TRUE(input().getKey("escape"));
    pads.disconnect(2);  // a pad that goes away lets go of what it held
    game.frames(1);
    EXPECT_TRUE(input().getKeyUp("escape"));
}

// SDL key codes: printable keys are their character; others carry bit 30 and their scancode.
constexpr int kSdlScancodeBit = 1 << 30;

// The bit decides how a number is read: 82 with bit 30 set is the up arrow, whereas a plain 82 is
// the character R.
TEST(SdlInput, KeysAreNamedAsTheGameAsksForThemAndBackIsEscape) {
    EXPECT_EQ(sdlKeyName('a'), "a");
    EXPECT_EQ(sdlKeyName(' '), "space");
    EXPECT_EQ(sdlKeyName(27), "escape");
    EXPECT_EQ(sdlKeyName(kSdlScancodeBit | 270), "escape");  // the phone's back button
    EXPECT_EQ(sdlKeyName(kSdlScancodeBit | 82), "up");
    EXPECT_EQ(sdlKeyName(kSdlScancodeBit | 224), "left ctrl");
}

}  // namespace
}  // namespace sky::test

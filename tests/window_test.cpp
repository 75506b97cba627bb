/*
 * Feeds made-up SDL events through a hidden window into the engine, and checks the frame pacer
 * against a simulated clock. In the input tests, events pushed on SDL's queue wait there until
 * frame() polls them into the input and UI and then runs one game frame, so each check follows a
 * frame(). The pacing test needs no window: it replays draw and swap times and compares the waits
 * that come back.
 */
#include <gtest/gtest.h>

// The window reads SDL's event queue; these tests put events on it as the devices would.
#include <SDL2/SDL.h>

#include "platform/input/input.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Two on-screen buttons of the touch-input rig: race bottom left, brake bottom right.
constexpr const char* kRig = R"({ "objects": [
  { "name": "Rig", "components": [ { "type": "Canvas" } ], "children": [
    { "template": "ui_touch_button", "name": "Race", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "anchoredPosition": [120, 120], "sizeDelta": [160, 160] },
        { "type": "TouchButton", "key": "w" } ] },
    { "template": "ui_touch_button", "name": "Brake", "components": [
        { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
          "anchoredPosition": [-120, 120], "sizeDelta": [160, 160] },
        { "type": "TouchButton", "key": "s" } ] } ] } ] })";

class WindowInput : public ::testing::Test {
protected:
    // The window stays null where none can be opened, so each test checks it before calling
    // frame(), which uses it unconditionally.
    void SetUp() override { window = Window::openHidden(kWidth, kHeight, error); }
    // What the window loop does each frame: the UI follows the window, events go in, a frame.
    void frame() {
        // The size is set before the events are polled, so a press is matched against the layout
        // for the current window.
        int w = 0, h = 0;
        window->drawableSize(w, h);
        game.engine().ui().setScreenSize({float(w), float(h)});
        window->pollEvents(game.engine().input(), game.engine().ui());
        game.frames(1);
    }
    glm::vec2 centreOf(std::string_view path) {
        return game.engine().ui().screenRectOf(game.find(path))->centre();
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, while mouse events carry
    // whole pixels. That is why callers divide by the size here but not for mouse(). The id ties a
    // finger's release to its press.
    static void finger(Uint32 type, SDL_FingerID id, glm::vec2 fraction) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = fraction.x;
        e.tfinger.y = fraction.y;
        SDL_PushEvent(&e);
    }
    static void mouse(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
        SDL_PushEvent(&e);
    }

    TestGame game;
    // Declared after the game, so it is destroyed before it.
    std::unique_ptr<Window> window;
    std::string error;
};

TEST_F(WindowInput, FingersAndTheMousePressOnScreenButtonsThroughTheUi) {
    if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
    game.loadJson(kRig);
    frame();  // laid out for the window's size
    const glm::vec2 size(kWidth, kHeight);
    finger(SDL_FINGERDOWN, 77, centreOf("Rig/Race") / size);
    // The mouse holds Brake while the finger holds Race, so lifting the finger below must release
    // "w" and leave "s" down.
    mouse(SDL_MOUSEBUTTONDOWN, centreOf("Rig/Brake"));
    frame();
    frame();
    Input& input = game.engine().input();
    EXPECT_TRUE(input.getKey("w"));
    EXPECT_TRUE(input.getKey("s"));
    EXPECT_TRUE(input.getKey("mouse 0"));

    finger(SDL_FINGERUP, 77, centreOf("Rig/Race") / size);
    frame();
    frame();
    EXPECT_FALSE(input.getKey("w"));
    EXPECT_TRUE(input.getKey("s"));
    mouse(SDL_MOUSEBUTTONUP, centreOf("Rig/Brake"));
    frame();
    frame();
    EXPECT_FALSE(input.getKey("s"));
}

TEST_F(WindowInput, KeysAndGamepadControlsReachTheGameByName) {
    if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;  // the phone's back button
    SDL_PushEvent(&e);
    // SDL_Event is a union, so it is cleared before another kind of event is written into it.
    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 3;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // About -0.92 of the axis's full travel of 32768, far enough left to count as a key press and
    // to pass the -0.8 tilt checked below.
    e.caxis.value = -30000;
    SDL_PushEvent(&e);
    frame();
    Input& input = game.engine().input();
    EXPECT_TRUE(input.getKeyDown("escape"));
    EXPECT_TRUE(input.getKeyDown("space"));    // nitro
    EXPECT_TRUE(input.getKeyDown("a"));        // steering left
    EXPECT_LT(input.acceleration().x, -0.8f);  // and tilting the desktop's accelerometer
    e = {};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // The same id as the button and stick events above, so removing this pad must let go of what
    // it held.
    e.cdevice.which = 3;
    SDL_PushEvent(&e);
    frame();
    EXPECT_TRUE(input.getKeyUp("space"));
    EXPECT_EQ(input.acceleration().x, 0.0f) << "an unplugged pad tilts nothing";
}

// The window's keyboard goes through the player's key bindings; a pad's controls do not move.
TEST_F(WindowInput, AMovedKeyFromTheKeyboardHoldsItsControl) {
    if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
    Input& input = game.engine().input();
    ASSERT_EQ(input.bindings().bind("space", "i"), KeyBindings::Outcome::Bound);
    const auto key = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    key(SDL_KEYDOWN, SDLK_i);
    frame();
    EXPECT_TRUE(input.getKeyDown("space"));
    EXPECT_FALSE(input.getKey("i"));
    key(SDL_KEYUP, SDLK_i);
    key(SDL_KEYDOWN, SDLK_SPACE);
    frame();
    EXPECT_FALSE(input.getKey("space")) << "nitro's old key holds nothing now";
    key(SDL_KEYUP, SDLK_SPACE);
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 3;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&e);
    frame();
    EXPECT_TRUE(input.getKey("space")) << "the pad's A is still nitro";
}

// Frames that take `drawn` to draw and `swap` to show, one after the other, at 60 Hz: how long
// the pacer has each wait after its swap.
std::vector<long> waits(const std::vector<std::pair<long, long>>& frames) {
    using namespace std::chrono;
    FramePacer pacer(60);
    // A simulated clock: nothing sleeps, so the results do not depend on the machine's speed.
    FramePacer::Clock::time_point now{};
    std::vector<long> out;
    for (auto [drawn, swap] : frames) {
        now += milliseconds(drawn + swap);
        const nanoseconds wait = pacer.afterSwap(milliseconds(swap), now);
        // The cast drops fractions of a microsecond, so 11.6667 ms is expected as 11666.
        out.push_back(long(duration_cast<microseconds>(wait).count()));
        // The wait counts as slept, so the next frame starts drawing after it.
        now += wait;
    }
    return out;
}

struct PacingCase {
    const char* what;
    std::vector<std::pair<long, long>> frames;  // ms to draw, ms in the swap
    // One entry for each frame, in the same order.
    std::vector<long> waits;                    // microseconds
};

TEST(FramePacing, FramesKeepToTheDisplaysRateWhereTheSwapDoesNotWait) {
    // At 60 Hz a display frame is about 16.667 ms. The first frame has nothing to be measured from
    // and waits 0; a second taking 5 ms waits the remaining 11.666. A 40 ms frame is already late
    // and waits 0, and the next is timed from its end, so 5 ms again leaves 11.666. Frames of 4 +
    // 12 ms fall 0.667 short, yet wait 0 because the swap itself blocked.
    const PacingCase cases[] = {
        {"quick frames wait out the display frame", {{5, 0}, {5, 0}, {10, 1}}, {0, 11666, 5666}},
        {"a slow frame starts the next at once, with no catching up",
         {{5, 0}, {40, 0}, {5, 0}},
         {0, 0, 11666}},
        {"a swap that waits for the display is vsync at work",
         {{4, 12}, {4, 12}, {5, 0}},
         {0, 0, 11666}},
    };
    for (const PacingCase& c : cases)
        EXPECT_EQ(waits(c.frames), c.waits) << c.what;
    EXPECT_EQ(FramePacer(0).period(), FramePacer(60).period()) << "an unknown rate is 60 Hz";
    // A billion nanoseconds over 120 is 8333333.3, with the fraction dropped.
    EXPECT_EQ(FramePacer(120).period(), std::chrono::nanoseconds(8333333));
}

}  // namespace
}  // namespace sky::test

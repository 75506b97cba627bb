#include <gtest/gtest.h>

// The window reads SDL's event queue; the test puts the mouse's events on it as the device would.
#include <SDL2/SDL.h>

#include <string_view>

#include "flight/orbit_cam.h"
#include "platform/input/input.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// The garage's showroom camera, driven through a real window's input path.
class OrbitInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::openHidden(640, 360, error);
        if (!window) return;
        game.engine().scenes().loadNow("ScifiGarage");
        frames(60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            int w = 0, h = 0;
            window->drawableSize(w, h);
            game.engine().ui().setScreenSize({float(w), float(h)});
            window->pollEvents(game.engine().input(), game.engine().ui());
            game.frames(1);
        }
    }
    static void button(Uint32 type, Uint8 which) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 320;  // over the showroom, clear of the buttons
        e.button.y = 120;
        SDL_PushEvent(&e);
    }
    static void motion(int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 320;
        e.motion.y = 120;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }
    static void wheel(float steps) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = int(steps);
        e.wheel.preciseY = steps;
        SDL_PushEvent(&e);
    }
    // Drags with a mouse button for `count` frames of `dx`, `dy` pixels.
    void drag(Uint8 which, int dx, int dy, int count) {
        button(SDL_MOUSEBUTTONDOWN, which);
        frames(1);
        for (int i = 0; i < count; ++i) {
            motion(dx, dy);
            frames(1);
        }
        button(SDL_MOUSEBUTTONUP, which);
        frames(1);
    }
    OrbitCam& orbit() { return game.component<OrbitCam>("MainCamera"); }

    TestGame game;
    std::unique_ptr<Window> window;
    std::string error;
};

TEST_F(OrbitInWindow, TheRightButtonTurnsAndTiltsTheLeftDoesNot) {
    if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
    const float rotation = orbit().Rotation, tilt = orbit().Tilt;
    drag(SDL_BUTTON_LEFT, 10, -4, 20);
    EXPECT_FLOAT_EQ(orbit().Rotation, rotation) << "the left button is the UI's pointer";
    EXPECT_FLOAT_EQ(orbit().Tilt, tilt);

    drag(SDL_BUTTON_RIGHT, 10, 4, 20);
    // 10 pixels a frame at 24 degrees per second per pixel, for 20 frames: 80 degrees round;
    // the mouse moving down the screen lifts the camera to look down on the bike.
    EXPECT_NEAR(OrbitCam::WrapAngle(orbit().Rotation - rotation), 80, 1);
    EXPECT_NEAR(orbit().Tilt, tilt + 20 * 4 * 12 / 60.0f, 0.5f);
    EXPECT_FALSE(game.engine().input().cursorLocked()) << "let go with the button";
    frames(60);
    const Transform& camera = game.find("MainCamera").transform();
    const glm::vec3 focus = orbit().Target->transform().position();
    const glm::vec3 expected = focus + Transform::fromEuler({orbit().Tilt, orbit().Rotation, 0}) *
                                           glm::vec3(0, 0, -orbit().Distance);
    EXPECT_LT(glm::length(camera.position() - expected), 0.1f) << "the view has come round";
}

TEST_F(OrbitInWindow, TheCursorIsHeldWhileTheRightButtonTurnsTheView) {
    if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
    // SDL's offscreen driver has no relative mouse mode; under X (Xvfb too) there is one.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen")
        GTEST_SKIP() << "the offscreen driver cannot hold the cursor";
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    frames(2);
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    frames(2);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

TEST_F(OrbitInWindow, TheWheelZoomsInAndOutWithinTheShowroomsBounds) {
    if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
    const float start = orbit().Distance;
    wheel(1);
    frames(1);
    EXPECT_NEAR(orbit().Distance, start - 90 / 60.0f, 1e-3f);
    for (int i = 0; i < 10; ++i) {
        wheel(-1);
        frames(1);
    }
    EXPECT_FLOAT_EQ(orbit().Distance, orbit().MaxDistance);
    for (int i = 0; i < 20; ++i) {
        wheel(1);
        frames(1);
    }
    EXPECT_FLOAT_EQ(orbit().Distance, orbit().MinDistance);
}

}  // namespace
}  // namespace sky::test

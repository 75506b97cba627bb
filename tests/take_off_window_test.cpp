// The plaza's take-off as drawn: a rider comes down the Skyway to the lit pad, the car camera
// circles the bike while its wings grow on, and the flight camera chases the jet that takes its
// place. The pictures are kept in the data folder (or in $SKYSHIFT_SHOTS) to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "flight/car_size_animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/bitmap.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class TakeOffDrawn : public ::testing::Test {
protected:
    void SetUp() override { window = Window::openHidden(640, 360, error); }
    void TearDown() override {
        if (game.engine().renderer().drawing()) game.engine().renderer().stopDrawing();
    }
    Bitmap shot(const std::string& name) {
        Renderer& renderer = game.engine().renderer();
        if (!renderer.drawing()) {
            EXPECT_TRUE(renderer.startDrawing(window->flavour(), error)) << error;
        }
        renderer.draw(width, height);
        Bitmap image = renderer.capture();
        const char* folder = std::getenv("SKYSHIFT_SHOTS");
        writePng(std::string(folder ? folder : game.dataDir().c_str()) + "/" + name, image);
        return image;
    }
    // Pixels as bright as the pads' white lights.
    static int whiteLights(const Bitmap& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.pixel(x, y);
                n += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return n;
    }
    // Pixels of the sky's upper half that are cloud: whitish grey, lit well above the night
    // sky, as the fog leaves a distant cloud.
    static int cloudPixels(const Bitmap& image) {
        int n = 0;
        for (int y = 0; y < image.height / 2; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.pixel(x, y);
                const int low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
                n += low > 110 && high - low < 45;
            }
        return n;
    }
    GameObject& bike() { return game.find("Bikes/Bike0"); }

    TestGame game;
    std::unique_ptr<Window> window;
    std::string error;
    int width = 640, height = 360;
};

TEST_F(TakeOffDrawn, ARiderSeesThePadWatchesTheWingsGrowAndFliesOffInTheJet) {
    if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
    game.engine().ui().setScreenSize({640, 360});
    PreferenceStore& prefs = game.engine().prefs();
    prefs.setInt("SelectedMode", 2);
    prefs.setInt("selectedLevelNumber", 1);
    prefs.setInt("PartAttached", 0);
    game.engine().scenes().loadNow("Scifi Gameplay");
    game.frames(2);
    game.click("Panels/Instructions/Ok");
    bike().transform().setPosition({200, 0.6f, -360});
    game.holdKey("w");
    game.seconds(3);
    const int approaching = whiteLights(shot("take_off_approach.png"));
    EXPECT_GT(approaching, 200) << "the pad's white lights stand out ahead of the rider";
    while (!game.find("TakeOffFade/Black").activeInHierarchy() && game.engine().time().time() < 30)
        game.frames(1);
    game.releaseKey("w");
    game.seconds(5.5);  // the left wing is on, the right one sliding on
    const Bitmap assembly = shot("take_off_assembly.png");
    EXPECT_GT(whiteLights(assembly), 200) << "the turntable and the pad under the bike";
    game.seconds(6.8);
    ASSERT_FALSE(bike().activeSelf());
    shot("take_off_jet.png");
}

// Each form in the air after its take-off, with its own controls and the clouds around it, on
// a 19.5:9 phone; the scene starts afresh for each.
TEST_F(TakeOffDrawn, EachFormFliesAmongCloudsWithItsControls) {
    width = 2340;
    height = 1080;
    window = Window::openHidden(width, height, error);
    if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
    struct Form {
        int part;
        const char* climbKey;
        double climbSeconds;
        const char* picture;
    };
    for (Form form : {Form{0, "w", 2.5, "flight_jet.png"}, Form{1, "w", 2.5, "flight_aircraft.png"},
                      Form{2, "up", 5, "flight_helicopter.png"}}) {
        SCOPED_TRACE(form.picture);
        Engine& engine = game.engine();
        engine.ui().setScreenSize({float(width), float(height)});
        PreferenceStore& prefs = engine.prefs();
        prefs.setInt("SelectedMode", 2);
        prefs.setInt("selectedLevelNumber", 1);
        prefs.setInt("PartAttached", form.part);
        engine.scenes().loadNow("Scifi Gameplay");
        game.frames(2);
        game.click("Panels/Instructions/Ok");
        GameObject& rider = game.find("Bikes/Bike0");
        if (form.part == 2) {
            const glm::vec3 pad = game.find("TakeOffPads/Helipad").transform().position();
            rider.transform().setPosition({pad.x, 0.6f, pad.z});
            rider.transform().setEulerAngles({0, 90, 0});
            game.frames(2);
            game.click("CarCanvas/Controls/HelicopterTakeOff");
        } else {
            rider.transform().setPosition({260, 0.6f, -360});
            rider.transform().setEulerAngles({0, 90, 0});
            game.frames(2);
            game.holdKey("w");
            const double began = engine.time().time();
            while (!game.find("TakeOffFade/Black").activeInHierarchy() &&
                   engine.time().time() < began + 30)
                game.frames(1);
            game.releaseKey("w");
        }
        game.seconds(form.part == 2 ? 7 : 12);
        ASSERT_FALSE(rider.activeSelf());
        game.seconds(form.part == 2 ? 0.5 : 5);  // the take-off run
        game.holdKey(form.climbKey);
        game.seconds(form.climbSeconds);
        game.releaseKey(form.climbKey);
        game.seconds(3);
        const Bitmap image = shot(form.picture);
        EXPECT_GT(cloudPixels(image), 300) << "clouds in the sky";
        EXPECT_FALSE(game.find("Panels/Failed").activeInHierarchy());
    }
}

}  // namespace
}  // namespace sky::test

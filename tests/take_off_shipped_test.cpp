// The take-off content of the shipped "Scifi Gameplay": the pads on the plaza and on Tutorial
// Row, the helipad, the bikes shaped for them and the flying vehicles they become, ridden and
// looked at as a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "flight/air_craft_size_animation.h"
#include "flight/car_size_animation.h"
#include "flight/follow_target_camera.h"
#include "flight/helicopter_size_animation.h"
#include "flight/helicopter_take_off.h"
#include "flight/take_off.h"
#include "platform/anim/animation.h"
#include "platform/core/scene.h"
#include "platform/packages/auto_follow_camera.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_input_mode.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

void walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        walk(*o.child(i), visit);
}

class ShippedTakeOff : public ::testing::Test {
protected:
    // Career level 1 with bike `vehicle` and part `part`, briefed and riding.
    void start(int vehicle, int part) {
        vehicle_ = vehicle;
        PreferenceStore& prefs = game.engine().prefs();
        prefs.setInt("SelectedMode", 2);
        prefs.setInt("selectedLevelNumber", 1);
        prefs.setInt("SelectedVehicleIndex", vehicle);
        prefs.setInt("PartAttached", part);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
        game.click("Panels/Instructions/Ok");
    }
    GameObject& bike() { return game.find("Bikes/Bike" + std::to_string(vehicle_)); }
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    double now() { return game.engine().time().time(); }
    // The bike set down on a road at (x, z), heading `yaw` degrees, at rest.
    void placeBike(float x, float z, float yaw) {
        bike().transform().setPosition({x, 0.6f, z});
        bike().transform().setEulerAngles({0, yaw, 0});
        bike().getComponent<Rigidbody>()->setVelocity({});
        game.frames(2);
    }
    double until(const std::function<bool()>& done, double limit) {
        const double start = now();
        while (!done() && now() - start < limit)
            game.frames(1);
        EXPECT_TRUE(done()) << "not within " << limit << " s";
        return now() - start;
    }
    // Rides flat out until the cut-scene's black screen shows.
    void rideOntoThePad(double limit = 12) {
        game.holdKey("w");
        until([&] { return shown("TakeOffFade/Black"); }, limit);
        game.releaseKey("w");
    }

    TestGame game;
    int vehicle_ = 0;
};

TEST_F(ShippedTakeOff, EveryTakeOffAndAssemblyTypeIsCarriedByAnObjectOfTheScene) {
    start(0, 0);
    Scene& scene = game.engine().activeScene();
    ASSERT_EQ(scene.name(), "Scifi Gameplay");
    for (const char* type : {"TakeOff", "HelicopterTakeOff", "CarSizeAnimation",
                             "AirCraftSizeAnimation", "HelicopterSizeAnimation"}) {
        int carriers = 0;
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            walk(*scene.root(i), [&](GameObject& o) {
                for (std::size_t k = 0; k < o.componentCount(); ++k)
                    carriers += o.component(k)->typeName() == type;
            });
        EXPECT_GT(carriers, 0) << type;
    }
}

class EveryBike : public ShippedTakeOff, public ::testing::WithParamInterface<int> {};

TEST_P(EveryBike, IsShapedAsThePadsExpectAndBecomesAFlyingVehicleOfEachKind) {
    start(GetParam(), 0);
    GameObject& root = bike();
    EXPECT_TRUE(root.compareTag("Player"));
    ASSERT_NE(root.getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(root.getComponent<Collider>(), nullptr) << "the helipad meets the root itself";
    // The pad for the jet and the aircraft meets a "Player" collider two levels below the root.
    int sensors = 0;
    walk(root, [&](GameObject& o) {
        if (o.getComponent<Collider>() && o.compareTag("Player") && vehicleRootAbove(&o) == &root)
            ++sensors;
    });
    EXPECT_EQ(sensors, 1);
    auto* jet = root.getComponent<CarSizeAnimation>();
    auto* aircraft = root.getComponent<AirCraftSizeAnimation>();
    auto* heli = root.getComponent<HelicopterSizeAnimation>();
    ASSERT_TRUE(jet && aircraft && heli);
    EXPECT_FALSE(jet->enabled() || aircraft->enabled() || heli->enabled()) << "until a pad";
    EXPECT_FALSE(jet->leftWing->activeSelf() || jet->rightWing->activeSelf() ||
                 heli->HeliPropellerWing->activeSelf())
        << "the parts grow on only at the pad";
    struct Made {
        const TemplateRef& vehicle;
        const char* part;
    };
    for (Made m : {Made{jet->jetWingPlaneVehicleTemplate, "Wings"},
                   Made{aircraft->aircraftVehicleTemplate, "Propeller"},
                   Made{heli->helicopterVehicleTemplate, "Rotor"}}) {
        GameObject* made = instantiate(m.vehicle, {0, 50, 0}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(made, nullptr) << m.vehicle.name;
        EXPECT_TRUE(made->compareTag("Player"));
        EXPECT_NE(made->getComponent<Rigidbody>(), nullptr);
        ASSERT_NE(made->findChild(m.part), nullptr) << m.vehicle.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scene, EveryBike, ::testing::Values(0, 1, 2, 3, 4));

TEST_F(ShippedTakeOff, EveryPadPulses) {
    start(0, 0);
    struct Pad {
        const char* path;
        const char* glow;  // a light that breathes
    };
    for (Pad pad :
         {Pad{"TakeOffPads/Plaza", "Gate/Glow"}, Pad{"TakeOffPads/TutorialRow", "Gate/Glow"},
          Pad{"TakeOffPads/Helipad", "Glow"}}) {
        const std::string lights = std::string(pad.path) + "/Lights";
        EXPECT_TRUE(game.component<Animation>(lights).isPlaying()) << pad.path;
        const Transform& glow = game.find(lights + "/" + pad.glow).transform();
        const glm::vec3 before = glow.localScale();
        game.seconds(0.5);
        EXPECT_NE(glow.localScale(), before) << pad.path;
    }
}

TEST_F(ShippedTakeOff, ARiderReachingThePlazaHasTheWingsGrownOnAndFliesOffInTheJet) {
    start(0, 0);
    placeBike(260, -360, 90);  // on the Skyway, short of the plaza
    rideOntoThePad();
    const double entered = now();
    until([&] { return shown("CarCamera"); }, 3);
    EXPECT_FALSE(shown("CameraRig"));
    const glm::vec3 park = game.find("TakeOffPads/Plaza/Park").transform().position();
    EXPECT_LT(glm::distance(bike().transform().position(), park), 0.01f);
    game.seconds(3);  // the wings are growing on
    EXPECT_TRUE(shown("Bikes/Bike0/TakeOffWingLeft"));
    const Camera& car = game.component<Camera>("CarCamera");
    const glm::vec3 seen = car.worldToViewportPoint(bike().transform().position(), 16.0f / 9);
    EXPECT_TRUE(seen.z > 0 && seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.1f && seen.y < 0.9f)
        << "the car camera watches the bike: " << seen.x << "," << seen.y;

    until([&] { return !bike().activeSelf(); }, 10);
    EXPECT_NEAR(now() - entered, 10.9, 0.1);
    const ObjectRef plane = bike().getComponent<CarSizeAnimation>()->planeVeicle;
    ASSERT_TRUE(plane);
    EXPECT_LT(glm::distance(plane->transform().position(), park), 4.0f) << "where the bike stood";
    EXPECT_TRUE(shown("Controls/JetControls"));
    EXPECT_TRUE(shown("Career/Levels/Level1")) << "the career's checkpoints show again";
    game.seconds(2);
    EXPECT_FALSE(shown("TakeOffFade/Black"));
    EXPECT_FALSE(shown("CarCanvas"));
    const GameObject& lens = game.find("JetCam/Lens");
    const glm::vec3 onScreen = game.component<Camera>("JetCam/Lens")
                                   .worldToViewportPoint(plane->transform().position(), 16.0f / 9);
    EXPECT_TRUE(onScreen.z > 0 && onScreen.x > 0.3f && onScreen.x < 0.7f)
        << "the flight camera chases the jet from " << lens.transform().position().x << ","
        << lens.transform().position().z;
    EXPECT_FALSE(shown("Panels/Failed"));
    // Riding on through the pad and being parked on it is one entry, not two.
    EXPECT_EQ(game.countLogged("Fade Animation Before TakeOff   ----- FadeIn"), 1);
}

TEST_F(ShippedTakeOff, TheHelipadsButtonLiftsTheBikeOffAsAHelicopter) {
    start(2, 2);
    const glm::vec3 pad = game.find("TakeOffPads/Helipad").transform().position();
    placeBike(pad.x, pad.z, 90);
    EXPECT_TRUE(shown("CarCanvas/Controls/HelicopterTakeOff"));
    game.click("CarCanvas/Controls/HelicopterTakeOff");
    const double pressed = now();
    until([&] { return !bike().activeSelf(); }, 8);
    EXPECT_NEAR(now() - pressed, 5.85, 0.1);
    const ObjectRef heli = bike().getComponent<HelicopterSizeAnimation>()->helicopterVehicle;
    ASSERT_TRUE(heli);
    EXPECT_EQ(heli->name(), "Helicopter2");
    EXPECT_EQ(game.component<FollowTargetCamera>("JetCam").Target.get(), heli.get());
    EXPECT_TRUE(shown("Controls/HeliControls"));
}

class LiftOffOnScreen : public ShippedTakeOff, public ::testing::WithParamInterface<glm::vec2> {};

TEST_P(LiftOffOnScreen, TheHelipadsButtonCoversNoDrivingControl) {
    game.engine().ui().setScreenSize(GetParam());
    start(0, 2);
    const glm::vec3 pad = game.find("TakeOffPads/Helipad").transform().position();
    placeBike(pad.x, pad.z, 90);
    GameObject& button = game.find("CarCanvas/Controls/HelicopterTakeOff");
    ASSERT_TRUE(button.activeInHierarchy());
    const ScreenRect lift = *game.engine().ui().screenRectOf(button);
    // Every control a finger presses, in each control scheme.
    std::function<void(const GameObject&)> check = [&](const GameObject& c) {
        if (!c.activeInHierarchy()) return;
        if (c.getComponent<Selectable>()) {
            const ScreenRect r = *game.engine().ui().screenRectOf(c);
            EXPECT_FALSE(lift.x < r.x + r.width && r.x < lift.x + lift.width &&
                         lift.y < r.y + r.height && r.y < lift.y + lift.height)
                << c.path() << " in " << CarInputMode::name(CarInputMode::current()) << " at "
                << GetParam().x << "x" << GetParam().y;
        }
        for (std::size_t i = 0; i < c.childCount(); ++i)
            check(*c.child(i));
    };
    for (MobileController mode : {MobileController::TouchScreen, MobileController::SteeringWheel,
                                  MobileController::Joystick, MobileController::Gyro}) {
        CarInputMode::set(mode);
        game.frames(1);
        check(game.find("Controls/MskControls"));
    }
    CarInputMode::set(MobileController::TouchScreen);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LiftOffOnScreen,
                         ::testing::Values(glm::vec2(1280, 720), glm::vec2(960, 720),
                                           glm::vec2(2340, 1080)));

TEST_F(ShippedTakeOff, TheTutorialRowPadStartsTheCutSceneAndParksOnItself) {
    start(1, 1);  // only career shows a bike so far; the pad is the tutorial's own
    placeBike(-630, 20, 0);
    rideOntoThePad();
    game.seconds(2.1);
    const glm::vec3 park = game.find("TakeOffPads/TutorialRow/Park").transform().position();
    EXPECT_LT(glm::distance(bike().transform().position(), park), 0.01f);
    until([&] { return bike().getComponent<AirCraftSizeAnimation>()->enabled(); }, 1);
}

}  // namespace
}  // namespace sky::test

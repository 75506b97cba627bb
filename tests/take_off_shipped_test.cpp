// The take-off content of the shipped "Scifi Gameplay": the pads on the plaza and on Tutorial
// Row, the helipad, the bikes shaped for them and the flying vehicles they become, ridden and
// looked at as a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "flight/air_craft_size_animation.h"
#include "flight/car_size_animation.h"
#include "flight/control_panel.h"
#include "flight/engine.h"
#include "flight/follow_target_camera.h"
#include "flight/gun.h"
#include "flight/heli_rotor_controller.h"
#include "flight/helicopter_controller.h"
#include "flight/helicopter_size_animation.h"
#include "flight/helicopter_take_off.h"
#include "flight/infinite_clouds.h"
#include "flight/plane_movement.h"
#include "flight/take_off.h"
#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "gameplay/my_look_at.h"
#include "gameplay/offscreen_marker.h"
#include "gameplay/speed_readout.h"
#include "platform/anim/animation.h"
#include "platform/core/scene.h"
#include "platform/packages/auto_follow_camera.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_input_mode.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/ui_system.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class ShippedTakeOff : public ::testing::Test {
protected:
    // Career level 1 with bike `vehicle` and part `part`, briefed and riding.
    void start(int vehicle, int part) {
        // `bike()` builds its path from this, "Bikes/Bike3" for 3.
        vehicle_ = vehicle;
        // The selection is written before the scene loads, so its components find it when they
        // start.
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
        // Position and heading are set directly, then the speed is cleared so that nothing of an
        // earlier ride carries over. The two frames let the scene react to the new place, such as
        // a pad noticing the bike.
        bike().transform().setPosition({x, 0.6f, z});
        bike().transform().setEulerAngles({0, yaw, 0});
        bike().getComponent<Rigidbody>()->setVelocity({});
        game.frames(2);
    }
    // Steps frames until `done` holds and returns the game seconds it took, 0 with no frame run if
    // it held already. Running out of time records a failure but doesn't end the test, so callers
    // that go on to use a result check it with an ASSERT first.
    double until(const std::function<bool()>& done, double limit) {
        const double start = now();
        while (!done() && now() - start < limit)
            game.frames(1);
        EXPECT_TRUE(done()) << "not within " << limit << " s";
        return now() - start;
    }
    // Rides flat out until the cut-scene's black screen shows.
    void rideOntoThePad(double limit = 12) {
        // The key stays down across all frames of the wait. A timeout doesn't throw, so the
        // release is reached then too.
        game.holdKey("w");
        until([&] { return shown("TakeOffFade/Black"); }, limit);
        game.releaseKey("w");
    }

    // Starts the take-off of `part` as a player does: LIFT OFF pressed on the helipad, or a
    // ride onto the plaza's pad.
    void beginTakeOff(int part) {
        if (part == 2) {
            const glm::vec3 pad = game.find("TakeOffPads/Helipad").transform().position();
            placeBike(pad.x, pad.z, 90);
            game.click("CarCanvas/Controls/HelicopterTakeOff");
        } else {
            placeBike(260, -360, 90);
            rideOntoThePad();
        }
    }

    TestGame game;
    int vehicle_ = 0;
};

// Looks types up by name over the whole scene. The walk doesn't stop at inactive objects, so a
// carrier that is switched off until it is needed counts as well.
TEST_F(ShippedTakeOff, EveryTakeOffAndAssemblyTypeIsCarriedByAnObjectOfTheScene) {
    start(0, 0);
    Scene& scene = game.engine().activeScene();
    ASSERT_EQ(scene.name(), "Scifi Gameplay");
    for (const char* type : {"TakeOff", "HelicopterTakeOff", "CarSizeAnimation",
                             "AirCraftSizeAnimation", "HelicopterSizeAnimation"}) {
        int carriers = 0;
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            walk(*scene.root(i), [&](GameObject& o) {
                // The comparison adds 1 for a match and 0 otherwise.
                for (std::size_t k = 0; k < o.componentCount(); ++k)
                    carriers += o.component(k)->typeName() == type;
            });
        EXPECT_GT(carriers, 0) << type;
    }
}

class EveryBike : public ShippedTakeOff, public ::testing::WithParamInterface<int> {};

// Checks the wiring of a bike without riding it: its tags and colliders, the three size animations
// at rest, and the template each of them turns the bike into.
TEST_P(EveryBike, IsShapedAsThePadsExpectAndBecomesAFlyingVehicleOfEachKind) {
    start(GetParam(), 0);
    GameObject& root = bike();
    EXPECT_TRUE(root.compareTag("Player"));
    ASSERT_NE(root.getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(root.getComponent<Collider>(), nullptr) << "the helipad meets the root itself";
    // The pad for the jet and the aircraft meets a "Player" collider two levels below the root.
    int sensors = 0;
    // The root has a collider and the "Player" tag as well. The count of one therefore also relies
    // on `vehicleRootAbove` not answering the root for the root itself.
    walk(root, [&](GameObject& o) {
        if (o.getComponent<Collider>() && o.compareTag("Player") && vehicleRootAbove(&o) == &root)
            ++sensors;
    });
    EXPECT_EQ(sensors, 1);
    auto* jet = root.getComponent<CarSizeAnimation>();
    auto* aircraft = root.getComponent<AirCraftSizeAnimation>();
    auto* heli = root.getComponent<HelicopterSizeAnimation>();
    // Fatal, because the lines below dereference all three.
    ASSERT_TRUE(jet && aircraft && heli);
    EXPECT_FALSE(jet->enabled() || aircraft->enabled() || heli->enabled()) << "until a pad";
    EXPECT_FALSE(jet->leftWing->activeSelf() || jet->rightWing->activeSelf() ||
                 heli->HeliPropellerWing->activeSelf())
        << "the parts grow on only at the pad";
    // Holds a reference to the template inside the bike's component, which stays alive for the
    // whole loop.
    struct Made {
        const TemplateRef& vehicle;
        const char* part;
    };
    for (Made m : {Made{jet->jetWingPlaneVehicleTemplate, "Wings"},
                   Made{aircraft->aircraftVehicleTemplate, "Propeller"},
                   Made{heli->helicopterVehicleTemplate, "Rotor"}}) {
        // Made high above the ground, and no frame runs afterwards, so the checks see the vehicle
        // as its template builds it, before physics or its scripts act.
        GameObject* made = instantiate(m.vehicle, {0, 50, 0}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(made, nullptr) << m.vehicle.name;
        EXPECT_TRUE(made->compareTag("Player"));
        EXPECT_NE(made->getComponent<Rigidbody>(), nullptr);
        ASSERT_NE(made->findChild(m.part), nullptr) << m.vehicle.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scene, EveryBike, ::testing::Values(0, 1, 2, 3, 4),
                         NamedWithPrefix{"Bike"});

TEST_F(ShippedTakeOff, EveryPadPulses) {
    start(0, 0);
    struct Pad {
        const char* path;
        const char* glow;  // a light that breathes
    };
    // The glow paths differ because the helipad's light sits directly under "Lights": the plaza's
    // is "TakeOffPads/Plaza/Lights/Gate/Glow", the helipad's "TakeOffPads/Helipad/Lights/Glow".
    for (Pad pad :
         {Pad{"TakeOffPads/Plaza", "Gate/Glow"}, Pad{"TakeOffPads/TutorialRow", "Gate/Glow"},
          Pad{"TakeOffPads/Helipad", "Glow"}}) {
        const std::string lights = std::string(pad.path) + "/Lights";
        EXPECT_TRUE(game.component<Animation>(lights).isPlaying()) << pad.path;
        // The transform is held by reference and the scale by value, so the second read below sees
        // the animated state and `before` keeps the old one. An animation whose period divides
        // half a second would look still here.
        const Transform& glow = game.find(lights + "/" + pad.glow).transform();
        const glm::vec3 before = glow.localScale();
        game.seconds(0.5);
        EXPECT_NE(glow.localScale(), before) << pad.path;
    }
}

// Follows the whole jet conversion: black screen, bike parked under the car camera, wings growing,
// bike replaced by the jet, flight camera and controls taking over. The checks are in the order of
// the cut-scene and each wait starts where the last one ended.
TEST_F(ShippedTakeOff, ARiderReachingThePlazaHasTheWingsGrownOnAndFliesOffInTheJet) {
    start(0, 0);
    placeBike(260, -360, 90);  // on the Skyway, short of the plaza
    rideOntoThePad();
    // The moment the black screen shows is the zero point for the length of the cut-scene measured
    // below.
    const double entered = now();
    until([&] { return shown("CarCamera"); }, 3);
    EXPECT_FALSE(shown("CameraRig"));
    // Parking sets the bike on the marker, hence the tight tolerance.
    const glm::vec3 park = game.find("TakeOffPads/Plaza/Park").transform().position();
    EXPECT_LT(glm::distance(bike().transform().position(), park), 0.01f);
    game.seconds(3);  // the wings are growing on
    EXPECT_TRUE(shown("Bikes/Bike0/TakeOffWingLeft"));
    const Camera& car = game.component<Camera>("CarCamera");
    // Viewport x and y run from 0 to 1 across the picture, and a positive z means in front of the
    // camera. The aspect is passed in, so the result doesn't depend on a window.
    const glm::vec3 seen = car.worldToViewportPoint(bike().transform().position(), 16.0f / 9);
    EXPECT_TRUE(seen.z > 0 && seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.1f && seen.y < 0.9f)
        << "the car camera watches the bike: " << seen.x << "," << seen.y;

    // The bike being switched off marks the swap. About 10.9 s must have passed since the black
    // screen, which catches a cut-scene that is cut short as well as one that drags.
    until([&] { return !bike().activeSelf(); }, 10);
    EXPECT_NEAR(now() - entered, 10.9, 0.1);
    const ObjectRef plane = bike().getComponent<CarSizeAnimation>()->planeVeicle;
    ASSERT_TRUE(plane);
    EXPECT_LT(glm::distance(plane->transform().position(), park), 4.0f) << "where the bike stood";
    EXPECT_TRUE(shown("Controls/JetControls"));
    EXPECT_TRUE(shown("Career/Levels/Level1")) << "the career's checkpoints show again";
    // Time for the black screen to fade out and the flight camera to settle behind the jet.
    game.seconds(2);
    EXPECT_FALSE(shown("TakeOffFade/Black"));
    EXPECT_FALSE(shown("CarCanvas"));
    // Used only for the position in the failure message.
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

// Part 2 leads to the helicopter. This take-off starts with a button on the bike's canvas and not
// by riding in, so the bike is set straight onto the pad.
TEST_F(ShippedTakeOff, TheHelipadsButtonLiftsTheBikeOffAsAHelicopter) {
    start(2, 2);
    const glm::vec3 pad = game.find("TakeOffPads/Helipad").transform().position();
    placeBike(pad.x, pad.z, 90);
    EXPECT_TRUE(shown("CarCanvas/Controls/HelicopterTakeOff"));
    game.click("CarCanvas/Controls/HelicopterTakeOff");
    // Taken after the click, which has already run two frames (about 0.03 s); the tolerance of 0.1
    // s covers that.
    const double pressed = now();
    until([&] { return !bike().activeSelf(); }, 8);
    EXPECT_NEAR(now() - pressed, 5.85, 0.1);
    const ObjectRef heli = bike().getComponent<HelicopterSizeAnimation>()->helicopterVehicle;
    ASSERT_TRUE(heli);
    // The digit is the bike's index: each bike has a helicopter of its own.
    EXPECT_EQ(heli->name(), "Helicopter2");
    // Compares the objects themselves, so a camera left on another vehicle of the same name would
    // fail.
    EXPECT_EQ(game.component<FollowTargetCamera>("JetCam").Target.get(), heli.get());
    EXPECT_TRUE(shown("Controls/HeliControls"));
}

// Covers the way back: after the button, the bike must be whole again, at the jet's place, with
// the riding camera and controls in charge.
TEST_F(ShippedTakeOff, RideAfterATakeOffBringsTheBikeBackWhereTheJetFlies) {
    start(0, 0);
    placeBike(260, -360, 90);
    rideOntoThePad();
    until([&] { return !bike().activeSelf(); }, 12);
    const ObjectRef jet = bike().getComponent<CarSizeAnimation>()->planeVeicle;
    ASSERT_TRUE(jet);
    // Flight time that carries the jet away from the pad, so a bike brought back to the pad
    // instead would be noticed.
    game.seconds(5);
    ASSERT_TRUE(shown("Controls/JetControls/ToBike"));
    game.click("Controls/JetControls/ToBike");
    until([&] { return bike().activeSelf(); }, 1.5);
    // The jet is switched off and not destroyed, so its last position can still be read.
    const glm::vec3 left = jet->transform().position();
    EXPECT_FALSE(jet->activeSelf());
    EXPECT_FALSE(shown("Jets/Jet0")) << "the conversion twin stays away";
    EXPECT_LT(glm::distance(bike().transform().position(), left), 1.0f);
    // An exact comparison: the growing animation must be undone completely, not almost.
    EXPECT_EQ(bike().transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(shown("Bikes/Bike0/TakeOffWingLeft"));
    EXPECT_FALSE(shown("Bikes/Bike0/TakeOffWingRight"));
    EXPECT_TRUE(shown("CameraRig"));
    EXPECT_FALSE(shown("JetCam"));
    EXPECT_TRUE(shown("Controls/MskControls"));
}

TEST_F(ShippedTakeOff, TheAircraftTaxisOffThePlazaClimbsOnItsThrottleAndFliesAmongClouds) {
    start(1, 1);
    placeBike(260, -360, 90);
    rideOntoThePad();
    until([&] { return !bike().activeSelf(); }, 12);
    const ObjectRef made = bike().getComponent<AirCraftSizeAnimation>()->propellerPlaneVehicle;
    ASSERT_TRUE(made);
    auto& plane = *made->getComponent<PlaneMovement>();
    EXPECT_TRUE(shown("Controls/PropellerControls"));
    Slider& throttle = game.component<Slider>("Controls/PropellerControls/Throttle");
    EXPECT_EQ(plane.sl.get(), &throttle);
    const float ground = made->transform().position().y;
    game.seconds(3);  // the take-off run, up to the speed of full lift
    ASSERT_TRUE(made) << "set down on the pad, the aircraft rolls: it does not explode";
    EXPECT_EQ(plane.speed, plane.maxSpeed);
    game.holdKey("w");
    game.seconds(0.5);
    game.releaseKey("w");
    game.seconds(2.5);
    EXPECT_GT(made->transform().position().y, ground + 15) << "pulled up off the road";
    // A roll key alone rolls it one way and then back: the nose neither drops nor rises.
    const Rigidbody& body = *made->getComponent<Rigidbody>();
    for (const char* key : {"a", "d"}) {
        game.holdKey(key);
        game.seconds(0.4);
        const glm::vec3 turning =
            glm::inverse(made->transform().rotation()) * body.angularVelocity();
        game.releaseKey(key);
        EXPECT_GT(std::abs(turning.z), 0.3f) << key << " rolls";
        EXPECT_LT(std::abs(turning.x), 0.02f) << key << " pitches by " << turning.x;
    }
    EXPECT_GT(game.component<engine>(made->path() + "/Propeller").rotAngle, 1000.0f);
    EXPECT_NEAR(float(std::atoi(game.component<Text>("Controls/Speed/Value").text.c_str())),
                glm::length(made->getComponent<Rigidbody>()->velocity()) * 2.7f, 3.0f)
        << "the readout shows the aircraft's speed";
    // Throttle right up by its keys (the arrows, the D-pad): higher than on the middle setting.
    game.holdKey("up");
    game.seconds(1.5);
    game.releaseKey("up");
    game.frames(1);
    EXPECT_EQ(plane.forceCoef_S, throttle.maxValue);
    const float before = made->transform().position().y;
    game.seconds(2);
    EXPECT_GT(made->transform().position().y, before + 5);
    EXPECT_FALSE(shown("Panels/Failed"));
    // The sky around the camera holds its clouds.
    ASSERT_TRUE(shown("JetCam/Clouds"));
    const auto& clouds = game.component<InfiniteClouds>("JetCam/Clouds");
    const glm::vec3 around = game.find("JetCam/Clouds").transform().position();
    ASSERT_EQ(clouds.points.size(), std::size_t(clouds.starsMax));
    for (const Particle& p : clouds.points)
        ASSERT_LE(glm::distance(p.position, around), clouds.cloudDistance + 0.01f);
    const auto drawn = game.component<ParticleSystem>("JetCam/Clouds").particles();
    ASSERT_EQ(drawn.size(), std::size_t(clouds.starsMax * InfiniteClouds::kPuffs));
    for (const Particle& p : drawn)
        ASSERT_LE(glm::distance(p.position, around),
                  clouds.cloudDistance + InfiniteClouds::kReach * clouds.cloudSize);
}

// First matches the panel's buttons to the helicopter's keys, then flies with the buttons alone,
// through the pointer like a thumb would.
TEST_F(ShippedTakeOff, TheHelicoptersButtonsHoldItsEightKeysAndFlyIt) {
    start(2, 2);
    const glm::vec3 pad = game.find("TakeOffPads/Helipad").transform().position();
    placeBike(pad.x, pad.z, 90);
    game.click("CarCanvas/Controls/HelicopterTakeOff");
    until([&] { return !bike().activeSelf(); }, 8);
    const ObjectRef heli = bike().getComponent<HelicopterSizeAnimation>()->helicopterVehicle;
    ASSERT_TRUE(heli);
    game.seconds(1);
    const ControlPanel& keys = *heli->getComponent<ControlPanel>();
    GameObject& panel = game.find("Controls/HeliControls");
    ASSERT_TRUE(panel.activeInHierarchy());
    for (const std::string& key : keys.keyCodes) {
        int buttons = 0;
        // The walk enters hidden branches too, so only buttons that are really showing are
        // counted. None means a key can't be reached, two means one is bound twice.
        walk(panel, [&](GameObject& o) {
            if (auto* b = o.getComponent<TouchButton>();
                b && b->key == key && o.activeInHierarchy())
                ++buttons;
        });
        EXPECT_EQ(buttons, 1) << key;
    }
    // The engine-up button held lifts it off; forward takes it ahead.
    auto& flight = *heli->getComponent<HelicopterController>();
    // Holds a button at its centre for a time. The press and the release run a frame each on top,
    // so 3 s is 182 frames. The element must be on a canvas, since its rectangle is used
    // unchecked.
    const auto holdButton = [&](const char* button, double seconds) {
        const glm::vec2 at =
            game.engine()
                .ui()
                .screenRectOf(game.find(std::string("Controls/HeliControls/") + button))
                ->centre();
        game.pointerDown(at);
        game.seconds(seconds);
        game.pointerUp(at);
    };
    // From here on the name means this position and hides the fixture's `start` method.
    const glm::vec3 start = heli->transform().position();
    holdButton("EngineUp", 3);
    EXPECT_GT(flight.EngineForce(), 12.0f);
    // Nothing is held now, so the climb comes from engine force that stays after the button is let
    // go.
    game.seconds(3);
    EXPECT_FALSE(flight.IsOnGround);
    EXPECT_GT(heli->transform().position().y, start.y + 8);
    holdButton("Forward", 2);
    game.seconds(1);
    // The dot product with the x axis gives the distance gone east: a move of (12, 9, 1) counts as
    // 12. East is ahead because the bike was set down at a yaw of 90.
    EXPECT_GT(glm::dot(heli->transform().position() - start, glm::vec3(1, 0, 0)), 10.0f)
        << "ahead, east";
    // The rotor's speed follows the engine force: a force of 12.5 should give 1000.
    EXPECT_NEAR(game.component<HeliRotorController>(heli->path() + "/Rotor").RotarSpeed(),
                flight.EngineForce() * 80, 1.0f);
    EXPECT_FALSE(shown("Panels/Failed"));
}

// After each take-off the flying vehicle carries the career's guidance arrow, shown and
// pointing at the ring that is due (level 1's first, back west down the Skyway).
TEST_F(ShippedTakeOff, EveryFormTakesOffWithTheArrowPointingAtTheDueRing) {
    struct Case {
        int part;
        const char* form;
    };
    for (Case c : {Case{0, "FlyingJet0"}, Case{1, "Aircraft0"}, Case{2, "Helicopter0"}}) {
        start(0, c.part);
        beginTakeOff(c.part);
        until([&] { return !bike().activeSelf(); }, 12);
        game.frames(2);
        GameObject* arrow = game.engine().findWithTag("arrow");
        ASSERT_NE(arrow, nullptr) << c.form;
        ASSERT_NE(arrow->parent(), nullptr);
        EXPECT_EQ(vehicleRootAbove(arrow)->name(), c.form);
        const GameObject& due = game.find("Career/Levels/Level1/Checkpoint1");
        EXPECT_EQ(arrow->getComponent<myLookAt>()->target.get(), &due) << c.form;
        const glm::vec3 way =
            glm::normalize(due.transform().position() - arrow->transform().position());
        EXPECT_GT(glm::dot(arrow->transform().forward(), way), 0.999f) << c.form;
    }
}

// The parameter is the screen size in pixels.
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
    // Nor the rider on the bike, as the camera that draws the ride shows them once it has come
    // round behind.
    game.seconds(2);
    const ScreenRect lifted = *game.engine().ui().screenRectOf(button);
    const Camera& camera = game.component<Camera>("SceneCamera");
    const Transform& b = bike().transform();
    for (float up : {0.3f, 1.0f, 1.6f}) {
        const glm::vec3 v =
            camera.worldToViewportPoint(b.position() + b.up() * up, GetParam().x / GetParam().y);
        const glm::vec2 seen(v.x * GetParam().x, (1 - v.y) * GetParam().y);
        EXPECT_FALSE(seen.x > lifted.x && seen.x < lifted.x + lifted.width && seen.y > lifted.y &&
                     seen.y < lifted.y + lifted.height)
            << "LIFT OFF over the rider, " << up << " m up, at " << GetParam().x << "x"
            << GetParam().y;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LiftOffOnScreen,
                         ::testing::Values(glm::vec2(1280, 720), glm::vec2(960, 720),
                                           glm::vec2(2340, 1080)),
                         NamedBySize());

// Takes over the helpers and the screen-size parameter. The test of the base suite doesn't run
// again here, since a TEST_P belongs to the suite it names.
class FlightPanelsOnScreen : public LiftOffOnScreen {};

// Every button and the throttle of the aircraft's and the helicopter's panels is whole on
// screen and clear of the others and of the speed readout, so no thumb presses two at once.
TEST_P(FlightPanelsOnScreen, KeepTheirControlsApartAndOnScreen) {
    const glm::vec2 screen = GetParam();
    game.engine().ui().setScreenSize(screen);
    start(0, 1);
    const auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    // The readout is shared by both flight panels, so one measurement serves both rounds.
    const ScreenRect speed = *game.engine().ui().screenRectOf(game.find("Controls/Speed"));
    for (const char* path : {"Controls/PropellerControls", "Controls/HeliControls"}) {
        GameObject& panel = game.find(path);
        // No take-off happens here, so the panel is switched on by hand, and off again below to
        // leave the next one on its own.
        panel.setActive(true);
        game.frames(1);
        std::vector<std::pair<std::string, ScreenRect>> placed;
        // Direct children only: each counts as one control, whatever it is built from.
        for (std::size_t i = 0; i < panel.childCount(); ++i) {
            const GameObject& c = *panel.child(i);
            const ScreenRect r = *game.engine().ui().screenRectOf(c);
            // Touching the border is fine: on a 1280 wide screen a right edge at exactly 1280
            // passes.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x &&
                        r.y + r.height <= screen.y)
                << path << "/" << c.name() << " at " << screen.x << "x" << screen.y;
            EXPECT_FALSE(overlap(r, speed)) << c.name() << " covers the speed readout";
            // Compares with the controls placed before it, so each pair is checked once: four
            // controls make six comparisons.
            for (const auto& [name, other] : placed)
                EXPECT_FALSE(overlap(r, other))
                    << c.name() << " and " << name << " at " << screen.x << "x" << screen.y;
            placed.emplace_back(c.name(), r);
        }
        panel.setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FlightPanelsOnScreen,
                         ::testing::Values(glm::vec2(1280, 720), glm::vec2(960, 720),
                                           glm::vec2(2340, 1080)),
                         NamedBySize());

// A flying vehicle coming down hard anywhere over land away from the roads lands on the ground
// ("floor") and stays there: every island is solid all over, not only under its roads.
TEST_F(ShippedTakeOff, ABodyDroppedOverOpenGroundStopsOnIt) {
    start(0, 0);
    struct Ground {
        const char* where;
        float x, z;
    };
    // Only x and z are given; the drop height is the same for all.
    const Ground grounds[] = {{"beside the Skyway", -200, -410},
                              {"on the city link", 280, -220},
                              {"at the city's edge", 175, -135},
                              {"on Tutorial Row", -560, 200},
                              {"on Harbour Isle", -600, 370}};
    std::vector<GameObject*> dropped;
    for (const Ground& g : grounds) {
        // The scene owns the object and no other scene is loaded in this test, so the pointers
        // kept below stay valid.
        GameObject& body = game.engine().activeScene().createRoot(g.where);
        body.transform().setPosition({g.x, 30, g.z});
        body.addComponent<SphereCollider>().setRadius(0.5f);
        Rigidbody& rb = body.addComponent<Rigidbody>();
        rb.setMass(200);
        // At 40 units per second a body moves about 0.67 in a frame, more than its radius of 0.5,
        // so this also tries whether a fast body is stopped at the surface and doesn't pass
        // through it.
        rb.setVelocity({0, -40, 0});
        dropped.push_back(&body);
    }
    // The ground is reached in under 0.75 s, which leaves more than two seconds to come to rest.
    game.seconds(3);
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        const glm::vec3 at = dropped[i]->transform().position();
        // The centre of a sphere with radius 0.5 lies at 0.5 when it rests on ground at height 0;
        // one that fell through would be far below.
        EXPECT_NEAR(at.y, 0.5f, 0.1f) << grounds[i].where;
        EXPECT_LT(glm::length(dropped[i]->getComponent<Rigidbody>()->velocity()), 0.5f)
            << grounds[i].where;
        // The height alone doesn't tell what the body rests on, so a short ray down from its
        // centre finds the surface and its tag.
        const auto under = game.engine().physics().raycast(at, {0, -1, 0}, 2.0f);
        ASSERT_TRUE(under) << grounds[i].where;
        EXPECT_TRUE(under->gameObject->compareTag("floor")) << grounds[i].where;
    }
}

// Repeats the start of the cut-scene on the second pad, to show that each pad parks the bike on
// its own marker and not on the plaza's.
TEST_F(ShippedTakeOff, TheTutorialRowPadStartsTheCutSceneAndParksOnItself) {
    start(1, 1);  // only career shows a bike so far; the pad is the tutorial's own
    placeBike(-630, 20, 0);
    rideOntoThePad();
    // Time for the parking, which takes place behind the black screen.
    game.seconds(2.1);
    const glm::vec3 park = game.find("TakeOffPads/TutorialRow/Park").transform().position();
    EXPECT_LT(glm::distance(bike().transform().position(), park), 0.01f);
    // Part 1 selects the aircraft, so it is this animation, off until a pad is reached, that must
    // come on.
    until([&] { return bike().getComponent<AirCraftSizeAnimation>()->enabled(); }, 1);
}

struct HeldKey {
    int part;  // 0 jet, 1 aircraft, 2 helicopter
    const char* key;
};

constexpr const char* kForms[] = {"Jet", "Aircraft", "Helicopter"};

void PrintTo(const HeldKey& c, std::ostream* os) {
    *os << kForms[c.part] << " with " << c.key << " held";
}

std::string formName(const ::testing::TestParamInfo<int>& info) {
    return kForms[info.param];
}

std::string heldKeyName(const ::testing::TestParamInfo<HeldKey>& info) {
    return std::string(kForms[info.param.part]) + "_" + caseName(info.param.key);
}

class KeyHeldThroughTheCutScene : public ShippedTakeOff,
                                  public ::testing::WithParamInterface<HeldKey> {};

// A player rides onto the pad with race held (or presses LIFT OFF with a key down) and keeps it
// held: the parked bike stays where the cut-scene put it and the flying form appears there.
TEST_P(KeyHeldThroughTheCutScene, LeavesTheBikeOnThePadAndTheFlyingFormAppearsThere) {
    const HeldKey c = GetParam();
    start(c.part == 2 ? 2 : c.part, c.part);
    const char* padPath = c.part == 2 ? "TakeOffPads/Helipad" : "TakeOffPads/Plaza/Park";
    if (c.part == 2) {
        const glm::vec3 pad = game.find("TakeOffPads/Helipad").transform().position();
        placeBike(pad.x, pad.z, 90);
        game.click("CarCanvas/Controls/HelicopterTakeOff");
        game.holdKey(c.key);
    } else {
        placeBike(260, -360, 90);
        game.holdKey("w");
        until([&] { return shown("TakeOffFade/Black"); }, 12);
        if (std::string_view(c.key) != "w") {
            game.releaseKey("w");
            game.holdKey(c.key);
        }
    }
    const glm::vec3 pad = game.find(padPath).transform().position();
    until([&] { return !bike().activeSelf(); }, 12);
    const glm::vec3 parked = bike().transform().position();
    EXPECT_LT(glm::distance(glm::vec2(parked.x, parked.z), glm::vec2(pad.x, pad.z)), 1.0f)
        << "the bike was driven to " << parked.x << "," << parked.z;
    GameObject* flying = takeOffVehicleOf(bike());
    ASSERT_NE(flying, nullptr);
    const glm::vec3 at = flying->transform().position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(pad.x, pad.z)), 4.0f)
        << "the flying form appeared at " << at.x << "," << at.z;
    game.releaseKey(c.key);
    game.seconds(1);
    EXPECT_FALSE(shown("Panels/Failed"));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyHeldThroughTheCutScene,
                         ::testing::Values(HeldKey{0, "w"}, HeldKey{0, "s"}, HeldKey{0, "a"},
                                           HeldKey{0, "space"}, HeldKey{0, "up"}, HeldKey{1, "w"},
                                           HeldKey{1, "s"}, HeldKey{1, "d"},
                                           HeldKey{1, "left shift"}, HeldKey{2, "w"},
                                           HeldKey{2, "s"}, HeldKey{2, "a"}, HeldKey{2, "space"},
                                           HeldKey{2, "down"}),
                         heldKeyName);

class FailedDuringTheCutScene : public ShippedTakeOff, public ::testing::WithParamInterface<int> {};

// The level fails while the bike is on the pad (the sea's failure lets the game run on at half
// speed): the take-off stops behind the failed panel, no flying form appears and no flight
// control shows over the panel.
TEST_P(FailedDuringTheCutScene, MakesNoFlyingFormBehindThePanel) {
    const int part = GetParam();
    start(part, part);
    beginTakeOff(part);
    game.seconds(part == 2 ? 3 : 4);  // the assembly is under way
    game.component<GameManager>("GameManager").levelFailed();
    game.engine().time().timeScale = 0.5f;
    game.seconds(20);
    EXPECT_EQ(takeOffVehicleOf(bike()), nullptr);
    for (const char* controls :
         {"Controls/JetControls", "Controls/PropellerControls", "Controls/HeliControls"})
        EXPECT_FALSE(shown(controls)) << controls;
    EXPECT_TRUE(shown("Panels/Failed"));
}

INSTANTIATE_TEST_SUITE_P(Forms, FailedDuringTheCutScene, ::testing::Values(0, 1, 2), formName);

// Wherever the flight camera goes, low over the sea, over the plaza or as high as the highest
// ring, and however fast it climbs or sinks, every cloud drawn is above its horizon and clear of
// the ground and the sea: none is seen below the horizon or cut off along the ground.
TEST_F(ShippedTakeOff, NoCloudIsDrawnBelowTheHorizonOrReachesTheGround) {
    start(0, 0);
    GameObject& rig = game.find("JetCam");
    rig.setActive(true);
    const GameObject& lens = game.find("JetCam/Lens");
    const auto& clouds = game.component<ParticleSystem>("JetCam/Clouds");
    struct Flight {
        const char* where;
        glm::vec3 from, step;  // metres a frame
    };
    for (Flight f : {Flight{"low over the sea", {0, 3, -520}, {1.5f, 0, 0}},
                     Flight{"climbing off the plaza", {260, 2, -360}, {0.5f, 0.6f, 0}},
                     Flight{"up by the highest ring", {-100, 190, -360}, {1.5f, 0, 0.5f}},
                     Flight{"diving to the sea", {0, 190, -520}, {0.5f, -1.5f, 0}}}) {
        rig.transform().setPosition(f.from);
        for (int frame = 0; frame < 120; ++frame) {
            rig.transform().translate(f.step);
            game.frames(1);
            const float horizon = lens.transform().position().y;
            for (const Particle& p : clouds.particles()) {
                if (p.color.a <= 0) continue;
                const float lowest = p.position.y - 0.5f * std::max(p.size.x, p.size.y);
                ASSERT_GT(lowest, horizon) << f.where << ", frame " << frame;
                ASSERT_GT(lowest, 1.0f) << f.where << ", frame " << frame;
            }
        }
        EXPECT_GT(clouds.particles().size(), 0u);
    }
}

// The take-off's jet shows FIRE and the crosshair as the conversion's jet does, and they act:
// the FIRE button held fires its gun. The crosshair marks where the gun's line meets the sky,
// above the jet in the chase view, not on its back.
TEST_F(ShippedTakeOff, TheTakeOffJetsFireButtonFiresItsGunAndTheCrosshairClearsTheJet) {
    game.engine().ui().setScreenSize({2340, 1080});
    start(0, 0);
    beginTakeOff(0);
    until([&] { return !bike().activeSelf(); }, 12);
    const ObjectRef jet = bike().getComponent<CarSizeAnimation>()->planeVeicle;
    ASSERT_TRUE(jet);
    game.seconds(2);
    ASSERT_TRUE(shown("Controls/JetControls/Fire"));
    ASSERT_TRUE(shown("Controls/JetControls/CrossHair"));
    const Gun* gun = jet->getComponent<Gun>();
    ASSERT_NE(gun, nullptr) << "FIRE is shown: the jet has a gun";
    EXPECT_EQ(gun->crossHair.get(), &game.component<Image>("Controls/JetControls/CrossHair"));
    const glm::vec2 fire =
        game.engine().ui().screenRectOf(game.find("Controls/JetControls/Fire"))->centre();
    const float before = gun->nextTimetoFire;
    game.pointerDown(fire);
    game.seconds(0.5);
    EXPECT_GT(gun->nextTimetoFire, before) << "held, FIRE fires";
    game.pointerUp(fire);

    const glm::vec3 seen =
        game.component<Camera>("JetCam/Lens")
            .worldToViewportPoint(jet->transform().position() + jet->transform().up() * 0.9f,
                                  2340.0f / 1080);
    const ScreenRect cross =
        *game.engine().ui().screenRectOf(game.find("Controls/JetControls/CrossHair"));
    const float jetY = (1 - seen.y) * 1080;  // from the top, as the UI measures
    EXPECT_LT(cross.y + cross.height, jetY - 20) << "the crosshair sits above the jet's back";
}

// A screen box round the given world points, as the flight camera sees them.
ScreenRect seenBox(const Camera& lens, std::initializer_list<glm::vec3> points) {
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : points) {
        const glm::vec3 v = lens.worldToViewportPoint(p, 16.0f / 9);
        low = glm::min(low, glm::vec2(v));
        high = glm::max(high, glm::vec2(v));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// The aircraft's and the helicopter's guidance arrows get the screen's edge marker as the
// jets' do, and the helicopter's chevron, shown ahead of it, leaves most of the helicopter in
// sight in the chase view.
TEST_F(ShippedTakeOff, TheAircraftAndTheHelicopterHaveTheMarkerAndTheirChevronHidesLittle) {
    for (int part : {1, 2}) {
        start(0, part);
        beginTakeOff(part);
        until([&] { return !bike().activeSelf(); }, 12);
        game.seconds(2);
        GameObject* flying = takeOffVehicleOf(bike());
        ASSERT_NE(flying, nullptr);
        GameObject& arrow = *flying->child(0)->child(0);
        const auto& marker = game.component<OffscreenMarker>("Controls/MarkerArea");
        EXPECT_NE(std::find(marker.arrows.begin(), marker.arrows.end(), ObjectRef(&arrow)),
                  marker.arrows.end())
            << flying->name();
        if (part != 2) continue;
        // Up and away, as the helicopter flies off to its first ring.
        game.holdKey("up");
        game.seconds(3);
        game.releaseKey("up");
        game.holdKey("w");
        game.seconds(2);
        ASSERT_TRUE(arrow.activeInHierarchy());
        const Camera& lens = game.component<Camera>("JetCam/Lens");
        const Transform& h = flying->transform();
        const ScreenRect heli =
            seenBox(lens, {h.position(), h.position() + h.up() * 1.5f,
                           h.position() + h.forward() * 1.5f, h.position() - h.forward() * 1.5f,
                           h.position() + h.right() * 0.6f, h.position() - h.right() * 0.6f});
        std::vector<glm::vec3> chevron;
        walk(arrow, [&](GameObject& o) {
            if (o.getComponent<MeshRenderer>())
                for (float end : {-0.5f, 0.5f})
                    chevron.push_back(o.transform().position() +
                                      o.transform().forward() *
                                          (end * o.transform().lossyScale().z));
        });
        ASSERT_EQ(chevron.size(), 4u);
        const ScreenRect v = seenBox(lens, {chevron[0], chevron[1], chevron[2], chevron[3]});
        const float across =
            std::max(0.0f, std::min(heli.x + heli.width, v.x + v.width) - std::max(heli.x, v.x));
        const float up =
            std::max(0.0f, std::min(heli.y + heli.height, v.y + v.height) - std::max(heli.y, v.y));
        EXPECT_LT(across * up, 0.25f * heli.width * heli.height)
            << "the chevron hides the helicopter";
        game.releaseKey("w");
    }
}

class HudThroughATakeOff : public ShippedTakeOff, public ::testing::WithParamInterface<int> {};

// The speed bar's FLY mark shows while the bike is ridden and goes while it is parked on the
// pad and while any flying form is flown; parked, the readout says 0, not the speed it came in
// at, and a pause button is there to press.
TEST_P(HudThroughATakeOff, ShowsTheFlyMarkOnlyWhileRidingAndAPauseWhileParked) {
    const int part = GetParam();
    start(part, part);
    const auto& readout = game.component<SpeedReadout>("Controls/Speed");
    if (part == 2) {
        const glm::vec3 pad = game.find("TakeOffPads/Helipad").transform().position();
        placeBike(pad.x, pad.z, 90);
        EXPECT_TRUE(shown("Controls/Speed/Mark"));
        game.click("CarCanvas/Controls/HelicopterTakeOff");
        game.seconds(2.8);  // out of the black, the rotor on its way
    } else {
        placeBike(260, -360, 90);
        game.holdKey("w");
        game.seconds(1);
        EXPECT_TRUE(shown("Controls/Speed/Mark")) << "riding";
        EXPECT_FALSE(shown("CarCanvas/ParkedPause/Pause")) << "riding: the bike's own pause";
        until([&] { return shown("TakeOffFade/Black"); }, 12);
        game.releaseKey("w");
        game.seconds(3);
    }
    EXPECT_FALSE(shown("Controls/Speed/Mark")) << "parked";
    EXPECT_FALSE(shown("Controls/Speed/MarkLabel")) << "parked";
    EXPECT_EQ(readout.shown(), 0) << "parked on the pad";
    GameObject& pause = game.find("CarCanvas/ParkedPause/Pause");
    ASSERT_TRUE(pause.activeInHierarchy()) << "parked";
    const glm::vec2 at = game.engine().ui().screenRectOf(pause)->centre();
    game.pointerDown(at);
    game.frames(1);
    game.pointerUp(at);
    game.frames(1);
    EXPECT_TRUE(shown("Panels/Paused"));
    game.click("Panels/Paused/Resume");
    game.frames(1);
    EXPECT_FALSE(shown("Panels/Paused"));
    until([&] { return !bike().activeSelf(); }, 12);
    game.seconds(3);
    EXPECT_FALSE(shown("Controls/Speed/Mark")) << "flying";
    EXPECT_FALSE(shown("Controls/Speed/MarkLabel")) << "flying";
}

INSTANTIATE_TEST_SUITE_P(Forms, HudThroughATakeOff, ::testing::Values(0, 1, 2), formName);

class ViewButton : public ShippedTakeOff, public ::testing::WithParamInterface<int> {};

// Each flying form's panel has a VIEW that moves the flight camera on to its next view (the key
// "c" does too), and round again to the chase view.
TEST_P(ViewButton, MovesTheFlightCameraThroughItsViews) {
    const int part = GetParam();
    start(part, part);
    beginTakeOff(part);
    until([&] { return !bike().activeSelf(); }, 12);
    game.seconds(2);
    static constexpr const char* kPanels[] = {"Controls/JetControls", "Controls/PropellerControls",
                                              "Controls/HeliControls"};
    GameObject& view = game.find(std::string(kPanels[part]) + "/View");
    ASSERT_TRUE(view.activeInHierarchy());
    const Transform& lens = game.find("JetCam/Lens").transform();
    const glm::vec3 chase = lens.localPosition();
    const glm::vec2 at = game.engine().ui().screenRectOf(view)->centre();
    std::vector<glm::vec3> seen{chase};
    for (int press = 0; press < 2; ++press) {
        game.pointerDown(at);
        game.pointerUp(at);
        for (const glm::vec3& before : seen)
            EXPECT_GT(glm::distance(lens.localPosition(), before), 1.0f) << "press " << press;
        seen.push_back(lens.localPosition());
    }
    game.pressKey("c");
    EXPECT_LT(glm::distance(lens.localPosition(), chase), 1e-4f) << "round again";
}

INSTANTIATE_TEST_SUITE_P(Forms, ViewButton, ::testing::Values(0, 1, 2), formName);

class TurntableView : public ShippedTakeOff, public ::testing::WithParamInterface<int> {};

// All through the assembly, the bike held up on the turntable included, the car camera keeps
// the rider below the ring counter at the top of a phone's screen.
TEST_P(TurntableView, KeepsTheRiderClearOfTheRingCounter) {
    const glm::vec2 screen(2340, 1080);
    game.engine().ui().setScreenSize(screen);
    start(GetParam(), GetParam());
    beginTakeOff(GetParam());
    game.seconds(3);  // parked, out of the black, the assembly begun
    const Camera& camera = game.component<Camera>("CarCamera");
    GameObject& counter = game.find("Controls/CheckpointStatus");
    float highest = 1e9f;
    int looks = 0;
    while (bike().activeSelf() && !shown("TakeOffFade/Black")) {
        ++looks;
        const ScreenRect c = *game.engine().ui().screenRectOf(counter);
        const Transform& b = bike().transform();
        const glm::vec3 head = b.position() + b.up() * (1.3f * b.localScale().y);
        const glm::vec3 v = camera.worldToViewportPoint(head, screen.x / screen.y);
        const float y = (1 - v.y) * screen.y;
        highest = std::min(highest, y - (c.y + c.height));
        game.frames(3);
    }
    EXPECT_GT(looks, 50);
    EXPECT_GT(highest, 20.0f) << "the rider's head under the counter's lower edge";
}

INSTANTIATE_TEST_SUITE_P(Forms, TurntableView, ::testing::Values(0, 1), formName);

}  // namespace
}  // namespace sky::test

// Crashes of the flying vehicles: what each of them explodes on, what the explosion hides, and
// the slow-motion ending that fails the level.
#include <gtest/gtest.h>

#include <string>

#include "flight/blasting.h"
#include "gameplay/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene.h"
#include "platform/packages/auto_follow_camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// What a crash can meet, side by side on a flat stage: the ground, the sea (a trigger), a wall,
// a traffic car, and two ground slabs that meet along x = 40. The tagged objects a crash hides
// or reaches stand by; the follow camera watches an object that outlives the vehicle, so that
// its being told to stop shows.
constexpr const char* kStage = R"({ "objects": [
  { "name": "Ground", "tag": "floor", "position": [0, -1, 0], "scale": [30, 2, 200],
    "components": [ { "type": "BoxCollider" } ] },
  { "name": "Sea", "tag": "water", "position": [-40, -5, 0], "scale": [30, 10, 200],
    "components": [ { "type": "BoxCollider", "isTrigger": true } ] },
  { "name": "Wall", "position": [0, 10, 60], "scale": [30, 20, 2],
    "components": [ { "type": "BoxCollider" } ] },
  { "name": "Car", "tag": "TrafficCar", "position": [0, 10, -60], "scale": [30, 20, 2],
    "components": [ { "type": "BoxCollider" } ] },
  { "name": "SlabWest", "tag": "floor", "position": [35, -1, 0], "scale": [10, 2, 20],
    "components": [ { "type": "BoxCollider" } ] },
  { "name": "SlabEast", "tag": "floor", "position": [45, -1, 0], "scale": [10, 2, 20],
    "components": [ { "type": "BoxCollider" } ] },
  { "name": "JetControls", "tag": "jetControl" },
  { "name": "PropellerControls", "tag": "propellerControl" },
  { "name": "HeliControls", "tag": "heliControl" },
  { "name": "Counter", "tag": "checkPointStatus" },
  { "name": "JetCam", "tag": "jetCam", "components": [
      { "type": "AutoFollowCamera", "target": "Watched" } ] },
  { "name": "Watched" },
  { "name": "Vehicle", "tag": "Player", "position": [0, 10, 0], "components": [
      { "type": "Rigidbody", "useGravity": false },
      { "type": "SphereCollider", "radius": 1 },
      { "type": "Blasting", "blastingTemplate": "explosion" } ],
    "children": [ { "name": "Model" } ] } ] })";

enum Part { kJet = 0, kAircraft = 1, kHelicopter = 2 };
enum Mode { kFree = 1, kCareer = 2 };

class Crashes : public ::testing::Test {
protected:
    void stage(Part part, Mode mode) {
        game.engine().time().timeScale = 1;  // as the last crash's slow motion left it: stopped
        game.engine().prefs().setInt("PartAttached", part);
        game.engine().prefs().setInt("SelectedMode", mode);
        game.clearLog();
        game.loadJson(kStage);
    }
    // Sends the vehicle from `from` at `velocity` (m/s) and lets it fly a while.
    void fly(glm::vec3 from, glm::vec3 velocity, double seconds = 3) {
        GameObject& v = game.find("Vehicle");
        v.transform().setPosition(from);
        game.frames(1);
        v.getComponent<Rigidbody>()->setVelocity(velocity);
        game.seconds(seconds);
    }
    int explosions() {
        int n = 0;
        Scene& scene = game.engine().activeScene();
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            if (scene.root(i)->name() == "Explosion") ++n;
        return n;
    }
    bool vehicleGone() { return !game.engine().find("Vehicle"); }
    bool shown(const char* path) { return game.find(path).activeSelf(); }
    bool cameraFollows() { return bool(game.component<AutoFollowCamera>("JetCam").target); }
    TestGame game;
};

// Each flying vehicle against each thing it can meet, a second after leaving the ground: what
// blows up, and what is hidden with it (the sea hides nothing; only the jet's camera stops).
TEST_F(Crashes, EachVehicleExplodesOnWhatItCannotTouch) {
    struct Case {
        const char* what;
        Part part;
        Mode mode;
        glm::vec3 from, velocity;
        bool explodes, controlsHidden, counterHidden, cameraStops;
        const char* controls;
    };
    const glm::vec3 overSea{-40, 10, 0}, down{0, -6, 0};
    const glm::vec3 beforeWall{0, 10, 45}, north{0, 0, 10}, beforeCar{0, 10, -45}, south{0, 0, -10};
    const Case cases[] = {
        {"jet into the sea", kJet, kCareer, overSea, down, true, false, false, true, "JetControls"},
        {"aircraft into the sea", kAircraft, kCareer, overSea, down, true, false, false, false,
         "PropellerControls"},
        {"helicopter into the sea", kHelicopter, kCareer, overSea, down, true, false, false, false,
         "HeliControls"},
        {"jet onto the ground",
         kJet,
         kCareer,
         {0, 10, 0},
         down,
         true,
         true,
         true,
         false,
         "JetControls"},
        {"aircraft into a wall", kAircraft, kCareer, beforeWall, north, true, true, true, false,
         "PropellerControls"},
        {"jet into a traffic car", kJet, kCareer, beforeCar, south, true, true, true, false,
         "JetControls"},
        {"jet onto the ground in free ride",
         kJet,
         kFree,
         {0, 10, 0},
         down,
         true,
         true,
         false,
         false,
         "JetControls"},
        {"helicopter onto the ground",
         kHelicopter,
         kCareer,
         {0, 10, 0},
         down,
         false,
         false,
         false,
         false,
         "HeliControls"},
        {"helicopter into a wall in free ride", kHelicopter, kFree, beforeWall, north, true, true,
         true, false, "HeliControls"},
        {"helicopter into a traffic car", kHelicopter, kCareer, beforeCar, south, true, true, true,
         false, "HeliControls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage(c.part, c.mode);
        fly(c.from, c.velocity);
        EXPECT_EQ(explosions(), c.explodes ? 1 : 0);
        EXPECT_EQ(vehicleGone(), c.explodes);
        EXPECT_EQ(!shown(c.controls), c.controlsHidden);
        EXPECT_EQ(!shown("Counter"), c.counterHidden);
        EXPECT_EQ(!cameraFollows(), c.cameraStops);
        EXPECT_EQ(game.logged("BLast"), c.explodes && c.part != kHelicopter && c.controlsHidden);
        EXPECT_EQ(game.logged("Heli Balst"),
                  c.explodes && c.part == kHelicopter && c.controlsHidden);
    }
}

// The explosion stands where the vehicle met the wall, turned as the vehicle was.
TEST_F(Crashes, TheExplosionTakesTheVehiclesPlace) {
    stage(kJet, kCareer);
    game.find("Vehicle").transform().setRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    fly({0, 10, 45}, {0, 0, 10});
    ASSERT_EQ(explosions(), 1);
    const Transform& at = game.engine().find("Explosion")->transform();
    EXPECT_NEAR(at.position().z, 60 - 1 - 1, 0.5f) << "at the wall's face, less the radius";
    EXPECT_NEAR(glm::angle(at.rotation()), 0.5f, 1e-3f);
}

// Set down on the ground, a plane rolls there without exploding, even when a cut-scene holds it
// a little above the pad for a while first; once it has been clear of the ground, touching it
// is a crash. Two slabs met at once make one explosion.
TEST_F(Crashes, ARollFromTheGroundIsNoCrashAndTwoContactsMakeOneExplosion) {
    stage(kJet, kCareer);
    GameObject& v = game.find("Vehicle");
    v.transform().setPosition({0, 2.5f, 0});
    v.getComponent<Rigidbody>()->setKinematic(true);
    game.seconds(1.5);
    v.getComponent<Rigidbody>()->setKinematic(false);
    v.getComponent<Rigidbody>()->setUseGravity(true);
    game.seconds(2);
    ASSERT_EQ(explosions(), 0) << "set down from the cut-scene's hold";
    v.getComponent<Rigidbody>()->setVelocity({0, 0, 15});
    game.seconds(1);
    EXPECT_EQ(explosions(), 0) << "rolled along the ground";
    EXPECT_FALSE(v.getComponent<Blasting>()->airborne());

    v.getComponent<Rigidbody>()->setUseGravity(false);
    v.getComponent<Rigidbody>()->setVelocity({0, 6, 0});
    game.seconds(1);
    EXPECT_TRUE(v.getComponent<Blasting>()->airborne());
    EXPECT_EQ(explosions(), 0);
    // Set down again, as a second conversion does, it rolls again.
    v.setActive(false);
    v.transform().setPosition({0, 0.5f, 0});
    v.getComponent<Rigidbody>()->setUseGravity(true);
    v.setActive(true);
    v.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    game.seconds(1.5);
    EXPECT_EQ(explosions(), 0);
    EXPECT_FALSE(v.getComponent<Blasting>()->airborne());
    v.getComponent<Rigidbody>()->setUseGravity(false);
    v.getComponent<Rigidbody>()->setVelocity({0, 6, 0});
    game.seconds(1);
    ASSERT_TRUE(v.getComponent<Blasting>()->airborne());
    // Down onto the seam of the two slabs: both contacts begin in the same step.
    v.transform().setPosition({40, 6, 0});
    v.getComponent<Rigidbody>()->setVelocity({0, -20, 0});
    game.seconds(1);
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(game.countLogged("BLast"), 1);
}

// The shipped scene, career level 1 with a jet that took off, its flight camera following it.
class ShippedCrash : public ::testing::Test {
protected:
    void SetUp() override {
        game.playCareer(1, 0, 1000);  // enough XP to pay for what it hits
        game.find("Controls/JetControls").setActive(true);
        counterShown = game.find("Controls/CheckpointStatus").activeSelf();
    }
    ObjectRef launch(const glm::vec3& at, const glm::quat& facing, const glm::vec3& velocity) {
        GameObject* jet = instantiate(TemplateRef{"flying_jet0"}, at, facing);
        EXPECT_TRUE(jet);
        if (!jet) return {};
        jet->getComponent<Rigidbody>()->setVelocity(velocity);
        GameObject& rig = game.find("JetCam");
        rig.setActive(true);
        rig.getComponent<AutoFollowCamera>()->setTarget(ObjectRef(jet));
        return ObjectRef(jet);
    }
    void flyUntilGone(const ObjectRef& jet) {
        for (int frame = 0; frame < 600 && jet; ++frame)
            game.frames(1);
    }
    TestGame game;
    bool counterShown = false;
};

// Into the sea off the Skyway: the flight camera stops following and the jet is replaced by
// the explosion; the counter stays. The sea fails the level at once (its panel leaves no
// control to press behind it), and the explosion's ending stops the game and its sound.
TEST_F(ShippedCrash, AJetInTheSeaExplodesAndIsRemoved) {
    const ObjectRef jet = launch({0, 6, -520}, glm::quat(1, 0, 0, 0), {0, -5, 20});
    flyUntilGone(jet);
    ASSERT_FALSE(jet) << "the jet is removed";
    ASSERT_TRUE(game.engine().find("Explosion"));
    EXPECT_FALSE(game.find("JetCam").getComponent<AutoFollowCamera>()->target);
    EXPECT_FALSE(game.find("Controls/JetControls").activeSelf());
    EXPECT_EQ(game.find("Controls/CheckpointStatus").activeSelf(), counterShown);
    EXPECT_FALSE(game.logged("BLast")) << "the sea is no collision";
    game.seconds(6);
    EXPECT_TRUE(game.find("Panels/Failed").activeSelf());
    EXPECT_FLOAT_EQ(game.engine().time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.0f);
}

// Into a tower of the city: the jet explodes, its controls and the counter go, and the level
// fails through the explosion's slow-motion ending: a quarter of a second later the game slows
// to a fifth, and 0.8 s of slowed time after that the failed panel shows with the game stopped
// and silent.
TEST_F(ShippedCrash, AJetIntoATowerFailsTheLevelInSlowMotion) {
    const Transform& tower = game.find("World/NeonCity/Tower15").transform();
    const glm::vec3 face = tower.position() - glm::vec3(tower.lossyScale().x / 2, 0, 0);
    const glm::quat east = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const ObjectRef jet = launch(face + glm::vec3(-15, 0, 0), east, {30, 0, 0});
    flyUntilGone(jet);
    ASSERT_FALSE(jet);
    ASSERT_TRUE(game.engine().find("Explosion"));
    EXPECT_TRUE(game.logged("BLast"));
    EXPECT_FALSE(game.find("Controls/JetControls").activeSelf());
    EXPECT_FALSE(game.find("Controls/CheckpointStatus").activeSelf());
    EXPECT_EQ(game.component<Canvas>("Controls").sortOrder, 0);
    Time& time = game.engine().time();
    game.seconds(0.2);
    EXPECT_FLOAT_EQ(time.timeScale, 1.0f);
    game.seconds(0.1);
    EXPECT_FLOAT_EQ(time.timeScale, 0.2f);
    game.seconds(3.5);  // 0.7 s of slowed game time
    EXPECT_FALSE(game.find("Panels/Failed").activeSelf());
    game.seconds(0.6);
    EXPECT_TRUE(game.find("Panels/Failed").activeSelf());
    EXPECT_FLOAT_EQ(time.timeScale, 0.0f);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.0f);
}

// FLY, and the jet flies into a tower within the second it settles after the swap (a random
// player found it): the conversion ends there, with no error and no way back onto a bike that
// the failed level left behind.
TEST_F(ShippedCrash, AJetThatCrashesAsItSettlesEndsItsConversionQuietly) {
    GameManager& manager = game.component<GameManager>("GameManager");
    manager.ToJet();
    const ObjectRef jet = manager.jetBikes.at(0);
    for (int frame = 0; frame < 120 && !jet->activeSelf(); ++frame)
        game.frames(1);
    ASSERT_TRUE(jet->activeSelf());
    const Transform& tower = game.find("World/NeonCity/Tower15").transform();
    const glm::vec3 face = tower.position() - glm::vec3(tower.lossyScale().x / 2, 0, 0);
    jet->transform().setPosition(face + glm::vec3(-15, 0, 0));
    jet->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    jet->getComponent<Rigidbody>()->setVelocity({30, 0, 0});
    flyUntilGone(jet);
    ASSERT_FALSE(jet);
    EXPECT_TRUE(game.logged("BLast"));
    game.seconds(2);
    for (const std::string& line : game.log())
        EXPECT_FALSE(line.starts_with("error: ")) << line;
    EXPECT_FALSE(manager.allowToConvertInCar);
    EXPECT_FALSE(manager.allowToConvertInJET);
}

}  // namespace
}  // namespace sky::test

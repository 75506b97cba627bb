// The gun, the damageable actors and the turrets, on small stages, and the turret range of the
// shipped Harbour Isle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flight/actor.h"
#include "flight/gun.h"
#include "flight/turret.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "support/test_components.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

int countOf(const std::string& entry) {
    return int(std::count(hookLog().begin(), hookLog().end(), entry));
}

// The shown copies of an effect at the scene's root.
int shownEffects(TestGame& game, const char* name) {
    int n = 0;
    Scene& scene = game.engine().activeScene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
        if (scene.root(i)->name() == name && scene.root(i)->activeSelf()) ++n;
    return n;
}

// A gun whose sight looks north at a wall 20 m away; its muzzle flash counts its showings.
constexpr const char* kRange = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "CrossHair", "components": [ { "type": "Image", "color": [0, 0, 1, 1] } ] } ] },
  { "name": "Wall", "position": [0, 0, 20], "scale": [10, 10, 1],
    "components": [ { "type": "BoxCollider" } ] },
  { "name": "Shooter", "components": [
      { "type": "Gun", "fireRate": 15, "muzzle": "Shooter/Muzzle", "impactEffect": "impact",
        "fpsCamera": "Shooter/Sight", "crossHair": "Canvas/CrossHair" } ],
    "children": [
      { "name": "Sight", "components": [ { "type": "Camera", "enabled": false } ] },
      { "name": "Muzzle", "components": [ { "type": "HookRecorder", "label": "muzzle" } ] } ] } ] })";

class Guns : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes(game.types());
        arm();
    }
    void arm() {
        game.loadJson(kRange);
        game.frames(1);
        hookLog().clear();
    }
    int shots() { return countOf("muzzle:enable"); }
    Color crossHair() { return game.component<Image>("Canvas/CrossHair").color; }
    TestGame game;
};

// Held down, "Fire1" fires at the gun's rate and never faster, whatever the frame rate; each
// shot restarts the muzzle flash. Let go, it stops.
TEST_F(Guns, FiresAtMostFireRateShotsASecondWhileFire1IsHeld) {
    struct Case {
        float fireRate;
        int framesPerSecond;
        int least, most;  // shots in one second
    };
    const Case cases[] = {{15, 60, 15, 16}, {15, 240, 15, 16}, {5, 60, 5, 6}, {120, 60, 60, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fireRate) + " a second at " +
                     std::to_string(c.framesPerSecond) + " frames a second");
        arm();
        game.component<Gun>("Shooter").fireRate = c.fireRate;
        game.holdKey("left ctrl");
        for (int f = 0; f < c.framesPerSecond; ++f)
            game.engine().frame(1.0f / float(c.framesPerSecond));
        game.releaseKey("left ctrl");
        EXPECT_GE(shots(), c.least);
        EXPECT_LE(shots(), c.most);
        game.seconds(0.5);
        EXPECT_LE(shots(), c.most) << "no shot once let go";
    }
}

// A hit turns the crosshair red and shows sparks on the wall, gone 2 s later; a miss turns it
// white.
TEST_F(Guns, AHitShowsOnTheCrossHairAndTheWall) {
    game.component<Gun>("Shooter").Fire();
    game.frames(1);
    EXPECT_EQ(crossHair(), (Color{1, 0, 0, 1}));
    ASSERT_EQ(shownEffects(game, "Impact"), 1);
    Scene& scene = game.engine().activeScene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        if (scene.root(i)->name() == "Impact" && scene.root(i)->activeSelf()) {
            EXPECT_NEAR(scene.root(i)->transform().position().z, 19.5f, 1e-3f);
        }
    }
    game.seconds(2.1);
    EXPECT_EQ(shownEffects(game, "Impact"), 0);

    game.find("Shooter").transform().setRotation(glm::angleAxis(3.14159f, glm::vec3(0, 1, 0)));
    game.component<Gun>("Shooter").Fire();
    EXPECT_EQ(crossHair(), Color::white());
    EXPECT_EQ(shownEffects(game, "Impact"), 0);
}

// A target on its own, with toughness and armour, its effects and its sound.
constexpr const char* kTarget = R"({ "objects": [
  { "name": "Target", "tag": "Target", "position": [0, 0, 0], "components": [
      { "type": "Rigidbody", "useGravity": false, "mass": 10 },
      { "type": "SphereCollider", "radius": 1 },
      { "type": "MeshRenderer", "mesh": "sphere" },
      { "type": "AudioSource", "playOnAwake": false },
      { "type": "Actor", "parameters.toughness": 10, "parameters.armor": 5,
        "parameters.damageFactor": 1, "VFX.damageFX": "damage_sparks",
        "VFX.deactivateFX": "wreck_blast", "SFX.destroyClip": "explosion" } ] },
  { "name": "Ball", "position": [0, 0, -10], "components": [
      { "type": "Rigidbody", "useGravity": false, "mass": 1 },
      { "type": "SphereCollider", "radius": 0.5 } ] } ] })";

class Actors : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadJson(kTarget);
        game.frames(1);
    }
    Actor& actor() { return game.component<Actor>("Target"); }
    bool destroyClipPlayed() {
        const auto& played = game.sounds().played();
        return std::any_of(played.begin(), played.end(),
                           [](const PlayedSound& s) { return s.clip == "explosion" && !s.loop; });
    }
    TestGame game;
};

// Toughness 10 takes a hit of 10 and is left at 0, pushed and sparking; the next hit, however
// small, destroys it: collider and renderer off, its sound, the wreck's burst, and the object
// gone 2 s later. (A hit pushes only within a quarter metre of the body's middle, where a
// collision's damage lands: straight up from there.)
TEST_F(Actors, AHitOfAllThatIsLeftIsSurvivedAndTheNextOneDestroys) {
    actor().ReceiveDamage(10, {0, 0, 0});
    game.frames(2);
    EXPECT_FLOAT_EQ(actor().parameters.toughness, 0.0f);
    EXPECT_FALSE(actor().destroyed());
    EXPECT_GT(game.component<Rigidbody>("Target").velocity().y, 0.0f) << "pushed";
    EXPECT_EQ(shownEffects(game, "DamageSparks"), 1);
    EXPECT_FALSE(destroyClipPlayed());

    const ObjectRef wreck(game.engine().find("WreckBlast"));
    ASSERT_TRUE(wreck) << "made with the actor";
    EXPECT_FALSE(wreck->activeSelf());
    actor().ReceiveDamage(0.01f, {0, 0, -1});
    game.frames(1);
    EXPECT_TRUE(actor().destroyed());
    EXPECT_FALSE(game.component<SphereCollider>("Target").enabled());
    EXPECT_FALSE(game.component<MeshRenderer>("Target").enabled());
    EXPECT_TRUE(destroyClipPlayed());
    EXPECT_TRUE(wreck->activeSelf());
    game.seconds(1.9);
    EXPECT_TRUE(game.engine().find("Target"));
    game.seconds(0.2);
    EXPECT_FALSE(game.engine().find("Target"));
    game.seconds(1);
    EXPECT_FALSE(wreck) << "the burst lasts 3 s";
}

// Impacts do damage only above the armour: the ball thrown at exactly 5 m/s does none, one at
// 7 m/s takes 7 off.
TEST_F(Actors, ACollisionAtTheArmourDoesNoDamage) {
    struct Case {
        float speed, toughnessLeft;
    };
    for (const Case c : {Case{5, 10}, Case{4, 10}, Case{7, 3}}) {
        SCOPED_TRACE(c.speed);
        SetUp();  // a fresh stage each time
        game.component<Rigidbody>("Ball").setVelocity({0, 0, c.speed});
        game.seconds(3);
        EXPECT_NEAR(actor().parameters.toughness, c.toughnessLeft, 1e-3f);
    }
}

// A turret on the origin facing north, a drone 15 m ahead in its range, and a place for a wall
// between them.
constexpr const char* kTurretRange = R"({ "objects": [
  { "name": "Turret", "components": [
      { "type": "Rigidbody", "useGravity": false, "angularDrag": 6, "mass": 50 },
      { "type": "BoxCollider" }, { "type": "SphereCollider" },
      { "type": "Turret", "parameters.active": true, "parameters.canFire": true,
        "parameters.power": 10, "parameters.ShootingDelay": 0.5, "parameters.radius": 30,
        "targeting.aimingSpeed": 0.2, "targeting.tagsToFire": ["Target"],
        "VFX.muzzle": "Turret/Muzzle", "VFX.shotFX": "turret_shot", "SFX.shotClip": "clank" },
      { "type": "AudioSource", "playOnAwake": false } ],
    "children": [ { "name": "Muzzle", "position": [0, 1, 1.5] } ] },
  { "name": "Drone", "tag": "Target", "position": [0, 1, 15], "components": [
      { "type": "Rigidbody", "isKinematic": true },
      { "type": "SphereCollider", "radius": 1 },
      { "type": "Actor", "parameters.toughness": 1000, "parameters.armor": 100 } ] },
  { "name": "Far", "tag": "Target", "position": [0, 1, 200], "components": [
      { "type": "Rigidbody", "isKinematic": true },
      { "type": "SphereCollider", "radius": 1, "enabled": false } ] },
  { "name": "Wall", "active": false, "position": [0, 1, 8], "scale": [6, 6, 1],
    "components": [ { "type": "BoxCollider" } ] } ] })";

class Turrets : public ::testing::Test {
protected:
    void SetUp() override { game.loadJson(kTurretRange); }
    Turret& turret() { return game.component<Turret>("Turret"); }
    float droneToughness() { return game.component<Actor>("Drone").parameters.toughness; }
    int shotSounds() {
        const auto& played = game.sounds().played();
        return int(std::count_if(played.begin(), played.end(),
                                 [](const PlayedSound& s) { return s.clip == "clank"; }));
    }
    TestGame game;
};

// As it is made the turret sizes its colliders; the drone entering its sphere becomes its
// target and is shot every half second or so: one pending round, fired, cancels the rest.
TEST_F(Turrets, ShootsATargetInRangeOnceARound) {
    game.frames(1);
    const auto& sphere = game.component<SphereCollider>("Turret");
    EXPECT_TRUE(sphere.isTrigger());
    EXPECT_FLOAT_EQ(sphere.radius(), 30.0f);
    EXPECT_EQ(game.component<BoxCollider>("Turret").size(), glm::vec3(2, 2, 2));
    EXPECT_EQ(game.component<BoxCollider>("Turret").center(), glm::vec3(0, 1, 0));
    game.seconds(0.2);
    ASSERT_EQ(turret().targeting.target.get(), &game.component<SphereCollider>("Drone"));
    EXPECT_EQ(turret().targeting.targets.size(), 1u);
    EXPECT_FLOAT_EQ(droneToughness(), 1000.0f);
    game.seconds(2.0);
    const int shots = shotSounds();
    EXPECT_GE(shots, 3);
    EXPECT_LE(shots, 5);
    EXPECT_FLOAT_EQ(droneToughness(), 1000.0f - 10.0f * float(shots));
    for (const PlayedSound& s : game.sounds().played())
        if (s.clip == "clank") {
            EXPECT_TRUE(s.volume >= 0.75f && s.volume <= 1.0f) << s.volume;
        }
    EXPECT_LE(turret().pendingShootings(), 26u) << "a round's calls, not every step's";
}

// Scenery between the turret and its target takes the ray: no shot and no damage, but the
// round of pending shots is cancelled all the same and the list of targets refreshed (a target
// whose collider went off leaves it).
TEST_F(Turrets, SceneryInTheWayTakesTheShotButTheRoundStillEnds) {
    game.find("Wall").setActive(true);
    game.frames(1);
    game.seconds(0.2);
    Turret& t = turret();
    ASSERT_EQ(t.targeting.target.get(), &game.component<SphereCollider>("Drone"));
    // A target gone quiet without leaving the sphere heads the list.
    ComponentRef<Collider> ghost(&game.component<SphereCollider>("Far"));
    t.targeting.targets.insert(t.targeting.targets.begin(), ghost);
    t.targeting.target = ghost;
    game.seconds(0.25);
    const std::size_t pending = turret().pendingShootings();
    EXPECT_GT(pending, 20u) << "a call for every step of the round";
    game.seconds(0.15);  // the round's first call has run
    EXPECT_LT(turret().pendingShootings(), 10u);
    EXPECT_EQ(t.targeting.targets.size(), 1u);
    EXPECT_EQ(t.targeting.target.get(), &game.component<SphereCollider>("Drone"));
    game.seconds(2);
    EXPECT_EQ(shotSounds(), 0);
    EXPECT_FLOAT_EQ(droneToughness(), 1000.0f);
}

// A target off to the side: the turret's torque turns its nose onto it and holds it there.
TEST_F(Turrets, TurnsItsBodyOntoTheTarget) {
    game.find("Drone").transform().setPosition({15, 1, 0});
    game.seconds(4);
    const glm::vec3 nose = game.find("Turret").transform().forward();
    EXPECT_GT(glm::dot(nose, glm::normalize(glm::vec3(15, 0, 0))), 0.95f)
        << nose.x << " " << nose.z;
}

// On Harbour Isle the turrets track the drones circling the yard and shoot them down one by
// one; nothing else in the scene is a target, and the jet's gun aims from ahead of its nose.
TEST(ShippedTurretRange, TheTurretsShootTheDronesDown) {
    TestGame game;
    game.engine().prefs().setInt("SelectedMode", 2);
    game.engine().scenes().loadNow("Scifi Gameplay");
    const GameObject& range = game.find("TurretRange");
    std::vector<ObjectRef> drones;
    int turrets = 0;
    for (std::size_t i = 0; i < range.childCount(); ++i) {
        GameObject* o = range.child(i);
        if (o->getComponent<Actor>()) drones.emplace_back(o);
        if (o->getComponent<Turret>()) ++turrets;
    }
    ASSERT_GE(drones.size(), 2u);
    ASSERT_GE(turrets, 2);
    EXPECT_EQ(game.engine().findAllWithTag("Target").size(), drones.size());
    game.seconds(5);
    float damage = 0;
    for (const ObjectRef& d : drones)
        if (d) damage += 120 - d->getComponent<Actor>()->parameters.toughness;
    EXPECT_GT(damage, 0.0f) << "hit within 5 s";
    game.seconds(60);
    int left = 0;
    for (const ObjectRef& d : drones)
        left += d ? 1 : 0;
    EXPECT_LT(left, int(drones.size())) << "some shot down within a minute";

    const GameObject& jet = game.find("Jets/Jet0");
    const Gun& gun = *jet.getComponent<Gun>();
    ASSERT_TRUE(gun.fpsCamera && gun.crossHair && gun.muzzle);
    const glm::vec3 sight = gun.fpsCamera->transform().localPosition();
    EXPECT_GT(sight.z, 2.0f) << "ahead of the jet's own collider";
}

// The shipped turrets on their pedestals, aiming at their targets with a jet hovering near: a
// head turns where it stands and never leaves its base.
TEST(ShippedTurrets, TurnOnTheirBasesAndStayThere) {
    TestGame game;
    PreferenceStore& prefs = game.engine().prefs();
    prefs.setInt("SelectedMode", 2);
    prefs.setInt("selectedLevelNumber", 1);
    game.engine().scenes().loadNow("Scifi Gameplay");
    game.frames(2);
    GameObject& range = game.find("TurretRange");
    std::vector<std::pair<GameObject*, glm::vec3>> heads;
    std::vector<glm::vec3> facing;
    for (std::size_t i = 0; i < range.childCount(); ++i)
        if (GameObject* t = range.child(i); t->getComponent<Turret>()) {
            heads.emplace_back(t, t->transform().position());
            facing.push_back(t->transform().forward());
        }
    ASSERT_FALSE(heads.empty());
    game.seconds(10);
    // A jet hovering within reach of them all, off to one side and above.
    GameObject* jet = instantiate(TemplateRef{"flying_jet0"},
                                  heads[0].second + glm::vec3(25, 12, 10), glm::quat(1, 0, 0, 0));
    ASSERT_NE(jet, nullptr);
    jet->getComponent<Rigidbody>()->setKinematic(true);
    game.seconds(15);
    int turned = 0;
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const auto& [head, base] = heads[i];
        EXPECT_LT(glm::distance(head->transform().position(), base), 0.05f) << head->name();
        turned += glm::dot(head->transform().forward(), facing[i]) < 0.99f;
    }
    EXPECT_GT(turned, 0) << "the heads still turn to aim";
}

}  // namespace
}  // namespace sky::test

/*
 * Checks the physics of the platform layer through a whole running game instead of calling the
 * solver directly. Each test loads a small JSON scene, lets time pass in frames or seconds, and
 * then compares transforms, velocities, cast results or recorded contact hooks with values worked
 * out by hand from the scene. The fixture registers a recording component before a scene can name
 * it, and that component's list of events is what the contact tests read back. Parameterised
 * suites reuse the same fixture, with a table row supplying the shape, the cast or the action
 * under test. Many expectations compare the full event list, so a duplicate or a missing event
 * fails as surely as a wrong one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/type_registry.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

using Log = std::vector<std::string>;

// Writes every contact hook it receives as "trigger enter Gate", "collision exit Floor" …
class ContactLog : public Component {
public:
    // In order of arrival. Nothing here clears it, so a test compares the whole history since the
    // scene was loaded.
    Log events;
    // Taken from the latest collision enter, and zero until there is one. Trigger hooks leave this
    // and the normal alone.
    glm::vec3 impact{0.0f};
    glm::vec3 normal{0.0f};

    void onTriggerEnter(Collider& c) override { note("trigger enter ", c.gameObject()); }
    void onTriggerExit(Collider& c) override { note("trigger exit ", c.gameObject()); }
    void onCollisionEnter(const Collision& c) override {
        note("collision enter ", *c.gameObject);
        impact = c.relativeVelocity;
        normal = c.normal;
    }
    void onCollisionExit(const Collision& c) override { note("collision exit ", *c.gameObject); }

private:
    // The other object's name is copied into the entry, so the text can still be read after that
    // object has been destroyed.
    void note(const char* what, const GameObject& other) { events.push_back(what + other.name()); }
};

// Every test gets its own game, so layer rules, registered types and contacts set up by one test
// cannot reach the next.
class Physics : public ::testing::Test {
protected:
    // Has to come before any loadJson, because the scenes ask for this component by its type name.
    void SetUp() override { game.types().add<ContactLog>("ContactLog"); }
    // A reference into the live component. Look it up again after loading another scene or
    // destroying the object.
    Log& log(std::string_view path) { return game.component<ContactLog>(path).events; }
    PhysicsWorld& world() { return game.engine().physics(); }
    TestGame game;
};

// The floor is 1 thick and centred at -0.5, so its top is at y = 0. The crate's underside starts
// at 2.5 and its centre should come to rest at 0.5.
constexpr const char* kDrop = R"({ "objects": [
  { "name": "Floor", "tag": "floor", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
  { "name": "Crate", "position": [0, 3, 0], "components": [
      { "type": "Rigidbody", "mass": 2 }, { "type": "BoxCollider" }, { "type": "ContactLog" } ] } ] })";

TEST_F(Physics, ADroppedBoxComesToRestOnTheFloorWithOneCollision) {
    game.loadJson(kDrop);
    game.seconds(4);
    const Transform& crate = game.find("Crate").transform();
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate.position().x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(game.component<Rigidbody>("Crate").velocity()), 0.05f);
    // Comparing the whole list also rules out a bounce or jitter at rest being reported as a
    // second enter or an early exit.
    EXPECT_EQ(log("Crate"), (Log{"collision enter Floor"}));
    // It fell 2.5 m: it met the floor at about sqrt(2 g h).
    EXPECT_NEAR(glm::length(game.component<ContactLog>("Crate").impact),
                std::sqrt(2 * 9.81f * 2.5f), 0.5f);
    // The normal points from the other collider towards the one that is told, so for a crate lying
    // on a floor it is up.
    EXPECT_GT(game.component<ContactLog>("Crate").normal.y, 0.9f);

    // A jump made by code, not by a force, must end the contact as well, even though the crate has
    // been lying still.
    game.find("Crate").transform().setPosition({0, 20, 0});
    game.frames(2);
    EXPECT_EQ(log("Crate"), (Log{"collision enter Floor", "collision exit Floor"}));
}

struct Resting {
    const char* name;
    const char* shape;  // a collider entry
    const char* scale;
    // With the floor's top at y = 0 this is half the scaled height less the collider's offset.
    // ScaledBox: 1 * 2 / 2 = 1. OffCentre: the box's underside is at y + 1 - 0.5, which is 0 when
    // y = -0.5.
    float height;  // where its centre comes to rest on the floor
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the type
// it prints.
void PrintTo(const Resting& c, std::ostream* os) {
    *os << c.name;
}

// Physics already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class RestingShapes : public Physics, public ::testing::WithParamInterface<Resting> {};

TEST_P(RestingShapes, SettleAtTheirScaledSize) {
    game.loadJson(std::string(R"({ "objects": [
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "name": "Thing", "position": [0, 4, 0], "scale": )") +
                  GetParam().scale + R"(, "components": [ { "type": "Rigidbody" }, )" +
                  GetParam().shape + " ] } ] }");
    // The longest fall here, 4.5 m for OffCentre, takes a little under a second, and the rest of
    // the time is for settling.
    game.seconds(4);
    EXPECT_NEAR(game.find("Thing").transform().position().y, GetParam().height, 0.06f);
}

// The capsule's height includes its round ends: 3 / 2 = 1.5. Were the caps added on top of it, the
// centre would rest at 2.
INSTANTIATE_TEST_SUITE_P(
    Physics, RestingShapes,
    ::testing::Values(
        Resting{"Box", R"({ "type": "BoxCollider", "size": [1, 2, 1] })", "[1, 1, 1]", 1.0f},
        Resting{"ScaledBox", R"({ "type": "BoxCollider" })", "[3, 2, 3]", 1.0f},
        Resting{"Sphere", R"({ "type": "SphereCollider", "radius": 0.75 })", "[1, 1, 1]", 0.75f},
        Resting{"CapsuleUpright", R"({ "type": "CapsuleCollider", "radius": 0.5, "height": 3 })",
                "[1, 1, 1]", 1.5f},
        Resting{"OffCentre", R"({ "type": "BoxCollider", "center": [0, 1, 0] })", "[1, 1, 1]",
                -0.5f}),
    NamedByPrintTo());

TEST_F(Physics, TwoBodiesThatMeetBothHearOfItWithTheirClosingSpeed) {
    game.loadJson(R"({ "objects": [
      { "name": "Left", "position": [-3, 0, 0], "components": [
          { "type": "Rigidbody", "useGravity": false, "velocity": [5, 0, 0] },
          { "type": "SphereCollider" }, { "type": "ContactLog" } ] },
      { "name": "Right", "position": [3, 0, 0], "components": [
          { "type": "Rigidbody", "useGravity": false, "velocity": [-5, 0, 0] },
          { "type": "SphereCollider" }, { "type": "ContactLog" } ] } ] })");
    game.seconds(1);  // they meet, and the push apart ends the contact again
    EXPECT_EQ(log("Left"), (Log{"collision enter Right", "collision exit Right"}));
    EXPECT_EQ(log("Right"), (Log{"collision enter Left", "collision exit Left"}));
    // Each side gets the other's velocity less its own: -5 - 5 = -10 for Left and 5 - (-5) = 10
    // for Right. The sign therefore depends on who is listening.
    EXPECT_NEAR(game.component<ContactLog>("Left").impact.x, -10.0f, 0.5f);
    EXPECT_NEAR(game.component<ContactLog>("Right").impact.x, 10.0f, 0.5f);
    EXPECT_LT(game.component<ContactLog>("Left").normal.x, -0.9f);  // pointing from Right to Left
}

// A ball flying along +x through a trigger gate at x = 0.
constexpr const char* kGate = R"({ "objects": [
  { "name": "Gate", "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [1, 4, 4] }, { "type": "ContactLog" } ] },
  { "name": "Ball", "tag": "Player", "position": [-4, 0, 0], "components": [
      { "type": "Rigidbody", "useGravity": false, "velocity": [10, 0, 0] },
      { "type": "SphereCollider", "radius": 0.5 }, { "type": "ContactLog" } ] } ] })";

TEST_F(Physics, ABodyPassingThroughATriggerGivesOneEnterAndOneExitToBothSides) {
    game.loadJson(kGate);
    // The gate covers x from -0.5 to 0.5, so the ball touches it with its centre at -1, after 0.3
    // s, and leaves at 1, after 0.5 s. At 0.35 s it is inside, with the exit still to come.
    game.seconds(0.35);
    EXPECT_EQ(log("Gate"), (Log{"trigger enter Ball"}));
    game.seconds(1);
    EXPECT_EQ(log("Gate"), (Log{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_EQ(log("Ball"), (Log{"trigger enter Gate", "trigger exit Gate"}));
    EXPECT_GT(game.find("Ball").transform().position().x, 5.0f);  // a trigger does not stop it
}

// The colliders sit on child objects while the body is on their parent. The gate must be told
// which child touched it, not just which body.
TEST_F(Physics, EachOfTwoPlayerCollidersOfOneBodyReports) {
    game.loadJson(R"({ "objects": [
      { "name": "Gate", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [1, 4, 4] }, { "type": "ContactLog" } ] },
      { "name": "Bike", "position": [-4, 0, 0], "components": [
          { "type": "Rigidbody", "useGravity": false, "velocity": [10, 0, 0] }, { "type": "ContactLog" } ],
        "children": [
          { "name": "Front", "tag": "Player", "position": [0.6, 0, 0],
            "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ] },
          { "name": "Back", "tag": "Player", "position": [-0.6, 0, 0],
            "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ] } ] } ] })");
    game.seconds(1.5);
    // The order follows from the geometry at 10 m/s: Front's leading face reaches the gate at 0.24
    // s and Back's at 0.36 s, then Front's rear face leaves at 0.44 s and Back's at 0.56 s. The
    // two stays overlap, so contacts must be kept per collider and not merged per body.
    EXPECT_EQ(log("Gate"), (Log{"trigger enter Front", "trigger enter Back", "trigger exit Front",
                                "trigger exit Back"}));
    // The body's own object hears about both of its colliders.
    EXPECT_EQ(log("Bike"), (Log{"trigger enter Gate", "trigger enter Gate", "trigger exit Gate",
                                "trigger exit Gate"}));
}

struct EndOfContact {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and must reach
    // everything through the game they are given.
    void (*end)(TestGame&);
    // The side that is not switched off, hidden or destroyed, so its log can still be looked up
    // afterwards.
    const char* heardBy;
    Log expected;
};

void PrintTo(const EndOfContact& c, std::ostream* os) {
    *os << c.name;
}

class ContactEnds : public Physics, public ::testing::WithParamInterface<EndOfContact> {};

TEST_P(ContactEnds, WithAnExitEventAtOnce) {
    game.loadJson(R"({ "objects": [
      { "name": "Gate", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] }, { "type": "ContactLog" } ] },
      { "name": "Ball", "components": [
          { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider" },
          { "type": "ContactLog" } ] } ] })");
    game.seconds(3);  // long enough for the ball to fall asleep inside the trigger
    // Three seconds of overlap must have given a single enter. Falling asleep inside the trigger
    // counts neither as leaving nor as entering again.
    ASSERT_EQ(log(GetParam().heardBy).size(), 1u);
    GetParam().end(game);
    // No frame is run between the action and this check, so disabling a collider or hiding an
    // object must deliver the exit within the call itself. The destruction case runs one frame of
    // its own first.
    EXPECT_EQ(log(GetParam().heardBy), GetParam().expected);
    game.seconds(1);
    EXPECT_EQ(log(GetParam().heardBy), GetParam().expected);  // no second exit, no re-entry
    // A pair left in the world's table would point at a collider that is no longer taking part.
    EXPECT_EQ(world().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ContactEnds,
    ::testing::Values(EndOfContact{"TriggerDisabled",
                                   [](TestGame& g) {
                                       g.component<BoxCollider>("Gate").setEnabled(false);
                                   },
                                   "Ball",
                                   {"trigger enter Gate", "trigger exit Gate"}},
                      EndOfContact{"BodyHidden",
                                   [](TestGame& g) { g.find("Ball").setActive(false); },
                                   "Gate",
                                   {"trigger enter Ball", "trigger exit Ball"}},
                      EndOfContact{"BodyDestroyed",
                                   [](TestGame& g) {
                                       // The one case that lets a frame pass before the exit is
                                       // looked for.
                                       g.engine().destroy(g.find("Ball"));
                                       g.frames(1);
                                   },
                                   "Gate",
                                   {"trigger enter Ball", "trigger exit Ball"}}),
    NamedByPrintTo());

// Counts exits in a place that outlives the scene.
int& exitsHeard() {
    // A static and not a member, because the component that counts goes away with the scene whose
    // end is being tested.
    static int count = 0;
    return count;
}

class ExitCounter : public Component {
public:
    void onTriggerExit(Collider&) override { ++exitsHeard(); }
};

TEST_F(Physics, ASceneThatEndsReportsNoExits) {
    game.types().add<ExitCounter>("ExitCounter");
    // The count lasts as long as the process, so a repeated run of this test would otherwise start
    // with the old value.
    exitsHeard() = 0;
    game.loadJson(R"({ "objects": [
      { "name": "Ball", "components": [
          { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider" } ] },
      { "name": "Gate", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] }, { "type": "ExitCounter" } ] } ] })");
    game.frames(3);
    // Proves that there is a contact to lose. Without one, hearing no exits below would mean
    // nothing.
    ASSERT_EQ(world().contactCount(), 1u);
    // Loading replaces the scene while the ball is still inside the gate. The pair must be dropped
    // without calling hooks on objects that are being torn down, and the frames that follow check
    // that no late exit turns up.
    game.loadJson(R"({ "objects": [ { "name": "Menu" } ] })", "Next");
    EXPECT_EQ(exitsHeard(), 0);
    EXPECT_EQ(world().contactCount(), 0u);
    game.frames(2);
    EXPECT_EQ(exitsHeard(), 0);
}

// A handler that switches off the collider it met, like a stunt ring that ignores re-entry.
class SwitchOffOnEntry : public Component {
public:
    // This changes the set of live colliders while the physics is still handing out the enter
    // events for that very contact.
    void onTriggerEnter(Collider& c) override { c.setEnabled(false); }
};

TEST_F(Physics, AColliderSwitchedOffInsideAnEnterHandlerStillEndsWithAnExit) {
    game.types().add<SwitchOffOnEntry>("SwitchOffOnEntry");
    game.loadJson(R"({ "objects": [
      { "name": "Gate", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [1, 4, 4] }, { "type": "ContactLog" } ] },
      { "name": "Ball", "position": [-4, 0, 0], "components": [
          { "type": "Rigidbody", "useGravity": false, "velocity": [10, 0, 0] },
          { "type": "SphereCollider" }, { "type": "SwitchOffOnEntry" }, { "type": "ContactLog" } ] } ] })");
    game.seconds(1.5);
    // The component that switches the gate off is listed before the log. If the exit were sent
    // from inside that call, the log could hear it ahead of the enter; the expected order requires
    // the enter to reach all listeners first.
    EXPECT_EQ(log("Ball"), (Log{"trigger enter Gate", "trigger exit Gate"}));
    EXPECT_FALSE(game.component<BoxCollider>("Gate").enabled());
}

// Walls across +z: a trigger at 3, a wall on layer 0 at 5, one on layer 8 at 10.
constexpr const char* kWalls = R"({ "objects": [
  { "name": "Mist", "position": [0, 0, 3],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1] } ] },
  { "name": "Near", "position": [0, 0, 5.5], "components": [ { "type": "BoxCollider", "size": [4, 4, 1] } ] },
  { "name": "Far", "layer": 8, "position": [0, 0, 10.5],
    "components": [ { "type": "BoxCollider", "size": [4, 4, 1] } ] } ] })";

struct Cast {
    const char* name;
    // Zero selects raycast and anything above it sphereCast.
    float radius;  // 0: a ray
    // Bit n lets layer n through: ~1u is every layer but 0, and 1u << 3 is layer 3 alone.
    std::uint32_t mask;
    bool triggers;
    const char* hit;  // nullptr: nothing
    // How far the ray or the sphere's centre travels. The near wall's face is at 5.5 - 0.5 = 5, so
    // a sphere of radius 0.5 stops at 4.5.
    float distance;
    // Only TooShort sets it: 4.9 ends just before the face at 5.
    float reach = 20;
};

void PrintTo(const Cast& c, std::ostream* os) {
    *os << c.name;
}

class Casts : public Physics, public ::testing::WithParamInterface<Cast> {};

TEST_P(Casts, ReportTheNearestHitOnTheMaskedLayers) {
    game.loadJson(kWalls);
    const Cast& c = GetParam();
    std::optional<RaycastHit> hit =
        c.radius > 0
            ? world().sphereCast({0, 0, 0}, c.radius, {0, 0, 1}, c.reach, c.mask, c.triggers)
            : world().raycast({0, 0, 0}, {0, 0, 1}, c.reach, c.mask, c.triggers);
    // The world answers a miss with an empty optional, so there is no hit to look into.
    if (!c.hit) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), c.hit);
    EXPECT_EQ(&hit->collider->gameObject(), hit->gameObject);
    EXPECT_NEAR(hit->distance, c.distance, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // For a ray from the origin along +z the point's z equals the distance. For a sphere they
    // differ by its radius, so the comparison would fail.
    if (c.radius == 0) {
        EXPECT_NEAR(hit->point.z, c.distance, 0.02f);
    }
}

// Mist's front face is at 3 - 0.5 = 2.5. With triggers off, the rays must pass through it and
// report the wall behind.
INSTANTIATE_TEST_SUITE_P(
    Physics, Casts,
    ::testing::Values(Cast{"RayAllLayers", 0, kAllLayers, false, "Near", 5},
                      Cast{"RayWithoutLayer0", 0, ~1u, false, "Far", 10},
                      Cast{"RayOnlyLayer3", 0, 1u << 3, false, nullptr, 0},
                      Cast{"RayThroughTriggers", 0, kAllLayers, true, "Mist", 2.5f},
                      Cast{"SphereAllLayers", 0.5f, kAllLayers, false, "Near", 4.5f},
                      Cast{"SphereWithoutLayer0", 0.5f, ~1u, false, "Far", 9.5f},
                      Cast{"TooShort", 0, kAllLayers, false, nullptr, 0, 4.9f}),
    NamedByPrintTo());

TEST_F(Physics, CastsSeeObjectsMovedSinceTheLastStepAndTellChildCollidersApart) {
    game.loadJson(R"({ "objects": [
      { "name": "Body", "position": [0, 0, 5], "components": [ { "type": "Rigidbody", "useGravity": false } ],
        "children": [
          { "name": "Left", "position": [-2, 0, 0], "components": [ { "type": "BoxCollider" } ] },
          { "name": "Right", "position": [2, 0, 0], "components": [ { "type": "BoxCollider" } ] } ] } ] })");
    game.frames(2);
    auto left = world().raycast({-2, 0, 0}, {0, 0, 1}, 20);
    auto right = world().raycast({2, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->gameObject->name(), "Left");
    EXPECT_EQ(right->gameObject->name(), "Right");
    // The hit names the child that carries the collider, but the body is the parent's.
    EXPECT_EQ(right->rigidbody, &game.component<Rigidbody>("Body"));
    game.find("Body").transform().setPosition({0, 0, 8});
    // No frame has run since the move, so the cast itself has to pick up the new transform. The
    // face is now at 8 - 0.5 = 7.5; stale data would give 4.5.
    auto moved = world().raycast({2, 0, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->distance, 7.5f, 0.02f);
}

// A vehicle's ground probe: short rays down onto a long road and a wide island, far from their
// centres, must find the surface to the millimetre.
TEST_F(Physics, ShortRaysDownOntoLongFlatBoxesHitTheirSurfaceExactly) {
    // Both tops lie at y = 0: -0.05 + 0.1 / 2 for the road and -10 + 20 / 2 for the island. A ray
    // from y = 0.3 must therefore travel 0.3 everywhere. The road reaches x = -360, so the probe
    // at -349.9 is close to its end.
    game.loadJson(R"({ "objects": [
      { "name": "Road", "position": [0, -0.05, 0], "scale": [720, 0.1, 16],
        "components": [ { "type": "BoxCollider" } ] },
      { "name": "Island", "position": [0, -10, 500], "scale": [930, 20, 150],
        "components": [ { "type": "BoxCollider" } ] } ] })");
    game.frames(1);
    for (float x : {0.0f, 3.7f, -41.3f, 155.2f, -349.9f}) {
        for (glm::vec3 from : {glm::vec3(x, 0.3f, 5.1f), glm::vec3(x, 0.3f, 460.2f)}) {
            auto hit = world().raycast(from, {0, -1, 0}, 0.8f);
            ASSERT_TRUE(hit) << x << " " << from.z;
            EXPECT_NEAR(hit->distance, 0.3f, 0.001f) << x << " " << from.z;
            EXPECT_GT(hit->normal.y, 0.999f);
        }
    }
}

TEST_F(Physics, AKinematicBodyIgnoresForcesAndGravityButFollowsItsTransform) {
    game.loadJson(R"({ "objects": [
      { "name": "Lift", "position": [0, 2, 0], "components": [
          { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider" } ] } ] })");
    Rigidbody& lift = game.component<Rigidbody>("Lift");
    // The forces are given again before each frame, so that ignoring them is tested over many
    // steps and not just one.
    for (int i = 0; i < 30; ++i) {
        lift.addForce({500, 0, 0});
        lift.addTorque({0, 500, 0});
        game.frames(1);
    }
    const Transform& t = game.find("Lift").transform();
    // Exact on purpose: a kinematic body's transform belongs to the code that sets it, and physics
    // must not write back even a rounded copy.
    EXPECT_EQ(t.position(), glm::vec3(0, 2, 0));
    EXPECT_NEAR(t.eulerAngles().y, 0.0f, 1e-4f);
    game.find("Lift").transform().setPosition({0, 6, 0});
    game.frames(3);
    EXPECT_EQ(t.position(), glm::vec3(0, 6, 0));
    // The collider must have moved too, not only the transform: the box's underside is at 6 - 0.5
    // = 5.5.
    auto hit = world().raycast({0, 0, 0}, {0, 1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.5f, 0.02f);
}

TEST_F(Physics, ABodyThatStopsBeingKinematicFalls) {
    game.loadJson(R"({ "objects": [
      { "name": "Lift", "position": [0, 2, 0], "components": [
          { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider" } ] } ] })");
    game.seconds(0.5);
    game.component<Rigidbody>("Lift").setKinematic(false);
    game.seconds(0.5);
    // Half a second of free fall is about 1.2 m, from 2 down to about 0.8. A body that was not
    // woken by the change would still be at 2.
    EXPECT_LT(game.find("Lift").transform().position().y, 1.0f);
}

TEST_F(Physics, ATriggerFollowsItsRadiusAndItsObjectsScale) {
    game.loadJson(R"({ "objects": [
      { "name": "Turret", "components": [
          { "type": "SphereCollider", "isTrigger": true, "radius": 1 }, { "type": "ContactLog" } ] },
      { "name": "Target", "position": [5, 0, 0], "components": [
          { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider" } ] } ] })");
    game.frames(3);
    EXPECT_TRUE(log("Turret").empty());
    // The shape changes on a collider already in the world. With radius 6 it takes in the target 5
    // away, though neither object has moved.
    game.component<SphereCollider>("Turret").setRadius(6);
    game.frames(3);
    EXPECT_EQ(log("Turret"), (Log{"trigger enter Target"}));
    game.find("Turret").transform().setLocalScale(glm::vec3(0.5f));  // radius 3 now
    game.frames(3);
    EXPECT_EQ(log("Turret"), (Log{"trigger enter Target", "trigger exit Target"}));
}

TEST_F(Physics, AKinematicBodyMovedByCodeIntoATriggerEntersIt) {
    game.loadJson(R"({ "objects": [
      { "name": "Zone", "position": [10, 0, 0], "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] }, { "type": "ContactLog" } ] },
      { "name": "Car", "components": [
          { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider" } ] } ] })");
    game.frames(3);
    EXPECT_TRUE(log("Zone").empty());
    // The car jumps to the middle of the zone without crossing its faces, so the entry has to come
    // from the overlap and not from any movement through the edge.
    game.find("Car").transform().setPosition({10, 0, 0});
    game.frames(3);
    EXPECT_EQ(log("Zone"), (Log{"trigger enter Car"}));
}

// A crate that has come to rest sleeps, and so do scenery and triggers: a trigger that code
// switches on or moves (itself or through its parent) must still tell the crate.
struct SleeperMeetsTrigger {
    const char* name;
    bool zoneOn;            // the zone is on from the start
    const char* zoneStart;  // the zone holder's position
    void (*act)(TestGame&);
    // Only what it hears after the action; the collision with the floor and any earlier entry are
    // left out.
    Log crateHears;
};

void PrintTo(const SleeperMeetsTrigger& c, std::ostream* os) {
    *os << c.name;
}

class SleepingBodies : public Physics, public ::testing::WithParamInterface<SleeperMeetsTrigger> {};

TEST_P(SleepingBodies, HearOfTriggersSwitchedOnOrMovedByCode) {
    const SleeperMeetsTrigger& c = GetParam();
    // The position and the active flag are pasted in as JSON text, so zoneStart must be a complete
    // array. The zone has no position of its own and starts where its holder is.
    game.loadJson(std::string(R"({ "objects": [
      { "name": "Floor", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
      { "name": "Crate", "position": [0, 0.5, 0], "components": [
          { "type": "Rigidbody" }, { "type": "BoxCollider" }, { "type": "ContactLog" } ] },
      { "name": "Holder", "position": )") +
                  c.zoneStart + R"(, "children": [
          { "name": "Zone", "active": )" +
                  (c.zoneOn ? "true" : "false") + R"(, "components": [
              { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3] } ] } ] } ] })");
    game.seconds(4);
    // Asserted because an awake crate would notice the trigger anyway, and the test would pass
    // without showing that a sleeping one is told.
    ASSERT_TRUE(game.component<Rigidbody>("Crate").isSleeping());
    auto& crate = game.component<ContactLog>("Crate");
    // Marks where the new events begin. In ZoneMovedOffIt the crate has already heard the zone's
    // enter, and only the exit should follow.
    const std::size_t before = crate.events.size();
    c.act(game);
    game.frames(3);
    EXPECT_EQ(Log(crate.events.begin() + long(before), crate.events.end()), c.crateHears);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SleepingBodies,
    ::testing::Values(
        SleeperMeetsTrigger{"ZoneSwitchedOnAroundIt",
                            false,
                            "[0, 0, 0]",
                            [](TestGame& g) { g.find("Holder/Zone").setActive(true); },
                            {"trigger enter Zone"}},
        SleeperMeetsTrigger{"ZoneMovedOntoIt",
                            true,
                            "[20, 0, 0]",
                            [](TestGame& g) {
                                // setPosition works in world space. Taken as an offset from the
                                // holder at x = 20, it would leave the zone 20 away and the crate
                                // would hear nothing.
                                g.find("Holder/Zone").transform().setPosition({0, 0.5f, 0});
                            },
                            {"trigger enter Zone"}},
        SleeperMeetsTrigger{"ZoneMovedOffIt",
                            true,
                            "[0, 0, 0]",
                            [](TestGame& g) {
                                // Only the parent is touched here, so the change has to reach the
                                // collider on the child.
                                g.find("Holder").transform().setPosition({20, 0, 0});
                            },
                            {"trigger exit Zone"}},
        SleeperMeetsTrigger{"ZoneCarriedOntoItByItsParent",
                            true,
                            "[20, 0, 0]",
                            [](TestGame& g) {
                                g.find("Holder").transform().setPosition({0, 0.5f, 0});
                            },
                            {"trigger enter Zone"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, AnExplosionPushesBodiesInItsRadiusAwayFromItsCentre) {
    game.loadJson(R"({ "objects": [
      { "name": "East", "position": [2, 0, 0], "components": [
          { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider" } ] },
      { "name": "North", "position": [0, 0, 3], "components": [
          { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider" } ] },
      { "name": "Far", "position": [0, 0, -9], "components": [
          { "type": "Rigidbody", "useGravity": false }, { "type": "SphereCollider" } ] } ] })");
    // The push weakens linearly with the distance to the body, 10 * (1 - d / 5). East at 2 gets 6
    // and North at 3 gets 4, while Far at 9 is outside the radius and must keep a velocity of
    // exactly zero.
    for (const char* name : {"East", "North", "Far"})
        game.component<Rigidbody>(name).addExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    game.frames(2);
    glm::vec3 east = game.component<Rigidbody>("East").velocity();
    glm::vec3 north = game.component<Rigidbody>("North").velocity();
    EXPECT_NEAR(east.x, 10 * (1 - 2 / 5.0f), 1e-3f);
    EXPECT_NEAR(north.z, 10 * (1 - 3 / 5.0f), 1e-3f);
    EXPECT_NEAR(east.z, 0.0f, 1e-4f);
    EXPECT_EQ(game.component<Rigidbody>("Far").velocity(), glm::vec3(0.0f));
}

TEST_F(Physics, LayersThatDoNotCollidePassThroughEachOther) {
    game.loadJson(kDrop);
    // The rule is set for the pair of layers while the crate is still on layer 0. Moving it to
    // layer 9 afterwards must bring an existing collider under that rule.
    world().setLayersCollide(0, 9, false);
    game.find("Crate").setLayer(9);
    game.seconds(1.5);
    // Well below the floor's underside at -1, so the crate has gone right through and is not just
    // sunk into the floor.
    EXPECT_LT(game.find("Crate").transform().position().y, -2.0f);
    EXPECT_TRUE(log("Crate").empty());
}

TEST_F(Physics, AHiddenBodyKeepsItsVelocityForTheOneThatReplacesIt) {
    game.loadJson(kGate);
    game.frames(5);
    game.find("Ball").setActive(false);
    // Read while the object is inactive: the velocity must still be available then, and must be
    // given back when the object is switched on again.
    EXPECT_NEAR(game.component<Rigidbody>("Ball").velocity().x, 10.0f, 1e-3f);
    game.find("Ball").setActive(true);
    game.seconds(0.5);
    EXPECT_NEAR(game.component<Rigidbody>("Ball").velocity().x, 10.0f, 1e-3f);
}

TEST_F(Physics, ContinuousForcesInLocalAxesFollowTheBodysTurn) {
    game.loadJson(R"({ "objects": [
      { "name": "Jet", "rotation": [0, 90, 0], "components": [
          { "type": "Rigidbody", "useGravity": false, "mass": 2 }, { "type": "BoxCollider" } ] } ] })");
    Rigidbody& jet = game.component<Rigidbody>("Jet");
    // Forward (+z) turned 90 degrees about y points along +x; 1 s of a 4 N push on 2 kg.
    for (int i = 0; i < 50; ++i) {
        jet.addRelativeForce({0, 0, 4});
        // Steps the physics directly, so that each force is matched by one step of known length:
        // 50 * 0.02 s = 1 s. Frames would leave the number of steps to the game loop.
        game.engine().physics().physicsStep(0.02f);
    }
    EXPECT_NEAR(jet.velocity().x, 2.0f, 1e-3f);
    // If the force were applied in world axes, the 2 m/s would show up here and x would stay at
    // zero.
    EXPECT_NEAR(jet.velocity().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sky::test

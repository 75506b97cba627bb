/*
 * Drives free ride through a TestGame, first on a small JSON scene and then on the shipped
 * gameplay scene. The Free fixture plays the part of the take-off itself by switching the rig on
 * and calling FreeMode directly. ShippedFree goes the long way: it rides a bike into a pad with a
 * held key, then sets vehicles down inside the rings. Both judge progress by which ring objects
 * are active and by what the arrow's look-at component targets. Frames run after a load, a
 * take-off or a change of place, so that components can react before the checks.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flight/car_size_animation.h"
#include "gameplay/checkpoint.h"
#include "gameplay/free_mode.h"
#include "gameplay/game_manager.h"
#include "gameplay/look_at_target_controller.h"
#include "gameplay/my_look_at.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// Free ride on a small scene: two bikes, start points, a circuit of three rings and a rig that
// carries the arrow in flight.
class Free : public ::testing::Test {
protected:
    // The preferences go in before the load, so that code reading them at scene start finds them.
    // The mode object is switched on here by hand, and one frame follows for its start-up.
    void start(int vehicle, int balance = 480) {
        game.engine().prefs().setInt("SelectedMode", 1);
        game.engine().prefs().setInt("SelectedVehicleIndex", vehicle);
        game.engine().prefs().setInt("TotalEarning", balance);
        game.loadFixture("free_mode.json");
        game.find("Modes/Free").setActive(true);
        game.frames(1);
    }
    FreeMode& free() { return game.component<FreeMode>("Modes/Free"); }
    // Looks at the whole parent chain, so the arrow counts as hidden while just its rig is off.
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    std::vector<bool> rings() {
        return {shown("Circuit/C1"), shown("Circuit/C2"), shown("Circuit/C3")};
    }
    // A bare pointer, so that tests can compare it by identity with what find returns.
    GameObject* aim() { return game.component<myLookAt>("Rig/Arrow").target.get(); }
    // What a take-off's assembly does once the flying vehicle is out.
    void takeOff() {
        // The arrow is a child of the rig and becomes active with it, before the circuit starts
        // and gives it a target.
        game.find("Rig").setActive(true);
        free().activateLevelCheckPoints();
        game.frames(1);
    }

    TestGame game;
};

TEST_F(Free, TheChosenBikeStartsAtTheOnlyStartPointFollowedByTheCamera) {
    // Both bikes run in one engine. start() overwrites the preferences and loads the fixture
    // again, so the second pass does not build on the first bike's position.
    for (int vehicle : {0, 1}) {
        SCOPED_TRACE(vehicle);
        start(vehicle);
        GameObject& bike = game.find("Bikes/Bike" + std::to_string(vehicle));
        EXPECT_TRUE(bike.activeSelf());
        // With two bikes, 1 - vehicle names the other one: Bike1 for 0 and Bike0 for 1.
        EXPECT_FALSE(game.find("Bikes/Bike" + std::to_string(1 - vehicle)).activeSelf());
        EXPECT_LT(glm::distance(bike.transform().position(), glm::vec3(100, 0.6f, -20)), 0.01f);
        EXPECT_NEAR(bike.transform().eulerAngles().y, 90.0f, 0.01f);
        const MotorbikeCamera& camera = game.component<MotorbikeCamera>("BikeCamera");
        EXPECT_EQ(camera.target.get(), &bike);
        ASSERT_EQ(camera.cameraViewPoints.size(), 1u);
        // The camera has to look from the chosen bike's own first child, so a view point left from
        // the other bike would fail here.
        EXPECT_EQ(camera.cameraViewPoints[0].get(), bike.child(0));
        EXPECT_EQ(game.component<Text>("Canvas/Earning/Text").text, "480 XP");
        EXPECT_TRUE(shown("Canvas/MskControls"));
        EXPECT_EQ(rings(), std::vector<bool>({false, false, false})) << "no ring before a take-off";
        EXPECT_FALSE(shown("Rig/Arrow")) << "the arrow rides on the hidden flight rig";
    }
}

// Tries 40 fixed seeds and collects the start points the bike lands on. If three points are
// equally likely, a given one is left out of 40 picks with a chance of (2/3)^40, about one in 11
// million, and fixed seeds make the outcome repeatable.
TEST_F(Free, EveryStartPointCanBeChosen) {
    start(0);
    std::vector<ObjectRef> starts;
    for (const char* name : {"A", "B", "C"})
        starts.emplace_back(&game.find(std::string("Starts/") + name));
    // Replaces the fixture's single start point, with which a random choice could not be told from
    // a fixed one.
    free().randomPlayerSpawnPositions = starts;
    std::set<GameObject*> chosen;
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        free().seedStart(seed);
        free().spawnPlayerVehicle();
        const glm::vec3 at = game.find("Bikes/Bike0").transform().position();
        for (const ObjectRef& s : starts)
            if (glm::distance(at, s->transform().position()) < 0.01f) chosen.insert(s.get());
    }
    // The set holds a start point once however often it is hit, so equal sizes mean that all three
    // were reached.
    EXPECT_EQ(chosen.size(), starts.size());
}

TEST_F(Free, TheCircuitShowsOneRingAtATimeAndWaitsAfterTheLastForTheNextTakeOff) {
    start(0);
    takeOff();
    EXPECT_EQ(rings(), std::vector<bool>({true, false, false}));
    EXPECT_EQ(aim(), &game.find("Circuit/C1"));
    EXPECT_TRUE(shown("Rig/Arrow"));
    EXPECT_TRUE(game.logged("Arrow--->>Arrow"));
    // What has to hold right after one call to checkpointPassed.
    struct Pass {
        std::vector<bool> rings;
        const char* aim;
        int due;
    };
    // The last row is the wrap-around: after C3 no ring shows, yet the arrow and the due index are
    // already back at C1 and 0, ready for the next take-off.
    const Pass passes[] = {{{false, true, false}, "Circuit/C2", 1},
                           {{false, false, true}, "Circuit/C3", 2},
                           {{false, false, false}, "Circuit/C1", 0}};
    for (const Pass& p : passes) {
        // No frame runs between this call and the checks, so the rings and the arrow must change
        // inside the call itself.
        free().checkpointPassed();
        EXPECT_EQ(rings(), p.rings) << p.aim;
        EXPECT_EQ(aim(), &game.find(p.aim));
        EXPECT_EQ(free().dueCheckpoint(), p.due);
    }
    EXPECT_TRUE(game.logged("No of Childs---->>>1"));
    EXPECT_TRUE(game.logged("Checkpoint Count--->>  2"));
    // Two idle seconds show that no timer brings the first ring back.
    game.seconds(2);
    EXPECT_EQ(rings(), std::vector<bool>({false, false, false})) << "nothing until a take-off";
    takeOff();
    EXPECT_EQ(rings(), std::vector<bool>({true, false, false})) << "the circuit again";
}

TEST_F(Free, AConversionByTheConvertButtonShowsNoRing) {
    start(0);
    game.find("Rig").setActive(true);
    // In free ride this call is expected to show no ring, whatever its name suggests. The ring
    // comes from activateLevelCheckPoints, which takeOff() uses.
    free().activateLevelFirstCheckpoint();
    game.frames(1);
    EXPECT_EQ(rings(), std::vector<bool>({false, false, false}));
}

TEST_F(Free, TheCareerArrowStaysHidden) {
    start(0);
    // activeSelf is the stricter question here: an arrow under an inactive jet would be out of
    // sight anyway, but it must be switched off itself.
    EXPECT_FALSE(game.find("Jets/Jet0/Guidance/Arrow").activeSelf());
    takeOff();
    game.frames(2);
    EXPECT_FALSE(game.find("Jets/Jet0/Guidance/Arrow").activeSelf());
    // Code that looks the arrow up by its tag has to get the one on the rig.
    EXPECT_EQ(game.engine().findWithTag("takeoffarrow"), &game.find("Rig/Arrow"));
}

TEST_F(Free, ASceneWithoutStartPointsLeavesTheBikeWhereItIsAndSaysSo) {
    start(0);
    const glm::vec3 before = game.find("Bikes/Bike0").transform().position();
    // An empty list leaves nothing to pick from, so the spawn has to return early with a message
    // instead of indexing into it.
    free().randomPlayerSpawnPositions.clear();
    free().spawnPlayerVehicle();
    // Compared without a tolerance: no frame runs after the first reading, so physics has no
    // chance to shift the bike.
    EXPECT_EQ(game.find("Bikes/Bike0").transform().position(), before);
    EXPECT_TRUE(game.logged(
        "error: FreeMode: the scene gives no start point; the vehicle stays where it is"));
}

// The shipped scene in free ride: a real take-off at the plaza shows the circuit's first ring,
// with the free-ride arrow ahead of the jet on screen and the career's arrow hidden; the whole
// circuit flown leaves nothing shown.
class ShippedFree : public ::testing::Test {
protected:
    // Unlike the small scene, nothing switches the mode object on by hand here; the stored mode
    // has to do it during the load.
    void start() {
        PreferenceStore& prefs = game.engine().prefs();
        prefs.setInt("SelectedMode", 1);
        prefs.setInt("SelectedVehicleIndex", 0);
        prefs.setInt("PartAttached", 0);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
    }
    GameObject& bike() { return game.find("Bikes/Bike0"); }
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    GameObject& circuit() { return game.find("FreeRide/Circuit"); }
    // Counts the rings' own flags, adding true as 1, so a ring left on under an inactive parent
    // would still be counted.
    int ringsShown() {
        int n = 0;
        for (std::size_t i = 0; i < circuit().childCount(); ++i)
            n += circuit().child(i)->activeSelf();
        return n;
    }
    void takeOffAtThePlaza() { takeOffFrom({260, 0.6f, -360}, 90); }
    // Rides into the pad straight ahead until the take-off swaps the bike for its jet.
    void takeOffFrom(glm::vec3 at, float heading) {
        bike().transform().setPosition(at);
        bike().transform().setEulerAngles({0, heading, 0});
        // Clears speed left from earlier riding, so that the run into the pad begins at rest.
        bike().getComponent<Rigidbody>()->setVelocity({});
        game.holdKey("w");
        // Gives up after 1800 frames, which is thirty seconds at 60 frames a second, and stops as
        // soon as the bike is swapped out.
        for (int i = 0; i < 60 * 30 && bike().activeSelf(); ++i)
            game.frames(1);
        game.releaseKey("w");
        // A fatal assertion leaves just this helper, not the test that called it, so the tests
        // check plane() again afterwards.
        ASSERT_FALSE(bike().activeSelf()) << "the take-off never swapped the bike";
        game.frames(2);
    }
    // Read anew from the bike at each call, so after a second take-off it gives the new jet.
    GameObject* plane() { return bike().getComponent<CarSizeAnimation>()->planeVeicle.get(); }
    // Through ring k along its axis.
    void flyThrough(GameObject& plane, const GameObject& ring) {
        const Transform& r = ring.transform();
        // Five stops from 12 units behind the ring to 12 beyond it, with two frames at each, let
        // the physics see the jet enter and leave instead of jumping across.
        for (float along : {-12.0f, -4.0f, 0.0f, 4.0f, 12.0f}) {
            plane.transform().setPosition(r.position() + along * r.forward());
            game.frames(2);
        }
    }

    TestGame game;
};

TEST_F(ShippedFree, TheBikeStartsOnARoadAndTheCircuitFollowsATakeOff) {
    start();
    EXPECT_TRUE(bike().activeSelf()) << "free ride shows the chosen bike";
    const glm::vec3 at = bike().transform().position();
    bool atAStart = false;
    // The tolerance is 0.5 rather than the small scene's 0.01, because frames have already run and
    // the bike may have settled on its wheels.
    for (const ObjectRef& s : game.component<FreeMode>("Modes/FreeMode").randomPlayerSpawnPositions)
        atAStart = atAStart || glm::distance(s->transform().position(), at) < 0.5f;
    EXPECT_TRUE(atAStart) << at.x << "," << at.z;
    EXPECT_EQ(game.component<MotorbikeCamera>("CameraRig").target.get(), &bike());
    EXPECT_TRUE(shown("Controls/MskControls"));
    EXPECT_GE(circuit().childCount(), 8u);
    EXPECT_EQ(ringsShown(), 0);

    takeOffAtThePlaza();
    ASSERT_NE(plane(), nullptr);
    EXPECT_EQ(ringsShown(), 1);
    EXPECT_TRUE(circuit().child(0)->activeSelf());
    EXPECT_FALSE(game.find("Jets/Jet0/Guidance/Arrow").activeInHierarchy());
    const GameObject* arrow = game.engine().findWithTag("takeoffarrow");
    ASSERT_NE(arrow, nullptr) << "the free-ride arrow shows in flight";
    EXPECT_EQ(arrow->getComponent<myLookAt>()->target.get(), circuit().child(0));
    // Half a second lets the jet's camera take up its place before the arrow's position on screen
    // is measured.
    game.seconds(0.5);
    const glm::vec3 seen = game.component<Camera>("JetCam/Lens")
                               .worldToViewportPoint(arrow->transform().position(), 16.0f / 9);
    // Viewport x and y run from 0 to 1 across the picture and a positive z lies in front of the
    // lens, so the arrow must be well inside the edges.
    EXPECT_TRUE(seen.z > 0 && seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.2f && seen.y < 0.9f)
        << "the arrow is on screen: " << seen.x << "," << seen.y;

    GameObject& jet = *plane();
    // A kinematic body is not pulled by gravity, so the jet stays where flyThrough puts it.
    jet.getComponent<Rigidbody>()->setKinematic(true);
    // Read after the take-off, so the comparison below covers the rings alone.
    const int balance = game.engine().prefs().getInt("TotalEarning");
    for (std::size_t k = 0; k < circuit().childCount(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(circuit().child(k)->activeSelf());
        flyThrough(jet, *circuit().child(k));
        EXPECT_FALSE(circuit().child(k)->activeSelf());
    }
    EXPECT_EQ(ringsShown(), 0) << "the circuit's end shows nothing until the next take-off";
    EXPECT_EQ(game.engine().prefs().getInt("TotalEarning"), balance) << "rings pay nothing";
    EXPECT_FALSE(shown("Panels/Complete"));
}

// Beside the helipad free ride builds the mast of its hover rings from the scene's template and
// shows the rings one at a time, the mast's arrow on the one due; anything flying through them
// moves the chain on, and after the last the arrow goes. Other modes build none of it.
TEST_F(ShippedFree, TheHoverRingsByTheHelipadShowOneAtATimeWithTheMastsArrow) {
    start();
    // The engine's find returns a pointer that can be null, which suits an object whose absence is
    // a valid answer, as in the other modes below.
    GameObject* mast = game.engine().find("HoverMast");
    ASSERT_NE(mast, nullptr) << "free ride builds the mast";
    EXPECT_TRUE(mast->activeInHierarchy());
    EXPECT_LT(glm::distance(mast->transform().position(),
                            game.find("Templates/HoverMast").transform().position()),
              1e-3f);
    EXPECT_FALSE(game.find("Templates/HoverMast").activeInHierarchy());
    GameObject& chain = game.find("Modes/FreeMode/HoverRings");
    const auto& arrow = game.component<LookAtTargetController>("Modes/FreeMode/HoverRings/Arrow");
    std::vector<GameObject*> rings;
    for (std::size_t k = 0; k < chain.childCount(); ++k)
        if (chain.child(k)->getComponent<Checkpoint>()) rings.push_back(chain.child(k));
    ASSERT_GE(rings.size(), 3u);
    bike().getComponent<Rigidbody>()->setKinematic(true);
    for (std::size_t k = 0; k < rings.size(); ++k) {
        SCOPED_TRACE(k);
        for (std::size_t other = 0; other < rings.size(); ++other)
            EXPECT_EQ(rings[other]->activeSelf(), other == k);
        EXPECT_EQ(arrow.Target.get(), rings[k]);
        bike().transform().setPosition(rings[k]->transform().position());
        game.frames(2);
        // Leaves the ring before the next one is tried, so that each placement counts as a fresh
        // entry.
        bike().transform().setPosition({400, 0.6f, -345});
        game.frames(2);
    }
    for (GameObject* ring : rings)
        EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(arrow.gameObject().activeSelf()) << "the arrow goes after the last ring";

    // Loading replaces the scene, so the mast, ring and arrow references taken above must not be
    // used from here on.
    for (int mode : {0, 2}) {
        game.engine().prefs().setInt("SelectedMode", mode);
        game.engine().prefs().setInt("selectedLevelNumber", 1);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
        EXPECT_EQ(game.engine().find("HoverMast"), nullptr) << "mode " << mode;
        EXPECT_FALSE(game.find("Modes/FreeMode/HoverRings/Ring1").activeInHierarchy());
    }
}

// The plaza's pad is spent after its take-off: RIDE brings the bike down, and the pad on Tutorial
// Row grows the wings on again and starts the circuit over at its first ring.
TEST_F(ShippedFree, RideAndATakeOffAtAnotherPadStartTheCircuitAgain) {
    start();
    takeOffAtThePlaza();
    GameObject* first = plane();
    ASSERT_NE(first, nullptr);
    // Nobody flies it while the take-off settles: left alone it would sink off the runway's end
    // into the sea, which ends the ride.
    first->getComponent<Rigidbody>()->setKinematic(true);
    game.seconds(2.5);
    for (std::size_t k = 0; k < circuit().childCount(); ++k)
        flyThrough(*first, *circuit().child(k));
    ASSERT_EQ(ringsShown(), 0);
    // Physics gets the jet back before RIDE, so the landing runs under normal conditions.
    first->getComponent<Rigidbody>()->setKinematic(false);
    game.click("Controls/JetControls/ToBike");
    game.seconds(2.5);
    ASSERT_TRUE(bike().activeSelf()) << "RIDE brings the bike back";

    takeOffFrom({-630, 0.6f, 40}, 0);
    GameObject* second = plane();
    ASSERT_NE(second, nullptr) << "the second take-off makes a jet";
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->activeSelf());
    // The first jet is switched off rather than destroyed, which is why its pointer can still be
    // used here.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(ringsShown(), 1);
    EXPECT_TRUE(circuit().child(0)->activeSelf());
    EXPECT_EQ(game.engine().findWithTag("takeoffarrow")->getComponent<myLookAt>()->target.get(),
              circuit().child(0));
}

}  // namespace
}  // namespace sky::test

#include <gtest/gtest.h>

#include "gameplay/checkpoint_controller.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/mode_controller.h"
#include "gameplay/my_look_at.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/scene/type_registry.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// Stands in for the three mode controllers: counts the passes reported to it.
class PassCounter : public Component, public ModeController {
public:
    // Each mode's object holds its own count, so a test can tell which controller heard of a pass.
    int passes = 0;
    void activateLevelCheckPoints() override {}
    void activateLevelFirstCheckpoint() override {}
    void checkpointPassed() override { ++passes; }
};

class Checkpoints : public ::testing::Test {
protected:
    // The mode and the PassCounter type must be in place before the load, because the scene
    // creates that component by its registered name.
    void start(int mode) {
        game.engine().prefs().setInt("SelectedMode", mode);
        game.types().add<PassCounter>("PassCounter");
        game.loadFixture("checkpoints.json");
        game.frames(1);
    }
    // Puts an object's origin at z (x stays) and lets the physics see it.
    void moveTo(const char* path, float z, float x = 0) {
        // The object jumps there without crossing the space between, so a move from one side of
        // the ring to the other would not enter it; tests stop at 0 first.
        game.find(path).transform().setPosition({x, 0, z});
        game.frames(3);
    }
    int reports(const char* mode) { return game.component<PassCounter>(mode).passes; }
    int tutorialPasses() { return reports("Modes/Tutorial"); }
    int collected() { return game.countLogged("Checkpoint Collected"); }

    TestGame game;
};

// The ring is 2 m deep around z = 0; the player's two colliders sit 1 m ahead and behind.
TEST_F(Checkpoints, APassCountsWhenThePlayerLeavesOncePerEntry) {
    // With the player at 1.8 its colliders are centred at 2.8 and 0.8, and the ring ends at 1: the
    // front one is out and the back one in. That first exit uses up the entry, so the second exit
    // at 4 adds nothing. Leaving backwards to -4 counts as well.
    start(0);
    moveTo("Player", 0);  // both colliders inside
    EXPECT_EQ(tutorialPasses(), 0) << "an entry never counts";
    moveTo("Player", 1.8f);  // the front collider has left, the back one is still inside
    EXPECT_EQ(tutorialPasses(), 1);
    moveTo("Player", 4);  // the back collider leaves without a new entry
    EXPECT_EQ(tutorialPasses(), 1);
    EXPECT_EQ(collected(), 1);
    moveTo("Player", 0);  // a new entry arms it again
    moveTo("Player", -4);
    EXPECT_EQ(tutorialPasses(), 2);
    EXPECT_EQ(collected(), 2);
}

// The second half is the harder case: the player's pass has been counted but its back collider is
// still inside. If the stranger's entry armed the ring again, that collider's exit at 4 would
// count a second pass.
TEST_F(Checkpoints, AnotherObjectNeitherArmsNorCounts) {
    start(0);
    moveTo("Stranger", 0);
    moveTo("Stranger", 20);
    EXPECT_EQ(tutorialPasses(), 0);
    moveTo("Player", 0);
    moveTo("Player", 1.8f);
    ASSERT_EQ(tutorialPasses(), 1);
    moveTo("Stranger", 0);  // while the player's back collider is still inside
    moveTo("Stranger", -20);
    moveTo("Player", 4);
    EXPECT_EQ(tutorialPasses(), 1);
}

struct ModeCase {
    int mode;
    const char* told;  // the controller that hears of the pass, or nullptr
};

// Null is replaced by a word because streaming a null character pointer is undefined.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " tells " << (c.told ? c.told : "nobody");
}

class PassesByMode : public Checkpoints, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PassesByMode, GoToTheControllerOfTheModeBeingPlayed) {
    start(GetParam().mode);
    moveTo("Player", 0);
    moveTo("Player", 20);
    for (const char* mode : {"Modes/Tutorial", "Modes/Free", "Modes/Career"}) {
        // The null test comes first, since a string must not be compared with a null pointer. In
        // mode 7 told is false for all three controllers.
        const bool told = GetParam().told && std::string(mode) == GetParam().told;
        EXPECT_EQ(reports(mode), told ? 1 : 0) << mode;
    }
    EXPECT_EQ(collected(), 1) << "logged in every mode, known or not";
}

INSTANTIATE_TEST_SUITE_P(CheckPointCollect, PassesByMode,
                         ::testing::Values(ModeCase{0, "Modes/Tutorial"}, ModeCase{1, "Modes/Free"},
                                           ModeCase{2, "Modes/Career"}, ModeCase{7, nullptr}),
                         NamedByPrintTo());

// The ring is still off 1.8 seconds after the entry frames and on again at 2.1, which brackets the
// two seconds. Switching the player off in between shows that the wait does not depend on the
// vehicle that set it off.
TEST_F(Checkpoints, AStuntRingIsNoTriggerForTwoSecondsAfterTheVehicleEntersIt) {
    start(1);
    Collider& ring = game.component<Collider>("StuntRing");
    moveTo("Player", 0, 100);
    EXPECT_FALSE(ring.enabled());
    game.find("Player").setActive(false);  // converted into the flying form meanwhile
    game.seconds(1.8);
    EXPECT_FALSE(ring.enabled());
    game.seconds(0.3);
    EXPECT_TRUE(ring.enabled());
}

TEST_F(Checkpoints, OtherTagsAreNotPausedByIgnore) {
    start(1);
    moveTo("Player", 0);
    EXPECT_TRUE(game.component<Collider>("Ring").enabled());
}

TEST_F(Checkpoints, AChainShowsItsCheckpointsOneAtATimeAndHidesTheArrowAfterTheLast) {
    start(1);
    CheckpointController& chain = game.component<CheckpointController>("Chain");
    GameObject& arrow = game.find("Chain/Arrow");
    const char* names[] = {"Chain/C0", "Chain/C1", "Chain/C2"};
    // Positions of the three checkpoints. The last lies to the side of the second, so the arrow
    // has to turn and cannot pass by keeping its heading.
    const glm::vec3 spots[] = {{0, 0, 500}, {0, 0, 550}, {40, 0, 550}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(game.find(names[j]).activeSelf(), i == j) << i << " " << j;
        EXPECT_EQ(chain.CheckpointId, i);
        const glm::vec3 toTarget = glm::normalize(spots[i] - arrow.transform().position());
        EXPECT_GT(glm::dot(arrow.transform().forward(), toTarget), 0.999f)
            << "the arrow looks at " << i;
        // The chain advances for the stranger too, so it does not ask for the player as the rings
        // above do.
        game.find("Stranger").transform().setPosition(spots[i]);
        game.frames(3);
    }
    for (const char* name : names)
        EXPECT_FALSE(game.find(name).activeSelf()) << name;
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_FALSE(chain.CurrentCheckpoint);
    EXPECT_EQ(game.countLogged("Activate"), 3);
}

// After one frame the arrow must be nearer to the target but still more than about 8 degrees off
// (0.99), which rules out both standing still and snapping round. Four seconds are enough for it
// to settle.
TEST_F(Checkpoints, ASmoothArrowTurnsPartWayEachFrameAndSettlesOnItsTarget) {
    start(1);
    LookAtTargetController& arrow = game.component<LookAtTargetController>("Chain/Arrow");
    arrow.smooth = true;
    arrow.damping = 3;
    arrow.Target = &game.find("Marker");
    const glm::vec3 toMarker = glm::normalize(glm::vec3(10, 10, 0) - arrow.transform().position());
    const float before = glm::dot(arrow.transform().forward(), toMarker);
    game.frames(1);
    const float after = glm::dot(arrow.transform().forward(), toMarker);
    EXPECT_GT(after, before);
    EXPECT_LT(after, 0.99f);
    game.seconds(4);
    EXPECT_GT(glm::dot(arrow.transform().forward(), toMarker), 0.999f);
}

TEST_F(Checkpoints, AGuidanceArrowKeepsItsRotationUntilGivenATarget) {
    start(1);
    GameObject& pointer = game.find("Pointer");
    const glm::quat before = pointer.transform().rotation();
    game.frames(5);
    // The absolute value is needed because a quaternion and its negative stand for the same
    // rotation.
    EXPECT_GT(std::abs(glm::dot(pointer.transform().rotation(), before)), 0.99999f);
    game.component<myLookAt>("Pointer").target = &game.find("Marker");
    game.frames(1);
    EXPECT_GT(glm::dot(pointer.transform().forward(), glm::normalize(glm::vec3(10, 10, 0))),
              0.999f);
    // A right axis with no vertical part means the arrow has not rolled while pitching up to the
    // marker.
    EXPECT_NEAR(pointer.transform().right().y, 0.0f, 1e-4f) << "world up keeps it level";
}

// The copy must be a separate, active object that keeps the template's position and 90 degree
// turn; finding Tower under it shows that children are copied too.
TEST_F(Checkpoints, TheEnvironmentIsCopiedWhereItsTemplateStands) {
    start(1);
    GameObject* environment = game.component<GamePlayManager>("World").createdEnvironment();
    ASSERT_NE(environment, nullptr);
    EXPECT_NE(environment, &game.find("Templates/Environment"));
    EXPECT_TRUE(environment->activeInHierarchy());
    EXPECT_NEAR(glm::distance(environment->transform().position(), glm::vec3(3, 4, 5)), 0.0f,
                1e-4f);
    EXPECT_NEAR(environment->transform().eulerAngles().y, 90.0f, 1e-3f);
    ASSERT_NE(environment->findChild("Tower"), nullptr);
}

}  // namespace
}  // namespace sky::test

/*
 * Plays career mode from level start to payout and checks what a player would see: counters,
 * panels, arrow target, sounds, log lines and the stored balance. One group of tests runs on a
 * small JSON fixture, where preferences are written first, the scene is loaded and frames are
 * stepped so that career can start. Passes are made by placing the jet before, in and beyond a
 * checkpoint, so counting runs through the game's own trigger handling. The other group loads the
 * real gameplay scene and checks its rings, numbers and clearances before playing its first level.
 */
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/career_mode.h"
#include "gameplay/check_point_collect.h"
#include "gameplay/my_look_at.h"
#include "platform/anim/animation.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// Defaults for a run; a test names only the fields it changes, so `{.balance = 1000}` still means
// level 1 with nothing completed and vehicle 0.
struct Start {
    int level = 1;
    int completed = 0;
    int vehicle = 0;
    int balance = 1000;
};

class Career : public ::testing::Test {
protected:
    // The manager starts on the first frame and switches career on; career starts on the next.
    void start(Start s) {
        // All preferences are written before the scene loads, because the objects that start
        // during the two frames below must already find them.
        PreferenceStore& p = prefs();
        p.setInt("SelectedMode", 2);
        p.setInt("selectedLevelNumber", s.level);
        p.setInt("careerModeLevelsCompleted", s.completed);
        p.setInt("SelectedVehicleIndex", s.vehicle);
        p.setInt("TotalEarning", s.balance);
        // Kept for jet(), bike() and jetArrow(), which build their object paths from it; a stale
        // value would make them look at the wrong vehicle.
        vehicle = s.vehicle;
        game.loadFixture("career_mode.json");
        game.frames(2);
    }
    PreferenceStore& prefs() { return game.engine().prefs(); }
    CareerMode& career() { return game.component<CareerMode>("Modes/Career"); }
    GameObject& jet() { return game.find("Jets/Jet" + std::to_string(vehicle)); }
    GameObject& bike() { return game.find("Bikes/Bike" + std::to_string(vehicle)); }
    std::string text(const char* path) { return game.component<Text>(path).text; }
    std::string counter() { return text("Canvas/Status/Text"); }
    // Null when the arrow has no target, which is what a level that does not exist must leave
    // behind.
    GameObject* aim() { return game.component<myLookAt>(jetArrow()).target.get(); }
    std::string jetArrow() { return "Jets/Jet" + std::to_string(vehicle) + "/Guidance/Arrow"; }
    bool shown(const std::string& path) { return game.find(path).activeInHierarchy(); }

    // What the end of the conversion into the flying form does in career.
    void convert() {
        // The jet takes over the bike's position and is switched on before career is told. The
        // arrow hangs below the jet, and the log shows it: "Arrow--->>null" at the level start,
        // "Arrow--->>Arrow" once the jet is on.
        jet().transform().setPosition(bike().transform().position());
        bike().setActive(false);
        jet().setActive(true);
        jet().child(0)->setActive(true);
        career().activateLevelFirstCheckpoint();
        game.frames(1);
    }
    void backToTheBike() {
        jet().setActive(false);
        bike().setActive(true);
        game.frames(1);
    }
    // Flies the jet straight through a checkpoint along +Z.
    void flyThrough(const std::string& path) {
        // Read once, so the three stops share one centre: 10 units before it, on it and 10 beyond.
        // Each stop lasts three frames to let physics report entering and leaving the trigger.
        const glm::vec3 at = game.find(path).transform().position();
        for (float dz : {-10.0f, 0.0f, 10.0f}) {
            jet().transform().setPosition(at + glm::vec3(0, 0, dz));
            game.frames(3);
        }
    }
    // Follows child order, which must be the order the checkpoints are due in, since a checkpoint
    // is shown only after the one before it has been passed.
    void flyWholeLevel(int level) {
        GameObject& l = game.find("Levels/Level" + std::to_string(level));
        for (std::size_t i = 0; i < l.childCount(); ++i)
            flyThrough(l.child(i)->path());
    }
    // The reward on the complete panel, after checking its form.
    int shownReward() {
        // The whole text has to match, so "512 XP" gives 512. Other text fails the expectation and
        // gives -1, which lies below every reward range and keeps std::stoi from throwing on an
        // empty group. The text needs a named string because the match holds iterators into it.
        std::smatch m;
        const std::string earned = text("Canvas/Complete/Earned");
        EXPECT_TRUE(std::regex_match(earned, m, std::regex("(\\d+) XP"))) << earned;
        return m.empty() ? -1 : std::stoi(m[1]);
    }

    TestGame game;
    int vehicle = 0;
};

TEST_F(Career, TheLevelStartPlacesTheVehicleAndShowsTheBriefing) {
    start({.level = 2, .vehicle = 1, .balance = 1234});
    GameObject& start = game.find("Starts/Level2");
    EXPECT_TRUE(bike().activeSelf());
    EXPECT_FALSE(game.find("Bikes/Bike0").activeSelf());
    EXPECT_LT(glm::distance(bike().transform().position(), start.transform().position()), 0.01f);
    EXPECT_NEAR(bike().transform().eulerAngles().y, 20.0f, 0.01f);
    MotorbikeCamera& camera = game.component<MotorbikeCamera>("BikeCamera");
    EXPECT_EQ(camera.target.get(), &bike());
    ASSERT_EQ(camera.cameraViewPoints.size(), 1u);
    EXPECT_EQ(camera.cameraViewPoints[0].get(), &game.find("Bikes/Bike1/View"));
    EXPECT_TRUE(shown("Canvas/Instructions"));
    EXPECT_TRUE(shown("Stunts"));
    EXPECT_TRUE(shown("Levels/Level2/C1"));
    EXPECT_FALSE(shown("Levels/Level2/C2"));
    EXPECT_FALSE(shown("Levels/Level1"));
    EXPECT_TRUE(shown("Canvas/Status"));
    EXPECT_EQ(counter(), "0/2");
    EXPECT_EQ(text("Canvas/Earning/Text"), "1234 XP");
    // Reads the arrow's own flag only, so it can be true while the jet above it is switched off.
    EXPECT_TRUE(game.find(jetArrow()).activeSelf()) << "the arrow waits on the flying twin";
    for (const char* line :
         {"Total Checkpoints in level 2 is 2", "CURRENT LEVEL --->>> : 2", "Arrow--->>null"})
        EXPECT_TRUE(game.logged(line)) << line;

    career().cancelInstructionPanel();
    EXPECT_FALSE(shown("Canvas/Instructions"));
    EXPECT_TRUE(shown("Canvas/MskControls"));
}

TEST_F(Career, APassCountsFlashesAndShowsTheNextCheckpoint) {
    start({});
    convert();
    EXPECT_EQ(aim(), &game.find("Levels/Level1/C1"));
    EXPECT_TRUE(game.logged("Arrow--->>Arrow"));
    // Drops whatever played during the start and the conversion, so the count at the end belongs
    // to this one pass.
    game.sounds().clear();
    flyThrough("Levels/Level1/C1");
    EXPECT_EQ(counter(), "1/3");
    EXPECT_FALSE(shown("Levels/Level1/C1"));
    EXPECT_TRUE(shown("Levels/Level1/C2"));
    EXPECT_EQ(aim(), &game.find("Levels/Level1/C2"));
    EXPECT_EQ(game.countLogged("Checkpoint Collected"), 1);
    EXPECT_TRUE(game.logged("No of Childs---->>>3"));
    EXPECT_TRUE(game.logged("nCheckpoint Count--->>  0"));
    EXPECT_TRUE(shown("Canvas/Flash"));
    EXPECT_EQ(game.component<Animation>("Canvas/Flash").currentState(), "Flash");
    EXPECT_EQ(game.sounds().heardCount("whoosh"), 1);
}

TEST_F(Career, ConvertingAgainReAimsAtTheDueCheckpointWithoutSkippingOne) {
    start({});
    convert();
    flyThrough("Levels/Level1/C1");
    // If a conversion moved the target on, the first repeat would already aim at C3 or change
    // "1/3". The second repeat catches a drift that builds up over several conversions.
    for (int i = 0; i < 2; ++i) {
        backToTheBike();
        convert();
        EXPECT_EQ(aim(), &game.find("Levels/Level1/C2")) << "conversion " << i;
        EXPECT_EQ(counter(), "1/3");
    }
    EXPECT_FALSE(shown("Levels/Level1/C1"));
    EXPECT_TRUE(shown("Levels/Level1/C2"));
    flyThrough("Levels/Level1/C2");
    EXPECT_EQ(aim(), &game.find("Levels/Level1/C3"));
    EXPECT_EQ(counter(), "2/3");
}

TEST_F(Career, TheLastCheckpointPaysOnceAndHandsOverToTheCompletePanel) {
    start({.balance = 1000});
    convert();
    flyWholeLevel(1);
    EXPECT_EQ(counter(), "3/3");
    for (const char* c : {"C1", "C2", "C3"})
        EXPECT_FALSE(shown(std::string("Levels/Level1/") + c)) << c;
    // The first pass of level 1 pays its bonus of 200 with the draw.
    const int reward = shownReward();
    // The draw lies in 300 to 399, so with the bonus the panel must show 500 to 599.
    EXPECT_GE(reward, 300 + 200);
    EXPECT_LE(reward, 399 + 200);
    EXPECT_EQ(career().reward(), reward);
    EXPECT_EQ(prefs().getInt("TotalEarning"), 1000 + reward);
    EXPECT_EQ(prefs().getInt("careerModeLevelsCompleted"), 1);
    EXPECT_TRUE(game.logged("Career Mode Completed Levels --->>> 1"));
    EXPECT_TRUE(shown("Canvas/Complete"));
    EXPECT_FALSE(shown("Canvas/Status"));
    EXPECT_EQ(game.engine().time().timeScale, 0.5f);

    // Both ways back into career are tried, a further checkpoint report and a further conversion;
    // neither may pay again or move the counter past 3/3.
    career().incrementTarget();  // a stray report after the end
    convert();
    EXPECT_EQ(prefs().getInt("TotalEarning"), 1000 + reward);
    EXPECT_EQ(counter(), "3/3");
}

// The completed count is given as stored before the run and as expected after it; when the two are
// equal, the run must not advance progress.
struct ProgressCase {
    int level, completed, after;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the same namespace
// as ProgressCase.
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << "level " << c.level << " with " << c.completed << " completed";
}

class Progress : public Career, public ::testing::WithParamInterface<ProgressCase> {};

// Every completion pays the draw; the first pass of a level pays 200 XP a level number on top.
TEST_P(Progress, GrowsOnlyWithTheNextLevelInOrderWhileEveryCompletionPays) {
    start({.level = GetParam().level, .completed = GetParam().completed, .balance = 50});
    convert();
    flyWholeLevel(GetParam().level);
    EXPECT_EQ(prefs().getInt("careerModeLevelsCompleted"), GetParam().after);
    // A changed count marks a first pass. Level 3 with 2 completed ends at 3, so the bonus is 600
    // and the reward 900 to 999; level 5 with 2 completed stays at 2 and pays the bare draw.
    const int bonus = GetParam().after != GetParam().completed ? 200 * GetParam().level : 0;
    const int reward = shownReward();
    EXPECT_GE(reward, 300 + bonus);
    EXPECT_LE(reward, 399 + bonus);
    EXPECT_EQ(prefs().getInt("TotalEarning"), 50 + reward);
}

// The count grows only when the level is the completed count plus one: 1 after 0, 3 after 2, 15
// after 14. The rest are replays (1 after 1, 15 after 15, 2 after 4) and a jump ahead (5 after 2).
INSTANTIATE_TEST_SUITE_P(CareerMode, Progress,
                         ::testing::Values(ProgressCase{1, 0, 1}, ProgressCase{1, 1, 1},
                                           ProgressCase{3, 2, 3}, ProgressCase{5, 2, 2},
                                           ProgressCase{15, 14, 15}, ProgressCase{15, 15, 15},
                                           ProgressCase{2, 4, 4}),
                         NamedByPrintTo());

TEST(CareerRewards, ArePinnedByTheSeedAndSpreadOverTheRange) {
    std::vector<int> rewards;
    // Seed 1 comes first and last so the two runs can be compared, and each seed gets a fresh game
    // so no balance or random state carries over.
    for (std::uint32_t seed : {1u, 2u, 3u, 1u}) {
        TestGame game;
        PreferenceStore& prefs = game.engine().prefs();
        prefs.setInt("SelectedMode", 2);
        // No completed count is stored, so level 4 is not the next one in order and pays no bonus;
        // the balance is then the bare draw, which the 300 to 399 range relies on.
        prefs.setInt("selectedLevelNumber", 4);
        game.loadFixture("career_mode.json");
        game.frames(2);
        CareerMode& career = game.component<CareerMode>("Modes/Career");
        // Must come before the report, because that single report ends the level and makes the
        // draw.
        career.seedReward(seed);
        career.incrementTarget();
        rewards.push_back(prefs.getInt("TotalEarning"));
        EXPECT_EQ(rewards.back(), career.reward());
        EXPECT_GE(rewards.back(), 300);
        EXPECT_LE(rewards.back(), 399);
    }
    EXPECT_EQ(rewards[0], rewards[3]);
    // Two different seeds may happen to draw the same number; only three equal draws fail.
    EXPECT_FALSE(rewards[0] == rewards[1] && rewards[1] == rewards[2]);
}

class MissingLevels : public Career, public ::testing::WithParamInterface<int> {};

// After the error is logged, conversion and a checkpoint report must still be harmless: the
// default balance of 1000 stays and the arrow gets no target.
TEST_P(MissingLevels, AreLoggedAndStartNothing) {
    start({.level = GetParam()});
    EXPECT_TRUE(
        game.logged("error: CareerMode: the scene has no level " + std::to_string(GetParam())));
    EXPECT_EQ(counter(), "0/0");
    convert();
    career().incrementTarget();
    EXPECT_EQ(prefs().getInt("TotalEarning"), 1000);
    EXPECT_EQ(aim(), nullptr);
}

// One below the first level, one past the fifteenth, and a negative number.
INSTANTIATE_TEST_SUITE_P(CareerMode, MissingLevels, ::testing::Values(0, 16, -3),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, while "level -3" has a space and a minus sign.
                             return caseName("level " + std::to_string(info.param));
                         });

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The world-space box of a solid piece of scenery, from its collider's corners.
struct Box {
    // Starts inside out, so the first corner taken in sets both bounds.
    glm::vec3 lo{1e9f}, hi{-1e9f};
    // Distance from a point to the box, zero inside it. For a box from 0 to 10 on each axis and
    // the point (13, 5, 14), the excesses are 3, 0 and 4, giving 5.
    float gap(const glm::vec3& p) const {
        return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f)));
    }
};

// The three low bits of the corner number choose the sign on x, y and z: corner 5 is +x, -y, +z. A
// rotated collider gets a larger axis-aligned box around it, so measured gaps can come out too
// small but not too large, apart from rounding.
Box boxOf(const BoxCollider& c) {
    Box b;
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 local = c.center() + 0.5f * c.size() *
                                           glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1,
                                                     corner & 4 ? 1 : -1);
        glm::vec3 world = c.transform().transformPoint(local);
        b.lo = glm::min(b.lo, world);
        b.hi = glm::max(b.hi, world);
    }
    return b;
}

// Walks the tree depth first. Triggers and objects tagged as floor are left out, but their
// children are still visited, and inactive objects count too.
void collectBuildings(const GameObject& o, std::vector<std::pair<std::string, Box>>& out) {
    if (const BoxCollider* c = o.getComponent<BoxCollider>();
        c && !c->isTrigger() && !o.compareTag("floor"))
        out.emplace_back(o.name(), boxOf(*c));
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collectBuildings(*o.child(i), out);
}

// The digit a ring's seven segments show.
int digitShown(const GameObject& digit) {
    // Indexed by digit, each entry naming the lit segments. The names are joined in child order,
    // so the segment children must be ordered A to G for a match; B and C alone read as 1.
    static const char* kDigits[] = {"ABCDEF", "BC",     "ABDEG", "ABCDG",   "BCFG",
                                    "ACDFG",  "ACDEFG", "ABC",   "ABCDEFG", "ABCDFG"};
    std::string lit;
    for (std::size_t i = 0; i < digit.childCount(); ++i)
        if (digit.child(i)->activeSelf()) lit += digit.child(i)->name();
    for (int d = 0; d < 10; ++d)
        if (lit == kDigits[d]) return d;
    // A blank digit gives -1 and an unknown pattern -2, so a wrongly lit tens place cannot pass
    // for an empty one.
    return lit.empty() ? -1 : -2;
}

class CareerScene : public ::testing::Test {
protected:
    // No frame is run here, so the tests that only inspect the scene see it as loaded, with every
    // level still off.
    void SetUp() override { game.engine().scenes().loadNow("Scifi Gameplay"); }
    CareerMode& career() { return game.component<CareerMode>("Modes/CareerMode"); }
    TestGame game;
};

TEST_F(CareerScene, EveryLevelCountsItsOwnNumberedRings) {
    CareerMode& c = career();
    // These sizes are asserted because the loop below indexes all three lists by level number
    // minus one.
    ASSERT_EQ(c.levels.size(), 15u);
    ASSERT_EQ(c.totalCheckpointsIn.size(), 15u);
    ASSERT_EQ(c.positionInEachLevel.size(), 15u);
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        GameObject& level = *c.levels[n - 1];
        EXPECT_EQ(c.totalCheckpointsIn[n - 1], int(level.childCount()));
        EXPECT_FALSE(level.activeSelf());
        for (std::size_t k = 0; k < level.childCount(); ++k) {
            GameObject& ring = *level.child(k);
            // Looks at the ring's own flag, since the level above it is off. The first ring alone
            // is on, ready to appear when its level is switched on.
            EXPECT_EQ(ring.activeSelf(), k == 0) << ring.name();
            EXPECT_NE(ring.getComponent<CheckPointCollect>(), nullptr);
            ASSERT_NE(ring.getComponent<Collider>(), nullptr);
            EXPECT_TRUE(ring.getComponent<Collider>()->isTrigger());
            const int number = int(k) + 1;
            GameObject* digits = ring.find("Number");
            ASSERT_NE(digits, nullptr);
            // Ring 12 must show 2 and 1; ring 7 shows 7 with the tens place dark, which reads as
            // -1.
            EXPECT_EQ(digitShown(*digits->findChild("Ones")), number % 10) << ring.name();
            EXPECT_EQ(digitShown(*digits->findChild("Tens")), number >= 10 ? number / 10 : -1)
                << ring.name();
        }
        // The first ring lies ahead of the start point, in the air.
        const Transform& start = c.positionInEachLevel[n - 1]->transform();
        const glm::vec3 toFirst = level.child(0)->transform().position() - start.position();
        // Height is dropped so that only the heading is compared; a dot product above 0.95 means
        // within about 18 degrees of the start's forward direction.
        glm::vec3 flat(toFirst.x, 0, toFirst.z);
        EXPECT_GT(glm::dot(glm::normalize(flat), start.forward()), 0.95f);
        EXPECT_GE(toFirst.y, 25.0f);
    }
    EXPECT_EQ(c.totalCheckpointsIn.front(), 3);
    EXPECT_GE(c.totalCheckpointsIn.back(), 10);
}

TEST_F(CareerScene, EveryRingIsClearOfEveryBuilding) {
    std::vector<std::pair<std::string, Box>> buildings;
    collectBuildings(game.find("World"), buildings);
    // Without a minimum count, a renamed or emptied world would leave nothing to measure and the
    // test would pass.
    ASSERT_GT(buildings.size(), 60u);
    int towers = 0;
    for (auto& [name, box] : buildings)
        towers += name.rfind("Tower", 0) == 0;
    ASSERT_GT(towers, 50);
    for (const ObjectRef& level : career().levels)
        for (std::size_t k = 0; k < level->childCount(); ++k) {
            const glm::vec3 ring = level->child(k)->transform().position();
            for (auto& [name, box] : buildings)
                EXPECT_GE(box.gap(ring), 12.0f)
                    << level->name() << " ring " << k + 1 << " and " << name;
        }
}

TEST_F(CareerScene, TheFirstLevelPlaysThroughItsRingsWithTheArrowOnTheJet) {
    PreferenceStore& prefs = game.engine().prefs();
    prefs.setInt("SelectedMode", 2);
    prefs.setInt("selectedLevelNumber", 1);
    // The scene was already loaded in SetUp without these preferences, so it is loaded again for
    // career to start from them.
    game.engine().scenes().loadNow("Scifi Gameplay");
    game.frames(2);
    EXPECT_EQ(game.component<Text>("Controls/CheckpointStatus/Text").text, "0/3");
    EXPECT_TRUE(game.find("Panels/Instructions").activeSelf());
    game.click("Panels/Instructions/Ok");
    EXPECT_FALSE(game.find("Panels/Instructions").activeSelf());

    // What the conversion does at its end.
    GameObject& jet = game.find("Jets/Jet0");
    jet.transform().setPosition(game.find("Bikes/Bike0").transform().position());
    game.find("Bikes/Bike0").setActive(false);
    jet.setActive(true);
    jet.child(0)->setActive(true);
    career().activateLevelFirstCheckpoint();
    game.frames(1);
    GameObject& arrow = game.find("Jets/Jet0/Guidance/Arrow");
    ASSERT_EQ(game.engine().findWithTag("arrow"), &arrow);

    Rigidbody& body = game.component<Rigidbody>("Jets/Jet0");
    // A kinematic body is not moved by gravity or leftover velocity, so the jet stays where each
    // step places it.
    body.setKinematic(true);
    GameObject& level = game.find("Career/Levels/Level1");
    for (std::size_t k = 0; k < level.childCount(); ++k) {
        GameObject& ring = *level.child(k);
        // Checked before each pass, so it also proves that the previous pass moved the arrow on to
        // the next ring.
        EXPECT_EQ(arrow.getComponent<myLookAt>()->target.get(), &ring);
        const glm::vec3 toRing =
            glm::normalize(ring.transform().position() - arrow.transform().position());
        // Above 0.999 means the arrow points within about 2.6 degrees of the ring.
        EXPECT_GT(glm::dot(arrow.transform().forward(), toRing), 0.999f);
        // The approach follows the ring's own forward axis instead of a fixed world direction, so
        // a turned ring is still crossed through its opening.
        for (float along : {-12.0f, 0.0f, 12.0f}) {
            jet.transform().setPosition(ring.transform().position() +
                                        along * ring.transform().forward());
            game.frames(3);
        }
    }
    EXPECT_EQ(prefs.getInt("careerModeLevelsCompleted"), 1);
    EXPECT_TRUE(game.find("Panels/Complete").activeSelf());
    EXPECT_FALSE(game.find("Controls/CheckpointStatus").activeSelf());
}

}  // namespace
}  // namespace sky::test

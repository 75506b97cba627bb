// A new player's first hour on the shipped scene: the guides' captions beside their controls,
// the tutorial's ring where its words lead, the way back to a missed ring, the edge of the
// world in every mode, free ride's guidance on every flying vehicle, and what the HUD and the
// failed panel say.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "flight/car_size_animation.h"
#include "gameplay/game_manager.h"
#include "gameplay/my_look_at.h"
#include "gameplay/world_boundary.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/ui_system.h"
#include "support/game_process.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// What a thumb presses: a button, a held key's button, the wheel or the stick.
bool isControl(const GameObject& o) {
    return o.getComponent<Button>() || o.getComponent<TouchButton>() ||
           o.getComponent<SteeringWheel>() || o.getComponent<Joystick>();
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Every control of a panel shown, as it is once the guides have taught them all.
void showControls(GameObject& panel, const std::string& skip) {
    walk(panel, [&](GameObject& o) {
        if (o.path().starts_with(skip) || !isControl(o)) return;
        for (GameObject* up = &o; up && up != &panel; up = up->parent())
            up->setActive(true);
    });
}

struct CaptionCase {
    const char* name;
    glm::vec2 screen;
};

class GuideCaptions : public ::testing::TestWithParam<CaptionCase> {
protected:
    void SetUp() override {
        game.engine().ui().setScreenSize(GetParam().screen);
        PreferenceStore& p = game.engine().prefs();
        p.setInt("SelectedMode", 0);
        p.setInt("SelectedVehicleIndex", 0);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
    }
    // The controls a caption might lie over: every button shown on the HUD but the guides'.
    std::vector<GameObject*> shownControls() {
        std::vector<GameObject*> found;
        walk(game.find("Controls"), [&](GameObject& o) {
            if (isControl(o) && o.activeInHierarchy() &&
                o.path().find("Indicator") == std::string::npos &&
                !o.path().starts_with("Controls/JetControls/Guide"))
                found.push_back(&o);
        });
        return found;
    }
    ScreenRect rectOf(const GameObject& o) {
        game.engine().ui().layout();
        return *game.engine().ui().screenRectOf(o);
    }
    // Each indicator's caption, shown in turn, covers none of the shown controls.
    void expectNoCaptionOverAControl(const std::string& guide) {
        const std::vector<GameObject*> controls = shownControls();
        ASSERT_FALSE(controls.empty());
        GameObject& g = game.find(guide);
        for (std::size_t k = 0; k < g.childCount(); ++k) {
            // Where the schemes place a control apart, the touch buttons' indicator.
            GameObject* schemes = g.child(k)->findChild("TouchButtons");
            GameObject& indicator = schemes ? *schemes : *g.child(k);
            GameObject* caption = indicator.findChild("Caption");
            if (!caption) continue;
            g.child(k)->setActive(true);
            indicator.setActive(true);
            const ScreenRect c = rectOf(*caption);
            const ScreenRect frame = rectOf(indicator);
            for (const GameObject* control : controls) {
                const ScreenRect r = rectOf(*control);
                const bool itsOwn = frame.x <= r.x && frame.y <= r.y &&
                                    frame.x + frame.width >= r.x + r.width &&
                                    frame.y + frame.height >= r.y + r.height;
                EXPECT_TRUE(itsOwn || !overlap(c, r))
                    << g.child(k)->name() << "'s caption covers " << control->path();
            }
            g.child(k)->setActive(false);
        }
    }
    TestGame game;
};

TEST_P(GuideCaptions, OfTheGroundGuideCoverNoControl) {
    GameObject& panel = game.find("Controls/MskControls");
    panel.setActive(true);
    showControls(panel, "Controls/MskControls/Joystick");
    for (const char* other : {"Controls/MskControls/SteeringWheel", "Controls/MskControls/Joystick",
                              "Controls/MskControls/Tilt"})
        game.find(other).setActive(false);
    game.find("TutorialGuide").setActive(true);
    expectNoCaptionOverAControl("TutorialGuide");
}

TEST_P(GuideCaptions, OfTheJetGuideCoverNoControl) {
    GameObject& panel = game.find("Controls/JetControls");
    panel.setActive(true);
    game.frames(1);
    showControls(panel, "Controls/JetControls/Guide");
    game.find("Controls/JetControls/Guide/Overlay").setActive(true);
    expectNoCaptionOverAControl("Controls/JetControls/Guide/Overlay");
}

INSTANTIATE_TEST_SUITE_P(Screens, GuideCaptions,
                         ::testing::Values(CaptionCase{"Phone", {2340, 1080}},
                                           CaptionCase{"Tablet", {2048, 1536}},
                                           CaptionCase{"Desktop", {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- play on the shipped scene ----------------------------------------------------------------

constexpr const char* kGroundSteps[] = {"Race",    "Brake", "Left",  "Right", "Nitro",
                                        "Earning", "Pause", "Reset", "Fly"};
constexpr const char* kJetSteps[] = {"Lift",  "Dive",    "TiltLeft", "TiltRight",
                                     "Count", "Earning", "Pause",    "Ride"};
constexpr const char* kJetGuide = "Controls/JetControls/Guide/Overlay/";

class FirstHour : public ::testing::Test {
protected:
    void start(int mode) {
        game.engine().ui().setScreenSize({2340, 1080});
        for (auto [key, value] :
             {std::pair{"SelectedMode", mode}, std::pair{"SelectedVehicleIndex", 0},
              std::pair{"PartAttached", 0}, std::pair{"selectedLevelNumber", 1},
              std::pair{"TotalEarning", 250}})
            game.engine().prefs().setInt(key, value);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
    }
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    GameObject& bike() { return game.find("Bikes/Bike0"); }
    GameManager& manager() { return game.component<GameManager>("GameManager"); }
    // The indicator a player taps: the chosen scheme's where the schemes differ.
    std::string tapped(const std::string& indicator) {
        GameObject& i = game.find(indicator);
        for (std::size_t k = 0; k < i.childCount() && !i.getComponent<Button>(); ++k)
            if (i.child(k)->activeSelf()) return i.child(k)->path();
        return indicator;
    }
    // The briefing and the ground guide tapped through, GO held up the road onto the pad and
    // the jet guide tapped through to FLY ON.
    void tutorialToTheAir() {
        pastTheGroundGuide();
        holdGoUntilTakeOff();
        tapJetGuide();
    }
    // GO held up the road until the pad ahead swaps the bike for its jet.
    void holdGoUntilTakeOff() {
        game.holdKey("w");
        for (int i = 0; i < 60 * 40 && bike().activeSelf(); ++i)
            game.frames(1);
        game.releaseKey("w");
        ASSERT_FALSE(bike().activeSelf()) << "the take-off never swapped the bike";
        game.frames(2);
    }
    void pastTheGroundGuide() {
        start(0);
        game.click("Panels/TutorialBriefing/Ok");
        game.seconds(0.8);
        for (const char* step : kGroundSteps) {
            game.click(tapped(std::string("TutorialGuide/") + step + "Indicator"));
            game.seconds(0.25);
        }
        game.click("TutorialGuide/Message/Ok");
    }
    // The tutorial's first flight: each flying control tapped as the jet guide shows it, then
    // FLY ON.
    void tapJetGuide() {
        for (int i = 0; i < 300 && !shown(std::string(kJetGuide) + "LiftIndicator"); ++i)
            game.frames(1);
        for (const char* step : kJetSteps) {
            game.click(std::string(kJetGuide) + step + "Indicator");
            game.frames(1);
        }
        game.click(std::string(kJetGuide) + "Message/Ok");
    }
    // FLY's jet out, past the jet guide in the tutorial.
    GameObject& flyOut() {
        manager().ToJet();
        if (game.engine().prefs().getInt("SelectedMode") == 0) tapJetGuide();
        game.seconds(1.8);
        return game.find("Jets/Jet0");
    }
    GameObject& plane() { return *bike().getComponent<CarSizeAnimation>()->planeVeicle; }
    // Along the ring's axis, each place held long enough for a physics step at a slowed time.
    void flyThrough(GameObject& vehicle, const GameObject& ring) {
        const Transform& r = ring.transform();
        for (float along : {-12.0f, -4.0f, 0.0f, 4.0f, 12.0f}) {
            vehicle.transform().setPosition(r.position() + along * r.forward());
            game.frames(6);
        }
    }
    // Held still at a place, facing a way, for the cameras and the guidance to settle.
    void holdAt(GameObject& vehicle, const glm::vec3& at, float heading) {
        vehicle.getComponent<Rigidbody>()->setKinematic(true);
        vehicle.transform().setPosition(at);
        vehicle.transform().setEulerAngles({0, heading, 0});
        game.seconds(4);
    }
    // The arrow in use aims at the ring, and points at it from where it is.
    void expectArrowOn(const GameObject& ring) {
        const GameObject* arrow = game.engine().findWithTag("takeoffarrow");
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->activeInHierarchy()) << "the arrow shows";
        EXPECT_EQ(arrow->getComponent<myLookAt>()->target.get(), &ring);
        const glm::vec3 to =
            glm::normalize(ring.transform().position() - arrow->transform().position());
        EXPECT_GT(glm::dot(arrow->transform().forward(), to), 0.99f);
    }
    // The edge marker shows on the side of the screen where the ring lies in the picture of
    // the camera that draws (behind it, mirrored through the middle).
    void expectMarkerOn(const GameObject& ring) {
        ASSERT_TRUE(shown("Controls/MarkerArea/Marker")) << "the ring is out of view";
        const auto cameras = game.engine().renderer().seenCameras();
        ASSERT_FALSE(cameras.empty());
        const glm::vec3 v =
            cameras.front()->worldToViewportPoint(ring.transform().position(), 2340.0f / 1080.0f);
        glm::vec2 way = glm::vec2(v) - 0.5f;
        if (v.z <= 0) way = -way;
        const glm::vec2 at =
            game.component<RectTransform>("Controls/MarkerArea/Marker").anchorMin - 0.5f;
        EXPECT_GT(glm::dot(glm::normalize(way), glm::normalize(at)), 0.99f)
            << "marker at " << at.x << "," << at.y << ", ring at " << way.x << "," << way.y;
    }

    TestGame game;
};

// Flown past the ring (over it, say), the player is told so and the arrow and the edge marker
// point back at it; flown through it then, the tutorial completes, with no guide again.
TEST_F(FirstHour, AMissedTutorialRingIsPointedBackToAndCompletesOnTheNextPass) {
    tutorialToTheAir();
    const GameObject& ring = game.find("Modes/TutorialMode/Checkpoint");
    EXPECT_FALSE(shown("Panels/MissedRing"));
    holdAt(plane(), ring.transform().position() + glm::vec3(0, 30, 200), 0);
    ASSERT_TRUE(shown("Panels/MissedRing"));
    EXPECT_EQ(game.component<Text>("Panels/MissedRing/Text").text,
              "You missed the ring: follow the arrow back to it, or try again");
    expectArrowOn(ring);
    expectMarkerOn(ring);
    // Turned to the east, the ring lies to the right.
    holdAt(plane(), plane().transform().position(), 90);
    expectMarkerOn(ring);
    EXPECT_EQ(game.component<Text>("Controls/MarkerArea/Marker/Glyph").text, "\u2192");
    flyThrough(plane(), ring);
    EXPECT_TRUE(shown("Panels/TutorialComplete"));
    EXPECT_EQ(game.engine().prefs().getInt("TotalEarning"), 500);
    EXPECT_FALSE(shown("Panels/MissedRing"));
    EXPECT_FALSE(shown("TutorialGuide/Dim")) << "no guide again";
}

// FLY's jet in the tutorial is guided to the ring as well.
TEST_F(FirstHour, TheConvertButtonsJetIsGuidedToTheTutorialRing) {
    pastTheGroundGuide();
    GameObject& jet = flyOut();
    ASSERT_TRUE(jet.activeInHierarchy());
    const GameObject& ring = game.find("Modes/TutorialMode/Checkpoint");
    holdAt(jet, ring.transform().position() + glm::vec3(150, 0, -150), 90);
    expectArrowOn(ring);
    expectMarkerOn(ring);
}

// Free ride after a take-off (its camera draws) and after RIDE then FLY (the chase camera
// draws): the arrow and the marker point at the due ring.
TEST_F(FirstHour, FreeRideGuidesToTheDueRingAfterATakeOffAndAfterRideThenFly) {
    start(1);
    bike().transform().setPosition({260, 0.6f, -360});
    bike().transform().setEulerAngles({0, 90, 0});
    holdGoUntilTakeOff();
    const GameObject& ring = *game.find("FreeRide/Circuit").child(0);
    ASSERT_TRUE(ring.activeSelf());
    // Turned right, away from the ring to the east: it lies to the left of the take-off's view.
    holdAt(plane(), {350, 40, -360}, 180);
    ASSERT_TRUE(shown("JetCam"));
    expectArrowOn(ring);
    expectMarkerOn(ring);
    EXPECT_EQ(game.component<Text>("Controls/MarkerArea/Marker/Glyph").text, "\u2190");
    // Turned about the other way it lies to the right.
    holdAt(plane(), {350, 40, -360}, 0);
    expectMarkerOn(ring);
    EXPECT_EQ(game.component<Text>("Controls/MarkerArea/Marker/Glyph").text, "\u2192");

    plane().getComponent<Rigidbody>()->setKinematic(false);
    game.click("Controls/JetControls/ToBike");
    game.seconds(2.5);
    ASSERT_TRUE(bike().activeInHierarchy());
    GameObject& jet = flyOut();
    ASSERT_TRUE(jet.activeInHierarchy());
    holdAt(jet, {350, 40, -360}, 180);
    expectArrowOn(ring);
    expectMarkerOn(ring);
}

// On the bike free ride points the way to the nearest pad that can still take off: the arrow
// rides on the bike, and the edge marker shows the pad while it is out of view.
TEST_F(FirstHour, FreeRideShowsTheWayToTheNearestPadThatCanTakeOff) {
    start(1);
    const GameObject& plaza = game.find("TakeOffPads/Plaza");
    const GameObject& row = game.find("TakeOffPads/TutorialRow");
    // On the Skyway, facing away from the plaza to its east.
    holdAt(bike(), {0, 0.6f, -360}, -90);
    expectArrowOn(plaza);
    expectMarkerOn(plaza);
    game.component<BoxCollider>("TakeOffPads/Plaza").setEnabled(false);
    game.frames(2);
    expectArrowOn(row);
}

// ---- the edge of the world --------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    int mode;
};

class WorldEdge : public FirstHour, public ::testing::WithParamInterface<EdgeCase> {};

// Flown out past the edge, the HUD says to turn back; a few seconds on, still out, the jet is
// turned round at the edge, level and at its speed, towards the middle of the map.
TEST_P(WorldEdge, TurnsAJetFlyingAwayBackIntoTheWorld) {
    if (GetParam().mode == 0) {
        pastTheGroundGuide();
    } else {
        start(GetParam().mode);
    }
    GameObject& jet = flyOut();
    ASSERT_TRUE(jet.activeInHierarchy());
    EXPECT_FALSE(shown("Controls/EdgeWarning"));
    jet.transform().setPosition({-630, 60, 1200});
    jet.transform().setEulerAngles({0, 0, 0});
    game.frames(2);
    EXPECT_TRUE(shown("Controls/EdgeWarning"));
    const WorldBoundary& edge = game.component<WorldBoundary>("WorldEdge");
    game.seconds(edge.graceSeconds + 0.2);
    EXPECT_EQ(edge.returns(), 1);
    EXPECT_FALSE(shown("Controls/EdgeWarning"));
    const Transform& t = jet.transform();
    EXPECT_LT(t.position().z, edge.areaMax.y) << "back inside";
    EXPECT_LT(t.forward().z, -0.5f) << "heading back towards the middle";
    EXPECT_TRUE(shown("Jets/Jet0")) << "still flying";
    EXPECT_FALSE(shown("Panels/Failed"));
}

INSTANTIATE_TEST_SUITE_P(Modes, WorldEdge,
                         ::testing::Values(EdgeCase{"Tutorial", 0}, EdgeCase{"FreeRide", 1},
                                           EdgeCase{"Career", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the HUD and the failed panel say ---------------------------------------------------

TEST_F(FirstHour, APenaltyShowsWholeWhileTheBalanceCountsDown) {
    start(2);
    const Transform& tower = game.find("World/NeonCity/Tower15").transform();
    bike().transform().setPosition(
        tower.position() - glm::vec3(tower.lossyScale().x / 2 + 0.3f, tower.position().y, 0));
    game.frames(3);
    ASSERT_EQ(game.engine().prefs().getInt("TotalEarning"), 240);
    for (int i = 0; i < 30; ++i) {
        game.frames(1);
        const std::string& loss = game.component<Text>("Controls/Earning/Gain").text;
        EXPECT_TRUE(loss.empty() || loss == "-10") << loss;
    }
}

struct FailCase {
    const char* name;
    int balance;
    const char* reason;
};

class FailedPanel : public FirstHour, public ::testing::WithParamInterface<FailCase> {};

// Into the sea, or into a tower with too little XP to pay for it: the panel says which.
TEST_P(FailedPanel, SaysWhyTheRunEnded) {
    start(1);
    game.engine().prefs().setInt("TotalEarning", GetParam().balance);
    if (GetParam().balance > 0) {
        bike().transform().setPosition({0, -10, -600});
    } else {
        const Transform& tower = game.find("World/NeonCity/Tower15").transform();
        bike().transform().setPosition(
            tower.position() - glm::vec3(tower.lossyScale().x / 2 + 0.3f, tower.position().y, 0));
    }
    game.frames(3);
    ASSERT_TRUE(shown("Panels/Failed"));
    EXPECT_EQ(game.component<Text>("Panels/Failed/Reason").text, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FailedPanel,
                         ::testing::Values(FailCase{"Sea", 250, "You fell into the sea."},
                                           FailCase{"Balance", 0,
                                                    "A collision cost more XP than you had."}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the literal player ------------------------------------------------------------------------

// The literal player's jet bumped up as FLY ON is tapped passes over the ring: told so, the
// player taps TRY AGAIN, flies straight on once more through the ring, and the tutorial
// completes without a guide again.
TEST(LiteralPlayer, MissesTheRingWhenBumpedAndIsGuidedBackThroughIt) {
    TestGame game;
    Engine& engine = game.engine();
    engine.ui().setScreenSize({2340, 1080});
    AutoplayPlan plan = *AutoplayPlan::parse("tutorial");
    plan.variant = BotVariant::Literal;
    AutoplayBot bot(engine, plan);
    bot.prepare();
    engine.addSystem(bot);
    engine.scenes().loadNow(AutoplayBot::sceneToPlay());
    game.frames(2);
    GameObject& bike = game.find("Bikes/Bike0");
    bool bumped = false, told = false;
    for (int frame = 0; frame < 60 * 300 && !bot.finished(); ++frame) {
        game.frames(1);
        told = told || game.find("Panels/MissedRing").activeInHierarchy();
        if (bumped || !game.find("Controls/JetControls/Guide/Overlay/Skip").activeInHierarchy())
            continue;
        GameObject& plane = *bike.getComponent<CarSizeAnimation>()->planeVeicle;
        plane.transform().translate({0, 25, 0});
        bumped = true;
    }
    EXPECT_TRUE(bumped);
    EXPECT_TRUE(told) << "the player was told of the miss";
    EXPECT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitStatus(), 0) << game.component<Text>("Panels/Failed/Reason").text;
    EXPECT_EQ(engine.prefs().getInt("Tutorial"), 1);
    engine.removeSystem(bot);
}

struct LiteralCase {
    const char* name;
    const char* args;
};

class LiteralTutorial : public ::testing::TestWithParam<LiteralCase> {};

// From a fresh data folder, every control each guide points at pressed, GO held up the road
// and hands off in the air: the words lead through the ring.
TEST_P(LiteralTutorial, CompletesByTheGuidesWords) {
    const std::string dataDir =
        std::filesystem::temp_directory_path() /
        ("skyshift-literal-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    const GameRun run = runGameIn(
        dataDir, std::string("--headless --size 2340x1080 --autoplay tutorial --bot literal ") +
                     GetParam().args);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("result: completed mode=tutorial reward=250 balance=500 hits=0 "),
              std::string::npos)
        << run.out;
    std::filesystem::remove_all(dataDir);
}

INSTANTIATE_TEST_SUITE_P(Autoplay, LiteralTutorial,
                         ::testing::Values(LiteralCase{"Plain", ""},
                                           LiteralCase{"Noise1", "--bot-noise 1"},
                                           LiteralCase{"Noise2", "--bot-noise 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky::test

/*
 * Runs the tutorial at two levels: on a small fixture scene, where the tests call the guides'
 * methods directly, and in the shipped scene, where they click what a player would click. Both
 * fixtures own a TestGame and write the preferences before the scene loads, then run two frames so
 * the scene settles. Results are read back from object visibility, the time scale, stored
 * preferences, the log and the played sounds. The guides are chains, where each tap hides one
 * indicator and brings up the next, so the tap tables and name lists have to stay in tapping
 * order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flight/car_size_animation.h"
#include "gameplay/game_manager.h"
#include "gameplay/tutorial_mode.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/scene.h"
#include "platform/packages/car_input_mode.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_camera_follow.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/case_names.h"
#include "support/test_game.h"
#include "tutorial/jet_control_tutorial.h"
#include "tutorial/tutorial.h"

namespace sky::test {
namespace {

// The tutorial on a small scene: the mode controller and the ground guide on one object, two
// bikes, the controls with their indicators and a flying-control panel carrying the jet guide.
class TutorialRide : public ::testing::Test {
protected:
    // The preferences go in before the load, so whatever reads them while the scene starts finds
    // this test's values. Mode 0 is the one under which the guides run, and the 250 stored here is
    // the base for the payment checks: a first pass brings it to 500.
    void start(int vehicle = 1, int tutorialDone = 0) {
        PreferenceStore& p = game.engine().prefs();
        p.setInt("SelectedMode", 0);
        p.setInt("SelectedVehicleIndex", vehicle);
        p.setInt("TotalEarning", 250);
        p.setInt("Tutorial", tutorialDone);
        vehicle_ = vehicle;
        game.loadFixture("tutorial_mode.json");
        game.frames(2);
    }
    // The helpers below look their object up again on each call, so a test never holds a reference
    // to a component from before a load.
    PreferenceStore& prefs() { return game.engine().prefs(); }
    TutorialMode& mode() { return game.component<TutorialMode>("Modes/Tutorial"); }
    Tutorial& guide() { return game.component<Tutorial>("Modes/Tutorial"); }
    JetControlTutorial& jetGuide() { return game.component<JetControlTutorial>("Canvas/JetUI"); }
    // The path follows the index given to start(), so start(0) makes this "Bikes/Bike0". The index
    // has to match the stored preference, or the tests would check the bike that was not chosen.
    GameObject& bike() { return game.find("Bikes/Bike" + std::to_string(vehicle_)); }
    // A kinematic body is not moved by gravity or forces, which is how the guide keeps the bike in
    // place even while time runs.
    bool held() { return bike().getComponent<Rigidbody>()->isKinematic(); }
    // Looks at the whole chain of parents, so an object that is switched on under a hidden panel
    // counts as not shown.
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    float timeScale() { return game.engine().time().timeScale; }
    std::string text(const char* path) { return game.component<Text>(path).text; }
    // Counts over everything played since the game began. A test of a single step therefore has to
    // take the count beforehand and compare the difference.
    int cues() {
        int n = 0;
        for (const PlayedSound& s : game.sounds().played())
            n += s.clip == "coin";
        return n;
    }
    bool following() { return game.component<MotorbikeCameraFollow>("Camera").enabled(); }
    // The guide under way: the briefing closed and its first step due.
    void closeBriefing() {
        // The guide is disabled while the briefing is open. The frame after closing gives it its
        // first turn, and the wait for the Race button is measured from there.
        mode().closeInstructionPanel();
        game.frames(1);
    }

    TestGame game;
    int vehicle_ = 1;
};

TEST_F(TutorialRide, TheStartPlacesTheChosenBikeAndOpensTheBriefingWithTheControlsHidden) {
    start();
    EXPECT_TRUE(bike().activeSelf());
    EXPECT_FALSE(game.find("Bikes/Bike0").activeSelf());
    // A distance under 0.01 allows for rounding and for a little settling, yet still tells the
    // start place from any other spot on the map.
    EXPECT_LT(glm::distance(bike().transform().position(), glm::vec3(-630, 0.6f, -100)), 0.01f);
    EXPECT_FALSE(game.find("Bikes/Bike1/OwnArrow").activeSelf());
    // Compares addresses, so the camera has to follow this very object and not one that merely
    // looks like it.
    EXPECT_EQ(game.component<MotorbikeCamera>("Camera").target.get(), &bike());
    EXPECT_EQ(text("Canvas/Count/Text"), "CheckPoint 0 / 1");
    EXPECT_EQ(text("Canvas/Earning/Text"), "250 XP");
    EXPECT_FALSE(shown("Stunts"));
    EXPECT_TRUE(shown("Canvas/Instructions"));
    EXPECT_TRUE(game.component<GameManager>("GameManager").isAnyOtherDialouge);
    EXPECT_TRUE(shown("Canvas/BG")) << "the dimming background shows with the scene";
    for (const char* hidden :
         {"Race", "Brake", "Left", "Right", "Pause", "Nitro", "Earning", "Jet", "Restore"})
        EXPECT_FALSE(shown(std::string("Canvas/") + hidden)) << hidden;
    EXPECT_FALSE(guide().enabled());
    // Two seconds is well past the 0.75 s after which the Race button is up once the briefing has
    // closed, so a delay that started too early would show here.
    game.seconds(2);
    EXPECT_FALSE(shown("Canvas/Race")) << "the guide waits for the briefing";
}

TEST_F(TutorialRide, TheRaceButtonShowsAfterTheBriefingClosesWithTimeFrozen) {
    start();
    closeBriefing();
    EXPECT_TRUE(shown("Canvas/MskControls"));
    EXPECT_TRUE(held());
    EXPECT_FALSE(following());
    // The two waits bracket the reveal: still hidden at 0.6 s, visible by 0.6 + 0.15 = 0.75 s.
    // Changing the guide's delay means moving both.
    game.seconds(0.6);
    EXPECT_FALSE(shown("Canvas/Race"));
    game.seconds(0.15);
    EXPECT_TRUE(shown("Canvas/Race"));
    EXPECT_TRUE(shown("Canvas/RaceInd"));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(cues(), 1);
    // Frames still run at time scale 0 but add nothing to the game clock, so after 120 of them the
    // clock must hold exactly the same value.
    const double frozen = game.engine().time().time();
    game.frames(120);
    EXPECT_EQ(game.engine().time().time(), frozen) << "nothing moves until the tap";
    EXPECT_FALSE(shown("Canvas/Brake"));
}

// Each tap of the highlighted control: what shows next, whether time then stands still, and
// the vehicle held all along.
struct Step {
    // A pointer to a member lets the table name the tap, while the loop calls it on the guide
    // found in the loaded scene.
    void (Tutorial::*tap)();
    const char* tapped;  // the indicator the tap hides
    const char* next;    // the control the next step shows with its indicator
    float timeScale;     // once the next step shows
};

TEST_F(TutorialRide, EachTapRevealsTheNextControlAsTheTableSays) {
    start();
    closeBriefing();
    // The Race step has to be up before its tap, and 0.75 s is enough for that.
    game.seconds(0.75);
    // Each row taps the indicator that the row before it brought up: "Brake" is shown by the first
    // row and "BrakeInd" is tapped by the second. Rows therefore cannot be reordered or tried
    // alone. Time stays frozen at each new step except Left and Earning, where it keeps running.
    const Step steps[] = {
        {&Tutorial::hideRaceIndicator, "RaceInd", "Brake", 0},
        {&Tutorial::hideBrakeIndicator, "BrakeInd", "Left", 1},
        {&Tutorial::hideLeftIndicator, "LeftInd", "Right", 0},
        {&Tutorial::hideRightIndicator, "RightInd", "Nitro", 0},
        {&Tutorial::hideNitroIndicator, "NitroInd", "Earning", 1},
        {&Tutorial::hideEarningIndicator, "EarningInd", "Pause", 0},
        {&Tutorial::hidePauseIndicator, "PauseInd", "Reset", 0},
        {&Tutorial::hideResetButtonIndicator, "ResetInd", "Jet", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.next);
        // Taken for each step, because the count already holds the cue of the Race step and of the
        // rows before.
        const int before = cues();
        (guide().*s.tap)();
        EXPECT_FALSE(shown(std::string("Canvas/") + s.tapped));
        EXPECT_EQ(timeScale(), 1) << "the tap lets time run for the delay";
        // Together the waits make 0.25 s, with one check on each side of the 0.2 s delay: at 0.1 s
        // the next indicator is still hidden, at 0.25 s it is up.
        game.seconds(0.1);
        EXPECT_FALSE(shown(std::string("Canvas/") + s.next + "Ind")) << "0.2 s after the tap";
        game.seconds(0.15);
        EXPECT_TRUE(shown(std::string("Canvas/") + s.next));
        EXPECT_TRUE(shown(std::string("Canvas/") + s.next + "Ind"));
        EXPECT_EQ(timeScale(), s.timeScale);
        EXPECT_EQ(cues(), before + 1);
        // Matters most in the rows that leave the time scale at 1, where a body that was not
        // kinematic would start to move.
        EXPECT_TRUE(held()) << "the bike stays frozen while time runs";
        EXPECT_FALSE(shown("Canvas/Restore"));
    }
    for (const char* taught :
         {"Race", "Brake", "Left", "Right", "Nitro", "Earning", "Pause", "Reset"})
        EXPECT_TRUE(shown(std::string("Canvas/") + taught)) << taught << " stays visible";

    // The ninth tap stands outside the table because it opens a message instead of another
    // control. Time runs and the camera follows again, but the bike stays held until that message
    // is closed as well.
    guide().hideJetControlIndicator();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(following());
    EXPECT_TRUE(shown("Canvas/Message"));
    EXPECT_TRUE(held());
    // Closing the message is what ends the ground guide: the dimming goes, the bike is released,
    // and the Jet button stays for the player to use.
    guide().tutorialMessageHide();
    EXPECT_FALSE(shown("Canvas/Message"));
    EXPECT_FALSE(shown("Canvas/BG"));
    EXPECT_FALSE(held()) << "the bike falls under physics again";
    EXPECT_TRUE(shown("Canvas/Jet"));
    EXPECT_FALSE(shown("Canvas/Restore"));
}

TEST_F(TutorialRide, TheCheckpointSideStepJoinsAtTheEarningStep) {
    // The step is called straight after start(), with the briefing still open and none of the
    // earlier steps taken, so it has to work by itself. Its tap leads into the same Earning step
    // as the Nitro tap, after the same short delay.
    start();
    guide().showCheckpointCount();
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(shown("Canvas/CountInd"));
    guide().hideCheckpointCountIndicator();
    game.seconds(0.25);
    EXPECT_FALSE(shown("Canvas/CountInd"));
    EXPECT_TRUE(shown("Canvas/EarningInd"));
}

TEST_F(TutorialRide, TheFirstPassPaysOnceMarksTheTutorialDoneAndSlowsTheScene) {
    start();
    // Needed for the counter to be on screen. The pass itself updates the text either way, as the
    // next test shows no such call before its pass.
    mode().activateLevelCheckPoints();
    EXPECT_TRUE(shown("Canvas/Count"));
    // Switched on by hand so that finding it hidden after the pass is the pass's doing and not
    // just its state at the start.
    game.find("Canvas/JetUI").setActive(true);
    mode().checkpointPassed();
    EXPECT_EQ(text("Canvas/Count/Text"), "CheckPoint 1 / 1");
    // 250 from start() plus 250 for the tutorial.
    EXPECT_EQ(prefs().getInt("TotalEarning"), 500);
    EXPECT_EQ(prefs().getInt("Tutorial"), 1);
    EXPECT_TRUE(shown("Canvas/Complete"));
    EXPECT_FALSE(shown("Canvas/JetUI"));
    // The scene is slowed, not stopped, so physics goes on behind the completion panel and a
    // second pass through the ring can still happen.
    EXPECT_FLOAT_EQ(timeScale(), 0.45f);
    EXPECT_EQ(game.engine().audio().masterVolume(), 0);
    EXPECT_TRUE(game.logged("Tutorial Complete"));

    // The counter has no upper limit and goes on to 2 of 1, while the payment depends on the
    // stored tutorial flag. A payment on each pass would give 750 here.
    mode().checkpointPassed();
    EXPECT_EQ(text("Canvas/Count/Text"), "CheckPoint 2 / 1");
    EXPECT_EQ(prefs().getInt("TotalEarning"), 500) << "a second pass pays nothing";
}

TEST_F(TutorialRide, ATutorialFinishedBeforePaysNothingMore) {
    // The second argument stores the tutorial as done before the load. The pass then leaves the
    // 250 alone but still opens the completion panel.
    start(1, 1);
    mode().checkpointPassed();
    EXPECT_EQ(prefs().getInt("TotalEarning"), 250);
    EXPECT_TRUE(shown("Canvas/Complete"));
}

// A pair of stored values under which the jet guide must stay away: a mode other than 0, or mode 0
// with the tutorial already done.
struct Unguided {
    int mode;
    int tutorial;
};

class JetGuideOff : public TutorialRide, public ::testing::WithParamInterface<Unguided> {};

TEST_P(JetGuideOff, AllFlyingControlsShowAtOnce) {
    // start() itself writes mode 0, so the case's mode has to be stored after it. It comes before
    // the panel is first switched on, which means the jet guide must read the mode when it wakes
    // and not rely on the value at scene load.
    start(0, GetParam().tutorial);
    prefs().setInt("SelectedMode", GetParam().mode);
    game.find("Canvas/JetUI").setActive(true);
    game.frames(2);
    EXPECT_FALSE(shown("Canvas/JetUI/Overlay"));
    for (const char* control :
         {"Lift", "Land", "TiltL", "TiltR", "JEarning", "JPause", "ToBike", "Reset2"})
        EXPECT_TRUE(shown(std::string("Canvas/JetUI/") + control)) << control;
    // The one flying control that is left out when the guide does not run.
    EXPECT_FALSE(shown("Canvas/JetUI/JCount"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(game.logged("ddawfewfeewfrewewfrewewewfrew"));
}

// The cases change one condition at a time: modes 1 and 2 with the tutorial not done, then mode 0
// with it done.
INSTANTIATE_TEST_SUITE_P(Tutorial, JetGuideOff,
                         ::testing::Values(Unguided{1, 0}, Unguided{2, 0}, Unguided{0, 1}),
                         [](const ::testing::TestParamInfo<Unguided>& info) {
                             // GoogleTest needs a distinct name for each case. The suffix marks
                             // the case that is set apart by the stored flag and not by its mode.
                             return kModeNames.names[info.param.mode] +
                                    std::string(info.param.tutorial ? "TutorialDone" : "");
                         });

TEST_F(TutorialRide, TheJetGuideTeachesEachFlyingControlWithTimeFrozen) {
    start(0);
    game.find("Canvas/JetUI").setActive(true);
    game.frames(1);
    EXPECT_TRUE(shown("Canvas/JetUI/Overlay"));
    EXPECT_FALSE(following());
    // Without the guide this button appears at once with the others. In a guided run it stays
    // hidden from the first step to the last.
    EXPECT_FALSE(shown("Canvas/JetUI/Reset2"));
    struct JetStep {
        void (JetControlTutorial::*tap)();
        const char* shownNow;
    };
    // In tapping order, as on the ground, but the next control follows one frame after a tap
    // instead of 0.2 s later. An indicator's name is its control's name plus "Ind".
    const JetStep steps[] = {
        {&JetControlTutorial::hideJetLiftIndicator, "Lift"},
        {&JetControlTutorial::hideLandIndicator, "Land"},
        {&JetControlTutorial::hideJetLeftTiltIndicator, "TiltL"},
        {&JetControlTutorial::hideJetRightTiltIndicator, "TiltR"},
        {&JetControlTutorial::hideCheckpointCountIndicator, "JCount"},
        {&JetControlTutorial::hideEarningIndicator, "JEarning"},
        {&JetControlTutorial::hidePauseIndicator, "JPause"},
    };
    for (const JetStep& s : steps) {
        SCOPED_TRACE(s.shownNow);
        game.frames(1);
        const std::string path = std::string("Canvas/JetUI/") + s.shownNow;
        EXPECT_TRUE(shown(path));
        EXPECT_TRUE(shown(path + "Ind"));
        // Each step freezes time when it appears and its tap sets the scale back to 1, so both
        // values are checked inside one turn of the loop.
        EXPECT_EQ(timeScale(), 0);
        (jetGuide().*s.tap)();
        EXPECT_FALSE(shown(path + "Ind"));
        EXPECT_EQ(timeScale(), 1);
    }
    // The last control is checked apart from the table because it differs twice: its button is
    // blocked while the indicator shows, and its tap opens a closing panel that freezes time
    // again.
    game.frames(1);
    EXPECT_TRUE(shown("Canvas/JetUI/ToBikeInd"));
    EXPECT_FALSE(game.component<Button>("Canvas/JetUI/ToBike").interactable)
        << "the back-to-ground button does nothing while its indicator shows";
    // Must give the button back. Left blocked, it would keep the player from returning to the
    // ground for the rest of the ride.
    jetGuide().hideGroundControlIndicator();
    EXPECT_TRUE(game.component<Button>("Canvas/JetUI/ToBike").interactable);
    EXPECT_TRUE(shown("Canvas/JetUI/Guide"));
    EXPECT_EQ(timeScale(), 0);
    jetGuide().hideTutorialGuideAfterJet();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(game.logged("Time Scale1"));
    EXPECT_TRUE(shown("Canvas/JetUI/Skip"));
    EXPECT_FALSE(shown("Canvas/JetUI/Overlay/BG"));
    EXPECT_TRUE(following());
    EXPECT_FALSE(shown("Canvas/JetUI/Reset2"));
}

TEST_F(TutorialRide, SkippingStoresTheTutorialDoneAndGoesToTheMainMenu) {
    start(0);
    game.find("Canvas/JetUI").setActive(true);
    game.frames(1);
    // No frame runs between this call and the next two checks. The flag must be stored at once,
    // while the scene change is still to come and the old scene is active.
    jetGuide().skipTutorial();
    EXPECT_EQ(prefs().getInt("Tutorial"), 1) << "stored before the scene changes";
    EXPECT_EQ(game.engine().activeScene().name(), "tutorial_mode");
    // Stops as soon as the menu is active. The limit of 240 frames turns a change that never
    // happens into a failed check below instead of an endless loop.
    for (int i = 0; i < 240 && game.engine().activeScene().name() != "Main Menu"; ++i)
        game.frames(1);
    EXPECT_EQ(game.engine().activeScene().name(), "Main Menu");
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// In the order the guide shows them, because the shipped-scene test clicks straight down the list.
// ground() turns "Race" into "TutorialGuide/RaceIndicator".
constexpr const char* kGroundIndicators[] = {"Race",    "Brake", "Left",  "Right", "Nitro",
                                             "Earning", "Pause", "Reset", "Fly"};
// The same for the flying controls, also in tapping order, with jet() building the path.
constexpr const char* kJetIndicators[] = {"Lift",  "Dive",    "TiltLeft", "TiltRight",
                                          "Count", "Earning", "Pause",    "Ride"};

// The tutorial in the shipped scene, from its briefing to the completion panel.
class ShippedTutorial : public ::testing::Test {
protected:
    // The screen size is set before the load so the layout is made for it from the first frame.
    // The tutorial flag is not written here, and the payment test counts on it being unset in a
    // new game.
    void start(glm::vec2 screen = {1280, 720}) {
        game.engine().ui().setScreenSize(screen);
        PreferenceStore& p = game.engine().prefs();
        p.setInt("SelectedMode", 0);
        p.setInt("SelectedVehicleIndex", 2);
        p.setInt("PartAttached", 0);
        p.setInt("TotalEarning", 250);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
    }
    GameObject& bike() { return game.find("Bikes/Bike2"); }
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    float timeScale() { return game.engine().time().timeScale; }
    std::string ground(const char* c) { return std::string("TutorialGuide/") + c + "Indicator"; }
    // The indicator's frame: the indicator itself, or where it differs by control scheme, the
    // one of the chosen scheme.
    std::string frame(const std::string& indicator) {
        // An indicator that carries a Button is its own frame, so the loop ends before its first
        // turn. Otherwise the first child that is switched on is taken, whether or not its parents
        // are visible, and with none on the indicator itself is the answer.
        GameObject& i = game.find(indicator);
        for (std::size_t k = 0; k < i.childCount() && !i.getComponent<Button>(); ++k)
            if (i.child(k)->activeSelf()) return i.child(k)->path();
        return indicator;
    }
    std::string jet(const char* c) {
        return std::string("Controls/JetControls/Guide/Overlay/") + c + "Indicator";
    }
    ScreenRect rectOf(const std::string& path) {
        // Tests show and hide objects between frames, so the layout is brought up to date before
        // the rectangle is read. The object needs a rectangle of its own, since the result is
        // dereferenced directly.
        game.engine().ui().layout();
        return *game.engine().ui().screenRectOf(game.find(path));
    }
    // The indicator lies over its control and its caption on screen beside it.
    void expectOverItsControl(const std::string& indicator, const std::string& control) {
        // The indicator has to contain the whole control. Equal edges pass, so an exact fit is
        // enough.
        const ScreenRect i = rectOf(indicator), c = rectOf(control);
        const glm::vec2 screen = game.engine().ui().screenSize();
        EXPECT_TRUE(i.x <= c.x && i.y <= c.y && i.x + i.width >= c.x + c.width &&
                    i.y + i.height >= c.y + c.height)
            << indicator << " covers " << control;
        const ScreenRect t = rectOf(indicator + "/Caption");
        EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.x + t.width <= screen.x && t.y + t.height <= screen.y)
            << indicator << "'s caption is on screen";
        // Two rectangles overlap when they do so on both axes at once. The comparisons are strict,
        // so a caption ending at x 200 beside a control that begins at 200 counts as clear.
        EXPECT_FALSE(t.x < c.x + c.width && c.x < t.x + t.width && t.y < c.y + c.height &&
                     c.y < t.y + t.height)
            << indicator << "'s caption leaves its control in sight";
    }
    // Puts the bike on the run-up facing forward and holds the key until the bike is switched off,
    // which is the sign that the plane has taken its place. The loop gives up after 1800 frames.
    void takeOffOnTutorialRow() {
        bike().transform().setPosition({-630, 0.6f, 40});
        bike().transform().setEulerAngles({0, 0, 0});
        game.holdKey("w");
        for (int i = 0; i < 60 * 30 && bike().activeSelf(); ++i)
            game.frames(1);
        // Released before the assertion, because a failed ASSERT leaves the helper and the key
        // would stay down. It leaves just the helper, so the calling test carries on.
        game.releaseKey("w");
        ASSERT_FALSE(bike().activeSelf()) << "the take-off never swapped the bike";
    }
    // Along the ring's axis; long enough at each place for a physics step at the slowed time
    // of the completion panel too.
    void flyThrough(GameObject& plane, const GameObject& ring) {
        const Transform& r = ring.transform();
        // Five places from 12 units behind the ring to 12 ahead, set directly and not flown. Six
        // frames at a time scale of 0.45 give the physics 2.7 frames' worth of game time at each.
        for (float along : {-12.0f, -4.0f, 0.0f, 4.0f, 12.0f}) {
            plane.transform().setPosition(r.position() + along * r.forward());
            game.frames(6);
        }
    }

    TestGame game;
};

TEST_F(ShippedTutorial, TheWholeTutorialIsTappedThroughFlownAndPaidOnce) {
    start();
    EXPECT_TRUE(bike().activeSelf()) << "the tutorial shows the chosen bike";
    EXPECT_LT(glm::distance(bike().transform().position(),
                            game.find("Modes/TutorialMode/Start").transform().position()),
              0.5f);
    EXPECT_TRUE(shown("Panels/TutorialBriefing"));
    EXPECT_TRUE(shown("TutorialGuide/Dim"));
    game.click("Panels/TutorialBriefing/Ok");
    // Covers the first control's longer delay. The 0.25 s in the loop then covers the shorter one
    // after each tap, including the message that follows the last.
    game.seconds(0.8);
    for (const char* control : kGroundIndicators) {
        SCOPED_TRACE(control);
        ASSERT_TRUE(shown(ground(control)));
        // Clicks the frame and not the indicator's root, since the part that takes the click can
        // be a child belonging to the chosen control scheme.
        game.click(frame(ground(control)));
        EXPECT_FALSE(shown(ground(control)));
        game.seconds(0.25);
    }
    ASSERT_TRUE(shown("TutorialGuide/Message"));
    EXPECT_TRUE(bike().getComponent<Rigidbody>()->isKinematic());
    game.click("TutorialGuide/Message/Ok");
    EXPECT_FALSE(shown("TutorialGuide/Dim"));
    EXPECT_FALSE(bike().getComponent<Rigidbody>()->isKinematic());

    takeOffOnTutorialRow();
    EXPECT_TRUE(shown("Controls/TutorialCount"));
    // The jet guide's first step comes at some frame after the swap, so the test polls for it and
    // lets the assertion in the loop below report a guide that never came.
    for (int i = 0; i < 120 && !shown(jet("Lift")); ++i)
        game.frames(1);
    for (const char* control : kJetIndicators) {
        SCOPED_TRACE(control);
        ASSERT_TRUE(shown(jet(control)));
        EXPECT_EQ(timeScale(), 0);
        game.click(jet(control));
        game.frames(1);
    }
    game.click("Controls/JetControls/Guide/Overlay/Message/Ok");
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(shown("Controls/JetControls/Guide/Overlay/Skip"));

    // The plane is reached through the bike's own component, which still answers although the bike
    // is switched off by now.
    GameObject& plane = *bike().getComponent<CarSizeAnimation>()->planeVeicle;
    // Keeps gravity and the plane's own speed from carrying it away from the places where
    // flyThrough() puts it.
    plane.getComponent<Rigidbody>()->setKinematic(true);
    GameObject& ring = game.find("Modes/TutorialMode/Checkpoint");
    flyThrough(plane, ring);
    EXPECT_EQ(game.component<Text>("Controls/TutorialCount/Text").text, "CheckPoint 1 / 1");
    EXPECT_EQ(game.engine().prefs().getInt("TotalEarning"), 500);
    EXPECT_EQ(game.engine().prefs().getInt("Tutorial"), 1);
    EXPECT_TRUE(shown("Panels/TutorialComplete"));
    EXPECT_FLOAT_EQ(timeScale(), 0.45f);
    // The same flight again, now at the slowed time: the ring still counts, and the earnings stay
    // at 500.
    flyThrough(plane, ring);
    EXPECT_EQ(game.component<Text>("Controls/TutorialCount/Text").text, "CheckPoint 2 / 1");
    EXPECT_EQ(game.engine().prefs().getInt("TotalEarning"), 500);
}

TEST_F(ShippedTutorial, OutsideTheTutorialItsRingGuideAndCounterStayHidden) {
    // start() is not used because it stores mode 0. The scene is loaded afresh for each mode, so
    // nothing the first mode left behind can decide the second.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        game.engine().prefs().setInt("SelectedMode", mode);
        game.engine().prefs().setInt("selectedLevelNumber", 1);
        game.engine().scenes().loadNow("Scifi Gameplay");
        game.frames(2);
        for (const char* hidden : {"Modes/TutorialMode/Checkpoint", "TutorialGuide/Dim",
                                   "Controls/TutorialCount", "Panels/TutorialBriefing"})
            EXPECT_FALSE(shown(hidden)) << hidden;
    }
}

struct GuideScreen {
    glm::vec2 size;
    MobileController scheme;
};

class ShippedGuideLayout : public ShippedTutorial,
                           public ::testing::WithParamInterface<GuideScreen> {
protected:
    // The scheme is set on the class and not on this test's game, so it would outlast the game and
    // reach the tests that run next.
    void TearDown() override { CarInputMode::set(MobileController::TouchScreen); }
};

// Where the chosen scheme puts the steering, race, brake and nitro: the wheel and the stick
// steer, the stick also rides and brakes, and tilting steers with a hint on screen.
std::string schemeControl(MobileController scheme, const std::string& name,
                          const std::string& touch) {
    const std::string base = "Controls/MskControls/";
    const bool steer = name == "Left" || name == "Right";
    // True for the steering names as well, so the order of the checks below matters. Steering is
    // picked out first for the wheel and for tilting, while the stick takes everything in this
    // group but Nitro. With tilting, "Left" gives "Tilt/Hint" and "Race" gives "Tilt/Race".
    const bool pedal = steer || name == "Race" || name == "Brake" || name == "Nitro";
    switch (scheme) {
        case MobileController::SteeringWheel:
            return steer   ? base + "SteeringWheel/Wheel"
                   : pedal ? base + "SteeringWheel/" + name
                           : touch;
        case MobileController::Joystick:
            return name == "Nitro" ? base + "Joystick/Nitro"
                   : pedal         ? base + "Joystick/Stick"
                                   : touch;
        case MobileController::Gyro:
            return steer ? base + "Tilt/Hint" : pedal ? base + "Tilt/" + name : touch;
        case MobileController::TouchScreen:
            break;
    }
    // Reached by the touch scheme, for which the guide's own control is already the one on screen.
    return touch;
}

TEST_P(ShippedGuideLayout, EachIndicatorLiesOverItsControlWithItsCaptionBeside) {
    // Chosen before the scene loads, so the controls come up in this scheme.
    CarInputMode::set(GetParam().scheme);
    start(GetParam().size);
    const Tutorial& guide = game.component<Tutorial>("Modes/TutorialMode");
    // Points at the guide's own fields, so the test follows the objects the guide really shows,
    // and the paths do not have to be repeated here.
    const std::pair<const char*, const ObjectRef*> groundControls[] = {
        {"Race", &guide._race},      {"Brake", &guide._brake},    {"Left", &guide._left},
        {"Right", &guide._right},    {"Nitro", &guide._nitro},    {"Earning", &guide._earning},
        {"Pause", &guide._pauseBtn}, {"Reset", &guide._resetBtn}, {"Fly", &guide._JetBtn}};
    // Shows each control and its indicator by hand instead of tapping through the steps, since
    // just their places matter here. Earlier ones stay on, which does no harm because rectangles
    // are compared pair by pair.
    for (auto [name, control] : groundControls) {
        (*control)->setActive(true);
        game.find(ground(name)).setActive(true);
        const std::string shownControl = schemeControl(GetParam().scheme, name, (*control)->path());
        ASSERT_TRUE(shown(shownControl)) << shownControl;
        expectOverItsControl(frame(ground(name)), shownControl);
    }
    // The flying panel starts hidden, and nothing inside it could count as shown until it is
    // switched on.
    game.find("Controls/JetControls").setActive(true);
    game.frames(1);
    const JetControlTutorial& jetGuide =
        game.component<JetControlTutorial>("Controls/JetControls/Guide");
    const std::pair<const char*, const ObjectRef*> jetControls[] = {
        {"Lift", &jetGuide._takeOffJet},
        {"Dive", &jetGuide._landJet},
        {"TiltLeft", &jetGuide._leftTilt},
        {"TiltRight", &jetGuide._rightTilt},
        {"Count", &jetGuide._checkpointsCountUI},
        {"Pause", &jetGuide._pauseBtn},
        {"Ride", &jetGuide._mskBtn}};
    for (auto [name, control] : jetControls) {
        (*control)->setActive(true);
        game.find(jet(name)).setActive(true);
        // Takes the indicator and the control as they are, without frame() or schemeControl(),
        // because the flying controls do not change with the scheme.
        expectOverItsControl(jet(name), (*control)->path());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShippedGuideLayout, ::testing::ValuesIn([] {
        // Three sizes times four schemes make twelve cases. The sizes cover a wide phone, a nearly
        // square tablet and the reference screen, where captions have different room beside their
        // controls.
        std::vector<GuideScreen> cases;
        for (glm::vec2 size : {glm::vec2(2340, 1080), glm::vec2(2048, 1536), glm::vec2(1280, 720)})
            for (MobileController scheme :
                 {MobileController::TouchScreen, MobileController::SteeringWheel,
                  MobileController::Joystick, MobileController::Gyro})
                cases.push_back({size, scheme});
        return cases;
    }()),
    [](const ::testing::TestParamInfo<GuideScreen>& info) {
        return caseName(sizeName(info.param.size) + " " + CarInputMode::name(info.param.scheme));
    });

}  // namespace
}  // namespace sky::test

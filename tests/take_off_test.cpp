// The take-off zones and the assembly animations on a small scene: a pad for the jet and the
// aircraft, a helipad, one bike shaped as the zones expect, the cameras, panels and modes.
#include <gtest/gtest.h>

#include <functional>

#include "flight/air_craft_size_animation.h"
#include "flight/car_size_animation.h"
#include "flight/follow_target_camera.h"
#include "flight/helicopter_size_animation.h"
#include "flight/helicopter_take_off.h"
#include "flight/take_off.h"
#include "gameplay/mode_controller.h"
#include "platform/anim/animation.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/packages/auto_follow_camera.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_camera_config.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// A mode that counts how often it is asked to show its checkpoints again.
class ModeRecorder : public Component, public ModeController {
public:
    // Starts at zero for each loaded scene, so a test can tell "shown once" from both "not shown"
    // and "shown twice". The other two overrides are empty because the interface demands them and
    // no test here reads them.
    int reactivated = 0;
    void activateLevelCheckPoints() override { ++reactivated; }
    void activateLevelFirstCheckpoint() override {}
    void checkpointPassed() override {}
};

// The length of one step as the test game runs it. Time limits below are given as multiples of it,
// because an event can be seen no more finely than frame by frame.
constexpr double kFrame = TestGame::kFrameTime;

// Shared fixture for the tests in this file. Googletest builds a new one for each test, so
// preferences, log, sounds and scene do not carry over from one case to the next. A test calls
// load() first, since the other helpers look up objects of the loaded scene.
class TakeOffScene : public ::testing::Test {
protected:
    // The order matters: the recorder type is registered and the preferences are stored before the
    // fixture is loaded, so components see these values when they are first enabled. A value
    // stored after load() can miss a component that has already cached it, which
    // PartChangedWhileEnabled relies on. The defaults are career mode with the tutorial done.
    void load(int part, int mode = 2, int tutorial = 1) {
        game.types().add<ModeRecorder>("ModeRecorder");
        PreferenceStore& prefs = game.engine().prefs();
        prefs.setInt("PartAttached", part);
        prefs.setInt("SelectedMode", mode);
        prefs.setInt("Tutorial", tutorial);
        game.loadFixture("take_off.json");
        game.frames(1);
    }
    double now() { return game.engine().time().time(); }
    GameObject& bike() { return game.find("Vehicles/Bike"); }
    // Tests the whole chain of parents, so an active object under a hidden parent counts as not
    // shown.
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    // Puts the bike in the middle of a zone and steps until the physics step reports it.
    void driveInto(std::string_view zone) {
        // Moves the bike by setting its position rather than by driving, half a metre above the
        // zone's origin. The caller reads the clock after the two frames, so "entered" in the
        // tests may lag the real entry slightly, which the tolerance of near() absorbs.
        bike().transform().setPosition(game.find(zone).transform().position() +
                                       glm::vec3(0, 0.5f, 0));
        game.frames(2);
    }
    void driveOut() {
        // Forty metres back along z, out of the zones. The two frames let the exit be reported
        // before the caller checks its effects.
        bike().transform().setPosition({0, 0.5f, -40});
        game.frames(2);
    }
    // Steps frames until `done`, for at most `limit` seconds; the seconds it took.
    double until(const std::function<bool()>& done, double limit = 15) {
        // The limit is in game time. The condition is tested before the first step, so one that
        // already holds returns 0 without moving the game on. It is called once more for the
        // expectation, so it must have no side effects. A timeout fails the test but does not stop
        // it, and the lines after it still run.
        const double start = now();
        while (!done() && now() - start < limit)
            game.frames(1);
        EXPECT_TRUE(done()) << "not within " << limit << " s";
        return now() - start;
    }
    int reactivated(std::string_view mode) {
        return game.component<ModeRecorder>(std::string("Modes/") + std::string(mode)).reactivated;
    }

    TestGame game;
};

// Both times are in seconds, the tolerance in frames. near(t, 5.6, 3) accepts a t up to three
// frames before or after 5.6, and the tiny extra term keeps rounding from failing a time exactly
// on the edge.
bool near(double actual, double expected, double frames = 2) {
    return std::abs(actual - expected) <= frames * kFrame + 1e-6;
}

// ---- the jet and the aircraft, from the entry into the pad -----------------------------------

struct WingedCase {
    // The stored PartAttached value: 0 takes the jet's path through the test, 1 the aircraft's.
    int part;
    // The recorder's name under "Modes/". It has to agree with modeNumber: 0 is Tutorial, 1 is
    // Free, 2 is Career.
    const char* mode;
    int modeNumber;
};

// Adds only the parameter interface, because TakeOffScene already derives from testing::Test.
// TestWithParam would bring in a second Test base.
class WingedTakeOff : public TakeOffScene, public ::testing::WithParamInterface<WingedCase> {};

TEST_P(WingedTakeOff, FollowsTheTimelineFromTheFadeToTheFlyingVehicle) {
    const WingedCase c = GetParam();
    load(c.part, c.modeNumber);
    const bool jet = c.part == 0;
    auto assemblyOn = [&] {
        return jet ? bike().getComponent<CarSizeAnimation>()->enabled()
                   : bike().getComponent<AirCraftSizeAnimation>()->enabled();
    };
    driveInto("Pad");
    const double entered = now();
    ASSERT_TRUE(game.logged("Hello"));
    EXPECT_TRUE(game.logged(jet ? "JetPlane Button On" : "Aircraft Button On"));
    EXPECT_TRUE(game.logged("Active Car:---->>>> Sensor"));
    EXPECT_TRUE(shown("Canvas/Black"));
    // Half a second in, the alpha should be near 0.5. The wide band proves that the screen is
    // fading gradually, neither black at once nor still clear.
    game.seconds(0.5);
    const float halfway = game.component<Image>("Canvas/Black").color.a;
    EXPECT_GT(halfway, 0.3f) << "fading to black";
    EXPECT_LT(halfway, 0.7f);

    const glm::vec3 park = game.find("Pad/Park").transform().position();
    // The value returned by until() is dropped, since it counts from this call, half a second
    // after the entry. The next line measures from the entry itself.
    until([&] { return glm::distance(bike().transform().position(), park) < 1e-3f; });
    EXPECT_TRUE(near(now() - entered, 2.0)) << now() - entered;
    EXPECT_TRUE(bike().getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(shown("Canvas/Driving"));
    EXPECT_FALSE(shown("BikeCam"));
    EXPECT_TRUE(shown("CarCam"));
    EXPECT_EQ(game.component<CarCamera>("CarCam").target.get(), &game.find("Pad/Showcase"));
    EXPECT_TRUE(shown("Pad/Showcase"));
    EXPECT_TRUE(game.component<Animation>("Pad").enabled());

    // Waits for the assembly that matches the part. The check of the other one below guards
    // against both running on the same bike.
    until(assemblyOn);
    EXPECT_TRUE(near(now() - entered, 2.8)) << now() - entered;
    EXPECT_FALSE(game.component<BoxCollider>("Pad").enabled()) << "the zone is spent";
    EXPECT_FALSE(shown("Canvas/Black"));
    EXPECT_FALSE(jet ? bike().getComponent<AirCraftSizeAnimation>()->enabled()
                     : bike().getComponent<CarSizeAnimation>()->enabled());

    // The assembly was enabled in the frame just reached, so it gets a moment to apply its fog,
    // clip distance and hidden controls before they are read.
    game.seconds(0.2);
    EXPECT_FLOAT_EQ(game.engine().renderer().settings().fog.start, 0);
    EXPECT_FLOAT_EQ(game.engine().renderer().settings().fog.end, 3500);
    EXPECT_FLOAT_EQ(game.component<Camera>("MainCamera").farClipPlane, 3000);
    EXPECT_FALSE(shown("CarCanvas/Controls"));
    // The jet is held up by code until its right wing is on; the aircraft is left to physics.
    EXPECT_EQ(bike().getComponent<Rigidbody>()->isKinematic(), jet);

    // The wing slides in the bike's local space, so its local position is compared. That holds
    // however the bike itself is placed or turned.
    until([&] {
        return glm::distance(game.find("Vehicles/Bike/RightWing").transform().localPosition(),
                             glm::vec3(0.5f, 0.8f, 0)) < 1e-4f;
    });
    EXPECT_TRUE(near(now() - entered, 5.6, 3)) << now() - entered;
    // An exact comparison: the last step has to leave precisely this scale, not one that merely
    // comes close.
    EXPECT_EQ(bike().transform().localScale(), glm::vec3(1.4f, 1.2f, 1.3f));
    EXPECT_FALSE(bike().getComponent<Rigidbody>()->isKinematic());
    // Counts over all sounds played since the start. The wait above ended as the right wing
    // arrived, so the left wing's clank and the right wing's must both be in the list by now.
    int clanks = 0;
    for (const PlayedSound& s : game.sounds().played())
        clanks += s.clip == "clank";
    EXPECT_EQ(clanks, 2) << "one clank per wing";

    // The bike is switched off, not destroyed, at the swap. That is why its components can still
    // be asked below for the vehicle they made.
    until([&] { return !bike().activeSelf(); });
    EXPECT_TRUE(near(now() - entered, 10.9, 3)) << now() - entered;
    const ObjectRef flying =
        jet ? bike().getComponent<CarSizeAnimation>()->planeVeicle
            : bike().getComponent<AirCraftSizeAnimation>()->propellerPlaneVehicle;
    // Stops the test on an empty reference, because the lines below dereference it.
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->name(), jet ? "FlyingJet0" : "Aircraft0");
    EXPECT_LT(glm::distance(flying->transform().position(), glm::vec3(0, 3, 40)), 1e-3f);
    EXPECT_TRUE(shown("Canvas/Black"));
    EXPECT_TRUE(shown(jet ? "Canvas/FlightPanel" : "Canvas/PropellerPanel"));
    EXPECT_FALSE(shown("CarCam"));
    EXPECT_TRUE(shown("Rig"));
    // The rig carries two cameras and each form uses one. The jet is followed by AutoFollowCamera,
    // the aircraft by FollowTargetCamera, and the target of the unused one must stay null.
    const auto& follow = game.component<AutoFollowCamera>("Rig");
    const auto& followTarget = game.component<FollowTargetCamera>("Rig");
    EXPECT_EQ(follow.enabled(), jet);
    EXPECT_EQ(follow.target.get(), jet ? flying.get() : nullptr);
    EXPECT_EQ(followTarget.Target.get(), jet ? nullptr : flying.get());
    // The bool on the right converts to 1 or 0, so the selected mode must have been asked exactly
    // once and the other two not at all.
    for (const char* mode : {"Tutorial", "Free", "Career"})
        EXPECT_EQ(reactivated(mode), std::string(mode) == c.mode) << mode;

    until([&] { return !shown("Canvas/Black"); });
    EXPECT_TRUE(near(now() - entered, 11.7, 3)) << now() - entered;
    EXPECT_FALSE(shown("CarCanvas"));
}

// Covers both forms and the three modes in three cases rather than all six pairs.
INSTANTIATE_TEST_SUITE_P(Kinds, WingedTakeOff,
                         ::testing::Values(WingedCase{0, "Career", 2}, WingedCase{1, "Free", 1},
                                           WingedCase{0, "Tutorial", 0}),
                         [](const ::testing::TestParamInfo<WingedCase>& info) {
                             // Part 0 occurs twice, so the mode goes into the name to keep it
                             // unique, as in Part0Career and Part0Tutorial.
                             return "Part" + std::to_string(info.param.part) + info.param.mode;
                         });

TEST_F(TakeOffScene, AModeOutsideTheThreeShowsNoCheckpointsButTheSwapCompletes) {
    // 7 matches none of the modes 0, 1 and 2.
    load(0, 7);
    driveInto("Pad");
    until([&] { return !bike().activeSelf(); });
    for (const char* mode : {"Tutorial", "Free", "Career"})
        EXPECT_EQ(reactivated(mode), 0) << mode;
    EXPECT_TRUE(bike().getComponent<CarSizeAnimation>()->planeVeicle);
}

class ArrowByMode : public TakeOffScene, public ::testing::WithParamInterface<int> {};

TEST_P(ArrowByMode, HidesInCareerAndTutorialAndStaysInFreeRide) {
    load(1, GetParam());
    // The arrow is read straight after the entry, long before the swap, so this is the entry's own
    // effect.
    driveInto("Pad");
    EXPECT_EQ(shown("Arrow"), GetParam() == 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ArrowByMode, ::testing::Values(0, 1, 2), kModeNames);

// ---- the helicopter, from the press of its button ------------------------------------------

TEST_F(TakeOffScene, TheHelicopterFollowsItsTimelineFromTheButton) {
    load(2, 2);
    // Switched on by hand so that its hiding on entry can be observed. Otherwise the check below
    // could pass without the zone having done anything.
    game.find("Canvas/JetButton").setActive(true);
    driveInto("Helipad");
    auto& zone = game.component<HelicopterTakeOff>("Helipad");
    EXPECT_EQ(zone.activeCar.get(), &bike()) << "the body, not its pad sensor";
    EXPECT_TRUE(shown("Canvas/HeliButton"));
    EXPECT_FALSE(shown("Canvas/JetButton"));

    // Stands for the press of the button. Unlike the pad, where entering starts the cut-scene, the
    // times below count from this call.
    zone.startCutScene();
    const double pressed = now();
    EXPECT_TRUE(game.logged("Start hELICOPTER Cutscene"));
    EXPECT_FALSE(shown("Canvas/HeliButton"));
    EXPECT_TRUE(bike().getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(shown("Canvas/Black"));

    const glm::vec3 park = game.find("Helipad/Park").transform().position();
    until([&] { return glm::distance(bike().transform().position(), park) < 1e-3f; });
    EXPECT_TRUE(near(now() - pressed, 1.4)) << now() - pressed;
    // The body is kinematic only for the fade and handed back to physics once parked, whereas the
    // jet stays kinematic until its right wing is on.
    EXPECT_FALSE(bike().getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(shown("Canvas/Driving"));
    EXPECT_TRUE(shown("BikeCam")) << "no camera switch for the helicopter";

    auto& heli = *bike().getComponent<HelicopterSizeAnimation>();
    until([&] { return heli.enabled(); });
    EXPECT_TRUE(near(now() - pressed, 2.2)) << now() - pressed;
    EXPECT_FALSE(game.component<BoxCollider>("Helipad").enabled());
    EXPECT_FALSE(shown("Canvas/Black"));
    // Two frames let the new distance and height reach first the bike's camera config and then the
    // car camera, which are both checked.
    game.frames(2);
    EXPECT_FLOAT_EQ(bike().getComponent<CarCameraConfig>()->distance, 11);
    EXPECT_FLOAT_EQ(bike().getComponent<CarCameraConfig>()->height, 5);
    EXPECT_FLOAT_EQ(game.component<CarCamera>("CarCam").TPSDistance, 11);
    EXPECT_FLOAT_EQ(game.component<CarCamera>("CarCam").TPSHeight, 5);
    EXPECT_FLOAT_EQ(game.engine().renderer().settings().fog.end, 900) << "no change of view";
    EXPECT_EQ(bike().transform().localScale(), glm::vec3(1)) << "waits 0.75 s first";

    // Asks whether the rotor is shown before comparing its position, so that a hidden rotor cannot
    // end the wait early wherever it rests.
    until([&] {
        return shown("Vehicles/Bike/Rotor") &&
               glm::distance(game.find("Vehicles/Bike/Rotor").transform().localPosition(),
                             glm::vec3(0, 2, 0)) < 1e-4f;
    });
    EXPECT_TRUE(near(now() - pressed, 4.45, 3)) << now() - pressed;
    EXPECT_NEAR(bike().transform().position().y, park.y + 0.75f, 1e-4f);

    until([&] { return !bike().activeSelf(); });
    EXPECT_TRUE(near(now() - pressed, 5.85, 3)) << now() - pressed;
    ASSERT_TRUE(heli.helicopterVehicle);
    EXPECT_EQ(heli.helicopterVehicle->name(), "Helicopter0");
    EXPECT_EQ(game.component<FollowTargetCamera>("Rig").Target.get(), heli.helicopterVehicle.get());
    EXPECT_FALSE(game.component<AutoFollowCamera>("Rig").enabled());
    EXPECT_TRUE(shown("Canvas/HeliPanel"));
    EXPECT_EQ(reactivated("Career"), 1) << "its arrow is shown the way, as the winged forms' is";
    EXPECT_EQ(game.countLogged("FadeAnimation AirCraftAnimation  ----- FadeIn"), 2);

    until([&] { return !shown("Canvas/Black"); });
    EXPECT_TRUE(near(now() - pressed, 6.65, 3)) << now() - pressed;
}

// One kind of vehicle on the helipad. Part 5 stands for a value that is none of the three forms.
struct HelipadCase {
    int part;
    bool offersTheButton;
};

class HelipadKinds : public TakeOffScene, public ::testing::WithParamInterface<HelipadCase> {};

TEST_P(HelipadKinds, OnlyTheRotorIsOfferedTheButtonAndOnlyItsPressDoesAnything) {
    const HelipadCase c = GetParam();
    load(c.part);
    game.find("Canvas/JetButton").setActive(true);
    driveInto("Helipad");
    EXPECT_EQ(shown("Canvas/HeliButton"), c.offersTheButton);
    EXPECT_EQ(shown("Canvas/JetButton"), !c.offersTheButton);
    // Pressed even where the button was not offered, to show that the zone itself refuses. The
    // three seconds outlast the 2.2 s after which the helicopter's assembly would have been
    // enabled.
    game.component<HelicopterTakeOff>("Helipad").startCutScene();
    game.seconds(3);
    EXPECT_EQ(bike().getComponent<HelicopterSizeAnimation>()->enabled(), c.offersTheButton);
    EXPECT_EQ(game.logged("Start hELICOPTER Cutscene"), c.offersTheButton);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HelipadKinds,
                         ::testing::Values(HelipadCase{2, true}, HelipadCase{0, false},
                                           HelipadCase{1, false}, HelipadCase{5, false}),
                         [](const ::testing::TestParamInfo<HelipadCase>& info) {
                             return "Part" + std::to_string(info.param.part);
                         });

TEST_F(TakeOffScene, LeavingTheHelipadHidesTheButtonAndForgetsTheVehicleWhoeverLeaves) {
    load(2);
    driveInto("Helipad");
    auto& zone = game.component<HelicopterTakeOff>("Helipad");
    // A second body enters while the bike is still on the pad. The zone remembers one vehicle, so
    // the newcomer replaces the bike, and when it leaves the memory is cleared although the bike
    // has not moved.
    game.find("Stray").transform().setPosition(game.find("Helipad").transform().position());
    game.frames(2);
    EXPECT_EQ(zone.activeCar.get(), &game.find("Stray")) << "the last to enter";
    game.find("Stray").transform().setPosition({0, 0.5f, -80});
    game.frames(2);
    EXPECT_FALSE(zone.activeCar);
    EXPECT_FALSE(shown("Canvas/HeliButton"));
    zone.startCutScene();  // nothing is on the pad: the press only hides the buttons
    game.seconds(3);
    EXPECT_FALSE(shown("Canvas/Black"));
    EXPECT_FALSE(bike().getComponent<HelicopterSizeAnimation>()->enabled());
}

// ---- the pad's rules ---------------------------------------------------------------------

TEST_F(TakeOffScene, TheRotorAtThePadDoesNothingOnEntryAndHidesItsButtonOnExit) {
    load(2);
    // Shown beforehand, so the test can tell that entry leaves the button alone and that the exit
    // is what hides it.
    game.find("Canvas/HeliButton").setActive(true);
    driveInto("Pad");
    EXPECT_TRUE(game.logged("Hello"));
    EXPECT_EQ(game.component<TakeOff>("Pad").activeCar.get(),
              &game.find("Vehicles/Bike/Mount/Sensor"));
    EXPECT_TRUE(shown("Canvas/HeliButton"));
    // Longer than the 2.0 s a winged form needs to be parked, so a cut-scene started by mistake
    // would show in the checks below.
    game.seconds(3);
    EXPECT_FALSE(shown("Canvas/Black"));
    EXPECT_FALSE(game.logged("Fade Animation Before TakeOff   ----- FadeIn"));
    EXPECT_NE(bike().transform().position(), game.find("Pad/Park").transform().position());
    driveOut();
    EXPECT_FALSE(shown("Canvas/HeliButton"));
    EXPECT_FALSE(game.component<TakeOff>("Pad").activeCar);
}

TEST_F(TakeOffScene, ASecondEntryBeforeTheZoneIsSpentStartsASecondCutScene) {
    load(0);
    driveInto("Pad");
    // The second entry comes little more than half a second after the first, well before the zone
    // is switched off at 2.8 s. The three seconds after it let both cut-scenes reach their
    // assembly, hence two log lines of each kind.
    game.seconds(0.5);
    driveOut();
    driveInto("Pad");
    EXPECT_EQ(game.countLogged("Fade Animation Before TakeOff   ----- FadeIn"), 2);
    game.seconds(3);
    driveOut();
    driveInto("Pad");  // the first cut-scene has switched the zone off
    EXPECT_EQ(game.countLogged("Fade Animation Before TakeOff   ----- FadeIn"), 2);
    EXPECT_EQ(game.countLogged("StartPartsAssigning---->>> Car : Bike"), 2);
}

// The part stored when the zone is enabled and the one stored at entry. For {0, 1} the zone acts
// as for a jet, starting the cut-scene and hiding JetButton on exit, but the assembly reads the
// store afresh and enables the aircraft's. For {0, 2} the cut-scene runs and neither winged
// assembly is enabled.
struct ChangedPart {
    int atEnable;
    int atEntry;
    bool cutScene;
    const char* assembly;  // enabled at 2.8 s, or ""
    const char* hiddenOnExit;
};

class PartChangedWhileEnabled : public TakeOffScene,
                                public ::testing::WithParamInterface<ChangedPart> {};

TEST_P(PartChangedWhileEnabled, EntryAndExitUseTheCachedKindAndTheAssemblyTheStoredOne) {
    const ChangedPart c = GetParam();
    load(c.atEnable);
    // All three start visible, so that the one hidden on exit stands out and the other two are
    // proved untouched.
    for (const char* button : {"JetButton", "AircraftButton", "HeliButton"})
        game.find(std::string("Canvas/") + button).setActive(true);
    game.engine().prefs().setInt("PartAttached", c.atEntry);
    driveInto("Pad");
    EXPECT_EQ(game.logged("Fade Animation Before TakeOff   ----- FadeIn"), c.cutScene);
    // Leaves while the cut-scene may still be running. Its timeline goes on regardless, and the
    // three seconds below reach past the 2.8 s mark.
    driveOut();
    for (const char* button : {"JetButton", "AircraftButton", "HeliButton"})
        EXPECT_EQ(shown(std::string("Canvas/") + button), std::string(button) != c.hiddenOnExit)
            << button;
    game.seconds(3);
    // The std::string makes this a comparison of text. Two const char pointers would compare
    // addresses.
    EXPECT_EQ(bike().getComponent<CarSizeAnimation>()->enabled(), std::string(c.assembly) == "jet");
    EXPECT_EQ(bike().getComponent<AirCraftSizeAnimation>()->enabled(),
              std::string(c.assembly) == "aircraft");
}

INSTANTIATE_TEST_SUITE_P(Store, PartChangedWhileEnabled,
                         ::testing::Values(ChangedPart{0, 1, true, "aircraft", "JetButton"},
                                           ChangedPart{1, 0, true, "jet", "AircraftButton"},
                                           ChangedPart{0, 2, true, "", "JetButton"},
                                           ChangedPart{2, 0, false, "", "HeliButton"},
                                           ChangedPart{4, 0, false, "", ""}),
                         [](const ::testing::TestParamInfo<ChangedPart>& info) {
                             return "Part" + std::to_string(info.param.atEnable) + "ThenPart" +
                                    std::to_string(info.param.atEntry);
                         });

// ---- the assembly's steps ------------------------------------------------------------------

struct ZStepCase {
    int part;
    const char* zone;
};

class ZStep : public TakeOffScene, public ::testing::WithParamInterface<ZStepCase> {};

TEST_P(ZStep, SnapsInOneFrameAndTheNextStepFollowsOneFrameLater) {
    const ZStepCase c = GetParam();
    load(c.part);
    driveInto(c.zone);
    if (c.part == 2) game.component<HelicopterTakeOff>(c.zone).startCutScene();
    // The scale after the snap has y still at 1. The final scale comes with the next step, so this
    // exact value marks the frame between the two.
    const glm::vec3 snapped(1.4f, 1, 1.4f);
    until([&] { return bike().transform().localScale() == snapped; });
    // The last step (the full scale, with a rise) has not begun in the frame of the snap.
    const float y = bike().transform().position().y;
    EXPECT_FALSE(game.logged("SACALE Y"));
    game.frames(1);
    // How far the bike rises in the one frame after the snap: 0.75 for the helicopter, 0.25 for
    // the winged forms.
    const float rise = c.part == 2 ? 0.75f : 0.25f;
    EXPECT_NEAR(bike().transform().position().y - y, rise, 1e-4f);
    EXPECT_EQ(game.logged("SACALE Y"), c.part != 2) << "the helicopter logs no steps";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZStep,
                         ::testing::Values(ZStepCase{0, "Pad"}, ZStepCase{1, "Pad"},
                                           ZStepCase{2, "Helipad"}),
                         [](const ::testing::TestParamInfo<ZStepCase>& info) {
                             return "Part" + std::to_string(info.param.part);
                         });

struct MissingPart {
    int part;
    const char* zone;
    // The same times as for a complete vehicle, so a missing model must neither stall the sequence
    // nor shorten it.
    double swapAt;  // after the entry, or the press of the helicopter's button
};

class MissingParts : public TakeOffScene, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(MissingParts, AVehicleWithoutAPartModelStillTakesOffOnTime) {
    const MissingPart c = GetParam();
    load(c.part);
    auto* jet = bike().getComponent<CarSizeAnimation>();
    auto* aircraft = bike().getComponent<AirCraftSizeAnimation>();
    // Empties the references of all three forms whichever is under test; the ones not in use do
    // not matter to the case.
    jet->leftWing = aircraft->leftWing = {};
    bike().getComponent<HelicopterSizeAnimation>()->HeliPropellerWing = {};
    driveInto(c.zone);
    if (c.part == 2) game.component<HelicopterTakeOff>(c.zone).startCutScene();
    const double start = now();
    until([&] { return !bike().activeSelf(); });
    EXPECT_TRUE(near(now() - start, c.swapAt, 3)) << now() - start;
    // activeSelf, not shown(): the bike is inactive by now, so everything under it counts as
    // hidden in the hierarchy. The right wing must still have been switched on for the winged
    // forms despite the missing left one, and left off for the helicopter.
    EXPECT_EQ(game.find("Vehicles/Bike/RightWing").activeSelf(), c.part != 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissingParts,
                         ::testing::Values(MissingPart{0, "Pad", 10.9}, MissingPart{1, "Pad", 10.9},
                                           MissingPart{2, "Helipad", 5.85}),
                         [](const ::testing::TestParamInfo<MissingPart>& info) {
                             return "Part" + std::to_string(info.param.part);
                         });

class FlightPanel : public TakeOffScene, public ::testing::WithParamInterface<int> {};

// The panel itself appears either way; the stored Tutorial value decides only whether its
// Animation runs, enabled for 0 and disabled for 1.
TEST_P(FlightPanel, IsAnimatedOnlyBeforeTheTutorialIsDone) {
    const int tutorial = GetParam();
    load(0, 2, tutorial);
    driveInto("Pad");
    until([&] { return !bike().activeSelf(); });
    EXPECT_TRUE(shown("Canvas/FlightPanel"));
    EXPECT_EQ(game.component<Animation>("Canvas/FlightPanel").enabled(), tutorial == 0);
}

// Listed in the order of the parameter values, 0 and then 1.
const NamedIndex<2> kTutorialDone{{"NotDone", "Done"}};
INSTANTIATE_TEST_SUITE_P(Tutorial, FlightPanel, ::testing::Values(0, 1), kTutorialDone);

}  // namespace
}  // namespace sky::test

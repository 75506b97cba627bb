// What the player meets in the shipped "Scifi Gameplay" scene: its tags and vehicles, the
// complete screen, the HUD, the conversion buttons, the rings and the guidance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "gameplay/balance_display.h"
#include "gameplay/career_mode.h"
#include "gameplay/convert_button_look.h"
#include "gameplay/game_manager.h"
#include "gameplay/my_look_at.h"
#include "gameplay/offscreen_marker.h"
#include "gameplay/ring_fade.h"
#include "gameplay/speed_readout.h"
#include "menus/game_settings_manager.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/scene.h"
#include "platform/device/device_services.h"
#include "platform/input/input.h"
#include "platform/packages/car_input_mode.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// Climbs to the topmost ancestor and compares only that name, so a match half way up does not
// count. An object without a parent is its own root, and null gives false.
bool within(const GameObject* o, std::string_view rootName) {
    for (; o; o = o->parent())
        if (!o->parent()) return o->name() == rootName;
    return false;
}

bool underFlash(const GameObject* o) {
    return within(o, "PassFlash");
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one from x =
// 0 to 10 and one starting at x = 10 are apart.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The shipped scene in career: level 1 with vehicle `vehicle`, started and briefed.
class Shipped : public ::testing::Test {
protected:
    void start(int vehicle = 0, std::initializer_list<std::pair<const char*, int>> prefs = {}) {
        // Kept for n(), from which bike(), jet() and flyOut() build their paths; start() therefore
        // has to come before them.
        vehicle_ = vehicle;
        game.engine().prefs().setInt("SelectedMode", 2);
        game.engine().prefs().setInt("selectedLevelNumber", 1);
        game.engine().prefs().setInt("SelectedVehicleIndex", vehicle);
        // Written after the three fixed keys, so a test can override those too, and before the
        // load, so that the scene finds the values when it starts.
        for (auto [key, value] : prefs)
            game.engine().prefs().setInt(key, value);
        game.engine().scenes().loadNow("Scifi Gameplay");
        // The frames let the scene start and put up the briefing card, which the click then
        // dismisses so that play begins.
        game.frames(2);
        game.click("Panels/Instructions/Ok");
    }
    // As a run that starts here does: the stored scheme applied as the settings panel applies
    // it when it starts.
    void startWithControls(int controls) {
        // The scheme must be applied before start() loads the scene, because the gameplay scene
        // has no settings panel that would do it.
        game.engine().prefs().setInt("Controls", controls);
        GameSettingsManager::applyStartControls(controls);
        start();
    }
    std::string n() const { return std::to_string(vehicle_); }
    GameObject& bike() { return game.find("Bikes/Bike" + n()); }
    GameObject& jet() { return game.find("Jets/Jet" + n()); }
    GameManager& manager() { return game.component<GameManager>("GameManager"); }
    CareerMode& career() { return game.component<CareerMode>("Modes/CareerMode"); }
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    ScreenRect rectOf(std::string_view path) {
        return *game.engine().ui().screenRectOf(game.find(path));
    }
    // The flying twin out where the bike is, as the conversion leaves it, kinematic so that the
    // test places it.
    void flyOut() {
        // Goes through the real conversion, which is over within the 1.8 s waited here; the jet
        // exists as an active object only after that.
        manager().ToJet();
        game.seconds(1.8);
        game.component<Rigidbody>("Jets/Jet" + n()).setKinematic(true);
    }
    // Counts from zero and looks only in level 1, the level start() loads; ring(0) is the object
    // named Checkpoint1.
    GameObject& ring(int k) { return *game.find("Career/Levels/Level1").child(k); }
    // Through ring k at `offset` (ring-local x and y, metres) along its axis.
    void flyThrough(int k, glm::vec2 offset) {
        // The offset is turned by the ring's rotation, so it stays in the plane of the ring
        // whichever way the ring faces. With {3.6, 0} the jet stands 3.6 m to the ring's side at
        // all five stops.
        const Transform& r = ring(k).transform();
        const glm::vec3 side = r.rotation() * glm::vec3(offset, 0);
        for (float along : {-12.0f, -4.0f, 0.0f, 4.0f, 12.0f}) {
            // The jet is placed, not flown, from 12 m before the ring to 12 m behind it. It must
            // be kinematic, or physics would carry it off between the stops; the frames at each
            // stop let physics notice the contact.
            jet().transform().setPosition(r.position() + side + along * r.forward());
            game.frames(2);
        }
    }
    void completeLevel() {
        // Level 1 has three rings, so the third count completes it. The frame afterwards lets the
        // complete screen come up.
        for (int k = 0; k < 3; ++k)
            career().incrementTarget();
        game.frames(1);
    }

    // The scheme is global to the car controller: no test leaves its own to the next.
    void TearDown() override { CarInputMode::set(MobileController::TouchScreen); }

    // Each test gets its own engine and preferences; only the global control scheme has to be
    // reset by hand.
    TestGame game;
    int vehicle_ = 0;
};

// ---- scene content ----------------------------------------------------------------------

TEST_F(Shipped, EveryTagTheGameLooksUpIsCarriedByAnObject) {
    start();
    // Tags are gathered in one walk over the scene's roots and their children, then each name is
    // looked for in the list, so a failure names the tag that is missing.
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < game.engine().activeScene().rootCount(); ++i)
        walk(*game.engine().activeScene().root(i), [&](GameObject& o) { tags.push_back(o.tag()); });
    for (const char* tag :
         {"gameManager", "careerMode", "freeMode", "tutorialMode", "arrow", "takeoffarrow",
          "MainCamera", "mskCanvas", "checkPointStatus", "FlyControl", "wingsAnimation", "jetCam",
          "jetControl", "propellerControl", "heliControl"})
        EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
}

class ChosenVehicle : public Shipped, public ::testing::WithParamInterface<int> {};

TEST_P(ChosenVehicle, IsTheOnlyVehicleThatRides) {
    // Which vehicle is out depends on the stored index alone, so the check runs over all five
    // slots to show that no second one is active.
    start(GetParam());
    for (int i = 0; i < 5; ++i) {
        const std::string index = std::to_string(i);
        EXPECT_EQ(shown("Bikes/Bike" + index), i == GetParam()) << "bike " << i;
        EXPECT_FALSE(shown("Jets/Jet" + index)) << "jet " << i;
    }
    // After the conversion the roles swap: no bike is left, and the jet with the same index stands
    // in for it.
    flyOut();
    for (int i = 0; i < 5; ++i) {
        const std::string index = std::to_string(i);
        EXPECT_FALSE(shown("Bikes/Bike" + index)) << "bike " << i;
        EXPECT_EQ(shown("Jets/Jet" + index), i == GetParam()) << "jet " << i;
    }
}

// The first, the middle and the last of the indices 0 to 4.
INSTANTIATE_TEST_SUITE_P(Scene, ChosenVehicle, ::testing::Values(0, 2, 4),
                         NamedWithPrefix{"Vehicle"});

// The card at a level's start tells that level's own course, typed out in full, with its
// ring count.
TEST_F(Shipped, EachLevelsBriefingTellsItsOwnCourse) {
    std::set<std::string> briefings;
    // start() is not used here because it fixes the level at 1 and dismisses the card that this
    // test reads.
    for (int level = 1; level <= 15; ++level) {
        game.engine().prefs().setInt("SelectedMode", 2);
        game.engine().prefs().setInt("selectedLevelNumber", level);
        game.engine().scenes().loadNow("Scifi Gameplay");
        // Long enough for the text to be typed to its end; read earlier, it would stop in
        // mid-sentence and miss the closing words.
        game.seconds(4);
        ASSERT_TRUE(shown("Panels/Instructions")) << "level " << level;
        const std::string& text = game.component<Text>("Panels/Instructions/Body").text;
        // Levels count from 1 and the array from 0, so level 1 reads entry 0, whose 3 has to
        // appear as "3 rings".
        const int rings = career().totalCheckpointsIn[std::size_t(level - 1)];
        EXPECT_NE(text.find(std::to_string(rings) + " rings"), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with("follow the green arrow.")) << "typed out: " << text;
        // A set keeps equal texts once, so fewer than 15 entries at the end means that two levels
        // share a briefing.
        briefings.insert(text);
    }
    EXPECT_EQ(briefings.size(), 15u) << "a level repeats another's briefing";
}

TEST_F(Shipped, ConvertingUnfoldsTheWingsOfTheBike) {
    start(1);
    manager().ToJet();
    // The animation starts with the next update, so the state is read one frame after the call.
    game.frames(1);
    Animation& wings = *game.engine().findWithTag("wingsAnimation")->getComponent<Animation>();
    EXPECT_EQ(wings.currentState(), "Wings On");
    // The scale is sampled at the start of the unfolding and again 0.6 s later. Under 0.3 first
    // and over 0.7 then shows that the wings really grow, which the name of the state alone would
    // not prove.
    const float early = game.find("Bikes/Bike1/Wings").transform().localScale().x;
    game.seconds(0.6);
    EXPECT_LT(early, 0.3f);
    EXPECT_GT(game.find("Bikes/Bike1/Wings").transform().localScale().x, 0.7f);
    // Together with the 0.6 s above this lets the conversion finish; a ToMSK during it would be
    // refused and "Wings Off" would never play.
    game.seconds(1.3);
    manager().ToMSK();
    game.frames(1);
    EXPECT_EQ(wings.currentState(), "Wings Off");
}

// ---- the complete screen ----------------------------------------------------------------

TEST_F(Shipped, TheCompleteScreenShowsTheSlowedSceneAndTheCelebration) {
    start();
    flyOut();
    completeLevel();
    EXPECT_FLOAT_EQ(game.engine().time().timeScale, 0.5f);
    // The rig is hidden while the scene camera has to stay active, or nothing would be drawn
    // behind the panel.
    EXPECT_FALSE(shown("CameraRig")) << "the level-complete hide acts on the follow rig";
    const Camera& camera = game.component<Camera>("SceneCamera");
    ASSERT_TRUE(camera.gameObject().activeInHierarchy() && camera.enabled());
    ASSERT_TRUE(shown("SceneCamera/Celebration"));
    // Its bursts show either side of the panel's box, in front of the camera.
    game.engine().ui().layout();
    const ScreenRect box = rectOf("Panels/Complete/Box");
    // The screen size gives the aspect ratio for the projection and turns viewport shares into
    // pixels.
    const glm::vec2 screen = game.engine().ui().screenSize();
    for (const char* burst : {"SceneCamera/Celebration/Left", "SceneCamera/Celebration/Right"}) {
        const glm::vec3 at = camera.worldToViewportPoint(game.find(burst).transform().position(),
                                                         screen.x / screen.y);
        // Has to be checked apart from x and y, because a point behind the camera can also project
        // to a place inside the screen.
        EXPECT_GT(at.z, camera.nearClipPlane) << burst;
        // Viewport y runs up while screen rectangles run down, so y is flipped: on a 720 pixel
        // high screen a viewport y of 0.25 lies at pixel 540.
        const glm::vec2 pixel(at.x * screen.x, (1 - at.y) * screen.y);
        EXPECT_TRUE(pixel.x > 0 && pixel.x < screen.x && pixel.y > 0 && pixel.y < screen.y)
            << burst;
        EXPECT_FALSE(box.contains(pixel)) << burst << " is hidden behind the panel";
    }
    // The camera stays with the flying jet, which goes on in slow motion.
    const glm::vec3 before = jet().transform().position();
    // flyOut() froze the jet so that tests could place it; it has to be released to fly on.
    game.component<Rigidbody>("Jets/Jet0").setKinematic(false);
    game.seconds(2);
    EXPECT_GT(glm::distance(jet().transform().position(), before), 5.0f);
    const glm::vec3 onScreen =
        camera.worldToViewportPoint(jet().transform().position(), 16.0f / 9.0f);
    // In front of the camera and between 0 and 1 on both axes means in the picture.
    EXPECT_GT(onScreen.z, 0);
    EXPECT_TRUE(onScreen.x > 0 && onScreen.x < 1 && onScreen.y > 0 && onScreen.y < 1);
}

TEST_F(Shipped, TheRatePromptAppearsAfterTheRewardAndLeavesThePanelUsable) {
    start();
    flyOut();
    completeLevel();
    EXPECT_FALSE(shown("Panels/Rate/Card")) << "the card waits for the count-up";
    // Covers the count-up of the reward and the appearance of the card that waits for it.
    game.seconds(2);
    ASSERT_TRUE(shown("Panels/Rate/Card"));
    // The card may come only once the balance has stopped counting.
    EXPECT_FALSE(game.component<BalanceDisplay>("Controls/Earning").counting());
    game.engine().ui().layout();
    EXPECT_FALSE(overlap(rectOf("Panels/Complete/Earned"), rectOf("Panels/Complete/Next")));
    for (const char* button : {"Next", "Restart", "MainMenu"}) {
        const std::string path = std::string("Panels/Complete/") + button;
        EXPECT_FALSE(overlap(rectOf(path), rectOf("Panels/Rate/Card"))) << button;
        // Asks the UI which element a touch at the button's centre would reach; rectangles alone
        // would miss something invisible lying on top.
        const UiElement* top = game.engine().ui().hit(rectOf(path).centre());
        ASSERT_NE(top, nullptr);
        // The button's own direct child, such as its label, may be the topmost element without
        // blocking it.
        EXPECT_TRUE(top->object == &game.find(path) || top->object->parent() == &game.find(path))
            << button << " is covered by " << top->object->name();
    }
    game.click("Panels/Rate/Card/Later");
    EXPECT_FALSE(shown("Panels/Rate"));
    game.click("Panels/Complete/Next");
    // Leaving for the garage takes several frames, so the loop waits for the scene's name and
    // gives up after 300 frames instead of hanging.
    for (int i = 0; i < 300 && game.engine().activeScene().name() != "ScifiGarage"; ++i)
        game.frames(1);
    EXPECT_EQ(game.engine().activeScene().name(), "ScifiGarage");
}

struct StoreCase {
    const char* name;
    DevicePlatform platform;
    // The whole link as it is expected in the log, scheme and id included.
    std::string page;
};

class RateLink : public Shipped, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(RateLink, OpensTheGamesPageOnThePlatformsOwnStore) {
    start();
    // Set before the button is pressed, because the platform decides which store link is opened.
    game.engine().device().setPlatform(GetParam().platform);
    completeLevel();
    game.seconds(2);
    game.click("Panels/Rate/Card/Yes");
    // Stored on acceptance, next to opening the link.
    EXPECT_EQ(game.engine().prefs().getInt("rate"), 1);
    EXPECT_TRUE(game.logged("open link: " + GetParam().page));
    EXPECT_FALSE(shown("Panels/Rate"));
}

// The ids come from the build's macros, so the expectation follows the configured app. Only the
// short name labels a case, since googletest allows no more than letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(
    Scene, RateLink,
    ::testing::Values(StoreCase{"Android", DevicePlatform::Android,
                                std::string("market://details?id=") + SKYSHIFT_TEST_APP_ID},
                      StoreCase{"Ios", DevicePlatform::IOS,
                                std::string("itms-apps://apps.apple.com/app/id") +
                                    SKYSHIFT_TEST_APPSTORE_ID}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shipped, TheHudBalanceCountsUpToTheRewardedBalance) {
    // The balance is stored before the load, so the HUD starts at a known 1000.
    start(0, {{"TotalEarning", 1000}});
    EXPECT_EQ(game.component<Text>("Controls/Earning/Text").text, "1000 XP");
    completeLevel();
    const int reward = career().reward();
    // A few frames into the count-up, so that the display is caught strictly between the old and
    // the new balance.
    game.frames(6);
    const Text& gain = game.component<Text>("Controls/Earning/Gain");
    EXPECT_GT(gain.color.a, 0.9f);
    const int midway = game.component<BalanceDisplay>("Controls/Earning").shown();
    EXPECT_TRUE(midway > 1000 && midway < 1000 + reward) << midway;
    // The gain text has to match the part already counted: with 1040 shown it reads "+40".
    EXPECT_EQ(gain.text, std::string(1, '+').append(std::to_string(midway - 1000)));
    // By now the gain has reached the whole reward and must no longer change.
    game.seconds(0.8);
    EXPECT_EQ(gain.text, std::string(1, '+').append(std::to_string(reward)));
    game.seconds(2);
    EXPECT_EQ(game.component<Text>("Controls/Earning/Text").text,
              std::to_string(1000 + reward) + " XP");
    // The gain fades out once the count is over, so only the new total stays on the HUD.
    EXPECT_LT(gain.color.a, 0.01f);
}

// ---- back into play ---------------------------------------------------------------------

TEST_F(Shipped, EveryWayBackIntoPlayKeepsTheSoundSettingAndHidesTheAdvert) {
    // A stored 1 means sound off, so a way back that simply restored full volume would show up as
    // a master volume above 0.
    start(0, {{"Sound", 1}});
    // The ways run one after the other in the same scene, so each has to leave the game properly
    // in play for the next one to open its panel.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"escape over pause",
         [&] {
             manager().Pause();
             game.pressKey("escape");
         }},
        {"no on exit",
         [&] {
             manager().OnExit();
             game.click("Panels/Exit/No");
         }},
        {"resume", [&] {
             manager().Pause();
             game.click("Panels/Paused/Resume");
         }}};
    for (const auto& [name, way] : ways) {
        way();
        EXPECT_EQ(game.engine().audio().masterVolume(), 0) << name;
        EXPECT_FALSE(shown("Panels/Advert")) << name;
        EXPECT_FALSE(shown("Panels/Paused") || shown("Panels/Exit")) << name;
        // The controls' canvas has to be back at the sort order it has in play, whichever panel
        // was open.
        EXPECT_EQ(game.component<Canvas>("Controls").sortOrder, -2) << name;
        EXPECT_EQ(game.engine().time().timeScale, 1) << name;
    }
}

// ---- conversions ------------------------------------------------------------------------

TEST_F(Shipped, WhileOneConversionRunsTheOtherIsRefused) {
    start();
    // FLY, then RIDE tapped 0.2 s later, then FLY again within the conversion.
    manager().ToJet();
    // Counted from the first call, ToMSK comes at 0.2 s and the second ToJet at 1.2 s, both inside
    // the running conversion. At 1.9 s the jet must be out as if neither had been made.
    game.seconds(0.2);
    manager().ToMSK();
    game.seconds(1.0);
    manager().ToJet();
    game.seconds(0.7);
    EXPECT_TRUE(jet().activeSelf());
    EXPECT_FALSE(bike().activeSelf());
    EXPECT_TRUE(shown("Controls/JetControls"));
    EXPECT_FALSE(shown("Controls/MskControls"));
    // RIDE, then FLY within the way back.
    manager().ToMSK();
    // The same in the other direction: ToJet comes 0.3 s into the way back and must not stop the
    // bike from returning by 2.4 s.
    game.seconds(0.3);
    manager().ToJet();
    game.seconds(2.1);
    EXPECT_TRUE(bike().activeSelf());
    EXPECT_FALSE(jet().activeSelf());
    EXPECT_TRUE(shown("Controls/MskControls"));
    // Both directions are open again; a refused call must not leave one locked.
    EXPECT_TRUE(manager().allowToConvertInJET && manager().allowToConvertInCar);
}

// The player's thumb taps FLY twice where it is: the second tap finds no RIDE under it, and the
// bike still becomes the jet.
TEST_F(Shipped, ADoubleTapOnFlyStillFlies) {
    start();
    // FLY can be used only above a certain speed, so the throttle is held until the button wakes.
    game.holdKey("w");
    const Button& fly = game.component<Button>("Controls/MskControls/Convert");
    // Bounded at 240 frames, so a button that never wakes fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 240 && !fly.interactable; ++i)
        game.frames(1);
    ASSERT_TRUE(fly.interactable);
    game.engine().ui().layout();
    // Taken once, before the first tap, so the second tap lands on the same spot of the screen
    // even after the controls there have changed.
    const glm::vec2 at = rectOf("Controls/MskControls/Convert").centre();
    for (int tap = 0; tap < 2; ++tap) {
        game.pointerDown(at);
        game.pointerUp(at);
        // The frames between the taps let the first one take effect, so the second meets the
        // controls of the running conversion.
        game.frames(4);
    }
    game.seconds(1.8);
    EXPECT_TRUE(jet().activeSelf());
    EXPECT_FALSE(bike().activeSelf());
    EXPECT_TRUE(shown("Controls/JetControls"));
}

TEST_F(Shipped, TheFlyButtonSleepsDimmedAndWakesWithAPulseAndAChime) {
    start();
    const ConvertButtonLook& look =
        game.component<ConvertButtonLook>("Controls/MskControls/Convert");
    const Text& label = game.component<Text>("Controls/MskControls/Convert/Label");
    const Image& edge = game.component<Image>("Controls/MskControls/Convert/Edge");
    // The look is checked asleep first, since the bike is still standing.
    EXPECT_FALSE(look.awake());
    EXPECT_LT(label.color.a, 0.5f);
    EXPECT_LT(edge.color.a, 0.5f);
    // Forgets what was played during the start, so the chime counted below belongs to the waking.
    game.sounds().clear();
    game.holdKey("w");
    // Begins at the resting scale, so only a real growth can raise it.
    float widest = 1;
    for (int i = 0; i < 240 && !look.awake(); ++i)
        game.frames(1);
    // The pulse is brief and over before any later check, so the widest scale is collected frame
    // by frame.
    for (int i = 0; i < 20; ++i) {
        game.frames(1);
        widest =
            std::max(widest, game.find("Controls/MskControls/Convert").transform().localScale().x);
    }
    ASSERT_TRUE(look.awake());
    // Waking is tied to the bike's speed passing 30, not to the time spent accelerating.
    EXPECT_GT(bike().getComponent<MotorbikeController>()->speed, 30);
    EXPECT_FLOAT_EQ(label.color.a, 1);
    EXPECT_FLOAT_EQ(edge.color.a, 1);
    EXPECT_GT(widest, 1.05f) << "it pulses as it wakes";
    const auto& played = game.sounds().played();
    // Exactly one chime: a button that woke anew in each frame above 30 would play it over and
    // over.
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const PlayedSound& s) { return s.clip == "coin"; }),
              1);
    // The readout follows the bike and marks 30 where FLY wakes.
    const SpeedReadout& readout = game.component<SpeedReadout>("Controls/Speed");
    // The readout shows whole numbers, so it may differ from the bike's speed by up to one.
    EXPECT_NEAR(readout.shown(), bike().getComponent<MotorbikeController>()->speed, 1.0f);
    EXPECT_EQ(game.component<Text>("Controls/Speed/Value").text, std::to_string(readout.shown()));
    game.engine().ui().layout();
    const ScreenRect track = rectOf("Controls/Speed/Track");
    // The mark sits at the share 30 / fullScale of the track; with a full scale of 120 that would
    // be a quarter of its width.
    EXPECT_NEAR(rectOf("Controls/Speed/Mark").centre().x,
                track.x + track.width * 30 / readout.fullScale, 0.5f);
}

// ---- rings ------------------------------------------------------------------------------

TEST_F(Shipped, ARingCountsOnlyAPassThroughItsOpening) {
    start();
    flyOut();
    // The ring's inner radius: the mesh's own 0.3 times the scale it is drawn at.
    const float opening = 0.3f * ring(0).child(0)->transform().localScale().x;  // torus 0.4-0.1
    // The farthest the jet's centre can be from the ring's centre and still touch the trigger,
    // which is the sum of both radii.
    const float reach =
        game.component<SphereCollider>("Career/Levels/Level1/Checkpoint1").radius() +
        jet().getComponent<CapsuleCollider>()->radius();
    // Kept between 85 and 100 percent of the opening. A longer reach would count passes outside
    // the ring; a much shorter one would ignore passes that visibly go through. Changing the
    // ring's scale, its trigger or the jet's capsule moves this balance.
    EXPECT_LT(reach, opening);
    EXPECT_GT(reach, 0.85f * opening);
    const Text& counter = game.component<Text>("Controls/CheckpointStatus/Text");
    // One pass beside, one below and one on the diagonal. The last is only 4.2 m off on each axis
    // but about 5.9 m from the centre, so it would wrongly count if the trigger were a box.
    for (glm::vec2 outside : {glm::vec2(5.6f, 0), glm::vec2(0, -6.5f), glm::vec2(4.2f, 4.2f)}) {
        flyThrough(0, outside);
        EXPECT_EQ(counter.text, "0/3") << outside.x << "," << outside.y;
    }
    // Off centre but inside the opening, so the count goes up by one.
    flyThrough(0, {3.6f, 0});
    EXPECT_EQ(counter.text, "1/3");
}

TEST_F(Shipped, EveryRingsNumberIsCentredInIt) {
    start();
    GameObject& levels = game.find("Career/Levels");
    for (std::size_t l = 0; l < levels.childCount(); ++l)
        for (std::size_t k = 0; k < levels.child(l)->childCount(); ++k) {
            GameObject& ring = *levels.child(l)->child(k);
            // Started the wrong way round, so the first edge sets both. If no segment is visible,
            // lo stays above hi and the assertion below reports a ring without a number.
            float lo = 1e9f, hi = -1e9f;
            // Child 1 of a ring holds the number; child 0 is the torus measured in the test above.
            walk(*ring.child(1), [&](GameObject& seg) {
                // Digits show by switching segments on and off, so a segment counts only if it and
                // its parent are on and it has a mesh to draw.
                if (!seg.activeSelf() || !seg.parent()->activeSelf() ||
                    !seg.getComponent<MeshRenderer>())
                    return;
                // A segment is one unit wide in its own space, so its ends lie at x = -0.5 and
                // 0.5. They go to world space and back into the ring's, which removes the ring's
                // own position and heading from the result.
                for (float side : {-0.5f, 0.5f}) {
                    const glm::vec3 edge = seg.transform().transformPoint({side, 0, 0});
                    const float x = ring.transform().inverseTransformPoint(edge).x;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            });
            ASSERT_LT(lo, hi) << ring.name() << " shows no number";
            // The middle of the visible extent, not the origin of the digits: edges at -1.5 and
            // 0.9 give -0.3 and fail.
            EXPECT_NEAR((lo + hi) / 2, 0, 0.05f) << levels.child(l)->name() << "/" << ring.name();
        }
}

TEST_F(Shipped, ARingFadesAsTheCameraComesThroughIt) {
    start();
    GameObject& rig = game.find("CameraRig");
    const RingFade& fade = game.component<RingFade>("Career/Levels/Level1/Checkpoint1");
    const MeshRenderer& torus =
        game.component<MeshRenderer>("Career/Levels/Level1/Checkpoint1/Ring");
    // Distance in metres and the opacity expected there: solid at 40, half at 12, gone at 3.
    const std::pair<float, float> cases[] = {{40, 1}, {12, 0.5f}, {3, 0}};
    rig.setActive(false);  // stands still where the test puts it
    for (auto [distance, opacity] : cases) {
        // Backs off from the ring along its axis, so the distance to its centre is exactly the
        // case's number.
        rig.transform().setPosition(ring(0).transform().position() -
                                    distance * ring(0).transform().forward());
        game.frames(1);
        EXPECT_NEAR(fade.opacity(), opacity, 0.01f) << distance;
        // The opacity has to reach the colour of the drawn mesh too, not just the component's own
        // value.
        EXPECT_NEAR(torus.color.a, opacity, 0.01f) << distance;
    }
}

TEST_F(Shipped, ThePassFlashIsAFaintEdgeGlowUnderTheHud) {
    start();
    flyOut();
    // Straight through the centre, which triggers the flash.
    flyThrough(0, {0, 0});
    ASSERT_TRUE(shown("PassFlash"));
    // A lower sort order draws first, so the HUD stays readable on top of the flash.
    EXPECT_LT(game.component<Canvas>("PassFlash").sortOrder,
              game.component<Canvas>("Controls").sortOrder);
    game.engine().ui().layout();
    const glm::vec2 screen = game.engine().ui().screenSize();
    float strongest = 0;
    bool centreCovered = false;
    // Samples the screen on a grid of 100 by 100 points, each in the middle of its cell.
    for (float fx = 0.005f; fx < 1; fx += 0.01f)
        for (float fy = 0.005f; fy < 1; fy += 0.01f) {
            const glm::vec2 p = screen * glm::vec2(fx, fy);
            // The share of the scene that still shows through. Layers multiply: two at alpha 0.1
            // leave 0.9 * 0.9 = 0.81, which makes a cover of 0.19.
            float clear = 1;
            for (const UiElement& e : game.engine().ui().elements())
                if (e.image && e.rect.contains(p) && underFlash(e.object)) clear *= 1 - e.color.a;
            strongest = std::max(strongest, 1 - clear);
            // The middle 40 percent of the width and height, where the player looks for the next
            // ring, must not be tinted at all.
            if (std::abs(fx - 0.5f) < 0.2f && std::abs(fy - 0.5f) < 0.2f && clear < 1)
                centreCovered = true;
        }
    EXPECT_GT(strongest, 0.1f) << "the flash shows";
    // Upper limit for overlapping edge strips taken together, not for each image.
    EXPECT_LE(strongest, 0.25f);
    EXPECT_FALSE(centreCovered);
}

// ---- guidance ---------------------------------------------------------------------------

// Where a world point shows on a 1280x720 screen, in pixels, and whether it is ahead.
glm::vec3 onScreen(const Camera& camera, const glm::vec3& world) {
    // y is left running upwards here, unlike in screen rectangles, so a larger y is higher on the
    // screen. The viewport centre (0.5, 0.5) becomes (640, 360), and z stays the depth in front of
    // the camera.
    const glm::vec3 v = camera.worldToViewportPoint(world, 1280.0f / 720.0f);
    return {v.x * 1280, v.y * 720, v.z};
}

TEST_F(Shipped, TheArrowReadsAsADirectionFromTheChaseView) {
    start();
    flyOut();
    game.frames(60);  // the rig settles behind the jet
    const Camera& camera = game.component<Camera>("SceneCamera");
    const Transform& arrow = game.find("Jets/Jet0/Guidance/Arrow").transform();
    // The rest of the test assumes that the arrow aims at the first ring, so this is settled
    // first.
    ASSERT_EQ(game.component<myLookAt>("Jets/Jet0/Guidance/Arrow").target.get(), &ring(0));
    // The ring is straight ahead: the arrow points away from the camera, yet its tip and its
    // tail lie apart on the screen, so the direction shows instead of an end-on blob.
    const glm::vec3 tail = onScreen(camera, arrow.position() - arrow.forward());
    const glm::vec3 tip = onScreen(camera, arrow.position() + arrow.forward());
    // The pixel positions mean something only for points in front of the camera.
    ASSERT_GT(tail.z, 0);
    EXPECT_GT(glm::distance(glm::vec2(tip), glm::vec2(tail)), 25.0f);
    EXPECT_GT(tip.y, tail.y) << "ahead reads as up the screen";
    // Its arms lie flat, left and right of the way it points.
    const glm::vec3 left =
        game.find("Jets/Jet0/Guidance/Arrow/Chevron/LeftArm").transform().position();
    const glm::vec3 right =
        game.find("Jets/Jet0/Guidance/Arrow/Chevron/RightArm").transform().position();
    // The arms' separation is measured along the arrow's own axes: wide along its right, almost
    // nothing along its up. An arrow rolled onto its side would fail one of the two.
    EXPECT_GT(std::abs(glm::dot(right - left, arrow.right())), 1.0f);
    EXPECT_LT(std::abs(glm::dot(right - left, arrow.up())), 0.05f);
}

TEST_F(Shipped, AnEdgeMarkerPointsAtTheDueRingWhileItIsOutOfView) {
    start();
    flyOut();
    GameObject& marker = game.find("Controls/MarkerArea/Marker");
    game.frames(60);
    EXPECT_FALSE(marker.activeSelf()) << "the ring is ahead, in view";
    // Turned about, the ring is behind the camera: the marker shows at the bottom edge.
    jet().transform().setEulerAngles({0, -90, 0});
    // The camera rig trails the jet's turn, so it needs time to swing round before the view is
    // judged.
    game.frames(90);
    ASSERT_TRUE(marker.activeSelf());
    const RectTransform& at = game.component<RectTransform>("Controls/MarkerArea/Marker");
    // The marker's anchor is a share of its area, kept this far from the edge; an inset of 0.1
    // would hold it between 0.1 and 0.9.
    const float inset = game.component<OffscreenMarker>("Controls/MarkerArea").inset;
    // At least one coordinate has to lie on the inset frame; a marker floating in the middle would
    // fail.
    EXPECT_TRUE(std::abs(at.anchorMin.x - inset) < 1e-3f ||
                std::abs(at.anchorMin.x - (1 - inset)) < 1e-3f ||
                std::abs(at.anchorMin.y - inset) < 1e-3f ||
                std::abs(at.anchorMin.y - (1 - inset)) < 1e-3f)
        << at.anchorMin.x << "," << at.anchorMin.y;
    // Facing north, the ring lies to the right.
    jet().transform().setEulerAngles({0, 0, 0});
    game.frames(90);
    ASSERT_TRUE(marker.activeSelf());
    // To the right means the far end of the x range, with the arrow glyph pointing the same way.
    EXPECT_NEAR(at.anchorMin.x, 1 - inset, 1e-3f);
    EXPECT_EQ(game.component<Text>("Controls/MarkerArea/Marker/Glyph").text, "\u2192");
}

// ---- control schemes ---------------------------------------------------------------------

constexpr const char* kSchemes[] = {"TouchButtons", "SteeringWheel", "Joystick", "Tilt"};

std::string schemePath(std::string_view scheme) {
    return std::string("Controls/MskControls/") + std::string(scheme);
}

// A point on an element, as a share of its half size from its centre (y up).
glm::vec2 offCentre(const ScreenRect& r, glm::vec2 share) {
    // The height is negated because screen y runs down. For a 200 by 100 rectangle centred at
    // (100, 50), a share of (0.5, 0.5) gives (150, 25), right of the centre and above it.
    return r.centre() + share * 0.5f * glm::vec2(r.width, -r.height);
}

struct StoredScheme {
    int controls;  // the stored "Controls"
    const char* shown;
    // Races and steers right through the scheme's own controls, as a finger or the phone does;
    // `at` gives where a control of the scheme is on screen.
    std::function<void(TestGame&, const std::function<ScreenRect(std::string_view)>& at)> rideRight;
};

class StoredSchemes : public Shipped, public ::testing::WithParamInterface<StoredScheme> {};

TEST_P(StoredSchemes, ShowTheirOwnControlsWhichTurnTheBike) {
    const StoredScheme& c = GetParam();
    // The screen size is set before the scene loads, so the controls are laid out for this shape
    // from the start.
    game.engine().ui().setScreenSize({2340, 1080});
    startWithControls(c.controls);
    // Exactly one scheme's controls may show, and they must be the ones that belong to the stored
    // number.
    for (const char* scheme : kSchemes)
        EXPECT_EQ(shown(schemePath(scheme)), std::string_view(scheme) == c.shown) << scheme;
    for (const char* shared : {"Reset", "Convert", "Pause", "View"})
        EXPECT_TRUE(shown(schemePath(shared))) << shared;
    // Rectangles are valid only after a layout, and the gestures below aim at them.
    game.engine().ui().layout();
    const glm::vec3 before = bike().transform().forward();
    // The scheme's gesture names its controls relative to the riding controls; this callback adds
    // the rest of the path and looks up the rectangle.
    c.rideRight(game, [&](std::string_view path) { return rectOf(schemePath(path)); });
    // The fingers are never lifted, so the controls stay held for the whole ride.
    game.seconds(2.5);
    const glm::vec3 after = bike().transform().forward();
    EXPECT_GT(game.component<MotorbikeController>("Bikes/Bike0").speed, 15.0f) << "it raced";
    // The y of this cross product is the sine of the turn, positive to the right: from (0, 0, 1)
    // to (1, 0, 0) it is 1. A value of 0.25 is a turn of about 14 degrees.
    EXPECT_GT(glm::cross(before, after).y, 0.25f) << "it turned right";
}

INSTANTIATE_TEST_SUITE_P(
    Scene, StoredSchemes,
    ::testing::Values(
        StoredScheme{0, "TouchButtons",
                     [](TestGame& game, const auto& at) {
                         // The last argument is the finger's id; racing and steering need two
                         // fingers held at once.
                         game.pointerDown(at("TouchButtons/Race").centre(), 1);
                         game.pointerDown(at("TouchButtons/Right").centre(), 2);
                     }},
        StoredScheme{1, "SteeringWheel",
                     [](TestGame& game, const auto& at) {
                         game.pointerDown(at("SteeringWheel/Race").centre(), 1);
                         const ScreenRect wheel = at("SteeringWheel/Wheel");
                         // The second finger grips the rim at the top and moves over the upper
                         // right to the right side, a clockwise quarter turn. The point between
                         // keeps it on the rim instead of cutting across the hub.
                         game.pointerDown(offCentre(wheel, {0, 0.8f}), 2);
                         game.pointerMove(offCentre(wheel, {0.55f, 0.55f}), 2);
                         game.pointerMove(offCentre(wheel, {0.8f, 0}), 2);
                     }},
        StoredScheme{2, "Joystick",
                     [](TestGame& game, const auto& at) {
                         const ScreenRect stick = at("Joystick/Stick");
                         game.pointerDown(stick.centre(), 1);
                         // One finger does both jobs: to the right steers, and upwards drives.
                         game.pointerMove(offCentre(stick, {0.4f, 0.45f}), 1);
                     }},
        StoredScheme{
            3, "Tilt",
            [](TestGame& game, const auto& at) {
                game.pointerDown(at("Tilt/Race").centre(), 1);
                // The phone leans to the right by x = 0.3, while z is held at the neutral pitch so
                // that only the sideways tilt acts.
                game.engine().input().setAcceleration({0.3f, -1.0f, -Input::kNeutralPitch});
            }}),
    [](const auto& info) { return std::string(info.param.shown); });

TEST_F(Shipped, ASchemeChangedWhileRidingFollowsAtTheNextFrameAndLetsGoOfItsKeys) {
    game.engine().ui().setScreenSize({2340, 1080});
    start();
    game.engine().ui().layout();
    // Pressed and never released, so the key it holds can go up only because the button is hidden.
    game.pointerDown(rectOf(schemePath("TouchButtons/Right")).centre(), 1);
    game.frames(1);
    ASSERT_TRUE(game.engine().input().getKey("d"));
    // The ride starts with touch buttons, so each entry is a real change, and the last one comes
    // back to the start.
    const std::pair<MobileController, const char*> changes[] = {
        {MobileController::Joystick, "Joystick"},
        {MobileController::Gyro, "Tilt"},
        {MobileController::SteeringWheel, "SteeringWheel"},
        {MobileController::TouchScreen, "TouchButtons"}};
    for (const auto& [mode, expected] : changes) {
        CarInputMode::set(mode);
        game.frames(1);
        for (const char* scheme : kSchemes)
            EXPECT_EQ(shown(schemePath(scheme)), std::string_view(scheme) == expected)
                << scheme << " after the change to " << expected;
        // The controls swap in the first frame; the hidden button's key is checked one frame
        // later.
        game.frames(1);
        EXPECT_FALSE(game.engine().input().getKey("d")) << "the hidden button lets go";
    }
    // In the air the ground controls are away; back on the ground they show the scheme chosen
    // meanwhile.
    flyOut();
    // Changed while the ground controls are hidden, so they cannot follow at once and must pick up
    // the mode when they return.
    CarInputMode::set(MobileController::Joystick);
    game.frames(1);
    EXPECT_FALSE(shown("Controls/MskControls"));
    manager().ToMSK();
    // The way back to the bike has to finish before its controls are shown again.
    game.seconds(1.8);
    ASSERT_TRUE(shown("Controls/MskControls"));
    EXPECT_TRUE(shown(schemePath("Joystick")));
    EXPECT_FALSE(shown(schemePath("TouchButtons")));
}

// ---- layouts ----------------------------------------------------------------------------

struct Screen {
    const char* name;
    glm::vec2 size;
    SafeAreaInsets insets;
};

// Each screen shape with each stored control scheme.
class ScreenLayouts : public Shipped,
                      public ::testing::WithParamInterface<std::tuple<Screen, int>> {
protected:
    // Each group is one thing on the screen (a button, a display, a panel's box); its parts
    // may overlap each other, never another group's.
    void expectApart(const char* state, const std::vector<std::vector<std::string>>& groups) {
        // Every state lays out anew, since panels opened or hidden since the last check change the
        // rectangles.
        game.engine().ui().layout();
        const Screen& screen = std::get<0>(GetParam());
        // What is left of the screen inside its insets: 1000 pixels with 100 off the left and 50
        // off the right leave 850, starting at x = 100.
        const ScreenRect safe{screen.insets.left, screen.insets.top,
                              screen.size.x - screen.insets.left - screen.insets.right,
                              screen.size.y - screen.insets.top - screen.insets.bottom};
        std::vector<std::pair<std::string, std::vector<ScreenRect>>> shownGroups;
        for (const auto& group : groups) {
            // The first path speaks for its group, and a hidden group is skipped. That is how one
            // list of groups serves every state of the game.
            if (!shown(group.front())) continue;
            std::vector<ScreenRect> rects;
            for (const std::string& path : group) {
                const ScreenRect r = rectOf(path);
                // Half a pixel of slack absorbs rounding in the layout.
                EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f &&
                            r.x + r.width <= safe.x + safe.width + 0.5f &&
                            r.y + r.height <= safe.y + safe.height + 0.5f)
                    << state << ": " << path << " leaves the safe area";
                rects.push_back(r);
            }
            shownGroups.emplace_back(group.front(), rects);
        }
        // Takes each pair of groups once and never a group with itself, then compares every part
        // of one with every part of the other.
        for (std::size_t a = 0; a < shownGroups.size(); ++a)
            for (std::size_t b = a + 1; b < shownGroups.size(); ++b)
                for (const ScreenRect& ra : shownGroups[a].second)
                    for (const ScreenRect& rb : shownGroups[b].second)
                        EXPECT_FALSE(overlap(ra, rb)) << state << ": " << shownGroups[a].first
                                                      << " overlaps " << shownGroups[b].first;
    }
    std::vector<std::vector<std::string>> hud() {
        std::vector<std::vector<std::string>> groups = {
            {"Controls/Earning", "Controls/Earning/Gain"},
            {"Controls/CheckpointStatus"},
            {"Controls/Speed"},
            {"Controls/Penalty"},
            {"Controls/StuntMessage"},
            {"Panels/Advert"},
            {"Panels/Rate/Card"}};
        // Controls of all four schemes are listed; those of the schemes not chosen are hidden and
        // drop out of the check.
        for (const char* b : {"TouchButtons/Left", "TouchButtons/Right", "TouchButtons/Race",
                              "TouchButtons/Brake", "TouchButtons/Nitro", "SteeringWheel/Wheel",
                              "SteeringWheel/Race", "SteeringWheel/Brake", "SteeringWheel/Nitro",
                              "Joystick/Stick", "Joystick/Nitro", "Tilt/Race", "Tilt/Brake",
                              "Tilt/Nitro", "Tilt/Hint", "Reset", "Convert", "Pause", "View"})
            groups.push_back({std::string("Controls/MskControls/") + b});
        for (const char* b : {"Flight/TiltLeft", "Flight/TiltRight", "Flight/Lift", "Flight/Dive",
                              "Flight/Boost", "ToBike", "Pause", "View"})
            groups.push_back({std::string("Controls/JetControls/") + b});
        for (const char* panel : {"Paused", "Exit", "Failed", "Complete"}) {
            const std::string p = std::string("Panels/") + panel;
            // Box comes first, because the first part decides whether the panel counts as shown.
            std::vector<std::string> parts = {p + "/Box", p + "/Title"};
            GameObject& o = game.find(p);
            // The remaining parts are read from the scene, so a button added to a panel is checked
            // without being listed here.
            for (std::size_t i = 0; i < o.childCount(); ++i)
                if (o.child(i)->name() != "Box" && o.child(i)->name() != "Title")
                    parts.push_back(p + "/" + o.child(i)->name());
            groups.push_back(parts);
        }
        return groups;
    }
};

TEST_P(ScreenLayouts, NothingOnScreenOverlapsAnythingElse) {
    const auto& [screen, controls] = GetParam();
    // Shape, insets and scheme are all in place before the scene loads, as they would be on a real
    // device.
    game.engine().ui().setScreenSize(screen.size);
    game.engine().device().setSafeAreaInsets(screen.insets);
    startWithControls(controls);
    expectApart("riding", hud());
    game.engine().ui().layout();
    // These two are never shown together, so expectApart cannot compare them; their places are
    // compared directly, whether shown or not.
    EXPECT_FALSE(
        overlap(rectOf("Controls/MskControls/Convert"), rectOf("Controls/JetControls/ToBike")))
        << "a second tap on FLY would land on RIDE";
    manager().Pause();
    expectApart("paused", hud());
    // The game has to run again before the conversion, which needs time to pass.
    manager().Resume();
    flyOut();
    expectApart("flying", hud());
    // Switched on by hand, since this flight has neither a stunt nor a collision; both are put
    // away again before the next state.
    for (const char* scoring : {"Controls/Penalty", "Controls/StuntMessage"})
        game.find(scoring).setActive(true);
    expectApart("a stunt praised and a collision charged", hud());
    for (const char* scoring : {"Controls/Penalty", "Controls/StuntMessage"})
        game.find(scoring).setActive(false);
    manager().OnExit();
    expectApart("exit dialogue", hud());
    // Play has to resume before the level can be completed.
    manager().OnExitNo();
    completeLevel();
    game.seconds(2);
    // Without the card its group would be skipped and the check below would pass without testing
    // it.
    ASSERT_TRUE(shown("Panels/Rate/Card"));
    expectApart("complete", hud());
}

// Four screens times four schemes give sixteen runs.
INSTANTIATE_TEST_SUITE_P(
    Scene, ScreenLayouts,
    ::testing::Combine(::testing::Values(Screen{"Wide16x9", {1280, 720}, {}},
                                         Screen{"Phone19x9", {2340, 1080}, {}},
                                         Screen{"Tablet4x3", {2048, 1536}, {}},
                                         Screen{"NotchedPhone", {2340, 1080}, {132, 0, 132, 63}}),
                       ::testing::Values(0, 1, 2, 3)),
    [](const auto& info) {
        // Builds names such as "Wide16x9_Controls0", so a failure tells both the shape and the
        // scheme.
        return std::string(std::get<0>(info.param).name) + "_Controls" +
               std::to_string(std::get<1>(info.param));
    });

}  // namespace
}  // namespace sky::test

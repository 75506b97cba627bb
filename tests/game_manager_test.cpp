/*
 * Checks what GameManager takes from the preferences at scene start, and how panels, time scale,
 * volume, canvas order and advert requests change together when play is paused, resumed, finished
 * or left. The Gameplay fixture sets the preferences, loads a small scene and runs one frame; the
 * parameterized suites derive from it and run one body over a table of cases. Adverts are judged
 * by the ordered list of requests that the shared AdsLoader instance keeps. Two tests at the end
 * use the shipped scene instead, one to restart it and one to ride through it.
 */
#include <gtest/gtest.h>

#include "ads/ads_loader.h"
#include "gameplay/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class Gameplay : public ::testing::Test {
protected:
    // Loads the fixture with these preference values set first, and runs its first frame.
    void start(std::initializer_list<std::pair<const char*, int>> values = {}) {
        // Stored before the load, because the manager applies the mode and the sound settings
        // while the scene starts.
        for (auto [key, value] : values)
            game.engine().prefs().setInt(key, value);
        game.loadFixture("gameplay_manager.json");
        game.frames(1);
    }
    GameManager& manager() { return game.component<GameManager>("GameManager"); }
    bool shown(const char* path) { return game.find(path).activeSelf(); }
    float timeScale() { return game.engine().time().timeScale; }
    float volume() { return game.engine().audio().masterVolume(); }
    // The tests expect -2 in play, under the panels, and 0 while the pause panel is up.
    int canvasOrder() { return game.component<Canvas>("Canvas").sortOrder; }
    // The placements requested since the scene started, or since the `from`th request.
    std::vector<std::string> adRequests(std::size_t from = 0) {
        const auto& all = AdsLoader::instance->requests();
        // The clamp keeps the range valid when `from` lies beyond the end: with two requests and a
        // `from` of 5, it starts at the end and gives an empty list.
        return {all.begin() + std::min(from, all.size()), all.end()};
    }
    int pref(const char* key) { return game.engine().prefs().getInt(key); }

public:
    // Public because the free functions below reach the game and the manager from outside the
    // class.
    TestGame game;
    GameManager& gameManager() { return manager(); }
};

// These three share one signature, so that a ResumeCase can hold whichever way back it tests. They
// take the fixture rather than the manager because Escape has to go through the game's keyboard.
void escape(Gameplay& g) {
    g.game.pressKey("escape");
}
void resumeButton(Gameplay& g) {
    g.gameManager().Resume();
}
void noButton(Gameplay& g) {
    g.gameManager().OnExitNo();
}

struct ModeCase {
    int mode;
    const char* active;  // the one mode object shown, or nullptr
};

// GoogleTest finds this overload through the type's namespace. The text has to differ between
// cases that take their names from it, which is why the mode number is printed: modes 3 and -1
// both show nothing.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " shows " << (c.active ? c.active : "nothing");
}

class StartingModes : public Gameplay, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartingModes, TheStoredModeSwitchesOnItsControllerOnly) {
    // The vehicle and level count are values other than 0, so a manager that did not read them
    // would be noticed.
    start({{"SelectedMode", GetParam().mode},
           {"SelectedVehicleIndex", 3},
           {"careerModeLevelsCompleted", 4}});
    for (const char* mode : {"Modes/Tutorial", "Modes/Free", "Modes/Career"})
        EXPECT_EQ(shown(mode), GetParam().active && std::string(mode) == GetParam().active) << mode;
    EXPECT_EQ(manager().mode(), GetParam().mode);
    EXPECT_EQ(manager().vehicleIndex(), 3);
    EXPECT_TRUE(manager().allowToConvertInCar);
    EXPECT_TRUE(manager().allowToConvertInJET);
    EXPECT_TRUE(game.logged("Career Mode Completed Levels --->>> 4"));
}

// 3 and -1 lie on either side of the known modes 0 to 2. They must leave the three controllers
// off, while mode() still reports the stored number.
INSTANTIATE_TEST_SUITE_P(GameManager, StartingModes,
                         ::testing::Values(ModeCase{0, "Modes/Tutorial"}, ModeCase{1, "Modes/Free"},
                                           ModeCase{2, "Modes/Career"}, ModeCase{3, nullptr},
                                           ModeCase{-1, nullptr}),
                         NamedByPrintTo());

// Both keys are stored the other way round from what one may expect: 0 means on and 1 means off,
// so a fresh store starts with sound and music.
struct SettingsCase {
    int sound, music;
    float volume;
    bool musicOn;
    std::vector<std::string> lines;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << "sound " << c.sound << " music " << c.music;
}

class SoundSettings : public Gameplay, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SoundSettings, AreAppliedWhenTheSceneStarts) {
    start({{"Sound", GetParam().sound}, {"Music", GetParam().music}});
    EXPECT_FLOAT_EQ(volume(), GetParam().volume);
    EXPECT_EQ(game.component<AudioSource>("GameManager").enabled(), GetParam().musicOn);
    for (const std::string& line : GetParam().lines)
        EXPECT_TRUE(game.logged(line)) << line;
}

// The last case uses numbers that are neither 0 nor 1. Volume 1 and enabled music are expected,
// and its empty list means that no log line is looked for.
INSTANTIATE_TEST_SUITE_P(
    GameManager, SoundSettings,
    ::testing::Values(SettingsCase{0, 0, 1, true, {"BG Sound ON", "BG Music oN"}},
                      SettingsCase{1, 1, 0, false, {"BG Sound OFF", "BG MUSIC oFF"}},
                      SettingsCase{7, 9, 1, true, {}}),
    NamedByPrintTo());

TEST_F(Gameplay, EscapeOpensAndClosesTheExitDialogue) {
    start();
    game.pressKey("escape");
    EXPECT_TRUE(shown("Canvas/Exit"));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(volume(), 0);
    // The same key closes the dialogue, and time and volume have to come back with it.
    game.pressKey("escape");
    EXPECT_FALSE(shown("Canvas/Exit"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(volume(), 1);
}

TEST_F(Gameplay, PauseAndResumeByButtonThenEscapeOpensTheExitDialogue) {
    start();
    manager().Pause();
    EXPECT_TRUE(shown("Canvas/Paused"));
    EXPECT_TRUE(shown("Canvas/Advert"));
    EXPECT_EQ(canvasOrder(), 0);
    EXPECT_EQ(timeScale(), 0);
    // The order counts as well as the content: the pause placement is requested before the banner
    // is hidden.
    EXPECT_EQ(adRequests(), (std::vector<std::string>{"PauseMenuAds", "HideBanner"}));
    manager().Resume();
    EXPECT_FALSE(shown("Canvas/Paused"));
    EXPECT_FALSE(shown("Canvas/Advert"));
    EXPECT_EQ(canvasOrder(), -2);
    EXPECT_EQ(timeScale(), 1);
    // Escape opening the exit dialogue shows that the manager counts itself as back in play,
    // beyond the panel being hidden.
    game.pressKey("escape");
    EXPECT_TRUE(shown("Canvas/Exit"));
}

// Pairs one way of stopping play with one way back. `sound` is the stored setting, 0 for on and 1
// for off.
struct ResumeCase {
    const char* name;
    void (*open)(GameManager&);
    void (*back)(Gameplay&);
    int sound;
};

class WaysBackIntoPlay : public Gameplay, public ::testing::WithParamInterface<ResumeCase> {};

// Every way back leaves the game as the resume button does: the volume the sound setting asks
// for, no advert over play, the controls' canvas back under the panels.
TEST_P(WaysBackIntoPlay, ResumeAsTheResumeButtonDoes) {
    start({{"Sound", GetParam().sound}});
    GetParam().open(manager());
    GetParam().back(*this);
    EXPECT_FALSE(shown("Canvas/Paused"));
    EXPECT_FALSE(shown("Canvas/Exit"));
    EXPECT_FALSE(manager().paused());
    EXPECT_FALSE(shown("Canvas/Advert"));
    EXPECT_EQ(canvasOrder(), -2);
    // With the sound setting at 1, the volume has to stay 0 after the return; setting it to 1 on
    // each way back would override the player's choice.
    EXPECT_EQ(volume(), GetParam().sound == 0 ? 1 : 0);
    EXPECT_EQ(timeScale(), 1);
    game.pressKey("escape");
    EXPECT_TRUE(shown("Canvas/Exit")) << "Escape in play opens the exit dialogue again";
}

void pause(GameManager& m) {
    m.Pause();
}
void askToQuit(GameManager& m) {
    m.OnExit();
}

INSTANTIATE_TEST_SUITE_P(GameManager, WaysBackIntoPlay,
                         ::testing::Values(ResumeCase{"ResumeSoundOn", pause, resumeButton, 0},
                                           ResumeCase{"ResumeSoundOff", pause, resumeButton, 1},
                                           ResumeCase{"EscapeOverPauseSoundOn", pause, escape, 0},
                                           ResumeCase{"EscapeOverPauseSoundOff", pause, escape, 1},
                                           ResumeCase{"NoSoundOff", askToQuit, noButton, 1},
                                           ResumeCase{"EscapeOverExitSoundOff", askToQuit, escape,
                                                      1}),
                         [](const auto& info) { return std::string(info.param.name); });

// GoogleTest takes the test name from the case's own name field, so these have to be unique and
// made of letters and digits.
TEST_F(Gameplay, EscapeDoesNothingOverTheCompleteOrFailedPanels) {
    for (void (GameManager::*end)() : {&GameManager::LevelComplete, &GameManager::levelFailed}) {
        start();  // a fresh scene for each ending; one engine at a time
        GameManager& m = manager();
        (m.*end)();
        // Read before the key press because the two endings differ: a completed level runs on at
        // 0.5 and a failed one stands at 0.
        const float scale = timeScale();
        game.pressKey("escape");
        EXPECT_FALSE(shown("Canvas/Exit"));
        EXPECT_EQ(timeScale(), scale);
        EXPECT_TRUE(m.isAnyOtherDialouge);
    }
}

TEST_F(Gameplay, EscapeWithBothDialoguesOpenDoesNothing) {
    start();
    // With both panels up, Escape has no single one to close, so the two must stay as they are.
    manager().Pause();
    manager().OnExit();
    game.pressKey("escape");
    EXPECT_TRUE(shown("Canvas/Exit"));
    EXPECT_TRUE(shown("Canvas/Paused"));
}

TEST_F(Gameplay, LevelCompleteShowsItsPanelsAndRunsOnInSlowMotion) {
    start();
    manager().LevelComplete();
    EXPECT_TRUE(shown("Canvas/Complete"));
    EXPECT_TRUE(shown("Celebration"));
    EXPECT_TRUE(shown("Canvas/Rate"));
    EXPECT_TRUE(shown("Canvas/Advert"));
    EXPECT_FALSE(shown("Counter"));
    EXPECT_FALSE(shown("Canvas/FlyControls"));
    EXPECT_FALSE(shown("BikeCamera"));
    // Time runs on at half speed here, where a failed level stops it at 0.
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);
    EXPECT_EQ(volume(), 0);
    EXPECT_EQ(adRequests(), (std::vector<std::string>{"HideBanner"}));
}

TEST_F(Gameplay, ALevelCompletedAfterRatingShowsNoRatePrompt) {
    // The value that rateYes() stores, so the prompt does not come back once the player has agreed
    // to rate.
    start({{"rate", 1}});
    manager().LevelComplete();
    EXPECT_FALSE(shown("Canvas/Rate"));
}

TEST_F(Gameplay, LevelFailedStopsTheGameBehindItsPanel) {
    start();
    manager().levelFailed();
    EXPECT_TRUE(shown("Canvas/Failed"));
    EXPECT_TRUE(shown("Canvas/Advert"));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(volume(), 0);
}

TEST_F(Gameplay, TheExitDialoguesButtonsQuitOrGoBack) {
    start();
    manager().OnExit();
    // No comes before Yes, so the check in between shows that going back does not ask the engine
    // to quit. The request is a flag, which lets the test run on after Yes.
    manager().OnExitNo();
    EXPECT_FALSE(shown("Canvas/Exit"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(game.engine().quitRequested());
    manager().OnExitYes();
    EXPECT_TRUE(game.engine().quitRequested());
}

TEST_F(Gameplay, RateYesRemembersAndOpensTheGamesStorePage) {
    start();
    manager().rateYes();
    EXPECT_EQ(pref("rate"), 1);
    EXPECT_TRUE(
        game.logged("open link: https://play.google.com/store/apps/details?id=com.skyshift.game"));
}

// One way out of the scene with the placements it requests, the scene it leads to and the value it
// leaves in isFromGamePlay.
struct LeaveCase {
    const char* name;
    void (GameManager::*leave)();
    std::vector<std::string> ads;
    const char* scene;
    int fromGameplay;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class Leaving : public Gameplay, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, WritesItsKeysRequestsItsPlacementsAndLoadsItsScene) {
    start();
    manager().Pause();  // leaving from the pause panel puts the game back to full speed
    // Pausing has made two requests already, so the comparison starts at index 2 and sees what
    // leaving adds. For SkipTutorial that is an empty list.
    const std::size_t before = adRequests().size();
    (manager().*GetParam().leave)();
    EXPECT_EQ(adRequests(before), GetParam().ads);
    EXPECT_EQ(pref("isFromGamePlay"), GetParam().fromGameplay);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(shown("Canvas/Loading"));
    // The next scene arrives some frames later, behind the loading panel, so the loop waits for
    // its name for up to 120 frames.
    for (int i = 0; i < 120 && game.engine().activeScene().name() != GetParam().scene; ++i)
        game.frames(1);
    EXPECT_EQ(game.engine().activeScene().name(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(
    GameManager, Leaving,
    ::testing::Values(
        LeaveCase{"Next", &GameManager::Next, {"GameOver_NextAds", "HideBanner"}, "ScifiGarage", 1},
        LeaveCase{
            "MainMenu", &GameManager::mainMenu, {"PauseMenuAds", "HideBanner"}, "Main Menu", 1},
        LeaveCase{"Restart",
                  &GameManager::Restart,
                  {"GameOver_RestartAds", "HideBanner"},
                  "Scifi Gameplay",
                  0},
        LeaveCase{"SkipTutorial", &GameManager::skipTutorial, {}, "Main Menu", 0}),
    NamedByPrintTo());

TEST_F(Gameplay, SkippingTheTutorialRecordsItAndStopsTheCamera) {
    start();
    manager().skipTutorial();
    EXPECT_EQ(pref("Tutorial"), 1);
    EXPECT_FALSE(shown("FlyControl"));
    // The camera component is disabled while the scene is still up, as the load has not finished
    // at this point.
    EXPECT_FALSE(game.component<MotorbikeCamera>("BikeCamera").enabled());
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(GameplayScene, RestartReloadsItWithTheModeVehicleAndLevelKept) {
    TestGame game;
    PreferenceStore& prefs = game.engine().prefs();
    prefs.setInt("SelectedMode", 2);
    prefs.setInt("SelectedVehicleIndex", 3);
    prefs.setInt("selectedLevelNumber", 4);
    game.engine().scenes().loadNow("Scifi Gameplay");
    game.frames(1);
    // The scene has the same name before and after a restart, so the name cannot show that it was
    // reloaded. This reference turns false once the old manager is destroyed, and the loop below
    // waits for that.
    ObjectRef before = &game.find("GameManager");
    game.component<GameManager>("GameManager").Restart();
    for (int i = 0; i < 300 && before; ++i)
        game.frames(1);
    ASSERT_FALSE(before) << "the scene was not loaded again";
    // Gives the new scene's objects a frame to start before their state is read.
    game.frames(1);
    GameManager& again = game.component<GameManager>("GameManager");
    EXPECT_EQ(game.engine().activeScene().name(), "Scifi Gameplay");
    EXPECT_EQ(again.mode(), 2);
    EXPECT_EQ(again.vehicleIndex(), 3);
    EXPECT_EQ(prefs.getInt("selectedLevelNumber"), 4);
    EXPECT_TRUE(game.find("Modes/CareerMode").activeSelf());
    EXPECT_EQ(game.engine().time().timeScale, 1);
}

TEST(GameplayScene, ABikeRidesAlongTheSkyway) {
    TestGame game;
    game.engine().prefs().setInt("SelectedMode", 2);
    game.engine().prefs().setInt("selectedLevelNumber", 1);
    game.engine().scenes().loadNow("Scifi Gameplay");
    game.frames(1);  // the career shows the chosen bike at the level's start
    GameObject& bike = game.find("Bikes/Bike0");
    const glm::vec3 start = bike.transform().position();
    game.holdKey("w");
    game.seconds(6);
    const glm::vec3 end = bike.transform().position();
    // More than 60 units in six seconds means an average above 10 units a second from a standing
    // start.
    EXPECT_GT(end.x - start.x, 60.0f);  // the Skyway runs east
    EXPECT_NEAR(end.z, start.z, 5.0f);
    // An up vector with y above 0.9 allows a tilt of about 26 degrees, so a fallen bike fails.
    EXPECT_GT(bike.transform().up().y, 0.9f);
}

}  // namespace
}  // namespace sky::test

/*
 * Drives the settings panel through real clicks and drags in the main menu, then checks four
 * things together: what the panel shows, what is in the preferences, what the game applies, and
 * what a later load of the screen starts with. Changes are stored as they are made, so cancelling
 * has to write the earlier values back. The fixture opens the menu and reads captions, glows,
 * sounds and the renderer's level. Input mode is global state, so the tests reset it around
 * themselves. Two tests do without the panel fixture: one builds a tiny scene of its own, the
 * other starts a new engine for each stored volume.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/game_settings_manager.h"
#include "platform/packages/car_input_mode.h"
#include "platform/render/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "support/menu_screen.h"

namespace sky::test {
namespace {

// Path prefix of the panel's controls; in("GfxValue") gives "SettingsPanel/Panel/Box/GfxValue".
constexpr const char* kBox = "SettingsPanel/Panel/Box/";

std::string in(const std::string& name) {
    return kBox + name;
}

// The settings panel as the main menu shows it.
class SettingsPanel : public MenuScreen, public ::testing::Test {
protected:
    // The mode outlives a test's engine, so it is put back both before and after; otherwise a
    // scheme picked in one test would be the starting mode of the next.
    SettingsPanel() { CarInputMode::set(MobileController::TouchScreen); }
    ~SettingsPanel() override { CarInputMode::set(MobileController::TouchScreen); }
    void openPanel() {
        // Set before the menu loads, so that the menu starts with the policy already marked as
        // accepted.
        setPref("PrivacyPolicy", 1);
        open("Main Menu");
        game.click("Canvas/MainMenuPanel/Settings");
        ASSERT_TRUE(shown("SettingsPanel/Panel"));
    }
    int quality() { return game.engine().renderer().qualityLevel(); }
    // Presses a volume slider at `fraction` of its width, as a finger would.
    void slide(const std::string& slider, float fraction) {
        // Needs the panel open: the rectangle is dereferenced without a check.
        const ScreenRect r = *game.engine().ui().screenRectOf(game.find(in(slider)));
        // A slider 200 pixels wide that starts at x = 100, pressed at 0.25, is touched at x = 150,
        // half way down its height.
        const glm::vec2 at{r.x + r.width * fraction, r.y + r.height * 0.5f};
        game.pointerDown(at);
        game.pointerUp(at);
    }
    float loudness(const char* clip) { return game.sounds().loudnessOf(clip); }
    float lastClickVolume() {
        // Searched from the newest sound back, so the latest click wins. Without any click the
        // result is -1, which no real volume can equal.
        const auto& played = game.sounds().played();
        for (auto p = played.rbegin(); p != played.rend(); ++p)
            if (p->clip == "click") return p->volume;
        return -1.0f;
    }
    // Exactly the glow numbered `lit` may be on. It reads each glow's own flag, so the check also
    // works after a reload, when the panel itself is closed.
    void expectGlows(const char* row, int count, int lit) {
        for (int k = 0; k < count; ++k) {
            const std::string name = std::string(row) + std::to_string(k);
            EXPECT_EQ(game.find(in(name + "/Glow")).activeSelf(), k == lit) << name;
        }
    }
};

TEST_F(SettingsPanel, AFreshInstallStartsLowWithTouchButtonsSoundAndMusic) {
    // Quality and input mode start away from the expected defaults, so the Low and TouchScreen
    // seen later must have been applied by the start and not merely left over.
    game.engine().renderer().setQualityLevel(2);
    CarInputMode::set(MobileController::Joystick);
    openPanel();
    EXPECT_EQ(textOf(in("GfxValue")), "Low");
    EXPECT_EQ(quality(), 0);
    EXPECT_EQ(textOf(in("DifficultyValue")), "Low");
    EXPECT_EQ(CarInputMode::current(), MobileController::TouchScreen);
    EXPECT_TRUE(shown(in("Scheme0/Glow")));
    EXPECT_TRUE(shown(in("SoundOn/Glow")));
    EXPECT_FALSE(shown(in("SoundOff/Glow")));
    EXPECT_TRUE(shown(in("MusicOn/Glow")));
    EXPECT_TRUE(shown("Audio/Click"));
    EXPECT_TRUE(shown("Audio/Music"));
    // Low is the bottom step, so the arrows that lead further down are disabled.
    EXPECT_FALSE(interactable(in("GfxLeft")));
    EXPECT_TRUE(interactable(in("GfxRight")));
    EXPECT_FALSE(interactable(in("DifficultyLeft")));
    EXPECT_TRUE(game.logged("BG Sound ON"));
    EXPECT_TRUE(game.logged("BG Music oN"));
}

TEST_F(SettingsPanel, GraphicsStepsUpToHighWhereTheRightArrowStops) {
    openPanel();
    struct Step {
        const char* caption;
        int level;
        bool left, right;
    };
    // A fresh start is at level 0, so the two clicks go 0 to 1 and 1 to 2. Only the second one
    // disables the right arrow.
    for (Step s : {Step{"Medium", 1, true, true}, Step{"High", 2, true, false}}) {
        SCOPED_TRACE(s.caption);
        game.click(in("GfxRight"));
        EXPECT_EQ(textOf(in("GfxValue")), s.caption);
        EXPECT_EQ(quality(), s.level) << "the renderer draws at it at once";
        EXPECT_EQ(pref("Graphics"), s.level);
        EXPECT_EQ(interactable(in("GfxLeft")), s.left);
        EXPECT_EQ(interactable(in("GfxRight")), s.right);
    }
    // Called directly because the disabled arrow takes no click; the method has to hold the upper
    // limit by itself.
    game.component<GameSettingsManager>("SettingsPanel/Controller").SetGfxRight();
    EXPECT_EQ(pref("Graphics"), 2) << "no quality level above High";
    // The next screen starts at the stored level.
    game.engine().renderer().setQualityLevel(0);
    // The renderer was just put to 0, so a level of 2 after this load can come only from the
    // stored preference.
    open("Main Menu");
    EXPECT_EQ(quality(), 2);
    EXPECT_EQ(textOf(in("GfxValue")), "High");
}

TEST_F(SettingsPanel, DifficultyIsShownAndStoredOnly) {
    openPanel();
    game.click(in("DifficultyRight"));
    EXPECT_EQ(textOf(in("DifficultyValue")), "Medium");
    // The key is spelled "Difficulity" in the store. Reading it under another spelling would miss
    // the value.
    EXPECT_EQ(pref("Difficulity"), 1);
    EXPECT_EQ(quality(), 0);
}

// A scheme button applies its mode at once, and the next panel start applies the same one: the
// scheme a player picks is the scheme they ride with.
TEST_F(SettingsPanel, TheControlSchemeButtonsAndTheNextStartMapTheirNumbers) {
    // Button numbers and enum values are separate numberings: button 1 is the steering wheel,
    // while mode 1 in ControlSchemeViews shows the tilt controls. A plain cast between them would
    // swap wheel and gyro.
    struct Case {
        int button;
        MobileController atOnce, nextStart;
    };
    for (Case c : {Case{0, MobileController::TouchScreen, MobileController::TouchScreen},
                   Case{1, MobileController::SteeringWheel, MobileController::SteeringWheel},
                   Case{2, MobileController::Gyro, MobileController::Gyro},
                   Case{3, MobileController::Joystick, MobileController::Joystick}}) {
        SCOPED_TRACE(c.button);
        openPanel();
        game.click(in("Scheme" + std::to_string(c.button)));
        EXPECT_EQ(CarInputMode::current(), c.atOnce);
        EXPECT_EQ(pref("Controls"), c.button);
        expectGlows("Scheme", 4, c.button);
        // Loading the menu again runs the start path, which maps the stored number on its own and
        // has to agree with the button's mapping.
        open("Main Menu");
        EXPECT_EQ(CarInputMode::current(), c.nextStart);
        expectGlows("Scheme", 4, c.button);
    }
}

TEST_F(SettingsPanel, SoundOffClicksThenHidesThePlayerAFifthOfASecondLater) {
    openPanel();
    const int before = clicks();
    game.click(in("SoundOff"));
    EXPECT_EQ(clicks() - before, 1) << "the click is still heard";
    // The switch preferences are inverted: 1 means off and 0, the value of a fresh store, means
    // on.
    EXPECT_EQ(pref("Sound"), 1);
    EXPECT_TRUE(shown(in("SoundOff/Glow")));
    EXPECT_FALSE(shown(in("SoundOn/Glow")));
    // The two waits straddle the delay: at 0.15 s the player is still there, at 0.25 s it is gone.
    game.seconds(0.15);
    EXPECT_TRUE(shown("Audio/Click"));
    game.seconds(0.1);
    EXPECT_FALSE(shown("Audio/Click"));
    game.click(in("Close"));
    // Close and RateUs are both clicked after the player was hidden, so the count must stay at the
    // single click of SoundOff.
    game.click("Canvas/MainMenuPanel/RateUs");
    EXPECT_EQ(clicks() - before, 1) << "the menu is silent now";
    // The next start keeps it off.
    open("Main Menu");
    EXPECT_FALSE(shown("Audio/Click"));
    EXPECT_TRUE(game.logged("BG Sound OFF"));
}

TEST_F(SettingsPanel, ClosingThePanelAtOnceStillSilencesTheClicks) {
    openPanel();
    game.click(in("SoundOff"));
    // The panel goes away inside the delay, so the pending hide must not depend on the panel
    // staying open.
    game.click(in("Close"));
    game.seconds(0.3);
    EXPECT_FALSE(shown("Audio/Click"));
}

TEST_F(SettingsPanel, SoundBackOnBeforeTheFifthOfASecondKeepsThePlayer) {
    openPanel();
    game.click(in("SoundOff"));
    // Turning sound on has to call off the hide that SoundOff scheduled; otherwise the player
    // would vanish at 0.2 s although the preference says on.
    game.click(in("SoundOn"));
    game.seconds(0.3);
    EXPECT_TRUE(shown("Audio/Click"));
    EXPECT_EQ(pref("Sound"), 0);
}

TEST_F(SettingsPanel, MusicOffHidesTheMusicPlayerAtOnce) {
    openPanel();
    game.click(in("MusicOff"));
    // Checked without advancing time: unlike the click player, music has no last sound to let
    // through.
    EXPECT_FALSE(shown("Audio/Music"));
    EXPECT_EQ(pref("Music"), 1);
    EXPECT_TRUE(game.logged("Music OF"));
    game.click(in("MusicOn"));
    EXPECT_TRUE(shown("Audio/Music"));
    EXPECT_EQ(pref("Music"), 0);
}

TEST_F(SettingsPanel, CancelRestoresShowsAndAppliesTheStoredValues) {
    // Stored before the panel opens, because the values found at opening are the ones that cancel
    // returns to.
    setPref("Graphics", 1);
    setPref("Controls", 1);
    openPanel();
    game.click(in("GfxRight"));
    game.click(in("DifficultyRight"));
    game.click(in("Scheme2"));
    game.click(in("MusicOff"));
    game.click(in("Cancel"));
    EXPECT_EQ(pref("Graphics"), 1);
    // Nothing was stored for difficulty, sound or music, so cancel brings them back to 0.
    EXPECT_EQ(pref("Difficulity"), 0);
    EXPECT_EQ(pref("Controls"), 1);
    EXPECT_EQ(pref("Music"), 0);
    EXPECT_EQ(pref("Sound"), 0);
    // What the panel shows and the game applies is what is stored again.
    EXPECT_EQ(quality(), 1);
    EXPECT_EQ(textOf(in("GfxValue")), "Medium");
    EXPECT_EQ(textOf(in("DifficultyValue")), "Low");
    EXPECT_EQ(CarInputMode::current(), MobileController::SteeringWheel);
    expectGlows("Scheme", 4, 1);
    EXPECT_TRUE(shown("Audio/Music"));
    EXPECT_TRUE(shown(in("MusicOn/Glow")));
    EXPECT_TRUE(shown("SettingsPanel/Panel")) << "cancel does not close";
    // The arrows step from the stored value, not from the cancelled one.
    game.click(in("GfxRight"));
    // One step up from the restored 1.
    EXPECT_EQ(pref("Graphics"), 2);
    // A second cancel still returns to 1: neither the first cancel nor the step after it moves the
    // values to return to.
    game.click(in("Cancel"));
    open("Main Menu");
    EXPECT_EQ(quality(), 1);
    EXPECT_EQ(CarInputMode::current(), MobileController::SteeringWheel);
    EXPECT_TRUE(shown("Audio/Music"));
}

// The on-screen controls of the gameplay screens follow the chosen mode.
TEST(ControlSchemeViews, ShowTheControlsOfTheChosenMode) {
    TestGame game;
    CarInputMode::set(MobileController::TouchScreen);
    // A minimal scene with one view component and four empty objects, so nothing but the view can
    // switch them.
    game.loadJson(R"({"objects": [{"name": "Controls", "components": [{"type": "ControlSchemeView",
        "touchButtons": "Controls/Buttons", "tilt": "Controls/Tilt",
        "steeringWheel": "Controls/Wheel", "joystick": "Controls/Stick"}],
        "children": [{"name": "Buttons"}, {"name": "Tilt"}, {"name": "Wheel"}, {"name": "Stick"}]}]})");
    game.frames(1);
    // Listed in the order of the enum's values, so that the index k can be compared with the mode
    // number.
    const char* views[] = {"Controls/Buttons", "Controls/Tilt", "Controls/Wheel", "Controls/Stick"};
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        CarInputMode::set(static_cast<MobileController>(mode));
        // The view follows the mode in its frame update, so a change shows only after a frame has
        // run.
        game.frames(1);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(game.find(views[k]).activeSelf(), k == mode) << views[k];
    }
    // There is no fixture to reset the global mode here, so the test does it itself.
    CarInputMode::set(MobileController::TouchScreen);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The music players of the shipped screens play at half volume (the gameplay's at 0.45).
constexpr float kMenuMusic = 0.5f;

TEST_F(SettingsPanel, EachVolumeSliderScalesItsOwnKindOfSoundAndIsStored) {
    openPanel();
    // The click that opened the panel serves as the full-volume reference for effects.
    const float click = lastClickVolume();
    ASSERT_GT(click, 0.0f);
    ASSERT_FLOAT_EQ(loudness("music"), kMenuMusic);

    // Music should end at 0.5 * 0.25 = 0.125.
    slide("MusicVolume", 0.25f);
    EXPECT_EQ(pref("MusicVolume"), 25);
    EXPECT_NEAR(loudness("music"), kMenuMusic * 0.25f, 1e-4) << "the playing music follows";
    game.click(in("GfxRight"));
    EXPECT_FLOAT_EQ(lastClickVolume(), click) << "effects keep their volume";

    slide("SoundVolume", 0.6f);
    EXPECT_EQ(pref("EffectsVolume"), 60);
    // Left can be clicked only because GfxRight above moved the level off Low.
    game.click(in("GfxLeft"));
    EXPECT_NEAR(lastClickVolume(), click * 0.6f, 1e-4);
    EXPECT_NEAR(loudness("music"), kMenuMusic * 0.25f, 1e-4) << "music keeps its volume";

    slide("SoundVolume", 1.0f);
    EXPECT_EQ(pref("EffectsVolume"), 100);
}

TEST_F(SettingsPanel, DraggingAVolumeIsHeardAtOnceAndStoredWhenLetGo) {
    setPref("MusicVolume", 80);
    openPanel();
    const ScreenRect r = *game.engine().ui().screenRectOf(game.find(in("MusicVolume")));
    const float y = r.y + r.height * 0.5f;
    // The press alone already moves the slider to the middle; the first move then brings the music
    // to 0.5 * 0.3 = 0.15 while the store still holds 80.
    game.pointerDown({r.x + r.width * 0.5f, y});
    game.pointerMove({r.x + r.width * 0.3f, y});
    EXPECT_NEAR(loudness("music"), kMenuMusic * 0.3f, 1e-4);
    EXPECT_EQ(pref("MusicVolume"), 80) << "nothing is written while the finger moves";
    game.pointerMove({r.x + r.width * 0.2f, y});
    game.pointerUp({r.x + r.width * 0.2f, y});
    EXPECT_EQ(pref("MusicVolume"), 20);
    EXPECT_NEAR(loudness("music"), kMenuMusic * 0.2f, 1e-4);
}

TEST_F(SettingsPanel, AVolumeAtZeroIsNotTheSwitch) {
    openPanel();
    slide("MusicVolume", 0.0f);
    slide("SoundVolume", 0.0f);
    EXPECT_EQ(loudness("music"), 0.0f);
    EXPECT_TRUE(shown("Audio/Music")) << "the player is quiet, not hidden";
    EXPECT_TRUE(shown("Audio/Click"));
    // Still 0, which means on: volume and switch are stored under separate keys.
    EXPECT_EQ(pref("Music"), 0);
    EXPECT_EQ(pref("Sound"), 0);
    EXPECT_TRUE(shown(in("MusicOn/Glow")));
    // The switches still hide the players, and switching back on keeps the quiet volume.
    game.click(in("MusicOff"));
    game.click(in("SoundOff"));
    // Longer than the 0.2 s for which the click player stays after SoundOff.
    game.seconds(0.3);
    EXPECT_FALSE(shown("Audio/Music"));
    EXPECT_FALSE(shown("Audio/Click"));
    game.click(in("MusicOn"));
    EXPECT_TRUE(shown("Audio/Music"));
    EXPECT_EQ(loudness("music"), 0.0f);
    EXPECT_EQ(pref("MusicVolume"), 0);
}

TEST(SettingsVolumes, StoredVolumesHoldInEveryScreenAndTheNextRun) {
    struct Case {
        int stored;
        float slider;  // what the panel shows
    };
    // Out-of-range values (a hand-edited store) come back into 0 to 100.
    for (const Case c : {Case{30, 30}, Case{0, 0}, Case{250, 100}, Case{-5, 0}}) {
        SCOPED_TRACE(c.stored);
        // A new run: a fresh engine finds the stored value.
        MenuScreen run;
        run.setPref("PrivacyPolicy", 1);
        run.setPref("MusicVolume", c.stored);
        run.open("Main Menu");
        EXPECT_EQ(run.game.component<Slider>(in("MusicVolume")).value, c.slider);
        // A stored 30 gives 0.5 * 30 / 100 = 0.15, and a stored 250 is held to 100 and gives the
        // full 0.5.
        EXPECT_NEAR(run.game.sounds().loudnessOf("music"), kMenuMusic * c.slider / 100, 1e-4);
        // The effects volume was never stored in this run, so it takes its default of 100.
        EXPECT_EQ(run.game.component<Slider>(in("SoundVolume")).value, 100);
        run.open("ScifiGarage");
        EXPECT_NEAR(run.game.sounds().loudnessOf("music"), kMenuMusic * c.slider / 100, 1e-4);
        run.open("Scifi Gameplay");  // no settings panel: the volume holds from the last screen
        // The gameplay music has its own base level, so a stored 30 gives 0.45 * 0.3 = 0.135.
        EXPECT_NEAR(run.game.sounds().loudnessOf("music"), 0.45f * c.slider / 100, 1e-4);
    }
}

TEST_F(SettingsPanel, CancelWritesBackTheStoredVolumes) {
    setPref("MusicVolume", 70);
    openPanel();
    slide("MusicVolume", 0.1f);
    slide("SoundVolume", 0.2f);
    game.click(in("Cancel"));
    EXPECT_EQ(pref("MusicVolume"), 70);
    // Never stored before the panel opened, so cancel returns it to the default.
    EXPECT_EQ(pref("EffectsVolume"), 100);
    EXPECT_NEAR(loudness("music"), kMenuMusic * 0.7f, 1e-4) << "heard at once";
    EXPECT_EQ(game.component<Slider>(in("MusicVolume")).value, 70);
    // Time for a late write: cancel moves the slider by code, and that must not be taken for a
    // drag and stored.
    game.seconds(0.5);
    EXPECT_EQ(pref("MusicVolume"), 70) << "the slider's move back stores nothing else";
    open("Main Menu");
    EXPECT_NEAR(loudness("music"), kMenuMusic * 0.7f, 1e-4);
}

}  // namespace
}  // namespace sky::test

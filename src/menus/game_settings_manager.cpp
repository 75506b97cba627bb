/*
 * Drives the settings panel against the stored preferences. onCreate copies the stored values,
 * which serve both as the starting point and as what CancelSettings puts back; onStart then shows
 * and applies them through CheckSettings. A button press stores its setting at once, while a
 * slider move is heard at once but stored from onUpdate only after both sliders are released. The
 * temp members follow the arrow presses, and the members copied in onCreate must stay untouched
 * for cancelling to work.
 */
#include "menus/game_settings_manager.h"

#include <algorithm>
#include <cmath>

#include "core/preference_keys.h"
#include "core/sound_volumes.h"
#include "menus/screen_actions.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/device/device_services.h"
#include "platform/packages/car_input_mode.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sky {

namespace keys = prefkeys;

namespace {

PreferenceStore& prefs() {
    return Engine::current().prefs();
}

// The stored scheme number is the number of the scheme's button (Buttons, Wheel, Tilt,
// Joystick), whether the button was just pressed or the panel starts with it stored.
constexpr MobileController kSchemes[] = {MobileController::TouchScreen,
                                         MobileController::SteeringWheel, MobileController::Gyro,
                                         MobileController::Joystick};
// Bounds each index into kSchemes, so it must match the number of entries above.
constexpr int kSchemeCount = 4;

void showPlayer(const ComponentRef<AudioSource>& player, bool shown) {
    if (AudioSource* source = player.get()) source->gameObject().setActive(shown);
}

void setCaption(const ComponentRef<Text>& label, int value) {
    if (const char* name = GameSettingsManager::levelName(value))
        if (Text* text = label.get()) text->text = name;
}

// The arrows of a 0-to-2 setting: the value's end of the range greys its own arrow out.
void followArrows(int value, const ComponentRef<Button>& left, const ComponentRef<Button>& right) {
    Button* l = left.get();
    Button* r = right.get();
    if (!l || !r) return;
    // A stored value outside 0 to 2 enables both arrows, and the next press brings it back into
    // range.
    if (value != 0 && value != 2) {
        l->interactable = true;
        r->interactable = true;
    }
    if (value == 0) {
        r->interactable = true;
        l->interactable = false;
    }
    if (value == 2) {
        r->interactable = false;
        l->interactable = true;
    }
}

void showVolume(const ComponentRef<Slider>& slider, SoundKind kind) {
    if (Slider* s = slider.get()) s->setValue(float(soundvolumes::stored(prefs(), kind)));
}

int percentOf(const Slider& slider) {
    // Rounds to the nearest whole number: 62.7 becomes 63, where a plain cast to int would give
    // 62.
    return int(std::lround(slider.value));
}

bool pressed(const ComponentRef<Slider>& slider) {
    const Slider* s = slider.get();
    return s && s->isPressed();
}

}  // namespace

// The result is null outside 0 to 2, and setCaption relies on that to leave the label as it was.
const char* GameSettingsManager::levelName(int value) {
    constexpr const char* kNames[] = {"Low", "Medium", "High"};
    return value >= 0 && value <= 2 ? kNames[value] : nullptr;
}

void GameSettingsManager::describe(Fields& f) {
    f("btnClick", btnClick)("controlsGlow", controlsGlow)("musicglow", musicglow);
    f("soundsGlow", soundsGlow)("gfxText", gfxText)("difficulityText", difficulityText);
    f("soundAudioSource", soundAudioSource)("musicAudioSource", musicAudioSource);
    f("leftGfxButton", leftGfxButton)("rightGfxButton", rightGfxButton);
    f("leftDiffulityButton", leftDiffulityButton)("rightDifficulityButton", rightDifficulityButton);
    f("effectsVolumeSlider", effectsVolumeSlider)("musicVolumeSlider", musicVolumeSlider);
    f.method("SetGfxLeft", &GameSettingsManager::SetGfxLeft);
    f.method("SetGfxRight", &GameSettingsManager::SetGfxRight);
    f.method("SetDifficulityLeft", &GameSettingsManager::SetDifficulityLeft);
    f.method("SetDifficulityRight", &GameSettingsManager::SetDifficulityRight);
    f.method("SetControls", &GameSettingsManager::SetControls);
    f.method("SetSound", &GameSettingsManager::SetSound);
    f.method("SetMusic", &GameSettingsManager::SetMusic);
    f.method("SetEffectsVolume", &GameSettingsManager::SetEffectsVolume);
    f.method("SetMusicVolume", &GameSettingsManager::SetMusicVolume);
    f.method("CancelSettings", &GameSettingsManager::CancelSettings);
    f.method("BtnClickSound", &GameSettingsManager::BtnClickSound);
    f.method("CheckSettings", &GameSettingsManager::CheckSettings);
}

void GameSettingsManager::onCreate() {
    gfxValue = prefs().getInt(keys::Graphics);
    difficulityValue = prefs().getInt(keys::Difficulity);
    controlsValue = prefs().getInt(keys::Controls);
    soundsValue = prefs().getInt(keys::Sound);
    musicValue = prefs().getInt(keys::Music);
    tempValueofGraphics = gfxValue;
    tempValueofDifficulity = difficulityValue;
    effectsVolumeValue = soundvolumes::stored(prefs(), SoundKind::Effects);
    musicVolumeValue = soundvolumes::stored(prefs(), SoundKind::Music);
}

void GameSettingsManager::onStart() {
    CheckSettings();
}

void GameSettingsManager::onUpdate() {
    // Holding off while a slider is pressed turns a whole drag into one round of writes instead of
    // one per change.
    if (!pressed(effectsVolumeSlider) && !pressed(musicVolumeSlider)) storeVolumes();
    followArrows(tempValueofGraphics, leftGfxButton, rightGfxButton);
    followArrows(tempValueofDifficulity, leftDiffulityButton, rightDifficulityButton);
}

void GameSettingsManager::CheckSettings() {
    const int controls = prefs().getInt(keys::Controls);
    // A number above 3 leaves the scheme and the glows as they are. One below 0 passes the test
    // but selects nothing: applyStartControls ignores it and no glow matches it.
    if (controls <= 3) {
        showOnly(controlsGlow, -1);
        controls_index = controls;
        applyStartControls(controls);
        showOnly(controlsGlow, controls_index);
    }
    checkSound(prefs().getInt(keys::Sound));
    checkMusic(prefs().getInt(keys::Music));
    checkVolumes();
    // Shows the values copied in onCreate, not the temp ones. The two are equal at the start, and
    // CancelSettings resets the temp copies before it calls this.
    setCaption(gfxText, gfxValue);
    Engine::current().device().setQualityLevel(gfxValue);
    setCaption(difficulityText, difficulityValue);
}

void GameSettingsManager::checkSound(int stored) {
    showOnly(soundsGlow, -1);
    // A value other than 0 or 1 lights neither glow and leaves the player as it is.
    if (stored == 0) {
        showOnly(soundsGlow, 0);
        showPlayer(soundAudioSource, true);
        logDebug("BG Sound ON");
        Engine::current().audio().setMasterVolume(1);
    } else if (stored == 1) {
        showOnly(soundsGlow, 1);
        showPlayer(soundAudioSource, false);
        logDebug("BG Sound OFF");
    }
}

void GameSettingsManager::checkMusic(int stored) {
    showOnly(musicglow, -1);
    if (stored == 0) {
        showOnly(musicglow, 0);
        showPlayer(musicAudioSource, true);
        logDebug("BG Music oN");
    } else if (stored == 1) {
        showOnly(musicglow, 1);
        showPlayer(musicAudioSource, false);
        logDebug("BG MUSIC oFF");
    }
}

void GameSettingsManager::checkVolumes() {
    soundvolumes::applyStored(prefs(), Engine::current().audio());
    showVolume(effectsVolumeSlider, SoundKind::Effects);
    showVolume(musicVolumeSlider, SoundKind::Music);
}

void GameSettingsManager::SetEffectsVolume() {
    if (const Slider* s = effectsVolumeSlider.get()) {
        // The new volume is heard during the drag; the flag leaves the storing to storeVolumes.
        soundvolumes::apply(Engine::current().audio(), SoundKind::Effects, percentOf(*s));
        volumesUnsaved_ = true;
    }
}

void GameSettingsManager::SetMusicVolume() {
    if (const Slider* s = musicVolumeSlider.get()) {
        soundvolumes::apply(Engine::current().audio(), SoundKind::Music, percentOf(*s));
        volumesUnsaved_ = true;
    }
}

void GameSettingsManager::storeVolumes() {
    if (!volumesUnsaved_ || !Engine::exists()) return;
    // One flag serves both sliders, so moving either stores the two volumes.
    volumesUnsaved_ = false;
    if (const Slider* s = effectsVolumeSlider.get())
        soundvolumes::store(prefs(), SoundKind::Effects, percentOf(*s));
    if (const Slider* s = musicVolumeSlider.get())
        soundvolumes::store(prefs(), SoundKind::Music, percentOf(*s));
}

void GameSettingsManager::SetGfxRight() {
    stepGraphics(+1);
}

void GameSettingsManager::SetGfxLeft() {
    stepGraphics(-1);
}

// The arrows stop at the ends of the range, and so does a call from anywhere else: the stored
// value always names a quality level that exists.
void GameSettingsManager::stepGraphics(int by) {
    BtnClickSound();
    // Clamping also brings back a stored value that is out of range: from 5, a left press gives 4,
    // which becomes 2. From 2, a right press gives 3 and stays at 2.
    tempValueofGraphics = std::clamp(tempValueofGraphics + by, 0, 2);
    setCaption(gfxText, tempValueofGraphics);
    Engine::current().device().setQualityLevel(tempValueofGraphics);
    prefs().setInt(keys::Graphics, tempValueofGraphics);
}

void GameSettingsManager::SetDifficulityRight() {
    stepDifficulty(+1);
}

void GameSettingsManager::SetDifficulityLeft() {
    stepDifficulty(-1);
}

// Difficulty has nothing to apply on this panel, so the caption and the stored value are all that
// change.
void GameSettingsManager::stepDifficulty(int by) {
    tempValueofDifficulity = std::clamp(tempValueofDifficulity + by, 0, 2);
    setCaption(difficulityText, tempValueofDifficulity);
    prefs().setInt(keys::Difficulity, tempValueofDifficulity);
}

void GameSettingsManager::SetControls(int index) {
    showOnly(controlsGlow, -1);
    // The index is the button's number: 2 picks Gyro, lights the third glow and runs the tilt
    // check below. An index outside 0 to 3 keeps the current scheme and lights no glow.
    if (index >= 0 && index < kSchemeCount) {
        applyControls(kSchemes[index]);
        showOnly(controlsGlow, index);
        // The player who picks tilt hears at once if the phone cannot give it.
        if (CarInputMode::current() == MobileController::Gyro) CarInputMode::tellTiltSensor();
    }
    prefs().setInt(keys::Controls, index);
    BtnClickSound();
}

void GameSettingsManager::applyStartControls(int stored) {
    // CheckSettings lets a negative number through, so the lower bound matters here. Unlike
    // SetControls, this gives no notice about the tilt sensor.
    if (stored >= 0 && stored < kSchemeCount) applyControls(kSchemes[stored]);
}

void GameSettingsManager::applyControls(MobileController mode) {
    CarInputMode::set(mode);
    logDebug(std::string("controls: ") + CarInputMode::name(mode));
}

void GameSettingsManager::SetSound(int index) {
    showOnly(soundsGlow, -1);
    if (index == 1) {
        // The click is asked for while the player is still active; hiding it is left to wait(),
        // after a delay.
        BtnClickSound();
        showOnly(soundsGlow, 1);
        Engine::current().startSceneRoutine(wait());
    } else if (index == 0) {
        showOnly(soundsGlow, 0);
        showPlayer(soundAudioSource, true);
        BtnClickSound();
    }
    // wait() reads this value after its delay to decide whether sound is still off.
    prefs().setInt(keys::Sound, index);
}

// Runs on the scene rather than on the panel, so closing the panel at once still silences the
// clicks; switching sound on again meanwhile keeps the player.
Routine GameSettingsManager::wait() {
    // Copied into the routine because it can outlive the panel: after the delay the member may be
    // gone.
    const ComponentRef<AudioSource> player = soundAudioSource;
    // The sky:: prefix is needed, since plain wait here would name this member function.
    co_await sky::wait(kSoundOffDelay);
    if (Engine::current().prefs().getInt(keys::Sound) == 1) showPlayer(player, false);
}

// Takes effect at once, with no delayed routine. The value is stored inside the branches, so an
// index other than 0 or 1 clears the glows but changes neither the player nor the stored setting.
void GameSettingsManager::SetMusic(int index) {
    showOnly(musicglow, -1);
    if (index == 1) {
        showOnly(musicglow, 1);
        showPlayer(musicAudioSource, false);
        prefs().setInt(keys::Music, 1);
        logDebug("Music OF");
    } else if (index == 0) {
        showOnly(musicglow, 0);
        showPlayer(musicAudioSource, true);
        prefs().setInt(keys::Music, 0);
        logDebug("Music ON");
    }
    BtnClickSound();
}

// The values stored when the panel was made go back together, and the panel and the game show
// and apply them again.
void GameSettingsManager::CancelSettings() {
    BtnClickSound();
    // A slider move not stored yet is given up, since the copied volumes replace it.
    volumesUnsaved_ = false;
    prefs().update([difficulty = difficulityValue, graphics = gfxValue, controls = controlsValue,
                    sound = soundsValue, music = musicValue, effects = effectsVolumeValue,
                    musicVolume = musicVolumeValue](PreferenceStore::Transaction& t) {
        t.setInt(keys::Difficulity, difficulty);
        t.setInt(keys::Graphics, graphics);
        t.setInt(keys::Controls, controls);
        t.setInt(keys::Sound, sound);
        t.setInt(keys::Music, music);
        t.setInt(keys::EffectsVolume, effects);
        t.setInt(keys::MusicVolume, musicVolume);
    });
    // The arrows step from the temp copies. With graphics at 0 when the panel was made and stepped
    // to 2, leaving this out would make the next left press give 1 although the panel shows Low,
    // which is 0.
    tempValueofGraphics = gfxValue;
    tempValueofDifficulity = difficulityValue;
    // Must follow the update, because controls, sound, music and the volumes are read back from
    // the store.
    CheckSettings();
}

void GameSettingsManager::BtnClickSound() {
    screen::click(btnClick);
}

// Shows glow `index` alone; -1 hides them all.
void GameSettingsManager::showOnly(const std::vector<ObjectRef>& glows, int index) {
    for (std::size_t k = 0; k < glows.size(); ++k)
        screen::show(glows[k], static_cast<int>(k) == index);
}

}  // namespace sky

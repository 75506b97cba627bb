/*
 * Takes the career level grid from a pick to the change of scene. levelSelected locks Play and the
 * level buttons, stores the picked number and starts TypeText, which near its last letter calls
 * IsCorrectPartAssign to unlock Play and the open levels; moveToGamePlay then leaves for the
 * gameplay scene. These methods share the typing state (message, TotalChar, i, typing_), so it has
 * to be set before the routine starts. Dialogues go through record, which keeps the one panel that
 * onUpdate closes on Escape.
 */
#include "menus/level_selection.h"

#include <string>

#include <glm/glm.hpp>

#include "core/preference_keys.h"
#include "core/scene_names.h"
#include "menus/bubble_fast.h"
#include "menus/button_state.h"
#include "menus/screen_actions.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace sky {

namespace keys = prefkeys;

namespace {

PreferenceStore& prefs() {
    return Engine::current().prefs();
}

void setInteractable(GameObject& object, bool interactable) {
    if (Button* button = object.getComponent<Button>()) button->interactable = interactable;
}

void setPulse(GameObject& object, bool pulsing) {
    if (BubbleFast* pulse = object.getComponent<BubbleFast>()) pulse->setEnabled(pulsing);
}

// The first child serves as the mark of the picked level; an object without children is left
// alone.
void showFirstChild(GameObject& object, bool shown) {
    if (object.childCount() > 0) object.child(0)->setActive(shown);
}

// "Sound" and "Music": 0 shows the player's object, 1 hides it; other values leave it alone.
void applyOnOff(const ComponentRef<AudioSource>& player, int stored) {
    AudioSource* source = player.get();
    if (!source || (stored != 0 && stored != 1)) return;
    source->gameObject().setActive(stored == 0);
}

}  // namespace

// The strings are the names the platform is given, spelling included. They are separate from the
// member names, so a member can be renamed while its string stays, but changing a string breaks
// whatever refers to it.
void LevelSelection::describe(Fields& f) {
    f("warningText", warningText)("warningPanel", warningPanel)("LoadingPanel", LoadingPanel);
    f("soundAudioSource", soundAudioSource)("musicAudioSource", musicAudioSource);
    f("PlayButton", PlayButton)("watchVideoPanel", watchVideoPanel)("levels", levels);
    f("noOfLevelsCompleted", noOfLevelsCompleted)("missionDescription", missionDescription);
    f("totalEarningTxt", totalEarningTxt)("letterPause", letterPause);
    f.method("levelSelected", &LevelSelection::levelSelected);
    f.method("moveToGamePlay", &LevelSelection::moveToGamePlay);
    f.method("backPressed", &LevelSelection::backPressed);
    f.method("BacktoGarage", &LevelSelection::BacktoGarage);
    f.method("cancleWarning", &LevelSelection::cancleWarning);
    f.method("showWatchVideoPanel", &LevelSelection::showWatchVideoPanel);
    f.method("closeWatchVideoPanel", &LevelSelection::closeWatchVideoPanel);
    f.method("watchRewardVideo", &LevelSelection::watchRewardVideo);
    f.method("showwarning", &LevelSelection::showwarning);
    f.method("BtnClickSound", &LevelSelection::BtnClickSound);
}

void LevelSelection::onStart() {
    applyOnOff(soundAudioSource, prefs().getInt(keys::Sound));
    applyOnOff(musicAudioSource, prefs().getInt(keys::Music));
    if (Text* text = missionDescription.get()) text->text.clear();
    noOfLevelsCompleted = prefs().getInt(keys::CareerModeLevelsCompleted);
    logDebug("Career Mode Completed Levels --->>> " + std::to_string(noOfLevelsCompleted));
}

void LevelSelection::onUpdate() {
    screen::showBalance(totalEarningTxt, shownBalance_);
    if (!screen::backPressed()) return;
    // A press is spent on the recorded dialogue first; only with none recorded does it leave for
    // the garage.
    if (isAnyDialougeOpened) {
        screen::show(dialougeOpened, false);
        isAnyDialougeOpened = false;
        BtnClickSound();
        return;
    }
    BtnClickSound();
    screen::show(LoadingPanel, true);
    backPressed();
}

void LevelSelection::levelSelected(int levelNumber) {
    BtnClickSound();
    setPlayUsable(false);
    if (Text* text = missionDescription.get()) {
        text->text.clear();
        // The scene's "Pick a level" beside the description has been followed.
        GameObject* box = text->gameObject().parent();
        if (GameObject* hint = box ? box->findChild("Hint") : nullptr) hint->setActive(false);
    }
    if (levelNumber >= 1 && levelNumber <= kCareerLevelCount) {
        message = kMission;
        // The warning does not stop the pick: the number is still stored, and the typing and
        // unlocking go on behind the panel.
        if (prefs().getInt(keys::PartAttached) != kPartWings) {
            if (Text* text = warningText.get()) text->text = kWingsWarning;
            showwarning();
        }
    }
    TotalChar = static_cast<int>(message.size());
    for (std::size_t k = 0; k < levels.size(); ++k) {
        GameObject* button = levels[k].get();
        if (!button) continue;
        // Level numbers start at 1 and indexes at 0, so pick 3 matches k = 2. The other buttons
        // lose their pulse and mark in the same pass, which clears an earlier pick.
        const bool picked = static_cast<int>(k) + 1 == levelNumber;
        setPulse(*button, picked);
        showFirstChild(*button, picked);
        if (picked) logDebug("i = " + std::to_string(k));
    }
    prefs().setInt(keys::SelectedLevelNumber, levelNumber);
    // Counts the letters typed for this pick. Left at its old value, it would run past the
    // equality test in TypeText and the buttons would stay locked.
    i = 0;
    for (const ObjectRef& level : levels)
        if (GameObject* button = level.get()) setInteractable(*button, false);
    // One typing at a time: a second one would interleave its letters with the first.
    stopRoutine(typing_);
    typing_ = startRoutine(TypeText(levelNumber));
}

Routine LevelSelection::TypeText(int levelNumber) {
    // The copy lives in the coroutine, because the loop keeps iterators across its waits and an
    // assignment to message would invalidate them.
    const std::string letters = message;
    for (char letter : letters) {
        if (Text* text = missionDescription.get()) text->text += letter;
        ++i;
        // kMission has 8 letters, so TotalChar - 1 is 7 and the buttons open with the seventh
        // letter, after six pauses: 1.2 seconds at the default letterPause, plus the frames
        // between.
        if (i == TotalChar - 1 && IsCorrectPartAssign(levelNumber)) showwarning();
        co_await nextFrame();
        co_await wait(letterPause);
    }
}

// The result tells TypeText whether to show the warning; the fitted part is not read here. A
// number outside 1 to kCareerLevelCount returns true and unlocks nothing, while a career level
// unlocks the buttons and returns false.
bool LevelSelection::IsCorrectPartAssign(int levelNumber) {
    if (levelNumber < 1 || levelNumber > kCareerLevelCount) return true;
    setPlayUsable(true);
    for (const ObjectRef& level : levels) {
        GameObject* button = level.get();
        if (!button) continue;
        const ButtonState* state = button->getComponent<ButtonState>();
        // Either flag opens the level; a button without a ButtonState stays locked.
        setInteractable(*button, state && (state->isunlocked || state->isNewLevel));
    }
    logDebug("Active Play Button (1-15)");
    return false;
}

void LevelSelection::showwarning() {
    logDebug("Warning....");
    BtnClickSound();
    record(warningPanel);
    screen::show(warningPanel, true);
    if (warningPanel && warningPanel->childCount() > 0)
        Engine::current().tweens().punchScale(*warningPanel->child(0), glm::vec3(1.5f, 1.5f, 0.0f),
                                              1.0f);
}

void LevelSelection::cancleWarning() {
    BtnClickSound();
    isAnyDialougeOpened = false;
    // With both halves of the record cleared, the next Escape goes back to the garage instead of
    // hiding this panel again.
    dialougeOpened = ObjectRef();
    screen::show(warningPanel, false);
}

void LevelSelection::moveToGamePlay() {
    // levelSelected has already stored the level number; the mode has to join it before the scene
    // is left.
    prefs().setInt(keys::SelectedMode, kModeCareer);
    BtnClickSound();
    screen::leaveFor(LoadingPanel, scenes::ScifiGameplay);
}

void LevelSelection::backPressed() {
    BtnClickSound();
    BacktoGarage();
}

void LevelSelection::BacktoGarage() {
    screen::leaveFor(LoadingPanel, scenes::ScifiGarage);
}

void LevelSelection::showWatchVideoPanel() {
    BtnClickSound();
    screen::show(watchVideoPanel, true);
    record(watchVideoPanel);
}

void LevelSelection::closeWatchVideoPanel() {
    BtnClickSound();
    screen::show(watchVideoPanel, false);
}

void LevelSelection::watchRewardVideo() {
    if (!screen::onlineOrToast()) return;
    screen::requestFreeCash();
    // Puts the remembered amount back to its initial -1, so the balance is shown as on the first
    // frame.
    shownBalance_ = -1;
    screen::showBalance(totalEarningTxt, shownBalance_);
    closeWatchVideoPanel();
}

void LevelSelection::BtnClickSound() {
    // 0 means sound on, as in applyOnOff; the preference is read again at each click.
    if (prefs().getInt(keys::Sound) == 0) screen::click(soundAudioSource);
}

void LevelSelection::setPlayUsable(bool usable) {
    if (!PlayButton) return;
    setInteractable(*PlayButton, usable);
    setPulse(*PlayButton, usable);
}

// Holds a single dialogue: recording another replaces it, and Escape then closes the later one.
void LevelSelection::record(const ObjectRef& dialogue) {
    isAnyDialougeOpened = true;
    dialougeOpened = dialogue;
}

}  // namespace sky

/*
 * Handles the mode selection panel's buttons: they store the chosen mode and leave for a scene, or
 * show and hide the settings and video dialogues. One record, made of a flag, a reference and the
 * settings counter, remembers the dialogue that the back key should close. A dialogue can be
 * hidden without the record hearing of it, so the record is compared with what is really shown
 * before it is used.
 */
#include "menus/mode_selection.h"

#include "ads/ads_loader.h"
#include "core/preference_keys.h"
#include "core/scene_names.h"
#include "menus/bubble_fast.h"
#include "menus/screen_actions.h"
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

// An unset reference or an object without a Button is passed over silently.
void setInteractable(const ObjectRef& object, bool interactable) {
    if (Button* button = object ? object->getComponent<Button>() : nullptr)
        button->interactable = interactable;
}

void setPulse(const ObjectRef& object, bool pulsing) {
    if (BubbleFast* pulse = object ? object->getComponent<BubbleFast>() : nullptr)
        pulse->setEnabled(pulsing);
}

}  // namespace

void ModeSelection::describe(Fields& f) {
    f("btnClick", btnClick)("modePanelEarning", modePanelEarning)("loading", loading);
    f("modeSelectionPanel", modeSelectionPanel)("watchVideoPanel", watchVideoPanel);
    f("settingsPanel", settingsPanel)("mainMenuPanel", mainMenuPanel);
    f("careerMode", careerMode)("tutorialMode", tutorialMode)("freeMode", freeMode);
    f.method("TutorialMode", &ModeSelection::TutorialMode);
    f.method("FreeMode", &ModeSelection::FreeMode).method("CareerMode", &ModeSelection::CareerMode);
    f.method("Garage", &ModeSelection::Garage);
    f.method("backToMainPanel", &ModeSelection::backToMainPanel);
    f.method("SettingPanelShow", &ModeSelection::SettingPanelShow);
    f.method("showWatchVideoPanel", &ModeSelection::showWatchVideoPanel);
    f.method("closeWatchVideoPanel", &ModeSelection::closeWatchVideoPanel);
    f.method("BtnClickSound", &ModeSelection::BtnClickSound);
}

void ModeSelection::onStart() {
    settingsPanelCounter = 0;
    isanOtherDialougeOpened = false;
    // Any value but 0 counts as done; the tutorial button then stops pulsing and cannot be
    // pressed.
    const bool tutorialDone = Engine::current().prefs().getInt(keys::Tutorial) != 0;
    setInteractable(tutorialMode, !tutorialDone);
    setPulse(tutorialMode, !tutorialDone);
    setInteractable(careerMode, true);
    // Before the tutorial is done free ride keeps the state the scene gives it.
    if (tutorialDone) setInteractable(freeMode, true);
}

void ModeSelection::onUpdate() {
    // shownBalance_ starts at -1, so the first frame writes the label even for a balance of 0.
    screen::showBalance(modePanelEarning, shownBalance_);
}

// The back key is handled after every per-frame update, so the main menu's own handling sees
// this panel as it was when the key went down, whichever of the two runs first.
void ModeSelection::onLateUpdate() {
    if (!screen::backPressed()) return;
    // Without this check a dialogue closed by its own button would use up the key press, and
    // leaving the panel would take a second one.
    forgetClosedDialogue();
    if (isanOtherDialougeOpened) {
        BtnClickSound();
        screen::show(openenedDialouge, false);
        clearRecord();
        return;
    }
    backToMainPanel();
    logDebug("Back To Main Panel");
    BtnClickSound();
}

// A negative mode, as Garage() passes, keeps the stored one. The mode is stored before the scene
// change is asked for, so the next scene finds it.
void ModeSelection::choose(int mode, const char* scene) {
    BtnClickSound();
    if (mode >= 0) Engine::current().prefs().setInt(keys::SelectedMode, mode);
    screen::leaveFor(loading, scene);
}

void ModeSelection::TutorialMode() {
    choose(kModeTutorial, scenes::ScifiGameplay);
}

void ModeSelection::FreeMode() {
    choose(kModeFreeRide, scenes::ScifiGarage);
}

void ModeSelection::CareerMode() {
    choose(kModeCareer, scenes::ScifiGarage);
}

void ModeSelection::Garage() {
    choose(-1, scenes::ScifiGarage);
}

void ModeSelection::backToMainPanel() {
    if (AdsLoader::instance) AdsLoader::instance->HideBanner();
    BtnClickSound();
    screen::show(mainMenuPanel, true);
    screen::show(modeSelectionPanel, false);
    clearRecord();
}

void ModeSelection::SettingPanelShow() {
    BtnClickSound();
    // Settings opened here (counter 1) and then closed by their own button would otherwise still
    // count as open, and this press would hide them again instead of showing them. The check first
    // puts the counter back to 0.
    forgetClosedDialogue();
    if (settingsPanelCounter == 1) {
        screen::show(settingsPanel, false);
        settingsPanelCounter = 0;
        clearRecord();
    } else {
        screen::show(settingsPanel, true);
        settingsPanelCounter = 1;
        record(settingsPanel);
    }
}

void ModeSelection::showWatchVideoPanel() {
    BtnClickSound();
    screen::show(watchVideoPanel, true);
    record(watchVideoPanel);
}

// The record is left standing here; forgetClosedDialogue() drops it at the next back key or
// settings press, when it finds the panel hidden.
void ModeSelection::closeWatchVideoPanel() {
    BtnClickSound();
    screen::show(watchVideoPanel, false);
}

void ModeSelection::BtnClickSound() {
    screen::click(btnClick);
}

// There is one slot: a dialogue opened over another replaces it in the record.
void ModeSelection::record(const ObjectRef& dialogue) {
    isanOtherDialougeOpened = true;
    openenedDialouge = dialogue;
}

void ModeSelection::clearRecord() {
    isanOtherDialougeOpened = false;
    openenedDialouge = ObjectRef();
    settingsPanelCounter = 0;
}

// A dialogue closed by its own buttons (the settings panel's Close and Cancel belong to the
// main menu's controller) is closed for this panel too.
void ModeSelection::forgetClosedDialogue() {
    const auto shown = [](const ObjectRef& o) { return o && o.get()->activeSelf(); };
    if (isanOtherDialougeOpened && !shown(openenedDialouge)) clearRecord();
    // Needed on its own when the recorded dialogue is a different one, since the test above then
    // leaves the counter alone.
    if (!shown(settingsPanel)) settingsPanelCounter = 0;
}

}  // namespace sky

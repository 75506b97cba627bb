/*
 * Runs the flying-control guide as a chain of paired steps. A show step reveals a control and its
 * indicator and stops time; its hide step removes the indicator, queues the next show step and
 * restarts time. The order is lift, land, left tilt, right tilt, checkpoint count, earning, pause,
 * ground control, then a closing message that the last hide step opens with time still stopped.
 * onStart chooses between this chain and showing the controls at once, and the camera rig it
 * switches off stays off until the message is dismissed.
 */
#include "tutorial/jet_control_tutorial.h"

#include <sstream>
#include <string>

#include "core/preference_keys.h"
#include "gameplay/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "tutorial/guide_steps.h"

namespace sky {

using guide::pause;
using guide::resume;
using guide::show;

namespace {

// The "SelectedMode" preference must equal this for the guide to run.
constexpr int kTutorialMode = 0;

// The overlay is the first child of the panel's object; with no children there is nothing to
// switch and child(0) is not read.
void showOverlay(GameObject& self, bool shown) {
    if (self.childCount() > 0) self.child(0)->setActive(shown);
}

}  // namespace

// Nothing in this class calls the hide steps directly. They are reached through the string names
// bound here, so a renamed or dropped entry cuts the chain at that step.
void JetControlTutorial::describe(Fields& f) {
    f("skipButton", skipButton)("_tutorialGuideMessage", _tutorialGuideMessage)("gm", gm);
    f("_tutorialBG", _tutorialBG);
    f("_checkpointsCountUI", _checkpointsCountUI)("_checkpointsUIndicator", _checkpointsUIndicator);
    f("_earning", _earning)("_earningIndicator", _earningIndicator);
    f("_leftTilt", _leftTilt)("_leftTiltIndicator", _leftTiltIndicator);
    f("_rightTilt", _rightTilt)("_rightTiltIndicator", _rightTiltIndicator);
    f("_takeOffJet", _takeOffJet)("_takeOffJetIndicator", _takeOffJetIndicator);
    f("_landJet", _landJet)("_landJetIndicator", _landJetIndicator);
    f("_pauseBtn", _pauseBtn)("_pauseBtnIndicator", _pauseBtnIndicator);
    f("_mskBtn", _mskBtn)("_mskBtnIndicator", _mskBtnIndicator);
    f("resetButton", resetButton)("_audioSource", _audioSource)("blackScreen", blackScreen);
    f.method("Hide", &JetControlTutorial::Hide).method("UnHide", &JetControlTutorial::UnHide);
    f.method("skipTutorial", &JetControlTutorial::skipTutorial);
    f.method("soundBtn", &JetControlTutorial::soundBtn);
    f.method("hideJetLiftIndicator", &JetControlTutorial::hideJetLiftIndicator);
    f.method("hideLandIndicator", &JetControlTutorial::hideLandIndicator);
    f.method("hideJetLeftTiltIndicator", &JetControlTutorial::hideJetLeftTiltIndicator);
    f.method("hideJetRightTiltIndicator", &JetControlTutorial::hideJetRightTiltIndicator);
    f.method("hideCheckpointCountIndicator", &JetControlTutorial::hideCheckpointCountIndicator);
    f.method("hideEarningIndicator", &JetControlTutorial::hideEarningIndicator);
    f.method("hidePauseIndicator", &JetControlTutorial::hidePauseIndicator);
    f.method("hideGroundControlIndicator", &JetControlTutorial::hideGroundControlIndicator);
    f.method("hideTutorialGuideAfterJet", &JetControlTutorial::hideTutorialGuideAfterJet);
}

void JetControlTutorial::onStart() {
    const PreferenceStore& prefs = Engine::current().prefs();
    // The guide needs mode 0 and a "Tutorial" value of 0. Mode 0 with "Tutorial" at 1, the value
    // skipTutorial stores, takes this branch and shows the controls at once.
    if (prefs.getInt(prefkeys::SelectedMode) != kTutorialMode ||
        prefs.getInt(prefkeys::Tutorial) != 0) {
        logDebug("ddawfewfeewfrewewfrewewewfrew");
        showOverlay(gameObject(), false);
        UnHide();
        return;
    }
    showOverlay(gameObject(), true);
    guide::followVehicle(false);
    // Clears the panel before the routine starts, so that each step can reveal its own control.
    Hide();
    startRoutine(startWhenClear());
}

// Waits frame by frame without a delayed call each frame: those allocate, and the wait lasts the
// whole fade.
Routine JetControlTutorial::startWhenClear() {
    // An unset blackScreen ends the loop at once, and the first step then runs without waiting a
    // frame.
    while (blackScreen && blackScreen->activeInHierarchy())
        co_await nextFrame();
    ShowJetLift();
}

// Covers the controls only; their indicators and the reset button keep the state they have.
void JetControlTutorial::Hide() {
    for (const ObjectRef* control : {&_earning, &_takeOffJet, &_rightTilt, &_leftTilt, &_landJet,
                                     &_pauseBtn, &_mskBtn, &_checkpointsCountUI})
        show(*control, false);
}

// Not an exact reverse of Hide: the checkpoint counter stays hidden, and the reset button, which
// Hide leaves alone, is shown.
void JetControlTutorial::UnHide() {
    for (const ObjectRef* control :
         {&_earning, &_takeOffJet, &_rightTilt, &_leftTilt, &_landJet, &_pauseBtn, &_mskBtn})
        show(*control, true);
    show(_checkpointsCountUI, false);
    show(resetButton, true);
}

// "Tutorial" is stored before the scene change starts, so a failed load still counts the skip.
void JetControlTutorial::skipTutorial() {
    Engine::current().prefs().setInt(prefkeys::Tutorial, 1);
    // Without a manager the skip is still stored, but no change to the main menu is requested.
    if (gm) {
        gm->mainMenu();
    } else {
        logError("JetControlTutorial: no gameplay manager to leave the tutorial through");
    }
}

void JetControlTutorial::soundBtn() {
    guide::playCue(_audioSource.get());
}

void JetControlTutorial::ShowJetLift() {
    soundBtn();
    show(_takeOffJet, true);
    show(_takeOffJetIndicator, true);
    pause();
}

void JetControlTutorial::hideJetLiftIndicator() {
    show(_takeOffJetIndicator, false);
    soundBtn();
    // This only queues the step, so the resume below takes effect first and time runs until
    // ShowLandButton stops it again.
    next("ShowLandButton", &JetControlTutorial::ShowLandButton);
    resume();
}

void JetControlTutorial::ShowLandButton() {
    soundBtn();
    show(_landJet, true);
    show(_landJetIndicator, true);
    pause();
}

void JetControlTutorial::hideLandIndicator() {
    show(_landJetIndicator, false);
    next("ShowJetLeftTilt", &JetControlTutorial::ShowJetLeftTilt);
    resume();
}

void JetControlTutorial::ShowJetLeftTilt() {
    soundBtn();
    pause();
    show(_leftTilt, true);
    show(_leftTiltIndicator, true);
}

void JetControlTutorial::hideJetLeftTiltIndicator() {
    show(_leftTiltIndicator, false);
    soundBtn();
    next("ShowJetRightTilt", &JetControlTutorial::ShowJetRightTilt);
    resume();
}

void JetControlTutorial::ShowJetRightTilt() {
    soundBtn();
    show(_rightTilt, true);
    show(_rightTiltIndicator, true);
    pause();
}

void JetControlTutorial::hideJetRightTiltIndicator() {
    show(_rightTiltIndicator, false);
    soundBtn();
    next("showCheckpointCount", &JetControlTutorial::showCheckpointCount);
    resume();
}

// The counter appears here for the first time since Hide, and the later steps leave it on.
void JetControlTutorial::showCheckpointCount() {
    soundBtn();
    pause();
    show(_checkpointsCountUI, true);
    show(_checkpointsUIndicator, true);
}

void JetControlTutorial::hideCheckpointCountIndicator() {
    resume();
    show(_checkpointsUIndicator, false);
    next("ShowEarning", &JetControlTutorial::ShowEarning);
    resume();
}

void JetControlTutorial::ShowEarning() {
    soundBtn();
    pause();
    show(_earning, true);
    show(_earningIndicator, true);
}

void JetControlTutorial::hideEarningIndicator() {
    show(_earningIndicator, false);
    next("ShowPause", &JetControlTutorial::ShowPause);
    resume();
}

void JetControlTutorial::ShowPause() {
    show(_pauseBtn, true);
    show(_pauseBtnIndicator, true);
    pause();
    soundBtn();
}

void JetControlTutorial::hidePauseIndicator() {
    show(_pauseBtnIndicator, false);
    next("showGroundControl", &JetControlTutorial::showGroundControl);
    resume();
}

// Does nothing when _mskBtn is unset or its object has no Button component.
void JetControlTutorial::setBackToGroundPressable(bool pressable) {
    if (Button* button = _mskBtn ? _mskBtn->getComponent<Button>() : nullptr)
        button->interactable = pressable;
}

void JetControlTutorial::showGroundControl() {
    soundBtn();
    // The button is visible during this step but cannot be pressed; hideGroundControlIndicator
    // makes it pressable again.
    setBackToGroundPressable(false);
    show(_mskBtnIndicator, true);
    show(_mskBtn, true);
    pause();
}

// Unlike the earlier hide steps, this one neither queues nor resumes: the message opens within the
// same call, and time stays stopped until hideTutorialGuideAfterJet.
void JetControlTutorial::hideGroundControlIndicator() {
    show(_mskBtnIndicator, false);
    setBackToGroundPressable(true);
    showTutorialGuideAfterJet();
}

void JetControlTutorial::showTutorialGuideAfterJet() {
    pause();
    show(_tutorialGuideMessage, true);
}

// Ends the guide by undoing what is still in force: the stopped time and the camera rig switched
// off in onStart. The skip button is revealed only at this point.
void JetControlTutorial::hideTutorialGuideAfterJet() {
    resume();
    show(_tutorialBG, false);
    show(_tutorialGuideMessage, false);
    guide::followVehicle(true);
    show(skipButton, true);
    std::ostringstream line;
    // Read after resume has set the scale to 1, so the line comes out as "Time Scale1".
    line << "Time Scale" << Engine::current().time().timeScale;
    logDebug(line.str());
}

}  // namespace sky

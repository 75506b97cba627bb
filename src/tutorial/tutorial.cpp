/*
 * Runs the ground-control guide as a chain: a show step reveals a control with its indicator, and
 * the matching hide step, bound by name in describe, removes the indicator and schedules the next
 * show step. The order is race, brake, left, right, nitro, earning, pause, reset, jet, then the
 * closing message. Steps that stop time rely on their hide step to restart it. The vehicle is held
 * from onStart until the message is dismissed, which keeps it still through the steps where time
 * runs.
 */
#include "tutorial/tutorial.h"

#include "gameplay/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"
#include "tutorial/guide_steps.h"

namespace sky {

using guide::pause;
using guide::resume;
using guide::show;

void Tutorial::describe(Fields& f) {
    f("_mskControls", _mskControls)("_jetUI", _jetUI)("gm", gm)("_tutorialBG", _tutorialBG);
    f("_message", _message)("_nitro", _nitro)("_nitroIndicator", _nitroIndicator);
    f("_earning", _earning)("_earningIndicator", _earningIndicator);
    f("_left", _left)("_leftButtonIndicator", _leftButtonIndicator);
    f("_right", _right)("_rightButtonIndicator", _rightButtonIndicator);
    f("_race", _race)("_raceButtonIndicator", _raceButtonIndicator);
    f("_brake", _brake)("_brakeIndicator", _brakeIndicator);
    f("_pauseBtn", _pauseBtn)("_pauseBtnIndicator", _pauseBtnIndicator);
    f("_resetBtn", _resetBtn)("_resetBtnIndicator", _resetBtnIndicator);
    f("_JetBtn", _JetBtn)("_JetBtnIndicator", _JetBtnIndicator);
    f("_checkpointsCountUI", _checkpointsCountUI)("_checkpointsUIndicator", _checkpointsUIndicator);
    // _audioSource has no entry among these fields because onCreate fills it from the component's
    // own object.
    f("restoreBike", restoreBike);
    f.method("hideAllUI", &Tutorial::hideAllUI).method("soundBtn", &Tutorial::soundBtn);
    f.method("hideRaceIndicator", &Tutorial::hideRaceIndicator);
    f.method("hideBrakeIndicator", &Tutorial::hideBrakeIndicator);
    f.method("hideLeftIndicator", &Tutorial::hideLeftIndicator);
    f.method("hideRightIndicator", &Tutorial::hideRightIndicator);
    f.method("hideNitroIndicator", &Tutorial::hideNitroIndicator);
    f.method("hideEarningIndicator", &Tutorial::hideEarningIndicator);
    f.method("hidePauseIndicator", &Tutorial::hidePauseIndicator);
    f.method("hideResetButtonIndicator", &Tutorial::hideResetButtonIndicator);
    f.method("hideJetControlIndicator", &Tutorial::hideJetControlIndicator);
    f.method("tutorialMessageHide", &Tutorial::tutorialMessageHide);
    f.method("showCheckpointCount", &Tutorial::showCheckpointCount);
    f.method("hideCheckpointCountIndicator", &Tutorial::hideCheckpointCountIndicator);
}

// Looks up the cue's source before the first step needs it; if the object has none, soundBtn stays
// silent.
void Tutorial::onCreate() {
    _audioSource = ComponentRef<AudioSource>(gameObject().getComponent<AudioSource>());
    show(_tutorialBG, true);
}

// No preference is read here, so the guide begins whenever this component starts. The first step
// waits 0.7, against 0.2 for the later ones.
void Tutorial::onStart() {
    guide::followVehicle(false);
    show(_mskControls, true);
    // The vehicle list comes from the manager, so with gm unset nothing is held here or released
    // in tutorialMessageHide.
    if (gm) guide::holdVehicle(gm->mskBikes, true);
    next("ShowRaceButton", &Tutorial::ShowRaceButton, kFirstStepDelay);
}

void Tutorial::next(const char* name, void (Tutorial::*step)(), float delay) {
    invoke(name, step, delay);
}

// Leaves the indicators, the reset button and the checkpoint counter untouched.
void Tutorial::hideAllUI() {
    for (const ObjectRef* control :
         {&_race, &_brake, &_left, &_right, &_pauseBtn, &_nitro, &_earning, &_JetBtn, &restoreBike})
        show(*control, false);
}

void Tutorial::soundBtn() {
    guide::playCue(_audioSource.get());
}

void Tutorial::ShowRaceButton() {
    show(_race, true);
    show(_raceButtonIndicator, true);
    soundBtn();
    pause();
}

void Tutorial::hideRaceIndicator() {
    show(_raceButtonIndicator, false);
    // The step is scheduled with the default delay of 0.2, so time runs for a moment between two
    // stopped steps.
    next("ShowBrakeButton", &Tutorial::ShowBrakeButton);
    resume();
}

void Tutorial::ShowBrakeButton() {
    show(_brake, true);
    show(_brakeIndicator, true);
    soundBtn();
    pause();
}

void Tutorial::hideBrakeIndicator() {
    show(_brakeIndicator, false);
    next("ShowLeftButton", &Tutorial::ShowLeftButton);
    resume();
}

// Left and the earning display are shown with game time running.
void Tutorial::ShowLeftButton() {
    soundBtn();
    show(_left, true);
    show(_leftButtonIndicator, true);
}

// No resume is needed, because ShowLeftButton does not stop time.
void Tutorial::hideLeftIndicator() {
    show(_leftButtonIndicator, false);
    next("ShowRightButton", &Tutorial::ShowRightButton);
}

void Tutorial::ShowRightButton() {
    soundBtn();
    show(_right, true);
    show(_rightButtonIndicator, true);
    pause();
}

void Tutorial::hideRightIndicator() {
    show(_rightButtonIndicator, false);
    next("ShowNitro", &Tutorial::ShowNitro);
    resume();
}

void Tutorial::ShowNitro() {
    soundBtn();
    show(_nitro, true);
    show(_nitroIndicator, true);
    pause();
    show(_right, true);
}

void Tutorial::hideNitroIndicator() {
    show(_nitroIndicator, false);
    resume();
    next("ShowEarning", &Tutorial::ShowEarning);
}

// Entered from hideNitroIndicator or hideCheckpointCountIndicator, both of which set time running,
// and it leaves time running.
void Tutorial::ShowEarning() {
    soundBtn();
    show(_earning, true);
    show(_earningIndicator, true);
}

void Tutorial::hideEarningIndicator() {
    show(_earningIndicator, false);
    next("ShowPause", &Tutorial::ShowPause);
    // Time already runs when this follows ShowEarning, so setting the scale to 1 again changes
    // nothing.
    resume();
}

void Tutorial::ShowPause() {
    show(_pauseBtn, true);
    show(_pauseBtnIndicator, true);
    soundBtn();
    pause();
}

void Tutorial::hidePauseIndicator() {
    show(_pauseBtnIndicator, false);
    next("showResetButton", &Tutorial::showResetButton);
    resume();
}

void Tutorial::showResetButton() {
    soundBtn();
    show(_resetBtn, true);
    show(_resetBtnIndicator, true);
    pause();
}

// The closing part of the chain starts here: the jet button is the last control to be revealed.
void Tutorial::hideResetButtonIndicator() {
    resume();
    show(_resetBtnIndicator, false);
    next("showJetControl", &Tutorial::showJetControl);
}

void Tutorial::showJetControl() {
    soundBtn();
    show(_JetBtn, true);
    show(_JetBtnIndicator, true);
    pause();
}

// The camera follows again from here, while the vehicle stays held until tutorialMessageHide. The
// message opens directly, without the usual delay.
void Tutorial::hideJetControlIndicator() {
    resume();
    guide::followVehicle(true);
    show(_JetBtnIndicator, false);
    tutorialMessageAlert();
}

// Time is running while the message is up; only the hold on the vehicle's body keeps it in place.
void Tutorial::tutorialMessageAlert() {
    show(_message, true);
}

// Last step of the guide: it queues nothing and releases the body that onStart made kinematic, so
// physics moves the vehicle again.
void Tutorial::tutorialMessageHide() {
    soundBtn();
    show(_message, false);
    show(_tutorialBG, false);
    if (gm) guide::holdVehicle(gm->mskBikes, false);
}

// The chain from onStart does not schedule this step; it is called by its bound name.
void Tutorial::showCheckpointCount() {
    soundBtn();
    pause();
    show(_checkpointsCountUI, true);
    show(_checkpointsUIndicator, true);
}

// Joins the main chain at the earning step, so race to nitro are not shown after it.
void Tutorial::hideCheckpointCountIndicator() {
    show(_checkpointsUIndicator, false);
    next("ShowEarning", &Tutorial::ShowEarning);
    resume();
}

}  // namespace sky

#pragma once

#include "platform/core/component.h"
#include "platform/time/routine.h"

namespace sky {

class AudioSource;
class GameManager;

// The guide to the flying controls, on the flying-control panel: the first time the panel shows
// in an unfinished tutorial it reveals the flying controls one at a time with game time stopped,
// each with its indicator, and ends with a message and the skip button. Everywhere else it shows
// every flying control at once and stays out of the way.
class JetControlTutorial : public Component {
public:
    ObjectRef skipButton;
    ObjectRef _tutorialGuideMessage;
    ComponentRef<GameManager> gm;
    ObjectRef _tutorialBG;
    ObjectRef _checkpointsCountUI, _checkpointsUIndicator;
    ObjectRef _earning, _earningIndicator;
    ObjectRef _leftTilt, _leftTiltIndicator;
    ObjectRef _rightTilt, _rightTiltIndicator;
    ObjectRef _takeOffJet, _takeOffJetIndicator;
    ObjectRef _landJet, _landJetIndicator;
    ObjectRef _pauseBtn, _pauseBtnIndicator;
    ObjectRef _mskBtn, _mskBtnIndicator;
    ObjectRef resetButton;
    ComponentRef<AudioSource> _audioSource;
    // The take-off's black screen: the first step waits until it has faded away, since stopping
    // time under it would leave the screen black and every tap blocked.
    ObjectRef blackScreen;

    void describe(Fields& f) override;
    void onStart() override;

    void Hide();
    void UnHide();
    void skipTutorial();
    void soundBtn();

    void ShowJetLift();
    void hideJetLiftIndicator();
    void ShowLandButton();
    void hideLandIndicator();
    void ShowJetLeftTilt();
    void hideJetLeftTiltIndicator();
    void ShowJetRightTilt();
    void hideJetRightTiltIndicator();
    void showCheckpointCount();
    void hideCheckpointCountIndicator();
    void ShowEarning();
    void hideEarningIndicator();
    void ShowPause();
    void hidePauseIndicator();
    void showGroundControl();
    void hideGroundControlIndicator();
    void showTutorialGuideAfterJet();
    void hideTutorialGuideAfterJet();

private:
    // Every step of this guide follows on the next frame.
    void next(const char* name, void (JetControlTutorial::*step)()) { invoke(name, step, 0); }
    void setBackToGroundPressable(bool pressable);
    Routine startWhenClear();
};

}  // namespace sky

#pragma once

#include "platform/core/component.h"

namespace sky {

class AudioSource;
class GameManager;

// The guide to the ground controls at the start of the tutorial: reveals the driving controls
// one at a time, each with an indicator pointing at it, mostly with game time stopped, and moves
// on when the player taps the highlighted control. The vehicle is held still and the camera
// stays put until the closing message is dismissed.
class Tutorial : public Component {
public:
    ObjectRef _mskControls;
    ObjectRef _jetUI;
    ComponentRef<GameManager> gm;
    ObjectRef _tutorialBG;
    ObjectRef _message;
    ObjectRef _nitro, _nitroIndicator;
    ObjectRef _earning, _earningIndicator;
    ObjectRef _left, _leftButtonIndicator;
    ObjectRef _right, _rightButtonIndicator;
    ObjectRef _race, _raceButtonIndicator;
    ObjectRef _brake, _brakeIndicator;
    ObjectRef _pauseBtn, _pauseBtnIndicator;
    ObjectRef _resetBtn, _resetBtnIndicator;
    ObjectRef _JetBtn, _JetBtnIndicator;
    ObjectRef _checkpointsCountUI, _checkpointsUIndicator;
    ComponentRef<AudioSource> _audioSource;
    ObjectRef restoreBike;

    static constexpr float kFirstStepDelay = 0.7f;
    static constexpr float kStepDelay = 0.2f;

    void describe(Fields& f) override;
    void onCreate() override;
    void onStart() override;

    void hideAllUI();
    void soundBtn();

    void ShowRaceButton();
    void hideRaceIndicator();
    void ShowBrakeButton();
    void hideBrakeIndicator();
    void ShowLeftButton();
    void hideLeftIndicator();
    void ShowRightButton();
    void hideRightIndicator();
    void ShowNitro();
    void hideNitroIndicator();
    void ShowEarning();
    void hideEarningIndicator();
    void ShowPause();
    void hidePauseIndicator();
    void showResetButton();
    void hideResetButtonIndicator();
    void showJetControl();
    void hideJetControlIndicator();
    void tutorialMessageAlert();
    void tutorialMessageHide();
    void showCheckpointCount();
    void hideCheckpointCountIndicator();

private:
    void next(const char* name, void (Tutorial::*step)(), float delay = kStepDelay);
};

}  // namespace sky

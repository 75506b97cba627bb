#pragma once

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace sky {

class AudioSource;
class Text;

// The mode selection panel of "Main Menu": tutorial straight into gameplay, free ride and career
// through the garage, the garage itself, the settings and the free-XP video offer. Escape closes
// the dialogue it recorded as open, else goes back to the main menu panel.
class ModeSelection : public Component {
public:
    bool isanOtherDialougeOpened = false;
    int settingsPanelCounter = 0;
    ObjectRef openenedDialouge;
    ComponentRef<AudioSource> btnClick;
    ComponentRef<Text> modePanelEarning;
    ObjectRef loading;
    ObjectRef modeSelectionPanel;
    ObjectRef watchVideoPanel;
    ObjectRef settingsPanel;
    ObjectRef mainMenuPanel;
    ObjectRef careerMode, tutorialMode, freeMode;

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

    void TutorialMode();
    void FreeMode();
    void CareerMode();
    void Garage();
    void backToMainPanel();
    void SettingPanelShow();
    void showWatchVideoPanel();
    void closeWatchVideoPanel();
    void BtnClickSound();

private:
    void choose(int mode, const char* scene);
    void record(const ObjectRef& dialogue);
    void clearRecord();
    void forgetClosedDialogue();

    int shownBalance_ = -1;
};

}  // namespace sky

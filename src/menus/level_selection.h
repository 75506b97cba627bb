#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/time/routine.h"

namespace sky {

class AudioSource;
class Text;

// "Level Selection": the grid of career levels. A pick types the mission text letter by
// letter, warns when the fitted part is not the jet wings, and once the text is nearly out lets
// Play and the open levels be pressed again. Play starts the career at the picked level; Escape
// closes the recorded dialogue, else goes back to the garage.
class LevelSelection : public Component {
public:
    ComponentRef<Text> warningText;
    ObjectRef warningPanel;
    ObjectRef LoadingPanel;
    ComponentRef<AudioSource> soundAudioSource;
    ComponentRef<AudioSource> musicAudioSource;
    ObjectRef PlayButton;
    ObjectRef watchVideoPanel;
    std::vector<ObjectRef> levels;
    int noOfLevelsCompleted = 0;
    ComponentRef<Text> missionDescription;
    ComponentRef<Text> totalEarningTxt;
    float letterPause = 0.2f;

    static constexpr const char* kMission = "cfsdfssf";
    static constexpr const char* kWingsWarning = "You Need Jet Wings for this mission";

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;

    void levelSelected(int levelNumber);
    void moveToGamePlay();
    void backPressed();
    void BacktoGarage();
    void cancleWarning();
    void showWatchVideoPanel();
    void closeWatchVideoPanel();
    void watchRewardVideo();
    void showwarning();
    bool IsCorrectPartAssign(int levelNumber);
    Routine TypeText(int levelNumber);
    void BtnClickSound();

private:
    void setPlayUsable(bool usable);
    void record(const ObjectRef& dialogue);

    bool isAnyDialougeOpened = false;
    ObjectRef dialougeOpened;
    std::string message;
    int TotalChar = 0;
    int i = 0;
    RoutineId typing_ = 0;
    int shownBalance_ = -1;
};

}  // namespace sky

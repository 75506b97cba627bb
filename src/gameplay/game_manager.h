#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

// The controller of the gameplay scene: starts the chosen mode with the chosen vehicle, owns
// the pause panel, the exit dialogue, the failed and complete panels, and every way out of the
// scene.
class GameManager : public Component {
public:
    ObjectRef jetConvertButton;
    ObjectRef mskCamera;

private:
    int selectedMode = 0;

public:
    ObjectRef loading;
    ObjectRef freeMode, careerMode, tutorialMode;
    ObjectRef levelFailPanel;
    ObjectRef levelPausePanel;
    ObjectRef LevelCompletePanel;
    ObjectRef LevelCompleteParticle;
    ObjectRef exitpanel;
    ObjectRef nativeAd;
    ObjectRef rateUsPanel;
    ObjectRef mskControls;
    ObjectRef jetControls;
    std::vector<ObjectRef> mskBikes;
    std::vector<ObjectRef> jetBikes;

private:
    bool isExit = false;
    bool isPause = false;

public:
    bool isAnyOtherDialouge = false;

private:
    int selectedVehicleIndex = 0;

public:
    bool allowToConvertInCar = false;
    bool allowToConvertInJET = false;

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;

    void checkSettings();
    void Pause();
    void Resume();
    void OnExit();
    void OnExitYes();
    void OnExitNo();
    void levelFailed();
    // The same, saying on the failed panel why the run ended (its child "Reason").
    void levelFailed(const std::string& why);
    void LevelComplete();
    void Next();
    void mainMenu();
    void Restart();
    void skipTutorial();
    void rateYes();
    void ToJet();
    void ToMSK();
    Routine toJet();
    Routine toBike();
    void checkCareerMode();

    int mode() const { return selectedMode; }
    // The player's vehicle now: the convert button's jet when it is out, else the bike, else
    // what a take-off made of the bike; nullptr when none shows.
    GameObject* playerVehicle() const;
    int vehicleIndex() const { return selectedVehicleIndex; }
    bool paused() const { return isPause; }
    // The level has failed or is complete (its panel is up): nothing fails or completes it
    // again, and what the vehicle meets behind the panel no longer counts.
    bool levelOver() const;

private:
    // Vehicle i of one of the arrays, or nullptr (logged) when the scene has none there.
    GameObject* vehicle(const std::vector<ObjectRef>& vehicles, int i) const;
    void placeInstead(const GameObject& from, GameObject& to, const glm::vec3& velocity);
    void activateModeController();
    void closeExitDialogue();
    void resumePlay();
    void setMskCanvasOrder(int order);
    void leaveFor(const char* scene);
    // Every set of controls the player could still press behind an ending's panel goes.
    void hidePlayControls();

    bool ended_ = false;
};

// The gameplay manager of the running scene, found by its tag, or nullptr.
GameManager* sceneGameManager();
// The running level has failed or is complete; false where no gameplay manager runs.
bool levelIsOver();
// The pause a parked bike's canvas shows while the bike's own controls are gone.
void showParkedPause(bool shown);

}  // namespace sky

/*
 * Runs the tutorial as a chain: the start picks the vehicle, places it under the camera and opens
 * the briefing, and closing the briefing enables the guide. From then on the mode waits for
 * checkpoint passes reported from outside, and the first one settles the reward and opens the
 * completion panel. The preference store supplies the chosen vehicle and the balance, and keeps
 * the completion mark. Most scene references may be empty, in which case their step is skipped.
 */
#include "gameplay/tutorial_mode.h"

#include <string>

#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "gameplay/my_look_at.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "tutorial/tutorial.h"

namespace sky {

namespace {

PreferenceStore& prefs() {
    return Engine::current().prefs();
}

// Searches by tag at each call and keeps no pointer. The result is null when the tagged object or
// its GameManager is absent, so callers have to check it.
GameManager* manager() {
    GameObject* found = Engine::current().findWithTag("gameManager");
    return found ? found->getComponent<GameManager>() : nullptr;
}

}  // namespace

void TutorialMode::describe(Fields& f) {
    f("_tutorialInstructions", _tutorialInstructions)("alertMessage", alertMessage);
    f("totalEarningUi", totalEarningUi)("extraStunts", extraStunts)("mskBike", mskBike);
    f("tutorialCompletePanel", tutorialCompletePanel);
    f("checkpontCountUiImage", checkpontCountUiImage)("spawnPosition", spawnPosition);
    f("instructionPanel", instructionPanel)("carCamera", carCamera)("vehicles", vehicles);
    f.method("spawnPlayerVehicle", &TutorialMode::spawnPlayerVehicle);
    f.method("showInstructionPanel", &TutorialMode::showInstructionPanel);
    f.method("closeInstructionPanel", &TutorialMode::closeInstructionPanel);
    f.method("activateLevelCheckPoints", &TutorialMode::activateLevelCheckPoints);
    f.method("incrementCheckpoint", &TutorialMode::incrementCheckpoint);
    f.method("showTutorialCompletePanel", &TutorialMode::showTutorialCompletePanel);
    f.method("showMessageDisplay", &TutorialMode::showMessageDisplay);
}

// The chosen vehicle has to replace mskBike before spawnPlayerVehicle runs, since that method
// reads only mskBike.
void TutorialMode::onStart() {
    TutorialCheckpointsCount = 0;
    showCount();
    if (_tutorialInstructions) _tutorialInstructions->hideAllUI();
    setChildText(totalEarningUi, formatXp(readBalance(prefs())));
    show(extraStunts, false);
    if (!vehicles.empty()) {
        const int i = prefs().getInt(prefkeys::SelectedVehicleIndex);
        // A stored index outside the list yields nullptr: index 5 with three vehicles logs the
        // error, and mskBike keeps what the scene gave it.
        const ObjectRef* chosen = entry(vehicles, i);
        if (chosen && *chosen) {
            mskBike = *chosen;
        } else {
            logError("TutorialMode: the scene has no vehicle " + std::to_string(i));
        }
    }
    spawnPlayerVehicle();
}

void TutorialMode::spawnPlayerVehicle() {
    if (mskBike) {
        if (MotorbikeCamera* camera =
                carCamera ? carCamera->getComponent<MotorbikeCamera>() : nullptr) {
            const MotorbikeController* rider = mskBike->getComponent<MotorbikeController>();
            // A vehicle without a MotorbikeController is still followed, with an empty list of
            // view points.
            camera->setTarget(mskBike, rider ? rider->cameraViewPoints : std::vector<ObjectRef>{});
        }
        if (spawnPosition) placeAt(*mskBike, *spawnPosition);
        mskBike->setActive(true);
        // Switches off the object holding the first look-at arrow found under the vehicle, so the
        // ride starts without it.
        if (myLookAt* own = mskBike->getComponentInChildren<myLookAt>(true))
            own->gameObject().setActive(false);
    } else {
        logError("TutorialMode: the scene gives no vehicle to ride");
    }
    // Reached without a vehicle too, so the briefing opens in either case.
    showInstructionPanel();
}

void TutorialMode::markDialogueOpen() {
    // This only raises the flag; closeInstructionPanel does not lower it.
    if (GameManager* gm = manager()) gm->isAnyOtherDialouge = true;
}

void TutorialMode::showInstructionPanel() {
    markDialogueOpen();
    show(instructionPanel, true);
}

void TutorialMode::closeInstructionPanel() {
    show(instructionPanel, false);
    if (_tutorialInstructions) _tutorialInstructions->setEnabled(true);
}

void TutorialMode::activateLevelCheckPoints() {
    show(checkpontCountUiImage, true);
}

// The total is fixed at 1, so the start reads "CheckPoint 0 / 1" and the first pass "CheckPoint 1
// / 1".
void TutorialMode::showCount() {
    setChildText(checkpontCountUiImage, "CheckPoint " + std::to_string(TutorialCheckpointsCount) +
                                            " / " + std::to_string(1));
}

void TutorialMode::incrementCheckpoint() {
    logDebug("increment Air Checkpoint Tutorial Mode");
    ++TutorialCheckpointsCount;
    showCount();
    // Testing for exactly 1 makes completion run once per start: a second pass raises the count to
    // 2 and returns here.
    if (TutorialCheckpointsCount != 1) return;
    logDebug("Tutorial Complete");
    // The call's result picks the amount, 250 or 0. It is stored before the panel opens, so
    // rewardPaid() already holds this run's value by then.
    rewardPaid_ = recordTutorialCompleted(prefs(), kReward) ? kReward : 0;
    if (rewardPaid_ == 0) logDebug("The tutorial was completed before: no reward this time");
    showTutorialCompletePanel();
}

// The scene can also call this by name through describe; on that path the tutorial is marked done
// and the panel opens, but no reward is recorded.
void TutorialMode::showTutorialCompletePanel() {
    if (_tutorialInstructions) show(_tutorialInstructions->_jetUI, false);
    logDebug("Show Tutorial Mode Complete Panel");
    prefs().setInt(prefkeys::Tutorial, 1);
    show(tutorialCompletePanel, true);
    Engine::current().audio().setMasterVolume(0);
    markDialogueOpen();
    // At 0.45, one real second advances game time by 0.45 s. Neither this scale nor the muted
    // volume is restored within this class.
    Engine::current().time().timeScale = kCompleteTimeScale;
}

void TutorialMode::showMessageDisplay(const std::string& msg) {
    show(alertMessage, true);
    setChildText(alertMessage, msg);
}

// Only sets the target on the tagged arrow; the turning is done by that arrow's own update.
// Nothing happens if no such arrow is found.
void TutorialMode::assignTarget(GameObject& obj) {
    if (GameObject* arrow = Engine::current().findWithTag("takeoffarrow"))
        if (myLookAt* look = arrow->getComponent<myLookAt>()) look->target = &obj;
}

}  // namespace sky

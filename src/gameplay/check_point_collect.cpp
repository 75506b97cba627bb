#include "gameplay/check_point_collect.h"

#include <string>

#include "core/preference_keys.h"
#include "gameplay/mode_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

bool isPlayer(const Collider& c) {
    return c.gameObject().compareTag("Player");
}

int selectedMode() {
    return Engine::current().prefs().getInt(prefkeys::SelectedMode);
}

// The mode controllers are found by their tag at each pass and told through the interface
// every mode offers, so a checkpoint knows no controller type.
void report(int mode, const char* tag) {
    if (selectedMode() != mode) return;
    if (ModeController* controller = modeControllerOn(Engine::current().findWithTag(tag))) {
        controller->checkpointPassed();
    } else {
        logError(std::string("CheckPointCollect: no active \"") + tag +
                 "\" object carries a mode controller");
    }
}

}  // namespace

void CheckPointCollect::onTriggerEnter(Collider& other) {
    if (isPlayer(other) && isCheckpointCollected) isCheckpointCollected = false;
}

void CheckPointCollect::onTriggerExit(Collider& other) {
    if (!isPlayer(other) || isCheckpointCollected) return;
    report(kModeCareer, "careerMode");
    report(kModeTutorial, "tutorialMode");
    report(kModeFreeRide, "freeMode");
    logDebug("Checkpoint Collected");
    // Until the player enters again, the exits of the vehicle's other colliders count no more.
    isCheckpointCollected = true;
}

}  // namespace sky

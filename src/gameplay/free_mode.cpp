/*
 * Sets up a free ride and runs its air circuit. Start activates the selected vehicle, gives it to
 * the camera, shows the balance and controls, and moves the vehicle to a random start point. From
 * then on activateLevelCheckPoints shows the ring due and checkpointPassed advances to the next,
 * both working from TutorialCheckpointsCount.
 */
#include "gameplay/free_mode.h"

#include <chrono>
#include <string>

#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "flight/take_off_steps.h"
#include "gameplay/my_look_at.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

std::string nameOf(const GameObject* o) {
    return o ? o->name() : "null";
}

}  // namespace

FreeMode::FreeMode()
    : startDraw_(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void FreeMode::describe(Fields& f) {
    f("earning", earning)("controls", controls)("vehicles", vehicles);
    f("randomPlayerSpawnPositions", randomPlayerSpawnPositions)("bikeCamera", bikeCamera);
    f("tutorialAirCheckpoints", tutorialAirCheckpoints)("arrowRig", arrowRig);
    f.method("spawnPlayerVehicle", &FreeMode::spawnPlayerVehicle);
    f.method("activateLevelCheckPoints", &FreeMode::activateLevelCheckPoints);
    f.method("incrementTarget", &FreeMode::incrementTarget);
}

void FreeMode::onStart() {
    PreferenceStore& prefs = Engine::current().prefs();
    // Read first, because both the activation below and spawnPlayerVehicle pick the vehicle by
    // this index.
    index = prefs.getInt(prefkeys::SelectedVehicleIndex);
    TutorialCheckpointsCount = 0;
    const ObjectRef* vehicle = entry(vehicles, index);
    if (!vehicle || !*vehicle) {
        logError("FreeMode: the scene has no vehicle " + std::to_string(index));
    } else {
        (*vehicle)->setActive(true);
        if (MotorbikeCamera* camera =
                bikeCamera ? bikeCamera->getComponent<MotorbikeCamera>() : nullptr) {
            // A vehicle without a MotorbikeController is still followed, with an empty list of
            // view points.
            const MotorbikeController* rider = (*vehicle)->getComponent<MotorbikeController>();
            camera->setTarget(*vehicle, rider ? rider->cameraViewPoints : std::vector<ObjectRef>{});
        }
    }
    setChildText(earning, formatXp(readBalance(prefs)));
    show(controls, true);
    spawnPlayerVehicle();
    if (GameObject* careerArrow = Engine::current().findWithTag("arrow"))
        careerArrow->setActive(false);
    mountArrow();
}

// The arrow is found by its tag while free ride runs; it moves onto the flying vehicles' rig,
// where it keeps its own offset.
void FreeMode::mountArrow() {
    GameObject* found = Engine::current().findWithTag("takeoffarrow");
    // Passing false keeps the arrow's local offset, so it takes up that same offset relative to
    // the rig instead of staying at its old world position.
    if (found && arrowRig) found->setParent(arrowRig.get(), false);
}

void FreeMode::spawnPlayerVehicle() {
    const ObjectRef* vehicle = entry(vehicles, index);
    if (!vehicle || !*vehicle) return;  // logged at the start
    if (randomPlayerSpawnPositions.empty()) {
        logError("FreeMode: the scene gives no start point; the vehicle stays where it is");
        return;
    }
    // Both bounds are inclusive, hence the minus one: four start points give 0 to 3. The empty
    // list has to be turned away above, as it would give an upper bound of -1, below the lower
    // one.
    std::uniform_int_distribution<int> pick(0, int(randomPlayerSpawnPositions.size()) - 1);
    if (const GameObject* at = randomPlayerSpawnPositions[pick(startDraw_)].get())
        placeAt(**vehicle, *at);
}

GameObject* FreeMode::checkpoint(int k) const {
    const ObjectRef* c = entry(tutorialAirCheckpoints, k);
    return c ? c->get() : nullptr;
}

void FreeMode::activateLevelCheckPoints() {
    GameObject* due = checkpoint(TutorialCheckpointsCount);
    if (due) due->setActive(true);
    // Looked up on each call, and aimAt depends on the result, so the search comes before it.
    arrow = Engine::current().findWithTag("takeoffarrow");
    logDebug("Arrow--->>" + nameOf(arrow.get()));
    aimAt(due);
}

void FreeMode::aimAt(GameObject* checkpoint) {
    // With no ring to aim at, the arrow keeps its previous target.
    if (!checkpoint) return;
    if (myLookAt* look = arrow ? arrow->getComponent<myLookAt>() : nullptr)
        look->target = checkpoint;
}

void FreeMode::incrementTarget() {
    int k = TutorialCheckpointsCount;
    const int n = int(tutorialAirCheckpoints.size());
    const GameObject* due = checkpoint(k);
    logDebug("No of Childs---->>>" + std::to_string(due ? due->childCount() : 0));
    logDebug("Checkpoint Count--->>  " + std::to_string(k));
    // Also covers an empty circuit, where k and n are both 0 and there is nothing to advance.
    if (k >= n) return;
    TutorialCheckpointsCount = ++k;
    // k has already been raised, so the ring just passed is k - 1.
    if (GameObject* passed = checkpoint(k - 1)) passed->setActive(false);
    if (k < n) {
        if (GameObject* next = checkpoint(k)) next->setActive(true);
        aimAt(checkpoint(k));
        return;
    }
    // The circuit is flown: the first ring waits, hidden, for the next take-off.
    aimAt(checkpoint(0));
    // With three rings the count goes 0, 1, 2; the third pass makes k equal to 3, and the count
    // returns to 0 so that the next take-off shows the first ring.
    TutorialCheckpointsCount = 0;
}

}  // namespace sky

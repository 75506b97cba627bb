/*
 * Drives one checkpoint level from the stored choice of level and vehicle to its reward. onStart
 * resets the progress and spawns the vehicle, which in turn opens the instructions and shows the
 * level. After that each reported pass goes through incrementTarget, which moves the arrow and the
 * shown checkpoint one on and ends the level at its total. The steps share currentLevel, counted
 * from 1, and the static count of collected checkpoints, which is also the index of the checkpoint
 * due.
 */
#include "gameplay/career_mode.h"

#include <chrono>
#include <string>

#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "gameplay/my_look_at.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

namespace keys = prefkeys;

PreferenceStore& prefs() {
    return Engine::current().prefs();
}

int selectedVehicle() {
    return prefs().getInt(keys::SelectedVehicleIndex);
}

std::string nameOf(const GameObject* o) {
    return o ? o->name() : "null";
}

}  // namespace

// Seeded from the clock so that rewards can differ between runs; seedReward replaces the seed.
CareerMode::CareerMode()
    : rewardDraw_(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void CareerMode::describe(Fields& f) {
    f("flash", flash)("gm", gm)("levelCompleteEarningTxt", levelCompleteEarningTxt);
    f("AllGroundStunts", AllGroundStunts)("earning", earning);
    f("controlButtonsCar", controlButtonsCar)("instructionPanel", instructionPanel);
    f("bikeCamera", bikeCamera)("vehicles", vehicles)("positionInEachLevel", positionInEachLevel);
    f("levels", levels)("totalCheckpointsIn", totalCheckpointsIn)("currentLevel", currentLevel);
    f("arrow", arrow)("checkpointsStatus", checkpointsStatus);
    f("levelBriefings", levelBriefings)("briefingText", briefingText);
    f.method("spawnPlayerVehicle", &CareerMode::spawnPlayerVehicle);
    f.method("showInstructionPanel", &CareerMode::showInstructionPanel);
    f.method("cancelInstructionPanel", &CareerMode::cancelInstructionPanel);
    f.method("activateLevelCheckPoints", &CareerMode::activateLevelCheckPoints);
    f.method("activateLevelFirstCheckpoint", &CareerMode::activateLevelFirstCheckpoint);
    f.method("incrementTarget", &CareerMode::incrementTarget);
    f.method("flashImage", &CareerMode::flashImage);
}

GameObject* CareerMode::level() const {
    // Levels count from 1 and the lists from 0, so level 3 reads levels[2]; the same holds in
    // levelTotal and startPoint.
    const ObjectRef* l = entry(levels, currentLevel - 1);
    return l ? l->get() : nullptr;
}

int CareerMode::levelTotal() const {
    const int* total = entry(totalCheckpointsIn, currentLevel - 1);
    return total ? *total : 0;
}

GameObject* CareerMode::startPoint() const {
    const ObjectRef* p = entry(positionInEachLevel, currentLevel - 1);
    return p ? p->get() : nullptr;
}

void CareerMode::onStart() {
    show(AllGroundStunts, true);
    // The count is static and outlives this object, so without the reset a replayed level would go
    // on from the old count.
    totalCheckPointsCollected = 0;
    completed_ = false;
    setChildText(earning, formatXp(readBalance(prefs())));
    currentLevel = prefs().getInt(keys::SelectedLevelNumber);
    // A missing entry is only logged: the steps below go on, and each tests for what it needs.
    if (!level() || !startPoint() || !entry(totalCheckpointsIn, currentLevel - 1))
        logError("CareerMode: the scene has no level " + std::to_string(currentLevel));
    const std::string level = std::to_string(currentLevel);
    logDebug("Total Checkpoints in level " + level + " is " + std::to_string(levelTotal()));
    showCount();
    logDebug("CURRENT LEVEL --->>> : " + level);
    spawnPlayerVehicle();
}

void CareerMode::spawnPlayerVehicle() {
    const int i = selectedVehicle();
    const ObjectRef* vehicle = entry(vehicles, i);
    if (!vehicle || !*vehicle) {
        logError("CareerMode: the scene has no vehicle " + std::to_string(i));
    } else {
        GameObject& v = **vehicle;
        if (MotorbikeCamera* camera =
                bikeCamera ? bikeCamera->getComponent<MotorbikeCamera>() : nullptr) {
            const MotorbikeController* rider = v.getComponent<MotorbikeController>();
            camera->setTarget(*vehicle, rider ? rider->cameraViewPoints : std::vector<ObjectRef>{});
        }
        // Placed before it is switched on, so a hidden vehicle first appears at the start point.
        if (GameObject* p = startPoint()) placeAt(v, *p);
        v.setActive(true);
    }
    arrow = Engine::current().findWithTag("arrow");
    showInstructionPanel();
    activateLevelCheckPoints();
}

void CareerMode::showInstructionPanel() {
    const std::string* briefing = entry(levelBriefings, currentLevel - 1);
    // Without a briefing for this level the text keeps what it had; the panel shows either way.
    if (Text* text = briefing && briefingText ? briefingText->getComponent<Text>() : nullptr)
        text->text = *briefing;
    show(instructionPanel, true);
}

void CareerMode::cancelInstructionPanel() {
    show(instructionPanel, false);
    show(controlButtonsCar, true);
}

// The arrow rides on the flying vehicle, as the first child of its first child: on the
// conversion's twin and on the aircraft, jet or helicopter a take-off made from the bike.
void CareerMode::activateLevelCheckPoints() {
    const int i = selectedVehicle();
    // The selected index is used for both lists, so jetBikes must be in the same order as
    // vehicles.
    const ObjectRef* jet = gm ? entry(gm->jetBikes, i) : nullptr;
    showGuidanceOn(jet ? jet->get() : nullptr);
    const ObjectRef* bike = entry(vehicles, i);
    showGuidanceOn(bike && *bike ? takeOffVehicleOf(**bike) : nullptr);
    showLevelAndAim();
}

void CareerMode::showGuidanceOn(GameObject* flying) {
    if (GameObject* guidance = childOf(childOf(flying, 0), 0)) guidance->setActive(true);
}

void CareerMode::activateLevelFirstCheckpoint() {
    showLevelAndAim();
}

void CareerMode::showLevelAndAim() {
    GameObject* l = level();
    // Only the level object is switched on; its children keep their own state, so the first
    // checkpoint must already be on to be seen.
    if (l) l->setActive(true);
    arrow = Engine::current().findWithTag("arrow");
    logDebug("Arrow--->>" + nameOf(arrow.get()));
    // With 4 collected the child at index 4, the fifth, is due, so a call in mid-level keeps the
    // progress.
    aimAt(childOf(l, totalCheckPointsCollected));
    show(checkpointsStatus, true);
}

// After the last checkpoint there is none left to aim at; the arrow keeps its last aim.
void CareerMode::aimAt(GameObject* checkpoint) {
    if (checkpoint) assignTarget(*checkpoint);
}

void CareerMode::assignTarget(GameObject& obj) {
    if (myLookAt* look = arrow ? arrow->getComponent<myLookAt>() : nullptr) look->target = &obj;
}

void CareerMode::flashImage() {
    static const std::string kState = "Flash";
    if (!flash) return;
    // Off and on again, so that a flash still showing from the last pass starts afresh.
    flash->setActive(false);
    flash->setActive(true);
    if (Animation* animation = flash->getComponent<Animation>()) animation->play(kState);
    if (AudioSource* sound = flash->getComponent<AudioSource>()) sound->play();
}

// In a level with 5 children and a total of 5, the first pass hides child 0, shows child 1 and
// writes 1/5; the fifth hides child 4, finds no next one, writes 5/5 and completes the level.
void CareerMode::incrementTarget() {
    // A level pays once, and not after it failed: passes reported then change nothing.
    if (completed_ || levelIsOver()) return;
    flashImage();
    GameObject* l = level();
    if (!l) return;  // the scene has no such level (logged at the start)
    const int count = int(l->childCount());
    int k = totalCheckPointsCollected;
    logDebug("No of Childs---->>>" + std::to_string(count));
    logDebug("nCheckpoint Count--->>  " + std::to_string(k));
    // Once the children run out the count stops, so a level's entry in totalCheckpointsIn must not
    // exceed its number of children, or the count does not reach it.
    if (k < count) {
        l->child(k)->setActive(false);
        totalCheckPointsCollected = ++k;
        if (k < count) {
            assignTarget(*l->child(k));
            l->child(k)->setActive(true);
        }
    }
    showCount();
    if (k == levelTotal()) completeLevel();
}

void CareerMode::showCount() {
    setChildText(checkpointsStatus,
                 std::to_string(totalCheckPointsCollected) + "/" + std::to_string(levelTotal()));
}

void CareerMode::completeLevel() {
    // Set first, so a pass reported while the level is being completed cannot pay again.
    completed_ = true;
    // Both ends are included: 300 and 399 can each be drawn.
    ran = std::uniform_int_distribution<int>(kRewardMin, kRewardMax)(rewardDraw_);
    // Recorded before the manager is looked up, so a scene without one still keeps the progress.
    if (recordCareerLevelCompleted(prefs(), currentLevel, ran))
        logDebug("Career Mode Completed Levels --->>> " +
                 std::to_string(prefs().getInt(keys::CareerModeLevelsCompleted)));
    if (levelCompleteEarningTxt) levelCompleteEarningTxt->text = formatXp(ran);
    if (GameManager* m = sceneGameManager()) {
        m->LevelComplete();
    } else {
        logError("CareerMode: no active \"gameManager\" object to complete the level");
    }
}

}  // namespace sky

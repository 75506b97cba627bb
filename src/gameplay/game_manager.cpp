/*
 * Runs a play session from start to exit: onStart applies the sound settings, reads the chosen
 * mode and vehicle from the preferences and shows that mode's object. Pausing, the exit dialogue
 * and both endings share two global switches, the time scale and the master volume, and resumePlay
 * puts them back for play. Whichever ending comes first sets ended_, and later ones are refused.
 * The routines toJet and toBike swap the two forms of the vehicle and hold both allowToConvert
 * flags down meanwhile, so that they cannot overlap. Free functions let other components reach the
 * manager by its tag.
 */
#include "gameplay/game_manager.h"

#include <string>

#include "ads/ads_loader.h"
#include "core/loading_manager.h"
#include "core/preference_keys.h"
#include "flight/take_off_steps.h"
#include "gameplay/mode_controller.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/device/device_services.h"
#include "platform/input/input.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

namespace keys = prefkeys;

Engine& engine() {
    return Engine::current();
}
PreferenceStore& prefs() {
    return engine().prefs();
}
// One value for the whole engine, so the last write wins: 0 under a pause, the exit dialogue or a
// failure, 0.5 after completion, 1 in play and before leaving the scene.
void setTimeScale(float scale) {
    engine().time().timeScale = scale;
}
void setMasterVolume(float volume) {
    engine().audio().setMasterVolume(volume);
}

// An index past the last child is ignored, so a vehicle with fewer children needs no special case.
void showChild(GameObject& object, std::size_t index, bool shown) {
    if (index < object.childCount()) object.child(index)->setActive(shown);
}

// The speed above which the convert button wakes, and below which it sleeps.
constexpr float kConvertSpeed = 30.0f;
// Each pair is the wait before the swap and the wait after it: to the jet 0.75 + 1.0 = 1.75 s,
// back to the bike 1.0 + 1.2 = 2.2 s. Both conversions are refused for that long.
constexpr float kWingsOnSeconds = 0.75f, kJetSettleSeconds = 1.0f;
constexpr float kWingsOffSeconds = 1.0f, kBikeSettleSeconds = 1.2f;

void playWings(const char* state) {
    if (GameObject* wings = engine().findWithTag("wingsAnimation"))
        if (Animation* animation = wings->getComponent<Animation>()) animation->play(state);
}

// A vehicle without a Rigidbody counts as standing still, so its other form starts at rest.
glm::vec3 velocityOf(GameObject& vehicle) {
    Rigidbody* body = vehicle.getComponent<Rigidbody>();
    return body ? body->velocity() : glm::vec3(0.0f);
}

// The ad service and the loader are scene services; a scene without them is an authoring fault
// that is logged, never a crash.
void request(void (AdsLoader::*placement)()) {
    // Taking the placement as a pointer to member lets this one null test serve every ad request
    // in the file.
    if (AdsLoader::instance) {
        (AdsLoader::instance->*placement)();
    } else {
        logError("GameManager: the scene has no AdsLoader");
    }
}

}  // namespace

void GameManager::describe(Fields& f) {
    f("jetConvertButton", jetConvertButton)("mskCamera", mskCamera)("loading", loading);
    f("freeMode", freeMode)("careerMode", careerMode)("tutorialMode", tutorialMode);
    f("levelFailPanel", levelFailPanel)("levelPausePanel", levelPausePanel);
    f("LevelCompletePanel", LevelCompletePanel)("LevelCompleteParticle", LevelCompleteParticle);
    f("exitpanel", exitpanel)("nativeAd", nativeAd)("rateUsPanel", rateUsPanel);
    f("mskControls", mskControls)("jetControls", jetControls);
    f("mskBikes", mskBikes)("jetBikes", jetBikes);
    f.method("checkSettings", &GameManager::checkSettings);
    f.method("Pause", &GameManager::Pause).method("Resume", &GameManager::Resume);
    f.method("OnExit", &GameManager::OnExit);
    f.method("OnExitYes", &GameManager::OnExitYes).method("OnExitNo", &GameManager::OnExitNo);
    // levelFailed is overloaded, so the cast is needed to pick the form without arguments; the
    // bare name would be ambiguous.
    f.method("levelFailed", static_cast<void (GameManager::*)()>(&GameManager::levelFailed));
    f.method("LevelComplete", &GameManager::LevelComplete);
    f.method("Next", &GameManager::Next).method("mainMenu", &GameManager::mainMenu);
    f.method("Restart", &GameManager::Restart).method("skipTutorial", &GameManager::skipTutorial);
    f.method("rateYes", &GameManager::rateYes);
    f.method("ToJet", &GameManager::ToJet).method("ToMSK", &GameManager::ToMSK);
    f.method("checkCareerMode", &GameManager::checkCareerMode);
}

void GameManager::onStart() {
    checkSettings();
    // Must be read before activateModeController, which switches on it.
    selectedMode = prefs().getInt(keys::SelectedMode);
    allowToConvertInCar = true;
    allowToConvertInJET = true;
    activateModeController();
    selectedVehicleIndex = prefs().getInt(keys::SelectedVehicleIndex);
    logDebug("Career Mode Completed Levels --->>> " +
             std::to_string(prefs().getInt(keys::CareerModeLevelsCompleted)));
}

void GameManager::activateModeController() {
    switch (selectedMode) {
        case 0:
            show(tutorialMode, true);
            break;
        case 1:
            show(freeMode, true);
            break;
        case 2:
            show(careerMode, true);
            break;
        default:  // an unknown mode starts none; the scene stays as authored
            break;
    }
}

void GameManager::checkSettings() {
    // The stored values run against intuition: 0 means on and 1 means off, for sound and music
    // alike. Any other value leaves the current state as it is.
    switch (prefs().getInt(keys::Sound)) {
        case 0:
            logDebug("BG Sound ON");
            setMasterVolume(1);
            break;
        case 1:
            logDebug("BG Sound OFF");
            setMasterVolume(0);
            break;
    }
    // The music is the AudioSource on this same object; without one the music setting has no
    // effect.
    AudioSource* music = getComponent<AudioSource>();
    switch (prefs().getInt(keys::Music)) {
        case 0:
            if (music) music->setEnabled(true);
            logDebug("BG Music oN");
            break;
        case 1:
            if (music) music->setEnabled(false);
            logDebug("BG MUSIC oFF");
            break;
    }
}

void GameManager::onUpdate() {
    if (!engine().input().getKeyDown("escape")) return;
    // The flags choose what escape does: nothing open brings up the exit dialogue, the dialogue
    // alone closes, the pause alone resumes. After an ending isAnyOtherDialouge is set, so escape
    // no longer opens the exit dialogue over the panel.
    if (!isExit && !isPause && !isAnyOtherDialouge) {
        OnExit();
    } else if (isExit && !isPause) {
        closeExitDialogue();
    } else if (!isExit && isPause) {
        Resume();
    }
}

void GameManager::OnExit() {
    isExit = true;
    show(exitpanel, true);
    setTimeScale(0);
    setMasterVolume(0);
}

void GameManager::OnExitYes() {
    engine().device().quit();
}

void GameManager::OnExitNo() {
    closeExitDialogue();
}

void GameManager::closeExitDialogue() {
    isExit = false;
    show(exitpanel, false);
    resumePlay();
}

void GameManager::setMskCanvasOrder(int order) {
    if (GameObject* o = engine().findWithTag("mskCanvas"))
        if (Canvas* canvas = o->getComponent<Canvas>()) canvas->sortOrder = order;
}

void GameManager::Pause() {
    show(nativeAd, true);
    request(&AdsLoader::PauseMenuAds);
    request(&AdsLoader::HideBanner);
    // Raises the controls' canvas from its place in play, -2, to 0; resumePlay lowers it again.
    setMskCanvasOrder(0);
    isPause = true;
    show(levelPausePanel, true);
    setTimeScale(0);
    setMasterVolume(0);
}

void GameManager::Resume() {
    show(levelPausePanel, false);
    isPause = false;
    resumePlay();
}

// Every way back into play leaves it as the resume button does: no advert over the game, the
// controls' canvas back in its place and the volume the sound setting asks for.
void GameManager::resumePlay() {
    show(nativeAd, false);
    setMskCanvasOrder(-2);
    // Read from the preference again because pausing wrote 0 over the volume: a stored 0 gives
    // volume 1, a stored 1 keeps it silent.
    setMasterVolume(prefs().getInt(keys::Sound) == 0 ? 1.0f : 0.0f);
    setTimeScale(1);
}

bool GameManager::levelOver() const {
    // The panels are asked as well as ended_, so a panel shown by some other route also counts as
    // an ending. activeSelf is the panel's own switch, whatever its parents' state; an unset panel
    // counts as down.
    const auto up = [](const ObjectRef& panel) { return panel && panel->activeSelf(); };
    return ended_ || up(levelFailPanel) || up(LevelCompletePanel);
}

void GameManager::hidePlayControls() {
    show(mskControls, false);
    show(jetControls, false);
    // These controls are not fields of the manager, so they are looked up by tag, and a scene
    // without them is passed over.
    for (const char* tag : {"propellerControl", "heliControl"})
        if (GameObject* controls = engine().findWithTag(tag)) controls->setActive(false);
    showParkedPause(false);
}

void GameManager::levelFailed() {
    if (levelOver()) return;
    // Set before the panel and the time scale change, so that any later call, from here or from
    // LevelComplete, stops at the levelOver test.
    ended_ = true;
    hidePlayControls();
    show(nativeAd, true);
    request(&AdsLoader::HideBanner);
    show(levelFailPanel, true);
    setMasterVolume(0);
    setTimeScale(0);
    isAnyOtherDialouge = true;
}

GameObject* GameManager::playerVehicle() const {
    // A vehicle counts only if it is active along with all its parents. A missing entry just moves
    // the search on, since an absent form is a normal answer here.
    auto shownEntry = [this](const std::vector<ObjectRef>& vehicles) -> GameObject* {
        const ObjectRef* v = entry(vehicles, selectedVehicleIndex);
        return v && *v && (*v)->activeInHierarchy() ? v->get() : nullptr;
    };
    if (GameObject* jet = shownEntry(jetBikes)) return jet;
    if (GameObject* bike = shownEntry(mskBikes)) return bike;
    const ObjectRef* bike = entry(mskBikes, selectedVehicleIndex);
    // Reached when neither form shows: the bike may be hidden because a take-off put another
    // vehicle in its place, so the hidden bike is used as the key to find it.
    return bike && *bike ? takeOffVehicleOf(**bike) : nullptr;
}

void GameManager::levelFailed(const std::string& why) {
    // The reason is optional: without a panel, a "Reason" child or a Text on it, the level still
    // fails, only without the explanation.
    if (GameObject* reason = levelFailPanel ? levelFailPanel->findChild("Reason") : nullptr)
        if (Text* text = reason->getComponent<Text>()) text->text = why;
    levelFailed();
}

void GameManager::LevelComplete() {
    if (levelOver()) return;
    ended_ = true;
    hidePlayControls();
    show(nativeAd, true);
    // Asked after each completed level until rateYes stores 1.
    if (prefs().getInt(keys::Rate) == 0) show(rateUsPanel, true);
    request(&AdsLoader::HideBanner);
    if (GameObject* status = engine().findWithTag("checkPointStatus")) status->setActive(false);
    show(LevelCompletePanel, true);
    show(LevelCompleteParticle, true);
    show(mskCamera, false);
    setMasterVolume(0);
    // Half speed, where a failure stops time: the scene goes on moving behind the panel.
    setTimeScale(0.5f);
    isAnyOtherDialouge = true;
}

void GameManager::leaveFor(const char* scene) {
    show(loading, true);
    if (LoadingManager::instance) {
        LoadingManager::instance->LoadLevel(scene);
    } else {
        logError(std::string("GameManager: the scene has no LoadingManager to load \"") + scene +
                 "\"");
    }
}

void GameManager::Next() {
    prefs().setInt(keys::IsFromGamePlay, 1);
    setTimeScale(1);
    show(nativeAd, false);
    request(&AdsLoader::GameOver_NextAds);
    request(&AdsLoader::HideBanner);
    leaveFor("ScifiGarage");
}

void GameManager::mainMenu() {
    prefs().setInt(keys::IsFromGamePlay, 1);
    setTimeScale(1);
    request(&AdsLoader::PauseMenuAds);
    request(&AdsLoader::HideBanner);
    leaveFor("Main Menu");
}

void GameManager::Restart() {
    setTimeScale(1);
    show(nativeAd, false);
    request(&AdsLoader::GameOver_RestartAds);
    request(&AdsLoader::HideBanner);
    leaveFor("Scifi Gameplay");
}

void GameManager::skipTutorial() {
    // The flight controls and the camera rig are switched off first, so neither stays in use while
    // the loading screen is up.
    if (GameObject* flyControl = engine().findWithTag("FlyControl")) flyControl->setActive(false);
    if (GameObject* camera = engine().findWithTag("MainCamera"))
        if (MotorbikeCamera* rig = camera->getComponent<MotorbikeCamera>()) rig->setEnabled(false);
    prefs().setInt(keys::Tutorial, 1);
    setTimeScale(1);
    leaveFor("Main Menu");
}

GameObject* GameManager::vehicle(const std::vector<ObjectRef>& vehicles, int i) const {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. Both an index out of range and an empty slot end in the log line and nullptr, so
    // callers must test the result.
    if (i >= 0 && std::size_t(i) < vehicles.size() && vehicles[i]) return vehicles[i].get();
    logError("GameManager: the scene has no vehicle " + std::to_string(i));
    return nullptr;
}

// Wakes the convert button above a ground speed of 30 and puts it to sleep below; at exactly 30
// it keeps its state. The ground vehicle is read even while the flying one is in use.
void GameManager::onPhysicsStep() {
    // A negative index becomes a huge unsigned value in the cast and is refused by the same
    // comparison. This runs on every physics step, so it returns silently where vehicle() would
    // log each time.
    if (std::size_t(selectedVehicleIndex) >= mskBikes.size() || !mskBikes[selectedVehicleIndex])
        return;
    const MotorbikeController* bike =
        mskBikes[selectedVehicleIndex]->getComponent<MotorbikeController>();
    Button* button = jetConvertButton ? jetConvertButton->getComponent<Button>() : nullptr;
    if (!bike || !button) return;
    if (bike->speed > kConvertSpeed) button->interactable = true;
    if (bike->speed < kConvertSpeed) button->interactable = false;
}

void GameManager::ToJet() {
    // The flag is tested here and lowered inside the routine; a second press during a conversion
    // is dropped, not queued.
    if (allowToConvertInJET) startRoutine(toJet());
}

void GameManager::ToMSK() {
    if (allowToConvertInCar) startRoutine(toBike());
}

// Shows the other form of the vehicle where the hidden one was, moving on at the velocity it
// had; the follow camera changes to the new form.
void GameManager::placeInstead(const GameObject& from, GameObject& to, const glm::vec3& velocity) {
    // The hidden form keeps its transform, so it can still be read here after it was switched off.
    to.transform().setPosition(from.transform().position());
    to.transform().setRotation(from.transform().rotation());
    to.setActive(true);
    if (Rigidbody* body = to.getComponent<Rigidbody>()) body->setVelocity(velocity);
    MotorbikeCamera* camera = mskCamera ? mskCamera->getComponent<MotorbikeCamera>() : nullptr;
    const MotorbikeController* controller = to.getComponent<MotorbikeController>();
    // The camera needs the view points of the new form's own controller; without a controller it
    // stays on its former target.
    if (camera && controller) camera->setTarget(&to, controller->cameraViewPoints);
}

Routine GameManager::toJet() {
    GameObject* bike = vehicle(mskBikes, selectedVehicleIndex);
    GameObject* jet = vehicle(jetBikes, selectedVehicleIndex);
    if (!bike || !jet) co_return;
    // Child 1 shows on both forms during the change; the bike's is hidden at the swap, the jet's
    // when toBike starts.
    showChild(*bike, 1, true);
    showChild(*jet, 1, true);
    allowToConvertInJET = false;
    allowToConvertInCar = false;  // one conversion at a time: RIDE waits until the jet is out
    playWings("Wings On");
    show(mskControls, false);
    show(jetControls, true);
    // Either object may be destroyed during the waits, which would leave the plain pointers
    // dangling. The references are tested after a wait, before the pointers are used again.
    const ObjectRef bikeRef(bike), jetRef(jet);
    co_await wait(kWingsOnSeconds);
    if (!bikeRef || !jetRef) co_return;

    // Taken before the bike is switched off, so that the jet receives the speed of the moving
    // body.
    const glm::vec3 velocity = velocityOf(*bike);
    bike->setActive(false);
    showChild(*bike, 1, false);
    placeInstead(*bike, *jet, velocity);
    co_await wait(kJetSettleSeconds);
    // A jet that crashed while it settled took the level with it: nothing to convert or guide.
    if (!jetRef || levelOver()) co_return;

    allowToConvertInJET = true;
    allowToConvertInCar = true;
    checkCareerMode();
}

// Back to the bike from the flying form: the twin, or the jet that a take-off made in its place
// (which the bike's rig takes back from the flight camera).
Routine GameManager::toBike() {
    GameObject* bike = vehicle(mskBikes, selectedVehicleIndex);
    GameObject* jet = vehicle(jetBikes, selectedVehicleIndex);
    if (!bike || !jet) co_return;
    GameObject* tookOff = takeOffJetOf(*bike);
    // From here on jet means the form actually flying, so its position and velocity are the ones
    // handed to the bike, not those of the unused twin.
    if (tookOff) jet = tookOff;
    allowToConvertInCar = false;
    allowToConvertInJET = false;  // one conversion at a time: FLY waits until the bike is down
    showChild(*jet, 1, false);
    playWings("Wings Off");
    show(jetControls, false);
    show(mskControls, true);
    const ObjectRef bikeRef(bike), jetRef(jet);
    co_await wait(kWingsOffSeconds);
    // The flying form can crash while its wings fold.
    if (!bikeRef || !jetRef) co_return;

    // Read after the wait, not before it: the jet flies on for 1 s while its wings fold, and the
    // bike must take over its latest velocity.
    const glm::vec3 velocity = velocityOf(*jet);
    jet->setActive(false);
    if (tookOff) {
        // Only a jet made by a take-off has to be handed back. The twin skips this, because toJet
        // left mskCamera shown.
        landTakeOffJet(*bike);
        show(mskCamera, true);
    }
    placeInstead(*jet, *bike, velocity);
    co_await wait(kBikeSettleSeconds);

    allowToConvertInCar = true;
    allowToConvertInJET = true;
}

void GameManager::checkCareerMode() {
    // Outside career mode a finished conversion needs no guiding, so nothing happens. In career
    // mode child 0 of the jet is shown and the mode is asked for its first checkpoint.
    if (prefs().getInt(keys::SelectedMode) != 2) return;
    if (GameObject* jet = vehicle(jetBikes, prefs().getInt(keys::SelectedVehicleIndex)))
        showChild(*jet, 0, true);
    if (ModeController* career = modeControllerOn(careerMode.get()))
        career->activateLevelFirstCheckpoint();
}

GameManager* sceneGameManager() {
    GameObject* found = engine().findWithTag("gameManager");
    // Looked up afresh on each call, so no pointer outlives the scene; nullptr covers both a
    // missing object and an object without the component.
    return found ? found->getComponent<GameManager>() : nullptr;
}

void showParkedPause(bool shown) {
    // Switches the holder's children and leaves the holder itself alone. hidePlayControls uses it
    // to take this pause away at an ending.
    if (GameObject* holder = engine().findWithTag("parkedPause"))
        for (std::size_t i = 0; i < holder->childCount(); ++i)
            holder->child(i)->setActive(shown);
}

bool levelIsOver() {
    const GameManager* manager = sceneGameManager();
    // Without a manager the answer is false, so a vehicle in such a scene goes on reacting to what
    // it meets.
    return manager && manager->levelOver();
}

void GameManager::rateYes() {
    // Stored before the store page opens, so the request is not repeated even if the player
    // returns without rating.
    prefs().setInt(keys::Rate, 1);
    DeviceServices& device = engine().device();
    device.openUrl(device.ownStorePageUrl());
}

}  // namespace sky

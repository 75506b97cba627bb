#include "menus/route_buttons.h"

#include <string>

#include "ads/ads_loader.h"
#include "core/loading_manager.h"
#include "core/preference_keys.h"
#include "core/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"

namespace sky {

static void setPref(std::string_view key, int value) {
    Engine::current().prefs().setInt(key, value);
}
static int getPref(std::string_view key) {
    return Engine::current().prefs().getInt(key, 0);
}

void RouteButtons::describe(Fields& f) {
    f("loading", loading);
    f.method("Tutorial", &RouteButtons::Tutorial).method("FreeRide", &RouteButtons::FreeRide);
    f.method("Career", &RouteButtons::Career).method("Garage", &RouteButtons::Garage);
    f.method("GaragePlay", &RouteButtons::GaragePlay).method("PlayLevel", &RouteButtons::PlayLevel);
    f.method("BackToMainMenu", &RouteButtons::BackToMainMenu);
    f.method("BackToGarage", &RouteButtons::BackToGarage);
}

void RouteButtons::Tutorial() {
    setPref(prefkeys::SelectedMode, kModeTutorial);
    leaveFor(scenes::ScifiGameplay);
}

void RouteButtons::FreeRide() {
    setPref(prefkeys::SelectedMode, kModeFreeRide);
    leaveFor(scenes::ScifiGarage);
}

void RouteButtons::Career() {
    setPref(prefkeys::SelectedMode, kModeCareer);
    leaveFor(scenes::ScifiGarage);
}

void RouteButtons::Garage() {
    leaveFor(scenes::ScifiGarage);
}

void RouteButtons::GaragePlay() {
    leaveFor(garagePlayScene(getPref(prefkeys::SelectedMode), getPref(prefkeys::Tutorial)));
}

const char* RouteButtons::garagePlayScene(int mode, int tutorialDone) {
    if (mode == kModeFreeRide) return scenes::ScifiGameplay;
    if (mode == kModeTutorial && tutorialDone == 0) return scenes::ScifiGameplay;
    return scenes::LevelSelection;
}

void RouteButtons::PlayLevel(int level) {
    if (level < 1 || level > kCareerLevelCount) {
        logWarning("there is no career level " + std::to_string(level));
        return;
    }
    setPref(prefkeys::SelectedLevelNumber, level);
    setPref(prefkeys::SelectedMode, kModeCareer);
    leaveFor(scenes::ScifiGameplay);
}

void RouteButtons::BackToMainMenu() {
    leaveFor(scenes::MainMenu);
}

void RouteButtons::BackToGarage() {
    leaveFor(scenes::ScifiGarage);
}

void RouteButtons::leaveFor(std::string_view scene) {
    if (!LoadingManager::instance) {
        logWarning("this screen has no scene loader; \"" + std::string(scene) + "\" is not loaded");
        return;
    }
    if (loading) loading->setActive(true);
    LoadingManager::instance->LoadLevel(std::string(scene));
    if (AdsLoader::instance) AdsLoader::instance->HideBanner();
}

}  // namespace sky

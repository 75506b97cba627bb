/*
 * Publishes one action by name and leaves its work, the placement call and the scene load, to
 * runPlayAction.
 */
#include "core/main_menu_scripts.h"

#include "ads/ads_loader.h"
#include "core/play_action.h"
#include "core/scene_names.h"
#include "platform/scene/fields.h"

namespace sky {

void MainMenuScripts::describe(Fields& f) {
    f.method("MainMenuPlay", &MainMenuScripts::MainMenuPlay);
}

void MainMenuScripts::MainMenuPlay() {
    runPlayAction(&AdsLoader::MainMenu_Ads, scenes::Pause);
}

}  // namespace sky

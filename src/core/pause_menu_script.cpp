/*
 * Publishes four actions by name, each a call to runPlayAction with a placement and, for three of
 * them, a scene to load.
 */
#include "core/pause_menu_script.h"

#include "ads/ads_loader.h"
#include "core/play_action.h"
#include "core/scene_names.h"
#include "platform/scene/fields.h"

namespace sky {

void PauseMenuScript::describe(Fields& f) {
    f.method("PauseMenuPlay", &PauseMenuScript::PauseMenuPlay);
    f.method("PauseMenu_HomePlay", &PauseMenuScript::PauseMenu_HomePlay);
    f.method("PauseMenu_RestartPlay", &PauseMenuScript::PauseMenu_RestartPlay);
    f.method("Next_Scene", &PauseMenuScript::Next_Scene);
}

void PauseMenuScript::PauseMenuPlay() {
    runPlayAction(&AdsLoader::PauseMenuAds);
}

void PauseMenuScript::PauseMenu_HomePlay() {
    runPlayAction(&AdsLoader::Pause_HomeAds, scenes::MainMenu);
}

void PauseMenuScript::PauseMenu_RestartPlay() {
    runPlayAction(&AdsLoader::Pause_RestartAds, scenes::Pause);
}

// Uses the same placement as PauseMenu_RestartPlay, so a change to Pause_RestartAds affects both
// actions.
void PauseMenuScript::Next_Scene() {
    runPlayAction(&AdsLoader::Pause_RestartAds, scenes::GameOver);
}

}  // namespace sky

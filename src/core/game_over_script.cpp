/*
 * Publishes three actions by name, each handing an advertising placement and a target scene to
 * runPlayAction.
 */
#include "core/game_over_script.h"

#include "ads/ads_loader.h"
#include "core/play_action.h"
#include "core/scene_names.h"
#include "platform/scene/fields.h"

namespace sky {

void GameOverScript::describe(Fields& f) {
    f.method("GOHome", &GameOverScript::GOHome);
    f.method("GO_NextPlay", &GameOverScript::GO_NextPlay);
    f.method("GO_RestartPlay", &GameOverScript::GO_RestartPlay);
}

void GameOverScript::GOHome() {
    runPlayAction(&AdsLoader::GameOver_HomeAds, scenes::MainMenu);
}

// Leads to the same scene as GOHome; only the placement differs, so a change of destination here
// leaves GOHome as it is.
void GameOverScript::GO_NextPlay() {
    runPlayAction(&AdsLoader::GameOver_NextAds, scenes::MainMenu);
}

void GameOverScript::GO_RestartPlay() {
    runPlayAction(&AdsLoader::GameOver_RestartAds, scenes::GameOver);
}

}  // namespace sky

/*
 * Makes one instance of the authored environment at scene start and keeps a reference to it;
 * without a template it logs an error and creates nothing.
 */
#include "gameplay/game_play_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/fields.h"
#include "platform/scene/instantiate.h"

namespace sky {

void GamePlayManager::describe(Fields& f) {
    f("environmentTemplate", environmentTemplate);
}

void GamePlayManager::onStart() {
    if (!environmentTemplate) {
        logError("GamePlayManager: no environment template is set");
        return;
    }
    environment = &instantiate(*environmentTemplate);
}

}  // namespace sky

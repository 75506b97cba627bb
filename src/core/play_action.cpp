/*
 * Runs an advertising placement and then starts loading a scene, and a missing service does not
 * hold up the scene.
 */
#include "core/play_action.h"

#include <string>

#include "ads/ads_loader.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/scene/scene_manager.h"

namespace sky {

void loadSceneDirectly(std::string_view scene) {
    SceneManager& scenes = Engine::current().scenes();
    // The load under way wins: the new request is dropped, not queued.
    if (scenes.loading()) {
        logWarning("a scene is already loading; \"" + std::string(scene) + "\" is not loaded");
        return;
    }
    scenes.loadAsync(scene);
}

void runPlayAction(AdPlacement placement, std::string_view scene) {
    if (AdsLoader::instance) {
        (AdsLoader::instance->*placement)();
    } else {
        logWarning("no advertising service is running; the placement is skipped");
    }
    // The load starts as soon as the placement call returns; an empty name means staying in the
    // current scene.
    if (!scene.empty()) loadSceneDirectly(scene);
}

}  // namespace sky

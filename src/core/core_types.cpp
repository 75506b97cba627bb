/*
 * Registers the core components with the type registry, pairing each class with a name.
 */
#include "core/core_types.h"

#include "core/fade_in_fade_out_scren.h"
#include "core/game_over_script.h"
#include "core/loading_manager.h"
#include "core/main_menu_scripts.h"
#include "core/my_app_start.h"
#include "core/pause_menu_script.h"
#include "core/quit_game.h"
#include "core/splash.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerCoreTypes(TypeRegistry& types) {
    // The names are separate strings, so renaming a C++ class leaves its registered name alone.
    // "FadeInFadeOutScren" is spelled as registered, and a lookup must match it.
    types.add<LoadingManager>("LoadingManager");
    types.add<FadeInFadeOutScren>("FadeInFadeOutScren");
    types.add<Splash>("Splash");
    types.add<QuitGame>("QuitGame");
    types.add<MyAppStart>("MyAppStart");
    types.add<MainMenuScripts>("MainMenuScripts");
    types.add<PauseMenuScript>("PauseMenuScript");
    types.add<GameOverScript>("GameOverScript");
}

}  // namespace sky

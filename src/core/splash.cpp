/*
 * Starts a routine with the component that waits, then requests the main menu.
 */
#include "core/splash.h"

#include "core/play_action.h"
#include "core/scene_names.h"

namespace sky {

void Splash::onStart() {
    startRoutine(showThenLeave());
}

Routine Splash::showThenLeave() {
    co_await wait(kSeconds);
    loadSceneDirectly(scenes::MainMenu);
}

}  // namespace sky

/*
 * Routes the garage's buttons: Play reads the stored mode and tutorial state, turns them into a
 * scene name, and leaves through the shared loading path, as does the way back to the main menu.
 */
#include "menus/route_buttons.h"

#include "core/preference_keys.h"
#include "core/scene_names.h"
#include "menus/screen_actions.h"
#include "platform/core/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"

namespace sky {

void RouteButtons::describe(Fields& f) {
    f("loading", loading);
    f.method("GaragePlay", &RouteButtons::GaragePlay);
    f.method("BackToMainMenu", &RouteButtons::BackToMainMenu);
}

void RouteButtons::GaragePlay() {
    const PreferenceStore& prefs = Engine::current().prefs();
    screen::leaveFor(loading, garagePlayScene(prefs.getInt(prefkeys::SelectedMode, 0),
                                              prefs.getInt(prefkeys::Tutorial, 0)));
}

// Tutorial mode with tutorialDone 0 goes straight to gameplay, but with 1 it falls through to the
// level selection. Free ride ignores the tutorial state, and any other mode, career included,
// picks a level first.
const char* RouteButtons::garagePlayScene(int mode, int tutorialDone) {
    if (mode == kModeFreeRide) return scenes::ScifiGameplay;
    if (mode == kModeTutorial && tutorialDone == 0) return scenes::ScifiGameplay;
    return scenes::LevelSelection;
}

void RouteButtons::BackToMainMenu() {
    screen::leaveFor(loading, scenes::MainMenu);
}

}  // namespace sky

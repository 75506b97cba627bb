#pragma once

#include <string>
#include <string_view>

#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace sky::test {

// A shipped menu screen as the player meets it: opened, past its opening fade, pressed through
// its buttons and the back key.
class MenuScreen {
public:
    TestGame game;

    void open(const char* scene) {
        game.engine().scenes().loadNow(scene);
        game.seconds(1.3);  // past the opening fade
    }
    int pref(std::string_view key) { return game.engine().prefs().getInt(key, 0); }
    void setPref(std::string_view key, int value) { game.engine().prefs().setInt(key, value); }
    bool shown(std::string_view path) { return game.find(path).activeInHierarchy(); }
    const std::string& textOf(std::string_view path) { return game.component<Text>(path).text; }
    bool interactable(std::string_view path) { return game.component<Button>(path).interactable; }
    int clicks() { return game.sounds().heardCount("click"); }
    void back() { game.pressKey("escape"); }
};

}  // namespace sky::test

/*
 * Makes the menu components known to the scene system by registering each class under a string
 * name.
 */
#include "menus/menus_types.h"

#include "menus/bubble_fast.h"
#include "menus/button_state.h"
#include "menus/game_settings_manager.h"
#include "menus/image_fade.h"
#include "menus/key_bindings_panel.h"
#include "menus/level_selection.h"
#include "menus/main_menu.h"
#include "menus/mode_selection.h"
#include "menus/mouse_hint.h"
#include "menus/shine_animation.h"
#include "menus/text_typer.h"
#include "platform/scene/type_registry.h"

namespace sky {

// A new menu component needs its header above and a line here. The strings are independent of the
// class names, so a class can be renamed while its string stays the same.
void registerMenusTypes(TypeRegistry& types) {
    types.add<MainMenu>("MainMenu");
    types.add<ModeSelection>("ModeSelection");
    types.add<LevelSelection>("LevelSelection");
    types.add<ButtonState>("ButtonState");
    types.add<GameSettingsManager>("GameSettingsManager");
    types.add<BubbleFast>("BubbleFast");
    types.add<ShineAnimation>("ShineAnimation");
    types.add<TextTyper>("TextTyper");
    types.add<ImageFade>("ImageFade");
    types.add<KeyBindingsPanel>("KeyBindingsPanel");
    types.add<MouseHint>("MouseHint");
}

}  // namespace sky

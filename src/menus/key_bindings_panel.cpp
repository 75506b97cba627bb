/*
 * Shows each rebindable control with its key and gamepad controls, and lets the player change the
 * key. Listen puts the row in listening_, onUpdate polls for a pressed key while a row is set, and
 * take hands that key to the engine's bindings and reports the outcome. A change to the bindings
 * ends in refresh, which redraws the rows from them, so the panel keeps no copy of its own.
 */
#include "menus/key_bindings_panel.h"

#include <iterator>

#include "platform/core/engine.h"
#include "platform/input/gamepads.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

// Matched by position to kRebindableKeys. The assertion below compares the lengths, not the order,
// so a reordering there must be repeated here.
constexpr const char* kActionNames[] = {"Race",  "Brake", "Steer left",  "Steer right",
                                        "Nitro", "Reset", "Camera view", "Fire"};
constexpr int kRows = int(std::size(kRebindableKeys));
static_assert(std::size(kActionNames) == std::size(kRebindableKeys));

KeyBindings& bindings() {
    return Engine::current().input().bindings();
}

// A row past the end of the list is skipped, so a panel may have fewer texts than kRows.
void setText(const std::vector<ComponentRef<Text>>& texts, int row, const std::string& value) {
    if (row < int(texts.size()))
        if (Text* t = texts[row].get()) t->text = value;
}

}  // namespace

const char* KeyBindingsPanel::actionName(int row) {
    return row >= 0 && row < kRows ? kActionNames[row] : "";
}

void KeyBindingsPanel::describe(Fields& f) {
    f("actionTexts", actionTexts)("keyTexts", keyTexts)("padTexts", padTexts);
    f("message", message);
    f.method("Listen", &KeyBindingsPanel::Listen).method("Defaults", &KeyBindingsPanel::Defaults);
}

void KeyBindingsPanel::onEnable() {
    say("Press a key's button, then the new key.");
    refresh();
}

void KeyBindingsPanel::Listen(int row) {
    if (row < 0 || row >= kRows) return;
    Engine::current().input().takePressedKey();  // only a key pressed from now on counts
    // A second call during a wait moves the wait to the new row, and refresh takes the dots off
    // the old one.
    listening_ = row;
    say(std::string("Press the new key for ") + kActionNames[row] + " (Escape keeps it).");
    refresh();
}

void KeyBindingsPanel::onUpdate() {
    if (listening_ < 0) return;
    const std::string key = Engine::current().input().takePressedKey();
    if (!key.empty()) take(key);
}

void KeyBindingsPanel::take(const std::string& key) {
    const int row = listening_;
    const std::string_view action = kRebindableKeys[row];
    const std::string name = kActionNames[row];
    // Cleared before refresh, which would otherwise still draw dots for this row.
    listening_ = -1;
    std::string other;
    // Tested before bind, so Escape ends the wait without reaching the bindings.
    if (key == "escape") {
        say(name + " stays on " + bindings().keyOf(action) + ".");
    } else {
        switch (bindings().bind(action, key, &other)) {
            case KeyBindings::Outcome::Bound:
                say(name + " is now " + key + ".");
                break;
            case KeyBindings::Outcome::Swapped:
                // other now holds the control that had the key. Its position gives the name to
                // show, and keyOf, read after the swap, gives the key it received in exchange.
                for (int k = 0; k < kRows; ++k)
                    if (kRebindableKeys[k] == other)
                        say(name + " is now " + key + "; " + kActionNames[k] + " moved to " +
                            bindings().keyOf(other) + ".");
                break;
            case KeyBindings::Outcome::Refused:
                say(key + " is the game's own key; " + name + " stays on " +
                    bindings().keyOf(action) + ".");
                break;
        }
    }
    refresh();
}

void KeyBindingsPanel::Defaults() {
    listening_ = -1;
    bindings().resetToDefaults();
    say("Every control is back on its first key.");
    refresh();
}

void KeyBindingsPanel::refresh() {
    for (int row = 0; row < kRows; ++row) {
        const std::string_view action = kRebindableKeys[row];
        const std::string pad = gamepadControlsOf(action);
        setText(actionTexts, row, kActionNames[row]);
        setText(keyTexts, row, row == listening_ ? "..." : bindings().keyOf(action));
        setText(padTexts, row, pad.empty() ? "-" : pad);
    }
}

void KeyBindingsPanel::say(const std::string& line) {
    if (Text* t = message.get()) t->text = line;
}

}  // namespace sky

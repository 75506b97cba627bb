#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace sky {

class Text;

// The keys panel of the settings: one row per desktop control (its name, its keyboard key, the
// gamepad controls that hold it). Pressing a row's key button waits for the next keyboard key,
// which becomes the control's key; a key another control has swaps with it, Escape keeps the old
// key. Defaults puts every control back on its first key. The bindings save as they change.
// Its buttons click through the settings' own click player, which each screen sets.
class KeyBindingsPanel : public Component {
public:
    std::vector<ComponentRef<Text>> actionTexts, keyTexts, padTexts;
    ComponentRef<Text> message;

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override { listening_ = -1; }
    void onUpdate() override;

    void Listen(int row);
    void Defaults();

    // The control a row names, as the player reads it ("Race" …), by kRebindableKeys' order.
    static const char* actionName(int row);

private:
    void take(const std::string& key);
    void refresh();
    void say(const std::string& line);

    int listening_ = -1;
};

}  // namespace sky

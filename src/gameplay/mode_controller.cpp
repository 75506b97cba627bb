/*
 * Lookup and display helpers for the mode controllers, in which an empty reference or a bad index
 * ends in nullptr or no action.
 */
#include "gameplay/mode_controller.h"

#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace sky {

ModeController* modeControllerOn(GameObject* object) {
    if (!object) return nullptr;
    // ModeController is not a Component, so each component is cast across to it; the first match
    // wins.
    for (std::size_t i = 0; i < object->componentCount(); ++i)
        if (auto* mode = dynamic_cast<ModeController*>(object->component(i))) return mode;
    return nullptr;
}

void show(const ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

GameObject* childOf(GameObject* parent, int i) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return parent && i >= 0 && std::size_t(i) < parent->childCount() ? parent->child(i) : nullptr;
}

void setChildText(const ObjectRef& display, const std::string& text) {
    if (GameObject* holder = childOf(display.get(), 0))
        if (Text* t = holder->getComponent<Text>()) t->text = text;
}

}  // namespace sky

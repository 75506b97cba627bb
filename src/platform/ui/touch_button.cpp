#include "platform/ui/touch_button.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"

namespace sky {

void TouchButton::describe(Fields& f) {
    Selectable::describe(f);
    f("key", key, kRequired);
}

void TouchButton::pressed(const PointerEvent&) {
    Engine::current().input().setHeld(key, true);
}

// Two fingers may hold the button; the key is let go with the last one.
void TouchButton::released(const PointerEvent&, bool) {
    if (!isPressed()) Engine::current().input().setHeld(key, false);
}

void TouchButton::cancelled() {
    Engine::current().input().setHeld(key, false);
}

}  // namespace sky

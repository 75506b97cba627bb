/*
 * Counts presses, so with two fingers down and one lifted the element still shows as pressed.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/fields.h"

namespace sky {

Color Selectable::tint() const {
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Selectable::describe(Fields& f) {
    f("interactable", interactable)("normalColor", normalColor)("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("disabledChildColor", disabledChildColor);
}

void Selectable::pointerDown(const PointerEvent& e) {
    ++presses_;
    pressed(e);
}

void Selectable::pointerUp(const PointerEvent& e, bool over) {
    // A finger lifted after onDisable cleared the count ends here, keeping the count from going
    // negative.
    if (presses_ == 0) return;
    --presses_;
    released(e, over);
}

void Selectable::onDisable() {
    if (presses_ == 0) return;
    // Cleared first, so isPressed() is already false inside cancelled().
    presses_ = 0;
    cancelled();
}

}  // namespace sky

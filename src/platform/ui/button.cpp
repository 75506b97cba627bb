#include "platform/ui/button.h"

namespace sky {

void Button::describe(Fields& f) {
    Selectable::describe(f);
    f("onClick", onClick);
}

void Button::released(const PointerEvent&, bool over) {
    if (over && interactable && isActiveAndEnabled()) click();
}

void Button::click() {
    // A call may hide or disable this button; the remaining calls still run, as one click.
    for (const Binding& b : onClick)
        invokeBinding(b);
    for (const auto& fn : listeners_)
        fn();
}

}  // namespace sky

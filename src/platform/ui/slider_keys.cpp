/*
 * Turns two held keys into a step of the Slider beside it on each update, leaving the limits and
 * the fill image to setValue.
 */
#include "platform/ui/slider_keys.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/scene/fields.h"
#include "platform/ui/slider.h"

namespace sky {

void SliderKeys::describe(Fields& f) {
    f("increaseKey", increaseKey)("decreaseKey", decreaseKey)("rate", rate, range(0, 100));
}

void SliderKeys::onUpdate() {
    Slider* slider = getComponent<Slider>();
    if (!slider || !slider->interactable) return;
    Engine& engine = Engine::current();
    const Input& input = engine.input();
    // Both keys held cancel out, and an empty key name counts as not held.
    const float held = float(!increaseKey.empty() && input.getKey(increaseKey)) -
                       float(!decreaseKey.empty() && input.getKey(decreaseKey));
    if (held == 0) return;
    // Rate 0.5 on a range of 0 to 10 moves 0.1 in a 0.02 second frame. With reversed limits the
    // span is negative, so increasing still heads for maxValue.
    const float step =
        held * rate * (slider->maxValue - slider->minValue) * engine.time().deltaTime();
    slider->setValue(slider->value + step);
}

}  // namespace sky

/*
 * Keeps a value inside its limits and mirrors it into the fill image. Presses and drags go through
 * follow, which turns the pointer's position into a value and hands it to setValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace sky {

void Slider::describe(Fields& f) {
    Selectable::describe(f);
    f("minValue", minValue)("maxValue", maxValue)("value", value)("wholeNumbers", wholeNumbers);
    f("fill", fill)("onValueChanged", onValueChanged);
}

void Slider::setValue(float v) {
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    value = std::clamp(wholeNumbers ? std::round(v) : v, low, high);
    if (Image* image = fill.get()) image->fillAmount = normalizedValue();
}

float Slider::normalizedValue() const {
    // Equal limits read as 0 instead of dividing by zero.
    return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

void Slider::follow(const PointerEvent& e) {
    if (!interactable || e.rect.width <= 0) return;
    // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25.
    const float t = std::clamp((e.position.x - e.rect.x) / e.rect.width, 0.0f, 1.0f);
    const float before = value;
    setValue(minValue + (maxValue - minValue) * t);
    // Compared after rounding and clamping, so moving within one whole step runs no calls.
    if (value == before) return;
    for (const Binding& b : onValueChanged)
        invokeBinding(b);
}

}  // namespace sky

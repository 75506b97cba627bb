#pragma once

#include "platform/core/object_ref.h"
#include "platform/scene/fields.h"
#include "platform/ui/selectable.h"

namespace sky {

class Image;

// A horizontal value between minValue and maxValue, set by pressing or dragging along the
// element. `fill`, when given, shows the value as its fill amount. A press or drag that changes
// the value runs the onValueChanged calls (setting it from code runs none).
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    ComponentRef<Image> fill;
    std::vector<Binding> onValueChanged;

    void setValue(float v);
    // The value as a fraction of the range.
    float normalizedValue() const;

    void describe(Fields& f) override;
    void onCreate() override { setValue(value); }

protected:
    void pressed(const PointerEvent& e) override { follow(e); }
    void dragged(const PointerEvent& e) override { follow(e); }

private:
    void follow(const PointerEvent& e);
};

}  // namespace sky

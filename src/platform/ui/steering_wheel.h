#pragma once

#include <string>

#include "platform/core/object_ref.h"
#include "platform/ui/selectable.h"

namespace sky {

class RectTransform;

// A round wheel the finger turns: dragged around its centre it turns with the finger, up to
// `maxAngle` degrees either way, and holds the input axis `axis` at its angle over `maxAngle`
// (-1 full left, 1 full right). Let go, it springs back to the centre at `returnRate` degrees
// per second. `knob`, when given, is a mark on the rim that goes round with the wheel.
class SteeringWheel : public Selectable {
public:
    std::string axis = "Horizontal";
    float maxAngle = 120.0f;
    float returnRate = 480.0f;
    // The knob's distance from the centre, as a fraction of the wheel's radius.
    float knobRadius = 0.78f;
    ComponentRef<RectTransform> knob;

    // Degrees, clockwise (to the right) positive.
    float angle() const { return angle_; }
    float steer() const;

    void describe(Fields& f) override;
    void onUpdate() override;
    void onDisable() override;

protected:
    void pressed(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;
    void released(const PointerEvent& e, bool over) override;
    void cancelled() override { finger_ = kNoFinger; }

private:
    static constexpr int kNoFinger = -1;
    void hold();

    float angle_ = 0.0f;
    float grip_ = 0.0f;  // the finger's bearing from the centre at the last move, degrees
    bool gripping_ = false;
    float heldAxis_ = 0.0f;
    int finger_ = kNoFinger;
};

}  // namespace sky

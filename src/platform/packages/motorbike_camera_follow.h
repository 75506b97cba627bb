#pragma once

#include "platform/core/component.h"

namespace sky {

class MotorbikeCamera;

// Carries its object (the camera) to the view point its MotorbikeCamera names, after all of
// the frame's movement, closing the gap at a steady share per second so that the camera trails
// the same way at any frame rate. The first placement is immediate. Disabling this component,
// or the MotorbikeCamera, leaves the camera where it is.
class MotorbikeCameraFollow : public Component {
public:
    // Per second: higher follows more tightly.
    float positionDamping = 10.0f;
    float rotationDamping = 6.0f;

    void describe(Fields& f) override;
    void onLateUpdate() override;

private:
    bool placed_ = false;
};

}  // namespace sky

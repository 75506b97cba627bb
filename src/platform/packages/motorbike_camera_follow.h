#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

class MotorbikeCamera;

// Carries its object (the camera) to the view point its MotorbikeCamera names, after all of
// the frame's movement, closing the gap at a steady share per second so that the camera trails
// the same way at any frame rate. The first placement is immediate. Disabling this component,
// or the MotorbikeCamera, leaves the camera where it is.
//
// The camera never sits inside scenery: a sphere of `clearance` cast from above the target
// (`pivotHeight` along its up) towards the camera stops it short of the first solid thing in
// the way, at once; when the way clears it trails back out at the same steady rate.
class MotorbikeCameraFollow : public Component {
public:
    // Per second: higher follows more tightly.
    float positionDamping = 10.0f;
    float rotationDamping = 6.0f;
    float pivotHeight = 2.0f;
    float clearance = 0.25f;

    void describe(Fields& f) override;
    void onLateUpdate() override;

private:
    glm::vec3 keptClear(const GameObject& target, const glm::vec3& wanted) const;

    bool placed_ = false;
};

}  // namespace sky

#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

// The car physics controller's camera in its third-person mode: it sits `TPSDistance` behind
// and `TPSHeight` above its target, looking at it, and trails the target's turns, so a target
// that spins on the spot is orbited. A new target's per-vehicle configuration (CarCameraConfig)
// sets the distance and height.
class CarCamera : public Component {
public:
    ObjectRef target;
    float TPSDistance = 6;
    float TPSHeight = 2;
    float followDamping = 6;  // share of the way per second

    void describe(Fields& f) override;
    void onEnable() override;
    void onLateUpdate() override;

    void setTarget(ObjectRef newTarget);

private:
    glm::vec3 wantedPosition(const Transform& to) const;

    bool placed_ = false;
};

}  // namespace sky

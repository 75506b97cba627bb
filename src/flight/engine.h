#pragma once

#include "platform/core/component.h"

namespace sky {

class PlaneMovement;

// A propeller that spins in proportion to the flying vehicle's speed: rotSpeed degrees per unit
// of speed per second, about its own z axis.
class engine : public Component {
public:
    float rotSpeed = 0;
    ComponentRef<PlaneMovement> planeMovScript;
    float rotAngle = 0;

    void describe(Fields& f) override;
    void onStart() override;
    void onPhysicsStep() override;
};

}  // namespace sky

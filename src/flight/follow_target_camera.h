#pragma once

#include "platform/core/component.h"

namespace sky {

// The follow part of the flying vehicles' camera rig: each physics step the rig moves toward
// the target's position and turns toward its heading, each at a rate per second. The camera
// under the rig keeps its offset within it.
class FollowTargetCamera : public Component {
public:
    ObjectRef Target;
    float PositionFolowForce = 5;
    float RotationFolowForce = 5;

    void describe(Fields& f) override;
    void onPhysicsStep() override;
};

}  // namespace sky

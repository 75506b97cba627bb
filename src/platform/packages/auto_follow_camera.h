#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

// The automatic follow camera of a camera rig: the rig glides to its target's position and
// turns, level, towards the way the target travels (its heading while it barely moves). The
// camera under the rig keeps its place within it, so it chases behind and above.
class AutoFollowCamera : public Component {
public:
    ObjectRef target;
    float moveSpeed = 3;    // share of the way per second
    float turnSpeed = 1;    // share of the turn per second
    float travelSpeed = 2;  // m/s above which the rig follows the velocity, not the nose

    void describe(Fields& f) override;
    void onLateUpdate() override;

    void setTarget(ObjectRef newTarget);

private:
    glm::vec3 travelDirection(const GameObject& t) const;
};

}  // namespace sky

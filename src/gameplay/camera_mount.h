#pragma once

#include "platform/core/component.h"

namespace sky {

// Carries the drawing camera on the follow rig: each frame the camera takes the rig's place.
// When the rig is hidden (the level-complete screen hides it) the camera stays where it was and
// keeps turning towards the vehicle the rig followed, so the slowed scene goes on behind the
// panel.
class CameraMount : public Component {
public:
    ObjectRef rig;
    float turnRate = 1.5f;  // share of the turn towards the vehicle per second

    void describe(Fields& f) override;
    void onLateUpdate() override;
};

}  // namespace sky

#pragma once

#include <vector>

#include "platform/core/component.h"

namespace sky {

// The camera rig of the motorbike controller: which vehicle it watches (`target`) and where it
// may sit (`cameraViewPoints`, objects below the target, usually its controller's list). The
// "c" key, or the ChangeView operation, moves on to the next view point. Its
// MotorbikeCameraFollow carries the camera there.
class MotorbikeCamera : public Component {
public:
    ObjectRef target;
    std::vector<ObjectRef> cameraViewPoints;
    int viewIndex = 0;

    void describe(Fields& f) override;
    void onUpdate() override;

    // Watches another vehicle from its own view points, keeping the chosen view where it can.
    void setTarget(ObjectRef newTarget, const std::vector<ObjectRef>& viewPoints);
    void changeView();
    // The view point in use, or nullptr when there is none.
    GameObject* viewPoint() const;
};

}  // namespace sky

#pragma once

#include <vector>

#include "platform/core/component.h"

namespace sky {

// The views of the flying vehicles' camera rig: VIEW (or the camera key, "c") moves the rig's
// lens to the next of `views`, objects under the rig that stand where the lens may sit (a
// chase view, a close one, a high one), and round again. The lens starts at the first.
class FlightCameraViews : public Component {
public:
    ObjectRef lens;
    std::vector<ObjectRef> views;

    void describe(Fields& f) override;
    void onUpdate() override;

    void ChangeView();
    std::size_t current() const { return current_; }

private:
    std::size_t current_ = 0;
};

}  // namespace sky

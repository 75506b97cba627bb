#pragma once

#include "platform/core/component.h"

namespace sky {

// A vehicle's own view for the car physics controller's camera: how far behind and how high
// the camera sits when it takes this vehicle as its target.
class CarCameraConfig : public Component {
public:
    float distance = 6;
    float height = 2;

    void describe(Fields& f) override;
};

}  // namespace sky

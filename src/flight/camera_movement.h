#pragma once

#include "platform/core/component.h"

namespace sky {

// A chase camera: each physics step it closes the fraction `posF` of the gap to the position of
// `reference`, and `rotF` of the turn to its rotation.
class CameraMovement : public Component {
public:
    ObjectRef reference;
    float posF = 0;
    float rotF = 0;

    void describe(Fields& f) override;
    void onPhysicsStep() override;
};

}  // namespace sky

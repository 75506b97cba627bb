#pragma once

#include "platform/core/component.h"

namespace sky {

// Turns a guidance arrow each frame so that its forward axis points at `target`; the mode
// controllers set the target. Without one the arrow keeps its rotation.
class myLookAt : public Component {
public:
    ObjectRef target;

    void describe(Fields& f) override;
    void onUpdate() override;
};

}  // namespace sky

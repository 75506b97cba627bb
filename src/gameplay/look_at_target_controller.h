#pragma once

#include "platform/core/component.h"

namespace sky {

// The arrow of a checkpoint chain: after all per-frame work it turns to look at `Target`, at
// once or, with `smooth`, a `damping` × frame-time share of the way each frame.
class LookAtTargetController : public Component {
public:
    ObjectRef Target;
    bool smooth = true;
    float damping = 6.0f;

    void describe(Fields& f) override;
    void onLateUpdate() override;
};

}  // namespace sky

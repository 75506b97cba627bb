#pragma once

#include "platform/core/component.h"

namespace sky {

// A hint about the mouse ("right drag: turn"): shown on the desktop until a finger touches the
// screen (a touch screen, or a phone's browser), never on a phone.
class MouseHint : public Component {
public:
    void describe(Fields&) override {}
    void onStart() override;
    void onUpdate() override;
};

}  // namespace sky

#pragma once

#include <string>

#include "platform/ui/selectable.h"

namespace sky {

// An on-screen button of the touch-input rig: while a pointer holds it, the input reports its
// key as held, so the game reads it like a keyboard key.
class TouchButton : public Selectable {
public:
    std::string key;

    void describe(Fields& f) override;

protected:
    void pressed(const PointerEvent&) override;
    void released(const PointerEvent&, bool) override;
    void cancelled() override;
};

}  // namespace sky

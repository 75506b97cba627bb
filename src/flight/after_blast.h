#pragma once

#include "platform/core/component.h"

namespace sky {

// On the explosion a crash leaves: the slow-motion ending of the level. A quarter of a second
// after the explosion game time slows to a fifth, and 0.8 s of slowed time later the level fails.
class AfterBlast : public Component {
public:
    void onEnable() override;
    Routine slowMotion();
};

}  // namespace sky

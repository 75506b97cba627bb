#pragma once

#include "platform/core/component.h"

namespace sky {

// The splash screen: after 3 s of game time it loads "Main Menu" directly.
class Splash : public Component {
public:
    static constexpr float kSeconds = 3.0f;
    void onStart() override;

private:
    Routine showThenLeave();
};

}  // namespace sky

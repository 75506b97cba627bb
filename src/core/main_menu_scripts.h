#pragma once

#include "platform/core/component.h"

namespace sky {

// The play action of the "packageScene" screen's menu.
class MainMenuScripts : public Component {
public:
    void describe(Fields& f) override;
    // The main-menu placement, then "Pause".
    void MainMenuPlay();
};

}  // namespace sky

#pragma once

#include "platform/core/component.h"

namespace sky {

// Quits the application while the back key ("escape") is held.
class QuitGame : public Component {
public:
    void onUpdate() override;
};

}  // namespace sky

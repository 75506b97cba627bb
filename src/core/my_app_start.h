#pragma once

#include "platform/core/component.h"

namespace sky {

// Starts advertising network C's SDK when the game starts and tells it when the application is
// paused or resumed.
class MyAppStart : public Component {
public:
    static constexpr const char* kUserId = "uniqueUserId";
    void onStart() override;
    void onAppPause(bool paused) override;
};

}  // namespace sky

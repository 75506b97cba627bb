#pragma once

#include "platform/core/component.h"

namespace sky {

// Starts the advertising networks' SDKs when the game starts, network C's with its own calls,
// each with its identifiers, and tells them when the application is paused or resumed.
class MyAppStart : public Component {
public:
    void onStart() override;
    void onAppPause(bool paused) override;
};

}  // namespace sky

#pragma once

#include "platform/core/component.h"

namespace sky {

// On every checkpoint of every mode: a pass is counted when the player's vehicle leaves the
// trigger volume, once per entry, and reported to the controller of the mode being played.
class CheckPointCollect : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    // The last exit of the player has been counted and no entry has followed yet.
    bool isCheckpointCollected = false;
};

}  // namespace sky

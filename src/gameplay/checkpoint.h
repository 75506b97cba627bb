#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace sky {

// An event without arguments. Each handler belongs to a subscriber component, which removes it
// by naming itself; handlers of destroyed subscribers are skipped.
class CheckpointEvent {
public:
    void add(const Component& subscriber, std::function<void()> handler);
    void remove(const Component& subscriber);
    bool hasHandler() const { return !handlers_.empty(); }
    // Handlers added or removed by a handler take effect from the next raise.
    void raise();

private:
    struct Entry {
        Handle subscriber;
        std::function<void()> handler;
    };
    std::vector<Entry> handlers_;
};

// A checkpoint of a self-contained chain: any entry into its trigger volume raises the event.
class Checkpoint : public Component {
public:
    CheckpointEvent CheckpointActivated;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace sky

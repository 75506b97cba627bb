/*
 * Holds handlers tied to component handles and calls them, in the order they were added, whenever
 * a collider enters a checkpoint's trigger.
 */
#include "gameplay/checkpoint.h"

#include <algorithm>

#include "platform/core/logger.h"

namespace sky {

void CheckpointEvent::add(const Component& subscriber, std::function<void()> handler) {
    handlers_.push_back({subscriber.handle(), std::move(handler)});
}

void CheckpointEvent::remove(const Component& subscriber) {
    std::erase_if(handlers_, [&](const Entry& e) { return e.subscriber == subscriber.handle(); });
}

void CheckpointEvent::raise() {
    const std::vector<Entry> raising = handlers_;  // handlers may subscribe and unsubscribe
    // Each subscriber is looked up just before its call, since an earlier handler may have
    // destroyed it.
    for (const Entry& e : raising)
        if (componentTable().get(e.subscriber)) e.handler();
}

void Checkpoint::onTriggerEnter(Collider&) {
    logDebug("Activate");
    if (CheckpointActivated.hasHandler()) CheckpointActivated.raise();
}

}  // namespace sky

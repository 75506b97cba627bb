/*
 * Logs and holds one message, and counts its time down until it no longer shows.
 */
#include "platform/ui/toast.h"

#include "platform/core/logger.h"

namespace sky {

void Toast::show(std::string text) {
    logInfo("toast: " + text);
    text_ = std::move(text);
    remaining_ = kSeconds;
}

void Toast::update(float realSeconds) {
    if (remaining_ > 0) remaining_ -= realSeconds;
}

}  // namespace sky

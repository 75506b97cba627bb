/*
 * Answers std::launch::async, so std::async starts the work on another thread.
 */
#include "platform/time/background_work.h"

namespace sky {

std::launch backgroundLaunch() {
    return std::launch::async;
}

}  // namespace sky

#pragma once

#include <functional>
#include <future>

namespace sky {

// How work meant for another thread starts: on a thread of its own where the device has them,
// deferred (done on the spot when its result is asked for) where it has none, as in a browser
// page, where a thread that cannot start would hang its caller instead of failing.
std::launch backgroundLaunch();

// Starts `work` away from the frame and waits for nothing: it runs on a thread of its own that
// ends by itself, so a caller may stop waiting for it (where the device has no threads, it runs
// on the spot). `work` must own everything it touches.
void startDetached(std::function<void()> work);

}  // namespace sky

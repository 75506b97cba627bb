#pragma once

#include <future>

namespace sky {

// How work meant for another thread starts: on a thread of its own where the device has them,
// deferred (done on the spot when its result is asked for) where it has none, as in a browser
// page, where a thread that cannot start would hang its caller instead of failing.
std::launch backgroundLaunch();

}  // namespace sky

/*
 * Work stays on the calling threads: startDetached returns only once the work has finished.
 */
#include "platform/time/background_work.h"

namespace sky {

std::launch backgroundLaunch() {
    return std::launch::deferred;
}

void startDetached(std::function<void()> work) {
    work();
}

}  // namespace sky

#include "platform/time/background_work.h"

#include <system_error>
#include <thread>

namespace sky {

std::launch backgroundLaunch() {
    return std::launch::async;
}

void startDetached(std::function<void()> work) {
    try {
        std::thread(work).detach();
    } catch (const std::system_error&) {
        work();  // no thread to be had: the work is still done
    }
}

}  // namespace sky

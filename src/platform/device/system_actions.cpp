#include "platform/device/system_actions.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/logger.h"

namespace sky {

// Hands the link to xdg-open in a grandchild, so no shell reads it and no zombie is left.
void openLinkOnDevice(const std::string& url) {
    pid_t child = fork();
    if (child < 0) {
        logError("cannot open the link " + url + ": fork failed");
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            char opener[] = "xdg-open";
            char* argv[] = {opener, const_cast<char*>(url.c_str()), nullptr};
            execvp(opener, argv);
            _exit(127);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

// A desktop has no motor to buzz: the log line DeviceServices writes is all a vibration is.
void vibrateDevice() {}

}  // namespace sky

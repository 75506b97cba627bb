#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"

int main(int argc, char** argv) {
    // The game reports what goes wrong where it happens; this is the last net, so that a fault
    // no one foresaw still ends with a message and a failure status rather than an abort.
    try {
        return sky::runApp(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyshift: stopped by an unexpected failure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "skyshift: stopped by an unexpected failure\n");
    }
    return 1;
}

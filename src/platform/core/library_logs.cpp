#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "platform/core/logger.h"

namespace sky {

namespace {

void sdlLine(void*, int, SDL_LogPriority, const char* message) {
    logDebug(std::string("SDL: ") + message);
}

// libasound's error handler type; the library reports through it instead of printing.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);

void alsaLine(const char*, int, const char*, int, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logDebug(std::string("ALSA: ") + text);
}

}  // namespace

void routeLibraryLogs() {
    SDL_LogSetOutputFunction(&sdlLine, nullptr);
    // Debian's SDL links libasound, so it is loaded before any sound device is opened; where it
    // is not, nothing is hooked and nothing is loaded for it.
    using SetHandler = int (*)(AlsaErrorHandler);
    if (void* symbol = ::dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
        reinterpret_cast<SetHandler>(symbol)(&alsaLine);
}

}  // namespace sky

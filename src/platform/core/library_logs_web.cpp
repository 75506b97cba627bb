#include <string>

#include <SDL.h>

#include "platform/core/logger.h"

namespace sky {

namespace {

void sdlLine(void*, int, SDL_LogPriority, const char* message) {
    logDebug(std::string("SDL: ") + message);
}

}  // namespace

// A page has SDL's messages only: the browser plays the sound, no ALSA is loaded.
void routeLibraryLogs() {
    SDL_LogSetOutputFunction(&sdlLine, nullptr);
}

}  // namespace sky

#pragma once

#include <cstdio>
#include <cstdlib>

namespace sky {

// A mistake in the code, not in a file or the player's input: debug and sanitizer builds stop
// at the place it happens instead of carrying on into a crash far away.
[[noreturn]] inline void programmerError(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: programmer error: %s\n", file, line, what);
    std::abort();
}

}  // namespace sky

#ifdef NDEBUG
#define SKY_EXPECTS(condition, what) ((void)0)
#else
#define SKY_EXPECTS(condition, what) \
    ((condition) ? (void)0 : ::sky::programmerError(what, __FILE__, __LINE__))
#endif

#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test, in the release build and
# in the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/check_wall.sh
scripts/bootstrap.sh release
ctest --preset release

# ---- Debian package ----
# The package from the release build: its unpacked game flies career level 1 headless, and its
# desktop entry, metadata, icons and man page pass their checks (a few seconds).
scripts/check_package.sh
# ---- end of the Debian package ----

# ---- Browser build ----
# The WebAssembly build (./web.sh, build-web/): its libraries from Debian's sources, built once
# and cached in build-web-deps/; its unit tests under Node; the game in headless Chromium on a
# phone viewport with touch, up to the bot completing career level 1 and a restarted browser
# finding the progress (about a minute). Prints "N passed, N failed".
./web.sh test
# ---- end of the browser build ----

scripts/bootstrap.sh asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

# ---- Fuzzing ----
# Each libFuzzer target (clang) runs for about 20 s from its seeds; any crash fails the run.
scripts/fuzz.sh 20
# ---- end of fuzzing ----

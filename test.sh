#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test: the release build, the
# Debian package, the browser build, the AddressSanitizer + UndefinedBehaviorSanitizer build and
# the fuzzers. Each phase prints a line when it starts, each test suite one line (its log holds
# the rest; a failed test's output is printed in full), and a table of the phases' times ends the
# run. The builds' output goes to build-logs/ (printed when a build fails). Every job count comes
# from the machine (nproc).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/test_phases.sh

phase "include wall" scripts/check_wall.sh
phase "release build" quietly build-logs/release.log scripts/bootstrap.sh release
phase "release tests" suite release build

# The package from the release build: its unpacked game flies career level 1 headless, and its
# desktop entry, metadata, icons and man page pass their checks (a few seconds).
phase "Debian package" scripts/check_package.sh

# The WebAssembly build (./web.sh, build-web/): its libraries from Debian's sources, built once
# per machine under ~/.cache/skyshift/; its unit tests under Node; the game in headless Chromium
# on a phone viewport with touch, up to the bot completing career level 1 and a restarted
# browser finding the progress.
phase "browser build" quietly build-logs/web.log ./web.sh build
phase "browser tests" counted build-web/tests.log tests/web/run.sh

phase "sanitizer build" quietly build-logs/asan.log scripts/bootstrap.sh asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
phase "sanitizer tests" suite asan build-asan

# Each libFuzzer target (clang) runs for about 20 s from its seeds; any crash fails the run.
phase "fuzz build" quietly build-logs/fuzz.log scripts/bootstrap.sh fuzz
phase "fuzz runs" scripts/fuzz.sh 20

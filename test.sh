#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test, in the release build and
# in the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/check_wall.sh
scripts/bootstrap.sh release
ctest --preset release

scripts/bootstrap.sh asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

# ---- Fuzzing ----
# Each libFuzzer target (clang) runs for about 20 s from its seeds; any crash fails the run.
scripts/fuzz.sh 20
# ---- end of fuzzing ----

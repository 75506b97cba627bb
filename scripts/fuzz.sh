#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with ASan and UBSan, in build-fuzz/) and
# runs each for a bounded time, seeded from the shipped scenes and templates and from fuzz/seeds/.
# A crash fails the run; its input is kept in build-fuzz/runs/crashes/ to become a test case.
# Usage: scripts/fuzz.sh [SECONDS]   (each target; default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

scripts/bootstrap.sh fuzz

runs=build-fuzz/runs
mkdir -p "$runs/crashes"
failed=0

fuzz() {
  local name=$1
  shift
  local corpus="$runs/corpus/$name" log="$runs/$name.log"
  mkdir -p "$corpus"
  local start=$SECONDS
  local status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$runs/crashes/$name-" "$corpus" "$@" >"$log" 2>&1 || status=$?
  local inputs
  inputs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
  if ((status == 0)); then
    echo "fuzz: $name ran $((SECONDS - start)) s, ${inputs:-?} inputs, nothing found"
  else
    echo "fuzz: $name FAILED after $((SECONDS - start)) s (exit $status); see $log"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -n 5 || true
    failed=1
  fi
}

fuzz scene_reader -max_len=262144 assets/scenes assets/templates
fuzz remote_settings fuzz/seeds/remote_settings
fuzz pref_value fuzz/seeds/pref_value
fuzz command_line fuzz/seeds/command_line
fuzz promo_descriptor -max_len=300000 fuzz/seeds/promo_descriptor
fuzz promo_icon -max_len=65536 fuzz/seeds/promo_icon
exit "$failed"

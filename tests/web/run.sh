#!/usr/bin/env bash
# The browser build's tests: the unit tests under Node, less those tests/web/node_skipped.txt
# lists; then the game itself in headless Chromium on a phone viewport
# (browser_test.mjs), which keeps its screenshots in BUILD/screenshots/; then the page as a phone
# installs it, audits it and plays it offline, from web/serve.py (phone_test.mjs), which keeps
# Lighthouse's report in BUILD/lighthouse/.
# Usage: tests/web/run.sh [BUILD]   (default: build-web; ./web.sh test builds it first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build-web}" && pwd)
node=(node --no-experimental-fetch)

# ---- Unit tests under Node ----
# One run: the program sees none of Node's environment, so GoogleTest's shards cannot be set.
# Their output (expected complaints of the cases included) goes to a log; the terminal gets one
# line, and the log's failures when there are any.
filter=-$(grep -v '^#' "$here/node_skipped.txt" | grep . | paste -sd:)
unit_log=$build/node-tests.log
unit_failed=0
(cd "$build/tests" && "${node[@]}" skyshift_tests.js --gtest_brief=1 "--gtest_filter=$filter") \
  >"$unit_log" 2>&1 || unit_failed=1
passed=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\.$/\1/p' "$unit_log")
failed=$(grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$unit_log" || true)
((failed > 0 || unit_failed == 0)) || failed=1
echo "web unit tests: ${passed:-0} passed, $failed failed (log: $unit_log)"
if ((unit_failed)); then
  grep -E '^\[  FAILED  \]|Failure$' -A12 "$unit_log" | head -200 || tail -40 "$unit_log"
  echo "web: unit tests FAILED under Node (a new test that starts a program? see node_skipped.txt)"
fi

# ---- The game in headless Chromium ----
# puppeteer-core at the version package-lock.json pins; it drives the system's Chromium and
# downloads no browser.
installed=$here/node_modules/.skyshift-package-lock.json
if ! cmp -s "$here/package-lock.json" "$installed" 2>/dev/null; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$installed"
fi
mkdir -p "$build/screenshots"
browser_failed=0
"${node[@]}" "$here/browser_test.mjs" "$build/site" "$build/screenshots" || browser_failed=1
phone_failed=0
# Lighthouse fetches with Node's own fetch, which the game's unit tests cannot have.
node "$here/phone_test.mjs" "$build/site" "$build" || phone_failed=1
((unit_failed == 0 && browser_failed == 0 && phone_failed == 0))

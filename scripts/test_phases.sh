# Sourced by ./test.sh: each phase of the test run announces itself, is timed, and appears in the
# table printed when the run ends (also when a phase fails, which ends the run there).
#   phase NAME COMMAND...   runs COMMAND as the phase NAME
#   suite PRESET DIR        runs a CTest preset's tests, one job per core, into DIR/ctest.log;
#                           prints one line, and every failed test's output in full
#   counted LOG COMMAND...  runs COMMAND, its output also kept in LOG, and adds the tests its
#                           "N passed, N failed" lines count to the run's total
#   quietly LOG COMMAND...  runs COMMAND (a build) with its output only in LOG; when it fails,
#                           prints the errors and the end of the log
phase_names=()
phase_seconds=()
phase_running=
tests_passed=0
tests_failed=0

phase() {
  local name=$1 start=$SECONDS
  shift
  phase_running=$name
  echo "==> $name"
  "$@"
  phase_names+=("$name")
  phase_seconds+=($((SECONDS - start)))
  phase_running=
}

print_phase_table() {
  local status=$? i
  echo
  printf '%-24s %8s\n' phase seconds
  for i in "${!phase_names[@]}"; do
    printf '%-24s %8d\n' "${phase_names[$i]}" "${phase_seconds[$i]}"
  done
  [ -z "$phase_running" ] || printf '%-24s %8s\n' "$phase_running" FAILED
  printf '%-24s %8d  on %d cores\n' "whole run" "$SECONDS" "$(nproc)"
  # One closing line for every test the run counted, in the plain form test readers know.
  echo "tests: $tests_passed passed, $tests_failed failed"
  return "$status"
}
trap print_phase_table EXIT

# The lines of a CTest log that belong to failed tests: from each failure's status line up to
# the next test's line, and the list that names them all.
print_failures() {
  awk '/^ *[0-9]+\/[0-9]+ Test +#/ { show = ($0 !~ /( Passed|\*\*\*Skipped) +[0-9.]+ sec$/) }
       /^The following tests FAILED:/ { show = 1 }
       show' "$1"
}

suite() {
  local preset=$1 log=$2/ctest.log status=0
  ctest --preset "$preset" -j "$(nproc)" >"$log" 2>&1 || status=$?
  local total failed seconds
  total=$(sed -nE 's/.* tests failed out of ([0-9]+)$/\1/p' "$log" | tail -1)
  failed=$(sed -nE 's/.* ([0-9]+) tests failed out of [0-9]+$/\1/p' "$log" | tail -1)
  seconds=$(sed -nE 's/^Total Test time \(real\) = +([0-9.]+) sec$/\1/p' "$log" | tail -1)
  tests_passed=$((tests_passed + ${total:-0} - ${failed:-0}))
  tests_failed=$((tests_failed + ${failed:-1}))
  echo "$preset: $((${total:-0} - ${failed:-0})) passed, ${failed:-?} failed in ${seconds:-?} s (log: $log)"
  ((status == 0)) || { print_failures "$log"; return "$status"; }
}

quietly() {
  local log=$1 status=0
  shift
  mkdir -p "$(dirname "$log")"
  "$@" >"$log" 2>&1 || status=$?
  if ((status == 0)); then
    echo "$(grep -c . "$log") lines of output in $log"
  else
    grep -E 'error|FAILED|failed' "$log" | head -40 || true
    echo "... the end of $log:"
    tail -40 "$log"
  fi
  return "$status"
}

counted() {
  local log=$1 status=0 line
  shift
  "$@" 2>&1 | tee "$log" || status=$?
  while read -r line; do
    [[ $line =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]] || continue
    tests_passed=$((tests_passed + BASH_REMATCH[1]))
    tests_failed=$((tests_failed + BASH_REMATCH[2]))
  done <"$log"
  return "$status"
}

#!/usr/bin/env bash
# Times the whole test run as CI runs it on a small machine: a fresh clone of the committed
# HEAD in a scratch folder, `.ci/run` pinned to the first CORES cores (default 2), no standard
# input. The builds reuse the machine's caches (ccache and the browser libraries, under
# ~/.cache/skyshift/), as a kept CI machine does; give --cold to time a machine that has none.
# Prints test.sh's own table of phase times; the whole log is kept beside the clone.
# Usage: scripts/ci_time.sh [--cores N] [--cold]
set -euo pipefail
cd "$(dirname "$0")/.."

cores=2
cold=0
while (($#)); do
  case "$1" in
    --cores) cores=${2:?--cores needs a number}; shift ;;
    --cold) cold=1 ;;
    *) echo "ci_time.sh: unknown option $1 (usage: scripts/ci_time.sh [--cores N] [--cold])" >&2; exit 2 ;;
  esac
  shift
done
[[ $cores =~ ^[1-9][0-9]*$ ]] && ((cores <= $(nproc))) ||
  { echo "ci_time.sh: --cores takes 1 to $(nproc)" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/skyshift-ci-time.XXXXXX")
git clone -q --no-hardlinks . "$scratch/clone"
env=(CI=true)
if ((cold)); then
  # A cache folder of the scratch's own: nothing compiled or built before is found.
  env+=(XDG_CACHE_HOME="$scratch/cache")
fi
echo "ci_time.sh: $(git rev-parse --short HEAD) in $scratch/clone on cores 0-$((cores - 1))$( ((cold)) && echo ", no caches")"
status=0
(cd "$scratch/clone" && env "${env[@]}" taskset -c "0-$((cores - 1))" bash .ci/run </dev/null) \
  >"$scratch/run.log" 2>&1 || status=$?
# The table test.sh prints at its end, from its header on.
sed -n '/^phase  *seconds$/,$p' "$scratch/run.log"
echo "ci_time.sh: exit $status; the whole log is $scratch/run.log"
exit "$status"

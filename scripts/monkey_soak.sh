#!/usr/bin/env bash
# Lets the random player loose on the built game for longer than the tests do: seeds FIRST to
# LAST, SECONDS of game time each (default 1 to 200, 600 s), as many at once as JOBS (default the
# cores there are). Prints each seed that broke a rule with the game's own FAIL line, then how
# many seeds ran, how many failed and the scenes the players reached; exit 1 when any failed.
# Usage: scripts/monkey_soak.sh [--seeds FIRST-LAST] [--seconds S] [--jobs N] [--game PATH]
set -euo pipefail
cd "$(dirname "$0")/.."

first=1
last=200
seconds=600
jobs=$(nproc)
game=build/skyshift
usage="usage: scripts/monkey_soak.sh [--seeds FIRST-LAST] [--seconds S] [--jobs N] [--game PATH]"
while (($#)); do
  case "$1" in
    --seeds) [[ ${2:-} =~ ^([0-9]+)-([0-9]+)$ ]] || { echo "monkey_soak.sh: --seeds expects FIRST-LAST" >&2; exit 2; }
             first=${BASH_REMATCH[1]}; last=${BASH_REMATCH[2]}; shift ;;
    --seconds) seconds=${2:?--seconds needs a number}; shift ;;
    --jobs) jobs=${2:?--jobs needs a number}; shift ;;
    --game) game=${2:?--game needs a path}; shift ;;
    *) echo "monkey_soak.sh: unknown option $1 ($usage)" >&2; exit 2 ;;
  esac
  shift
done
[[ $jobs =~ ^[1-9][0-9]*$ && $seconds =~ ^[0-9]+([.][0-9]+)?$ ]] && ((first <= last)) ||
  { echo "monkey_soak.sh: $usage" >&2; exit 2; }
[[ -x $game ]] || { echo "monkey_soak.sh: no game at $game (build it first: scripts/bootstrap.sh release)" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/skyshift-monkey-soak.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# One seed: its own data folder, its output kept for the summary.
soak_one() {
  local seed=$1
  mkdir -p "$scratch/data-$seed"
  "$game" --headless --monkey "$seed" --seconds "$seconds" --data-dir "$scratch/data-$seed" \
    >"$scratch/out-$seed" 2>&1 </dev/null || echo "exit $?" >>"$scratch/out-$seed"
  rm -rf "$scratch/data-$seed"
}
export -f soak_one
export game seconds scratch
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'soak_one {}'

failed=0
declare -A reached=()
for seed in $(seq "$first" "$last"); do
  out=$scratch/out-$seed
  if ok=$(grep -m1 '^monkey: seed=.* ok$' "$out"); then
    scenes=${ok#*scenes=}
    scenes=${scenes%% seconds=*}
    IFS=, read -ra names <<<"$scenes"
    for name in "${names[@]}"; do reached[$name]=$((${reached[$name]:-0} + 1)); done
  else
    failed=$((failed + 1))
    line=$(grep -m1 '^monkey: FAIL' "$out" || tail -n 3 "$out" | tr '\n' ' ')
    echo "seed $seed: $line"
  fi
done
echo "monkey soak: $((last - first + 1)) seeds of ${seconds} s, $failed failed"
for name in "${!reached[@]}"; do echo "  reached \"$name\" in ${reached[$name]} seeds"; done | sort
((failed == 0))

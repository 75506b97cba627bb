#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh release skyshift >/dev/null

args=("$@")
given() {  # whether the player gave the option, as "--opt" or "--opt=value"
  local a
  for a in "${args[@]}"; do [[ "$a" == "$1" || "$a" == "$1="* ]] && return 0; done
  return 1
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] \
   && ! given --headless; then
  echo "play.sh: no display found; the built-in player flies career level 1 headless instead."
  # The demo plays into a folder of its own, never into the player's save.
  if ! given --data-dir; then
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/skyshift-demo.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    args=(--data-dir "$scratch" "${args[@]}")
  fi
  status=0
  build/skyshift --headless --autoplay career:1 "${args[@]}" || status=$?
  exit "$status"
fi
exec build/skyshift "${args[@]}"

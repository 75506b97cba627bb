#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh release

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] \
   && [[ ! " ${args[*]} " =~ " --headless " ]]; then
  echo "play.sh: no display found; the built-in player flies career level 1 headless instead."
  args=(--headless --autoplay career:1 "${args[@]}")
fi
exec build/skyshift "${args[@]}"

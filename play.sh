#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh release

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] \
   && [[ ! " ${args[*]} " =~ " --headless " ]]; then
  echo "play.sh: no display found; running the game headless instead."
  args=(--headless --seconds 10 --print-scene "${args[@]}")
fi
exec build/skyshift "${args[@]}"

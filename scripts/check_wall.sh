#!/usr/bin/env bash
# The wall between the game and the libraries under it: game folders (src/app included: the run
# loop and the command line reach windows, drawing and saves through the engine layer too) never
# include SDL, GL, epoxy, Bullet, SQLite, curl or stb headers, and src/platform never includes a
# game header. Prints every include that crosses the wall, with its file and line, and fails.
# Usage: scripts/check_wall.sh [source folder]   (default: src)
set -uo pipefail
src=${1:-"$(dirname "$0")/../src"}

game_folders=(app core gameplay flight garage menus tutorial ads promo)
# Headers of the libraries only src/platform may see.
library='(SDL|alsa/|GL/|GLES[0-9]*/|EGL/|KHR/|epoxy/|bullet/|btBullet|Bullet(Collision|Dynamics|SoftBody)/|LinearMath/|sqlite3|curl/|stb/|stb_)'
game_header="\"($(IFS='|'; echo "${game_folders[*]}"))/"

crossings=0
report() {  # grep -Hn output: file:line:text
  while IFS= read -r hit; do
    echo "wall: ${hit%%:*}: line $(cut -d: -f2 <<<"$hit"): $(cut -d: -f3- <<<"$hit" | sed 's/^[[:space:]]*//') — $1"
    crossings=$((crossings + 1))
  done
}

sources() { find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) 2>/dev/null; }

for folder in "${game_folders[@]}"; do
  [ -d "$src/$folder" ] || continue
  report "game code reaches the libraries only through src/platform/" < <(
    sources "$src/$folder" | xargs -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]$library")
done
if [ -d "$src/platform" ]; then
  report "the engine layer never includes a game header" < <(
    sources "$src/platform" | xargs -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$game_header")
fi

if ((crossings)); then
  echo "wall: $crossings include(s) cross the wall between the game and the engine layer" >&2
  exit 1
fi
echo "wall: no game file includes a library header, and the engine layer includes no game header"

#!/usr/bin/env bash
# Draws the package's pictures with the built game (build/skyshift, headless): the icons at 48,
# 128 and 256 pixels (and at 192 and 512, which phones ask of the browser build's manifest) from
# packaging/icon_scene.json, and the software centre's screenshot from career level 1 in flight.
# Run it again when the game's look changes, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/skyshift}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 48 128 192 256 512; do
  "$game" --headless --data-dir "$work/data" --scene packaging/icon_scene.json --frames 2 \
    --size "${size}x${size}" --screenshot "packaging/icons/skyshift-$size.png"
done

# Ten seconds into the level the jet is nearing its second ring.
echo "10 shot $PWD/packaging/screenshot.png" >"$work/shot.txt"
"$game" --headless --data-dir "$work/career" --autoplay career:1 --script "$work/shot.txt" >/dev/null

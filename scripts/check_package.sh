#!/usr/bin/env bash
# Builds the Debian package from the release build, unpacks it into a scratch root, lets the
# unpacked game fly career level 1 headless in a throwaway data folder, and validates the
# desktop entry, the AppStream metadata, the icons and the man page the package carries; lintian
# checks the package against Debian's policy.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "package: $*" >&2
  exit 1
}

out=$(cd build && cpack -G DEB 2>&1) || fail "cpack failed: $out"
deb=$(ls -t build/skyshift_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
game=$root/usr/games/skyshift

version=$("$game" --version)
[ "$version" = "skyshift $(dpkg-deb -f "$deb" Version)" ] ||
  fail "the game says \"$version\", the package is $(dpkg-deb -f "$deb" Version)"
# From the scratch root, so nothing can come from the build folder; the last frame's screenshot
# draws the HUD's texts, which need the fonts.
out=$(cd "$root" && usr/games/skyshift --headless --autoplay career:1 --data-dir "$root/data" \
  --screenshot "$root/last.png" 2>&1) || fail "the unpacked game did not complete the level: $out"
# A warning or an error would be a file it did not find: the baked font, a sound.
if grep -qiE "error|warning" <<<"$out"; then fail "the unpacked game complained: $out"; fi
echo "$version from $(basename "$deb"): $out"

# What the build made beside the game: without it the game would bake and synthesise at run time.
for made in build/fonts/ui-font.sdf build/sounds/*.wav; do
  cmp -s "$made" "$root/usr/share/skyshift/${made#build/}" || fail "the package lacks ${made#build/}"
done

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "$(appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml)"
for size in 48 128 256; do
  icon=$(ls "$root/usr/share/icons/hicolor/${size}x${size}/apps/"*.png)
  [[ "$(file -b "$icon")" == *"$size x $size"* ]] || fail "$icon is not $size x $size pixels"
done
# The scene the icons are drawn from still loads (packaging/make_art.sh draws them again).
out=$(build/skyshift --validate-scenes --scene packaging/icon_scene.json 2>&1) ||
  fail "the icons' scene: $out"
warnings=$(man --warnings -l "$root/usr/share/man/man6/skyshift.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the man page: $warnings"

# Debian's policy: any error or warning fails; the other tags (information, pedantic) are listed.
# (lintian run as root says that it would rather not be: that line is no finding.)
status=0
tags=$(lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1) || status=$?
tags=$(grep -v '^running with root privileges' <<<"$tags" || true)
if ((status != 0)) || grep -qE '^[EW]: ' <<<"$tags"; then
  fail "lintian finds errors or warnings in $(basename "$deb"):
$tags"
fi
[ -z "$tags" ] || echo "package: lintian's notes (neither errors nor warnings):
$tags"
echo "package: the unpacked game, its desktop entry, metadata, icons, man page and lintian are sound"

#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those missing), then configures and builds.
# Usage: scripts/bootstrap.sh [preset] [target]   (default preset: release; default: everything)
# Once a build folder is configured, the package check and the configure step are skipped until
# the package list or a CMake file changes: a stamp in the build folder remembers both.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev
  libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libsqlite3-dev
  libcurl4-openssl-dev libgtest-dev libbenchmark-dev libcpp-httplib-dev xvfb xauth ccache
  libgl1-mesa-dri libegl-dev libgles-dev fonts-dejavu-core
  clang libclang-rt-14-dev  # clang with libFuzzer and its sanitizer runtimes: the fuzz preset
  dpkg-dev desktop-file-utils appstream file man-db)  # the Debian package and its checks

preset=${1:-release}
target=${2:-}
case "$preset" in
  release) build_dir=build ;;
  debug) build_dir=build-debug ;;
  asan) build_dir=build-asan ;;
  *) build_dir= ;;
esac

source scripts/install_missing.sh

# What the configured build depends on besides the sources: the packages and the CMake files.
fingerprint() {
  {
    printf '%s\n' "${packages[@]}"
    find . \( -path './build*' -o -path ./.git \) -prune -o \
      \( -name CMakeLists.txt -o -name CMakePresets.json -o -name '*.cmake' \) -print |
      LC_ALL=C sort | xargs cat
  } | sha1sum | cut -d' ' -f1
}

stamp=${build_dir:+$build_dir/.bootstrap-stamp}
current=$(fingerprint)
if [ -z "$stamp" ] || [ ! -f "$build_dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$current" ]; then
  install_missing "${packages[@]}"
  cmake --preset "$preset" >/dev/null
  [ -z "$stamp" ] || echo "$current" >"$stamp"
fi
cmake --build --preset "$preset" --parallel "$(nproc)" ${target:+--target "$target"}

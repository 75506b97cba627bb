#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those missing), then configures and builds.
# Usage: scripts/bootstrap.sh [preset]   (default preset: release)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev
  libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libsqlite3-dev
  libcurl4-openssl-dev libgtest-dev libbenchmark-dev libcpp-httplib-dev xvfb xauth
  libgl1-mesa-dri libegl-dev libgles-dev fonts-dejavu-core
  clang libclang-rt-14-dev)  # clang with libFuzzer and its sanitizer runtimes: the fuzz preset

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

preset=${1:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"

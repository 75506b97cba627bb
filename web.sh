#!/usr/bin/env bash
# The game in the browser: builds the WebAssembly version into build-web/ and serves it.
# Usage: ./web.sh [build|serve|test] [--address A] [--port P]
#   build   installs what is missing, builds the libraries once (cached by version in
#           ~/.cache/skyshift/web-deps/, shared by every clone) and the `web` preset
#   serve   (default) builds, then serves build-web/ on http://A:P/ (127.0.0.1:8080; give
#           --address 0.0.0.0 to let a phone on the same network open it)
#   test    builds, then runs the unit tests under Node and the browser test in headless Chromium
set -euo pipefail
cd "$(dirname "$0")"

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; }

command=serve
address=127.0.0.1
port=8080
while (($#)); do
  case "$1" in
    build | serve | test) command=$1 ;;
    --address) address=${2:?--address needs a value}; shift ;;
    --port) port=${2:?--port needs a value}; shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
[[ $port =~ ^[0-9]+$ ]] && ((port > 0 && port < 65536)) || { echo "web.sh: bad port $port" >&2; exit 2; }

packages=(emscripten binaryen chromium dpkg-dev tcl python3 cmake ninja-build
  libgtest-dev nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core brotli)
# ffmpeg makes the short video that the browser test's adverts play.
packages+=(ffmpeg)
# Node and npm may come from elsewhere than Debian (a newer Node brings its own npm).
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

source scripts/install_missing.sh

# Debian's emscripten loads Debian's acorn; Node 20 runs its output only without its own fetch.
export NODE_PATH=/usr/share/nodejs
# The libraries are built once per machine, outside the clone, so that every clone shares them.
deps=${XDG_CACHE_HOME:-$HOME/.cache}/skyshift/web-deps
jobs=$(nproc)

# ---- The libraries' sources, from the machine's own archives ----
# A deb-src list of our own, made from the machine's apt sources, leaves its apt setup alone.
apt_setup() {
  local dir=$deps/apt f
  rm -rf "$dir/sources.list.d" && mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache"
  : >"$dir/sources.list"
  [ ! -f /etc/apt/sources.list ] || sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' \
    /etc/apt/sources.list >>"$dir/sources.list"
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$dir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" >"$dir/sources.list.d/$(basename "$f")"
  done
  cat >"$dir/apt.conf" <<EOF
Dir::Etc::sourcelist "$dir/sources.list";
Dir::Etc::sourceparts "$dir/sources.list.d";
Dir::State::lists "$dir/lists";
Dir::Cache "$dir/cache";
APT::Sandbox::User "root";
EOF
  export APT_CONFIG=$dir/apt.conf
  # Once the source lists are here, later runs (offline ones too) use them.
  compgen -G "$dir/lists/*Sources*" >/dev/null || apt-get update -qq
}

# The version apt would fetch for a source package.
source_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -1; }

# Unpacks NAME's sources under the cache's src/ and prints the folder.
fetch_source() {
  local name=$1 version=$2 dir=$deps/src/$1-$2
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get source -qq "$name=$version" >/dev/null 2>&1) ||
      { echo "web.sh: apt-get source $name=$version failed" >&2; return 1; }
    local unpacked
    unpacked=$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$unpacked" "$dir" && rm -rf "$dir.tmp"
  fi
  echo "$dir"
}

emcmake_build() {
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 ||
    { echo "web.sh: building $(basename "$src") failed; see $build.log" >&2; tail -20 "$build.log" >&2; return 1; }
}

build_libsdl2() {
  emcmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_LOADSO=OFF
}

build_libsdl2_mixer() {
  emcmake_build "$1" "$2" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2MIXER_CMD=OFF
}

build_bullet() {
  emcmake_build "$1" "$2" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF
}

# SQLite's single-file build comes out of its own makefile (which needs tclsh). A page is one
# process with no shared memory between connections: the store keeps a rollback journal there.
build_sqlite3() {
  local src=$1 build=$2
  mkdir -p "$build" "$prefix/include" "$prefix/lib"
  (cd "$build" && "$src/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1 &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_OMIT_WAL && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h "$prefix/include/") ||
    { echo "web.sh: building sqlite3 failed; see $build" >&2; return 1; }
}

# GoogleTest from the sources Debian ships with libgtest-dev.
build_googletest() {
  emcmake_build /usr/src/googletest "$2" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
}

build_libraries() {
  local emversion
  emversion=$(dpkg-query -W -f='${Version}' emscripten)
  prefix=$deps/prefix-emscripten-${emversion//[^A-Za-z0-9.+-]/_}
  mkdir -p "$prefix"
  apt_setup
  local name version src stamp recipe
  for name in libsdl2 libsdl2-mixer bullet sqlite3 googletest; do
    if [ "$name" = googletest ]; then
      version=$(dpkg-query -W -f='${Version}' libgtest-dev) src=/usr/src/googletest
    else
      version=$(source_version "$name")
      [ -n "$version" ] || { echo "web.sh: no source package $name in the machine's archives" >&2; return 1; }
    fi
    # The stamp names the version and the way it is built, so that changing either rebuilds.
    recipe=$(declare -f "build_${name//-/_}" | sha1sum | cut -c1-8)
    stamp=$prefix/.built-$name-${version//[^A-Za-z0-9.+-]/_}-$recipe
    [ -f "$stamp" ] && continue
    [ "$name" = googletest ] || src=$(fetch_source "$name" "$version")
    echo "web.sh: building $name $version for the browser"
    rm -rf "$deps/build-$name"
    "build_${name//-/_}" "$src" "$deps/build-$name"
    touch "$stamp"
  done
}

# ---- The game ----
# Runs a build step with its output in build-logs/NAME.log: silent when it had nothing to do, one
# line when it built something, its errors and the log's end when it failed.
quiet_build() {
  local name=$1 log=build-logs/$1.log status=0 steps
  shift
  mkdir -p build-logs
  "$@" >"$log" 2>&1 || status=$?
  if ((status != 0)); then
    echo "web.sh: $name failed; the errors and the end of $log:" >&2
    { grep -E ': (fatal )?error:|^FAILED:' "$log" | head -40 || true; tail -5 "$log"; } |
      cut -c1-240 >&2
    return "$status"
  fi
  steps=$(grep -cE '^\[[1-9][0-9]*/[0-9]+\]' "$log" || true)
  ((steps == 0)) || echo "web.sh: $name: $steps build steps (log: $log)"
}

build_game() {
  # The fonts and sounds the native tools bake are the same files in the browser.
  quiet_build web-fonts scripts/bootstrap.sh release skyshift_fonts
  quiet_build web-sounds scripts/bootstrap.sh release skyshift_sounds
  quiet_build web-configure env SKYSHIFT_WEB_DEPS="$prefix" cmake --preset web
  quiet_build web-game cmake --build --preset web -j "$jobs"
}

# Whether the server can listen on ADDRESS:PORT; says why not (the port taken, an address that
# is not this machine's) and fails.
check_port() {
  python3 - "$address" "$port" <<'EOF'
import errno, socket, sys
host, port = sys.argv[1], int(sys.argv[2])
try:
    family = socket.getaddrinfo(host, port, type=socket.SOCK_STREAM)[0][0]
    with socket.socket(family, socket.SOCK_STREAM) as s:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as the server does
        s.bind((host, port))
except OSError as e:
    why = "the port is taken" if e.errno == errno.EADDRINUSE else e.strerror
    sys.exit(f"web.sh: cannot serve on {host}:{port}: {why}")
EOF
}

install_missing "${packages[@]}"
[ "$command" != serve ] || check_port
build_libraries
build_game

case "$command" in
  build) ;;
  serve)
    check_port
    echo "web.sh: serving the game at http://$address:$port/"
    exec python3 web/serve.py build-web/site --address "$address" --port "$port"
    ;;
  test)
    tests/web/run.sh
    ;;
esac

# Shared by ./play and ./test: installs the Debian packages the build needs, once, and runs each
# stage with one line of its own; the tools' chatter goes to a log under build/logs/, shown
# (its end) only when the stage fails. Sourced, not run.

# Packages the native builds (GCC and clang) and their tests need; the window's test runs under
# Xvfb with a window manager (openbox), driven by xdotool, another window from x11-utils.
NATIVE_PACKAGES=(
  cmake ninja-build g++ clang clang-format pkg-config
  libglm-dev nlohmann-json3-dev libbullet-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libstb-dev fonts-dejavu-core
  libopenal-dev
  xvfb openbox xdotool x11-utils
)

# Packages of the fuzzers (tools/run-fuzzers.sh): clang 14, whose runtime package holds libFuzzer.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Packages of the web build and its browser tests.
WEB_PACKAGES=(emscripten chromium dpkg-dev xz-utils fonttools zopfli)

# Parallel jobs of builds and test runs: every core unless JOBS says otherwise. Nested builds
# (Bullet for the web) follow it too.
JOBS=${JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$JOBS

LOG_DIR=build/logs

# One line saying what happens next.
stage() {
  echo "$*…" >&2
}

# Runs a command with its output in build/logs/NAME.log; on failure shows the log's end.
quietly() {
  local name=$1
  shift
  mkdir -p "$LOG_DIR"
  local log="$LOG_DIR/$name.log"
  local status=0
  "$@" >"$log" 2>&1 </dev/null || status=$?
  if [ "$status" -ne 0 ]; then
    echo "error: $name failed (exit $status); the end of $log:" >&2
    tail -n 40 "$log" >&2
  fi
  return "$status"
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "error: installing packages needs root; run as root or install sudo" >&2
    return 1
  fi
}

# Installs whichever of the given Debian packages are missing.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  stage "installing ${missing[*]} (first time, a few minutes)"
  quietly apt-update as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  quietly apt-install as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds a CMake preset, saying so when there is work to do.
#   build_preset PRESET WHAT [HOW LONG THE FIRST TIME TAKES]
build_preset() {
  local preset=$1 what=$2 first=${3:-about a minute}
  if [ ! -f "build/$preset/build.ninja" ]; then
    stage "$what (first time, $first)"
    quietly "configure-$preset" cmake --preset "$preset"
  elif ninja -C "build/$preset" -n 2>/dev/null | grep -q '^ninja: no work to do'; then
    return 0
  else
    stage "$what"
  fi
  quietly "build-$preset" cmake --build --preset "$preset"
}

# Builds the web site into build/web/site (its script is minified by a tool from npm).
build_web() {
  ensure_packages "${WEB_PACKAGES[@]}"
  ensure_node_modules
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  build_preset web "building the web version" "a few minutes"
}

# Node.js (the level generator, the web tools and tests) and npm come from Debian unless the
# machine already has them from elsewhere.
ensure_node() {
  command -v node >/dev/null 2>&1 || ensure_packages nodejs
}

# Installs the tools named in package-lock.json (the web build's script minifier, the browser-test
# driver, the scripts' linter and formatter), once, and again when the lock file is newer than
# the installed copy.
ensure_node_modules() {
  ensure_node
  command -v npm >/dev/null 2>&1 || ensure_packages npm
  if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    stage "installing the Node.js tools"
    quietly npm-install npm ci --omit=optional --no-audit --no-fund
  fi
}

# Shared by ./play and ./test: installs the Debian packages the build needs, once.
# Sourced, not run.

# Packages the native build and its tests need.
NATIVE_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libglm-dev nlohmann-json3-dev libbullet-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libstb-dev fonts-dejavu-core
)

# Packages of the fuzzers (tools/run-fuzzers.sh): clang 14, whose runtime package holds libFuzzer.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Packages of the web build and its browser tests.
WEB_PACKAGES=(emscripten chromium dpkg-dev xz-utils fonttools)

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
  echo "installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# Configures (once) and builds a CMake preset.
build_preset() {
  local preset=$1
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build --preset "$preset" -- -k 0
}

# Builds the web site into build/web/site.
build_web() {
  ensure_packages "${WEB_PACKAGES[@]}"
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  if [ ! -f build/web/build.ninja ]; then
    cmake --preset web >/dev/null
  fi
  cmake --build --preset web
}

# Installs the browser-test tools named in package-lock.json, once. Node.js and npm come from
# Debian unless the machine already has them from elsewhere.
ensure_node_modules() {
  command -v node >/dev/null 2>&1 || ensure_packages nodejs
  command -v npm >/dev/null 2>&1 || ensure_packages npm
  if [ ! -d node_modules/playwright-core ]; then
    npm ci --no-audit --no-fund
  fi
}

#!/usr/bin/env bash
# Builds Bullet's LinearMath, BulletCollision and BulletDynamics to WebAssembly from Debian's
# source package, trimmed of what the game never calls (tools/trim-bullet-source.mjs), into
# DEST/bullet-web (include/ and lib/). Skips the work when it is done.
#   tools/build-web-bullet.sh DEST
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=$(mkdir -p "$1" && cd "$1" && pwd)
install="$dest/bullet-web"
# Built for size and for the game's link-time optimisation, which drops what the game never calls.
# Without exception handling, 4 KB gzip less: Bullet throws nothing, and nothing the game throws
# passes through it (its calls back into the engine, the pair filter and the capsule's bounds,
# throw nothing). A build made with other flags or another trim is made again.
build_type=MinSizeRel
cxx_flags="-flto"
flags="$build_type $cxx_flags trim $(sha256sum <"$here/trim-bullet-source.mjs" | cut -c1-16)"
[ -f "$install/lib/libBulletDynamics.a" ] && [ "$(cat "$install/build-flags" 2>/dev/null)" = "$flags" ] &&
  exit 0
rm -rf "$install" "$dest/bullet-build" "$dest/bullet-trimmed"

"$here/fetch-bullet-source.sh" "$dest/source"
source_dir=$(compgen -G "$dest/source/bullet-*" | head -n 1)
# The downloaded source stays as it came; the trim works on a copy.
cp -r "$source_dir" "$dest/bullet-trimmed"
source_dir="$dest/bullet-trimmed"
node "$here/trim-bullet-source.mjs" "$source_dir"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$source_dir" -B "$dest/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DCMAKE_CXX_FLAGS="$cxx_flags" \
  -DCMAKE_INSTALL_PREFIX="$install" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >/dev/null
cmake --build "$dest/bullet-build" --target LinearMath BulletCollision BulletDynamics
mkdir -p "$install/lib" "$install/include"
for lib in LinearMath BulletCollision BulletDynamics; do
  cp "$(find "$dest/bullet-build" -name "lib$lib.a" | head -n 1)" "$install/lib/"
done
# The headers, laid out as Debian lays them out natively (include/bullet/...).
(cd "$source_dir/src" && find . -name '*.h' -exec install -D -m 644 {} "$install/include/bullet/{}" \;)
echo "$flags" >"$install/build-flags"

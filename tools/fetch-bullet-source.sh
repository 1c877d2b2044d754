#!/usr/bin/env bash
# Downloads Debian's source package of Bullet into a folder of the build, for the web build,
# which compiles Bullet to WebAssembly itself (Debian ships it only as native binaries).
# Changes no system setting: the machine's own package sources are copied into a private apt
# configuration with the type deb-src.
#   tools/fetch-bullet-source.sh DEST
set -euo pipefail
dest=$1
if compgen -G "$dest/bullet-*/src/btBulletDynamicsCommon.h" >/dev/null; then
  exit 0
fi
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
apt_dir="$dest/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial"

shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
  sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources/$(basename "$file")"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' >"$apt_dir/sources/machine.list" || true
fi
for file in /etc/apt/sources.list.d/*.list; do
  grep -E '^deb ' "$file" | sed -E 's/^deb /deb-src /' >"$apt_dir/sources/$(basename "$file")" || true
done

options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
         -o "Dir::State::Lists=$apt_dir/lists" -o "Debug::NoLocking=1")
apt-get "${options[@]}" update -qq
(cd "$dest" && apt-get "${options[@]}" source -qq bullet)

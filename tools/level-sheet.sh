#!/usr/bin/env bash
# Draws every level offscreen at a few moments of the scripted sweep and lays them out, a row a
# level (one row for a single moment), so that the levels can be looked at as a player sees them (after a release build):
#   tools/level-sheet.sh [--at F1,F2,...] [--levels 1,2,...] [--size WxH] [--out FILE]
# Frames are counted at 60 a second; each picture is a fresh run of seed 1 stopped at its frame.
# Needs ImageMagick's montage; without it the single pictures are kept.
set -euo pipefail
at="60,420,780" levels="1,2,3,4,5" size="540x960" out="level-sheet.png"
while [ $# -gt 0 ]; do
  case "$1" in
    --at) at=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "level-sheet: unknown option $1" >&2; exit 2 ;;
  esac
done
game=build/release/src/rayrunner
[ -x "$game" ] || { echo "level-sheet: no $game; build the release preset first" >&2; exit 2; }
dir=$(mktemp -d)
pictures=()
for level in ${levels//,/ }; do
  for frame in ${at//,/ }; do
    # The stored progress picks the level; each run gets its own copy, which it may rewrite.
    printf '{"CurrentLevel": %d}\n' "$level" > "$dir/preferences-$level-$frame.json"
    png="$dir/level$level-$frame.png"
    env -u DISPLAY -u WAYLAND_DISPLAY "$game" --preferences "$dir/preferences-$level-$frame.json" \
      --seed 1 --size "$size" --screenshot "$png" --frames "$frame" \
      --script tools/scripts/sweep.txt >"$dir/$level-$frame.log" 2>&1 &
    pictures+=("$png")
  done
  wait
done
for png in "${pictures[@]}"; do
  [ -f "$png" ] || { echo "level-sheet: $png was not drawn" >&2; exit 1; }
done
if [ -x /usr/bin/montage ]; then
  labels=()
  for png in "${pictures[@]}"; do
    name=$(basename "$png" .png)
    frame=${name#*-}
    labels+=(-label "${name%%-*} at $(awk "BEGIN{printf \"%.1f\", $frame/60}") s" "$png")
  done
  # A row a level; a single moment of every level is one row.
  columns=$(echo "$at" | tr ',' '\n' | wc -l)
  [ "$columns" -gt 1 ] || columns=${#pictures[@]}
  font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  fontopt=(); [ -f "$font" ] && fontopt=(-font "$font")
  /usr/bin/montage "${fontopt[@]}" "${labels[@]}" -tile "${columns}x" -geometry +4+4 -pointsize 18 "$out"
  echo "$out"
else
  echo "ImageMagick's montage is missing; single pictures in $dir"
fi

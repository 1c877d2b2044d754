#!/usr/bin/env bash
# Shows a picture as people with the two common red-green colour-vision deficiencies see it:
# the picture, then deuteranopia, then protanopia, side by side. The simulation is the standard
# one (Machado, Oliveira and Fernandes 2009, full severity), applied in linear RGB.
#   tools/colour-vision.sh IN.png OUT.png
# Use it on a level sheet (tools/level-sheet.sh) to check that the mines read as danger without
# their colour: by their dome, their striped rim and their studs.
set -euo pipefail
[ $# -eq 2 ] || { sed -n '2,7p' "$0"; exit 2; }
in=$1 out=$2
convert=/usr/bin/convert  # ImageMagick's; another convert may stand earlier on PATH
[ -x "$convert" ] || { echo "colour-vision: needs ImageMagick ($convert)" >&2; exit 2; }
deuteranopia="0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881"
protanopia="0.152286 1.052583 -0.204868 0.114503 0.786281 0.099216 -0.003882 -0.048116 1.051998"
simulate() {
  "$convert" "$in" -alpha off -colorspace RGB -color-matrix "$1" -colorspace sRGB "$2"
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
simulate "$deuteranopia" "$dir/deuteranopia.png"
simulate "$protanopia" "$dir/protanopia.png"
"$convert" "$in" -alpha off "$dir/deuteranopia.png" "$dir/protanopia.png" +append "$out"
echo "colour-vision: $out (as seen, deuteranopia, protanopia)"

#!/bin/sh
# Draws the default wizard pictures of qzsetup with ImageMagick.
#   qzwizard.bmp  500 x 314: artwork in the left 170 pixels, white elsewhere
#                 (the welcome, language and finish pages draw their texts
#                 from x = 178 on).
#   qzheader.bmp  498 x 55: white band with a small emblem at the right
#                 (the inner pages draw their title texts on the left).
# Both are written as 24-bit uncompressed BMP (BMP3), which LoadImage reads.
# Usage: assets/make-bitmaps.sh [output folder]   (default: the folder of this script)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
command -v convert >/dev/null 2>&1 || { echo "make-bitmaps: ImageMagick 'convert' is required" >&2; exit 1; }

bmp24() {
    # $1 = output file; the rest draws the picture. Flatten, drop alpha and
    # force true colour so that the result has 24 bits per pixel.
    target=$1; shift
    convert "$@" -background white -flatten -alpha off -type TrueColor \
        -compress None "BMP3:$target"
}


# --- full-page picture -------------------------------------------------------
bmp24 "$out/qzwizard.bmp" -size 500x314 xc:white \
    \( -size 314x170 gradient:'#0d2f6e'-'#3a8fdc' -rotate -90 \) -geometry +0+0 -composite \
    -fill 'rgba(255,255,255,0.10)' -draw 'circle 30,40 30,120' \
    -fill 'rgba(255,255,255,0.08)' -draw 'circle 150,250 150,350' \
    -fill 'rgba(255,255,255,0.07)' -draw 'circle 120,90 120,135' \
    -stroke 'rgba(255,255,255,0.25)' -strokewidth 1 -fill none \
    -draw 'line 0,286 170,206' -draw 'line 0,300 170,220' \
    -stroke none \
    -fill '#f4b400' -draw 'polygon 85,128 125,146 85,164 45,146' \
    -fill '#e08e00' -draw 'polygon 45,146 85,164 85,212 45,194' \
    -fill '#c47800' -draw 'polygon 85,164 125,146 125,194 85,212' \
    -fill '#ffd54a' -draw 'polygon 45,146 85,128 72,116 32,134' \
    -fill '#ffd54a' -draw 'polygon 125,146 85,128 98,116 138,134' \
    -fill white -draw 'rectangle 79,62 91,92' -draw 'polygon 67,90 103,90 85,112' \
    -fill '#d8dde6' -draw 'rectangle 170,0 171,313'

# --- header band -------------------------------------------------------------
bmp24 "$out/qzheader.bmp" -size 498x55 xc:white \
    -fill '#eef4fc' -draw 'circle 466,27 466,2' \
    -fill '#f4b400' -draw 'polygon 466,19 482,26 466,33 450,26' \
    -fill '#e08e00' -draw 'polygon 450,26 466,33 466,49 450,42' \
    -fill '#c47800' -draw 'polygon 466,33 482,26 482,42 466,49' \
    -fill '#2f6fc4' -draw 'rectangle 463,3 469,13' -draw 'polygon 457,12 475,12 466,20'

echo "make-bitmaps: wrote $out/qzwizard.bmp and $out/qzheader.bmp"

#!/bin/sh
# Draws the default wizard pictures of qzsetup with ImageMagick.
#   qzwizard.bmp  500 x 314: artwork in the left 170 pixels, white elsewhere
#                 (the welcome, language and finish pages draw their texts
#                 from x = 178 on).
#   qzheader.bmp  498 x 55: white band with a small emblem at the right
#                 (the inner pages draw their title texts on the left).
# Both are written as 24-bit uncompressed BMP (BMP3), which LoadImage reads.
#   page-destination.bmp, page-startmenu.bmp  37 x 37 and 45 x 39: the icons
#                 of the destination and Start-menu pages, 4-bit, built into
#                 the setup program (src/platform/win32/qzsetup.rc).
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


bmp4() {
    # The same with at most 16 colours, 4 bits per pixel: small pictures that
    # are built into the program.
    target=$1; shift
    convert +antialias "$@" -background white -flatten -alpha off +dither -colors 16 -type Palette \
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

# --- page icons (built into the setup program) --------------------------------
# Drawn on light grey 192,192,192, which the program turns into the window's
# face colour when it loads them; no other pure grey of 128 or 223 is used.
bmp4 "$out/page-destination.bmp" -size 37x37 xc:'rgb(192,192,192)' \
    -fill '#c47800' -draw 'polygon 3,9 14,9 17,12 33,12 33,31 3,31' \
    -fill '#f4b400' -draw 'polygon 3,15 34,15 31,33 3,33' \
    -fill '#ffd54a' -draw 'polygon 5,17 32,17 30,31 5,31' \
    -fill '#2f6fc4' -draw 'rectangle 16,0 21,11' -draw 'polygon 11,10 26,10 18,20'
bmp4 "$out/page-startmenu.bmp" -size 45x39 xc:'rgb(192,192,192)' \
    -fill '#0d2f6e' -draw 'rectangle 2,3 28,36' \
    -fill '#3a8fdc' -draw 'rectangle 4,5 26,12' \
    -fill white -draw 'rectangle 4,15 26,18' -draw 'rectangle 4,21 26,24' -draw 'rectangle 4,27 26,30' \
    -fill '#f4b400' -draw 'rectangle 29,21 43,34' \
    -fill '#ffd54a' -draw 'rectangle 31,23 41,32' \
    -fill '#c47800' -draw 'polygon 26,20 29,22 26,24'

echo "make-bitmaps: wrote the wizard pictures and the page icons in $out"

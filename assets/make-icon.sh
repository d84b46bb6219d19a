#!/bin/sh
# Draws the program icon of qzsetup with ImageMagick and packs it with
# Python 3 into qzsetup.ico: 16, 32 and 48 pixels as 16-colour images with
# a transparency mask, and 256 pixels as a palette PNG. The motif is the
# emblem of the wizard pictures (assets/make-bitmaps.sh): an open carton
# with an arrow pointing into it. Any resource script can take the file
# (src/platform/win32/qzsetup.rc).
# Usage: assets/make-icon.sh [output folder]   (default: the folder of this script)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
command -v convert >/dev/null 2>&1 || { echo "make-icon: ImageMagick 'convert' is required" >&2; exit 1; }
command -v python3 >/dev/null 2>&1 || { echo "make-icon: python3 is required" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The carton and the arrow on a 256 x 256 grid, outlined in dark brown and
# navy; $1 is the scale, $2 the outline width in pixels of the result.
carton() {
    echo "affine $1,0,0,$1,0,0
        stroke-linejoin round stroke '#5a3a00' stroke-width $(awk -v s="$1" -v w="$2" 'BEGIN { print w / s }')
        fill '#ffd54a' polygon 64,142 128,114 107,94 43,123
        fill '#ffd54a' polygon 192,142 128,114 149,94 213,123
        fill '#f4b400' polygon 128,114 192,142 128,171 64,142
        fill '#e08e00' polygon 64,142 128,171 128,248 64,219
        fill '#c47800' polygon 128,171 192,142 192,219 128,248
        stroke '#0d2f6e'
        fill '#2f6fc4' polygon 115,8 141,8 141,53 163,53 128,91 93,53 115,53"
}
# At 16 pixels the flaps would only blur the box: a plainer drawing.
carton16() {
    echo "stroke-linejoin round stroke '#5a3a00' stroke-width 1
        fill '#f4b400' polygon 8,6.5 14.5,9 8,11.5 1.5,9
        fill '#e08e00' polygon 1.5,9 8,11.5 8,15.5 1.5,13
        fill '#c47800' polygon 8,11.5 14.5,9 14.5,13 8,15.5
        stroke '#0d2f6e'
        fill '#2f6fc4' polygon 6.5,0.5 9.5,0.5 9.5,4.5 11.5,4.5 8,8.5 4.5,4.5 6.5,4.5"
}

convert -size 16x16 xc:none -draw "$(carton16)" "$work/16.png"
convert -size 32x32 xc:none -draw "$(carton 0.125 1)" "$work/32.png"
convert -size 48x48 xc:none -draw "$(carton 0.1875 1.2)" "$work/48.png"
convert -size 256x256 xc:none -draw "$(carton 1 1.5)" +dither -colors 32 "PNG8:$work/256.png"
# The small sizes: each pixel opaque or transparent, 15 colours and black,
# as raw RGBA for the packing below.
for n in 16 32 48; do
    convert "$work/$n.png" -channel A -threshold 50% +channel +dither -colors 15 -depth 8 "rgba:$work/$n.rgba"
done

python3 - "$work" "$out/qzsetup.ico" <<'EOF'
import struct, sys
work, target = sys.argv[1], sys.argv[2]

def dib4(size, rgba):
    """A 16-colour icon image: header, palette, colour rows, mask rows."""
    pixels = [rgba[i:i + 4] for i in range(0, len(rgba), 4)]
    palette = [(0, 0, 0)]  # black: the colour under transparent pixels
    for r, g, b, a in pixels:
        if a and (r, g, b) not in palette:
            palette.append((r, g, b))
    assert len(palette) <= 16, "more than 16 colours at %d pixels" % size
    palette += [(0, 0, 0)] * (16 - len(palette))
    rows_colour, rows_mask = [], []
    for y in range(size - 1, -1, -1):  # bottom row first
        row = [pixels[y * size + x] for x in range(size)]
        index = [palette.index(tuple(p[:3])) if p[3] else 0 for p in row]
        colour = bytes((index[x] << 4) | index[x + 1] for x in range(0, size, 2))
        rows_colour.append(colour.ljust((len(colour) + 3) // 4 * 4, b"\0"))
        bits = 0
        for p in row:
            bits = bits << 1 | (0 if p[3] else 1)
        mask = bits.to_bytes(size // 8, "big")
        rows_mask.append(mask.ljust((len(mask) + 3) // 4 * 4, b"\0"))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    return header + b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette) \
        + b"".join(rows_colour) + b"".join(rows_mask)

images = [(n, 4, dib4(n, open("%s/%d.rgba" % (work, n), "rb").read())) for n in (16, 32, 48)]
images.append((256, 32, open(work + "/256.png", "rb").read()))
offset = 6 + 16 * len(images)
directory, data = b"", b""
for size, bits, image in images:
    directory += struct.pack("<BBBBHHII", size % 256, size % 256, 16 if bits == 4 else 0, 0, 1, bits, len(image),
                             offset + len(data))
    data += image
with open(target, "wb") as f:
    f.write(struct.pack("<HHH", 0, 1, len(images)) + directory + data)
EOF
echo "make-icon: wrote $out/qzsetup.ico"

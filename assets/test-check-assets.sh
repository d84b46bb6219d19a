#!/bin/sh
# Proves that assets/check-assets.sh finds real faults: it must pass on the committed
# assets and fail on copies that carry one fault each.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
failures=0

fresh() { rm -rf "$work/assets" "$work/examples"; cp -r "$repo/assets" "$repo/examples" "$work/"; }

expect_fault() {
    if sh "$repo/assets/check-assets.sh" "$work" >"$work/out" 2>&1; then
        echo "test-check-assets: not detected: $1"; failures=$((failures + 1))
    elif ! grep -q "$2" "$work/out"; then
        echo "test-check-assets: $1: expected a fault mentioning '$2'"; cat "$work/out"
        failures=$((failures + 1))
    fi
}

sh "$repo/assets/check-assets.sh" "$repo" >"$work/out" 2>&1 || { cat "$work/out"; echo "test-check-assets: the committed assets fail"; exit 1; }

fresh; sed -i '/^24=/d' "$work/assets/English.lng"
expect_fault "a message missing from English.lng" "\[Messages\] 24 is missing"

fresh; sed -i 's/^3=This installation requires Windows %s/3=This %s requires Windows %s/' "$work/assets/English.lng"
expect_fault "two %s in one message" "holds 2"

fresh; sed -i 's/^5=Space required: %s/5=Space required: %d/' "$work/assets/English.lng"
expect_fault "another conversion than %s" "holds \"%d\""

fresh; sed -i '/^12=/s/%s//' "$work/examples/hello/Deutsch.lng"
expect_fault "a translation without the argument" "\[Messages\] 12 has 0"

fresh; sed -i '/^\[Updater\]/,/^\[Messages\]/{/^8=/d}' "$work/examples/hello/Deutsch.lng"
expect_fault "a translation missing a key" "\[Updater\] 8 is missing"

if command -v convert >/dev/null 2>&1; then
    fresh; convert "$work/assets/qzheader.bmp" -type Palette "BMP3:$work/assets/qzheader.bmp"
    expect_fault "a palette bitmap" "8 bits per pixel"

    fresh; convert "$work/assets/qzwizard.bmp" -type TrueColor "BMP:$work/assets/qzwizard.bmp"
    expect_fault "a bitmap with a newer header" "40-byte"
fi

fresh; sed -i 's#files/hello.txt#files/missing.txt#' "$work/examples/hello/setup.ini"
expect_fault "a payload file that does not exist" "does not exist"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "test-check-assets: all faults detected"

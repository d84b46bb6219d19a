#!/bin/sh
# Makes the cabinets the Win32 tests extract, with the gcab command line.
# Run with TZ=UTC so that the stored dates are the ones given to touch.
#   make-fixtures.sh OUTDIR
set -eu
out=$1
rm -rf "$out"
mkdir -p "$out/src/sub"
cd "$out/src"

# MSZIP, one entry in a sub-folder (stored as sub\a.txt).
printf 'root file of the sub-folder cabinet\r\n' > root.txt
printf 'hello from sub\\a.txt\r\nsecond line\r\n' > sub/a.txt
touch -d '2020-01-02 03:04:06' root.txt sub/a.txt
gcab -c -z ../subdir-mszip.cab root.txt sub/a.txt

# Stored, eight files whose attribute fields the tests rewrite.
for i in 0 1 2 3 4 5 6 7; do printf 'attribute case %s\n' "$i" > "attr$i.txt"; done
touch -d '2021-06-07 08:09:10' attr*.txt
gcab -c ../attribs8.cab attr0.txt attr1.txt attr2.txt attr3.txt attr4.txt attr5.txt attr6.txt attr7.txt

# Stored; the tests rewrite the second name (15 characters) into hostile ones.
printf 'a harmless file\r\n' > ok.txt
printf 'must not escape\r\n' > n1234567890.txt
gcab -c ../names.cab ok.txt n1234567890.txt

# Stored, exactly two copy blocks of 2048 bytes long.
head -c 4020 /dev/zero | tr '\0' 'q' > pad.bin
gcab -c ../exact4096.cab pad.bin
size=$(wc -c < ../exact4096.cab)
if [ "$size" -ne 4096 ]; then
  echo "make-fixtures: exact4096.cab has $size bytes, not 4096" >&2
  exit 1
fi

# MSZIP, one file each: the payload cabinets of the install-run tests.
printf 'alpha\r\n' > a.txt
printf 'bravo, a little longer\r\n' > b.txt
touch -d '2020-01-02 03:04:06' a.txt b.txt
gcab -c -z ../run-a.cab a.txt
gcab -c -z ../run-b.cab b.txt

touch ../stamp

#!/usr/bin/env bash
# The peer benchmark (run by scripts/bench): the bench data installed
# silently by qzsetup (setup.exe /s) and by an installer of the peer builder
# (makensis, its default zlib compression, /S), alternating in one Wine
# prefix, first as the system schedules them and then with the prefix's
# server and both programs on one CPU; both packages' sizes and build times.
# Every installation is checked byte for byte against the source tree.
# Prints figures; asserts nothing.
#
#   bench/peer.sh WORK RUNS
#
# WORK holds the source data and the full project (made by scripts/bench and
# bench/install.sh); qzpack, the stub and the uninstaller must be built.
# Debian's nsis is installed here when makensis is missing (for the bench
# only: nothing else of the tree uses it).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=$(cd "${1:?usage: peer.sh WORK RUNS}" && pwd)
RUNS=${2:-5}
# shellcheck source=common.sh
source "$ROOT/bench/common.sh"
PEER="$WORK/peer"
DATA="$WORK/data"
PROJECT="$WORK/install/project-full"
QZPACK="$ROOT/build/native/tools/qzpack/qzpack"
STUB="$ROOT/build/stub/src/programs/qzsetup.exe"
UNINSTALLER="$ROOT/build/stub/src/programs/Uninstall.exe"
WINE_TIMEOUT=900

for tool in "$QZPACK" "$STUB" "$UNINSTALLER"; do
  [ -f "$tool" ] || { say "peer bench: $tool is missing"; exit 1; }
done
[ -f "$PROJECT/expected.list" ] || python3 "$ROOT/bench/installproject.py" "$DATA" "$PROJECT" full
if ! command -v makensis >/dev/null; then
  say "== installing Debian's nsis (for the bench only)"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends nsis >/dev/null
fi
mkdir -p "$PEER"

# ---- both packages, built afresh (their build times are figures) ----------
QZ_EXE="$PEER/setup-qz.exe"
NSIS_EXE="$PEER/setup-nsis.exe"
say "== building both packages of the full project"
rm -f "$QZ_EXE" "$NSIS_EXE"
sync
t0=$(now)
"$QZPACK" build "$PROJECT" -o "$QZ_EXE" --stub "$STUB" --uninstaller "$UNINSTALLER" --allow-outside >"$PEER/qzpack.log"
qzpack_seconds=$(elapsed "$t0" "$(now)")
python3 "$ROOT/bench/nsisproject.py" "$PROJECT" "$PEER/bench.nsi" "$NSIS_EXE" 'C:\bench\nsis'
sync
t0=$(now)
makensis -V2 "$PEER/bench.nsi" >"$PEER/makensis.log" 2>&1 ||
  { tail -20 "$PEER/makensis.log" >&2; say "peer bench: makensis failed"; exit 1; }
makensis_seconds=$(elapsed "$t0" "$(now)")
say "   qzpack $qzpack_seconds s, makensis $makensis_seconds s"

# ---- one prefix for both, headless -----------------------------------------
# shellcheck source=../tests/lib/wine.sh
source "$ROOT/tests/lib/wine.sh"
headless_wine_prefix "$PEER/prefix"
OUT="$PREFIX/drive_c/bench"

# run_peer WHO (qz | nsis) -> RUN_SECONDS; the installation verified. With
# PIN set, the program runs on that CPU only (as the server does then).
PIN=""
run_peer() {
  local who=$1 exe target switch pin=()
  case $who in
    qz) exe=$QZ_EXE target=$OUT/install switch=/s ;;
    nsis) exe=$NSIS_EXE target=$OUT/nsis switch=/S ;;
  esac
  [ -z "$PIN" ] || pin=(taskset -c "$PIN")
  rm -rf "$OUT"
  sync
  timed_wine "$PEER/run.out" -- "${pin[@]}" wine "$exe" "$switch"
  [ "$RUN_RC" = 0 ] || { say "peer bench: $(basename "$exe") $switch failed (exit $RUN_RC)"; exit 1; }
  python3 "$ROOT/bench/installproject.py" --verify "$PROJECT" "$target" ||
    { say "peer bench: the installation by $who is not what was packed"; exit 1; }
}

# rounds LABEL -> QZ_ALL, NSIS_ALL: a warm-up of each, then RUNS pairs, each
# pair in the other order from the one before, so that neither program
# always runs after the other.
rounds() {
  QZ_ALL="" NSIS_ALL=""
  say "== silent installation of $files files, $1: 1 warm-up + $RUNS runs each, alternating"
  run_peer qz; say "   warm-up qzsetup /s  $RUN_SECONDS s"
  run_peer nsis; say "   warm-up peer /S     $RUN_SECONDS s"
  local i q n who order
  for i in $(seq "$RUNS"); do
    if [ $((i % 2)) = 1 ]; then order="qz nsis"; else order="nsis qz"; fi
    for who in $order; do
      run_peer "$who"
      if [ "$who" = qz ]; then QZ_ALL+=" $RUN_SECONDS"; q=$RUN_SECONDS; else NSIS_ALL+=" $RUN_SECONDS"; n=$RUN_SECONDS; fi
    done
    say "   run $i: qzsetup /s $q s, peer /S $n s"
  done
}

files=$(wc -l <"$PROJECT/expected.list")
rounds "as the system schedules them"
qz_all=$QZ_ALL nsis_all=$NSIS_ALL
pin_wine_server 0
PIN=0
rounds "the prefix on one CPU"
qz_pinned=$QZ_ALL nsis_pinned=$NSIS_ALL

data_bytes=$(awk -F'|' '{ print $2 }' "$PROJECT/expected.list" | (cd "$DATA" && xargs -d '\n' stat -c %s) |
  awk '{ s += $1 } END { print s }')
echo
echo "qzsetup against the peer builder ($(makensis -VERSION 2>/dev/null), default zlib) under Wine $(wine --version 2>/dev/null)"
echo "  (one win32 prefix, $RUNS runs each after a warm-up, alternating; wall times include each program's start)"
printf '  %s files, %s MiB\n' "$files" "$(mib "$data_bytes")"
printf '  %-34s %10s %10s %14s %10s\n' "" "best s" "median s" "package bytes" "build s"
printf '  %-34s %10s %10s %14s %10s\n' "qzsetup /s (qzpack build)" "$(best "$qz_all")" "$(median "$qz_all")" \
  "$(stat -c %s "$QZ_EXE")" "$qzpack_seconds"
printf '  %-34s %10s %10s %14s %10s\n' "peer /S (makensis)" "$(best "$nsis_all")" "$(median "$nsis_all")" \
  "$(stat -c %s "$NSIS_EXE")" "$makensis_seconds"
printf '  %-34s %10s %10s %14s %10s   (at most 1.0 is the aim)\n' "ratio qzsetup / peer" \
  "$(ratio "$(best "$qz_all")" "$(best "$nsis_all")")" "$(ratio "$(median "$qz_all")" "$(median "$nsis_all")")" \
  "$(ratio "$(stat -c %s "$QZ_EXE")" "$(stat -c %s "$NSIS_EXE")")" "$(ratio "$qzpack_seconds" "$makensis_seconds")"
echo "  the prefix (its server and both programs) on one CPU:"
printf '  %-34s %10s %10s\n' "qzsetup /s" "$(best "$qz_pinned")" "$(median "$qz_pinned")"
printf '  %-34s %10s %10s\n' "peer /S" "$(best "$nsis_pinned")" "$(median "$nsis_pinned")"
printf '  %-34s %10s %10s\n' "ratio qzsetup / peer" \
  "$(ratio "$(best "$qz_pinned")" "$(best "$nsis_pinned")")" "$(ratio "$(median "$qz_pinned")" "$(median "$nsis_pinned")")"
echo "  all runs, wall s: qzsetup$qz_all; peer$nsis_all"
echo "  on one CPU, wall s: qzsetup$qz_pinned; peer$nsis_pinned"
echo "  every installation verified byte-identical to its source (md5 of every file)"

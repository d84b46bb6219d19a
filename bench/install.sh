#!/usr/bin/env bash
# The install benchmark (run by scripts/bench): a silent installation of
# about 200 MiB against Wine's extrac32 extracting the same payload cabinets,
# and against a bare extraction of them with the stub's own cabinet reader;
# then the setup process's peak memory at 10 MiB and at 1 GiB of payload;
# then the silent removal of the installation by its Uninstall.exe against
# its silent installation; then what start-up's check that the whole package
# is in the file costs on the 1 GiB package, against its silent
# installation. Prints figures; asserts nothing.
#
#   bench/install.sh WORK RUNS [check]
#
# With "check", only the last: the 1 GiB package and the check's cost.
#
# WORK holds the source data (bench/gendata.py, made by scripts/bench) and
# receives the projects, packages and prefix; the stub, qzpack and cabbench
# must be built.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=$(cd "${1:?usage: install.sh WORK RUNS}" && pwd)
RUNS=${2:-3}
ONLY_CHECK=0
[ "${3:-}" = check ] && ONLY_CHECK=1
BENCH="$WORK/install"
DATA="$WORK/data"
QZPACK="$ROOT/build/native/tools/qzpack/qzpack"
STUB="$ROOT/build/stub/src/programs/qzsetup.exe"
UNINSTALLER="$ROOT/build/stub/src/programs/Uninstall.exe"
CABBENCH="$ROOT/build/mingw/bench/cabbench.exe"
WINE_TIMEOUT=900

# shellcheck source=common.sh
source "$ROOT/bench/common.sh"
for tool in "$QZPACK" "$STUB" "$UNINSTALLER" "$CABBENCH"; do
  [ -f "$tool" ] || { say "install bench: $tool is missing"; exit 1; }
done
[ -d "$DATA" ] || { say "install bench: no source data in $DATA"; exit 1; }
mkdir -p "$BENCH"
data_bytes() { awk -F'|' '{ print $2 }' "$BENCH/project-$1/expected.list" | (cd "$DATA" && xargs -d '\n' stat -c %s) |
  awk '{ s += $1 } END { print s }'; }

# ---- packages (rebuilt when the data, qzpack or the stub changed) ----------
package() {
  local kind=$1
  local project="$BENCH/project-$kind" exe="$BENCH/setup-$kind.exe" stamp
  stamp="$(cat "$WORK/data.stamp") $(sha256sum "$QZPACK" "$STUB" "$UNINSTALLER" "$ROOT/bench/installproject.py" |
    cut -d' ' -f1 | tr '\n' ' ')"
  if [ -f "$exe" ] && [ -f "$exe.stamp" ] && [ "$(cat "$exe.stamp")" = "$stamp" ]; then return; fi
  say "== packing the $kind installation"
  local t0
  t0=$(now)
  python3 "$ROOT/bench/installproject.py" "$DATA" "$project" "$kind"
  "$QZPACK" build "$project" -o "$exe" --stub "$STUB" --uninstaller "$UNINSTALLER" --allow-outside >"$BENCH/qzpack-$kind.log"
  printf '%s' "$stamp" >"$exe.stamp"
  say "   $(mib "$(stat -c %s "$exe")") MiB in $(elapsed "$t0" "$(now)") s"
}
# ---- start-up's check of the package's extent ------------------------------
# check_cost: silent installations of the 1 GiB package, each followed by
# cabbench --check on it (start-up's unpacking, then the check timed in five
# rounds in one process: the first also reads setup.ini for the first time,
# which start-up does right after it anyway); prints the check's time as a
# share of the installation's.
check_cost() {
  local rounds=5 i large_all="" first_all="" again_all="" headers_all="" cabinets="" out first again headers
  say "== start-up's check of the whole package on the 1 GiB package: $RUNS silent installs, each followed by the check"
  mkdir -p "$DRIVE_C/benchcheck"
  for i in $(seq "$RUNS"); do
    run_setup large; large_all+=" $RUN_SECONDS"
    timeout -k 5 "$WINE_TIMEOUT" wine "$CABBENCH" --check "$(winpath "$BENCH/setup-large.exe")" 'C:\benchcheck' "$rounds" \
      >"$BENCH/check.out" 2>&1 </dev/null || { say "install bench: cabbench --check failed: $(tr -d '\r' <"$BENCH/check.out")"; exit 1; }
    out=$(tr -d '\r' <"$BENCH/check.out")
    first=$(printf '%s\n' "$out" | awk '$1 == "check_seconds" { print $2; exit }')
    again=$(printf '%s\n' "$out" | awk '$1 == "check_seconds" && n++ { print $2 }' | sort -g | head -1)
    headers=$(printf '%s\n' "$out" | awk '$1 == "extent_seconds" { print $2; exit }')
    cabinets=$(printf '%s\n' "$out" | awk '$1 == "payload_cabinets" { print $2 }')
    case "$first$again$headers$cabinets" in ""|*[!0-9.]*) say "install bench: cannot read the figures of cabbench --check: $out"; exit 1 ;; esac
    # In milliseconds from here on.
    first=$(awk -v s="$first" 'BEGIN { printf "%.3f", 1000 * s }')
    again=$(awk -v s="$again" 'BEGIN { printf "%.3f", 1000 * s }')
    headers=$(awk -v s="$headers" 'BEGIN { printf "%.3f", 1000 * s }')
    first_all+=" $first" again_all+=" $again" headers_all+=" $headers"
    say "   run $i: setup /s $RUN_SECONDS s, check $first ms (first round), $again ms (again); of the first, $headers ms reading the program file"
  done
  local percent
  percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f %%", 100 * a / 1000 / b }'; }
  echo
  echo "Start-up's check that the whole package is in the file ($(mib "$(stat -c %s "$BENCH/setup-large.exe")") MiB package,"
  echo "$cabinets payload cabinets, $(mib "$(data_bytes large)") MiB installed; $RUNS runs; the check timed inside the process)"
  printf '  %-62s %10s %10s\n' "" "best" "median"
  printf '  %-62s %7s ms %7s ms\n' "check, first in the process (setup.ini read the first time)" "$(best "$first_all")" \
    "$(median "$first_all")"
  printf '  %-62s %7s ms %7s ms\n' "  of it the program file's reads (PE, each cabinet's header)" "$(best "$headers_all")" \
    "$(median "$headers_all")"
  printf '  %-62s %7s ms %7s ms\n' "check, again in the same process" "$(best "$again_all")" "$(median "$again_all")"
  printf '  %-62s %8s s %8s s\n' "setup.exe /s of the same package" "$(best "$large_all")" "$(median "$large_all")"
  printf '  %-62s %10s %10s   (must be under 1 %%)\n' "check (first) / silent installation" \
    "$(percent "$(best "$first_all")" "$(best "$large_all")")" "$(percent "$(median "$first_all")" "$(median "$large_all")")"
}

if [ "$ONLY_CHECK" = 1 ]; then
  package large
else
  package full
  package small
  package large
  package removable
fi

# The payload cabinets of the full package, cut out where qzpack inspect
# says they lie, each with the folder its file is installed into.
CABS="$BENCH/cabinets"
if [ "$ONLY_CHECK" = 0 ] && { [ ! -f "$CABS/stamp" ] || [ ! -f "$CABS/packaged.txt" ] ||
                              [ "$(cat "$CABS/stamp")" != "$(cat "$BENCH/setup-full.exe.stamp")" ]; }; then
  say "== cutting the payload cabinets out of the full package"
  rm -rf "$CABS"
  mkdir -p "$CABS"
  "$QZPACK" inspect "$BENCH/setup-full.exe" >"$CABS/inspect.txt"
  python3 - "$BENCH/setup-full.exe" "$CABS" <<'EOF'
import re, sys
exe, out = sys.argv[1], sys.argv[2]
lines = open(out + "/inspect.txt").read().splitlines()
jobs = []
with open(exe, "rb") as f:
    for i, line in enumerate(lines):
        m = re.match(r"file (\d+): <InstallDir>\\(.*)$", line)
        if not m:
            continue
        c = re.match(r"\s+cabinet (\d+) bytes at (\d+)", lines[i + 1])
        size, offset = int(c.group(1)), int(c.group(2))
        f.seek(offset)
        name = "%s/%05d.cab" % (out, int(m.group(1)))
        with open(name, "wb") as cab:
            cab.write(f.read(size))
        folder = m.group(2).rsplit("\\", 1)[0] if "\\" in m.group(2) else ""
        jobs.append((name, folder, offset, size))
with open(out + "/jobs.txt", "w") as j:
    for name, folder, offset, size in jobs:
        j.write("%s|%s\n" % (name, folder))
with open(out + "/packaged.txt", "w") as j:
    for name, folder, offset, size in jobs:
        j.write("%d|%d|%s\n" % (offset, size, folder))
EOF
  cp "$BENCH/setup-full.exe.stamp" "$CABS/stamp"
fi

# ---- one prefix for every run, headless -----------------------------------
# shellcheck source=../tests/lib/wine.sh
source "$ROOT/tests/lib/wine.sh"
headless_wine_prefix "$BENCH/prefix"
DRIVE_C="$PREFIX/drive_c"
OUT="$DRIVE_C/bench"

# run_setup KIND -> RUN_SECONDS, RUN_PEAK (bytes of the setup process's
# largest resident set); the installation verified.
run_setup() {
  local kind=$1
  rm -rf "$OUT"
  sync
  timed_wine "$BENCH/run.out" "setup-$kind.exe" -- wine "$BENCH/setup-$kind.exe" /s
  if [ "$RUN_RC" != 0 ]; then
    say "install bench: setup-$kind.exe /s failed (exit $RUN_RC): $(tr -d '\r' <"$BENCH/run.out" | tail -3)"
    exit 1
  fi
  python3 "$ROOT/bench/installproject.py" --verify "$BENCH/project-$kind" "$OUT/install" ||
    { say "install bench: the $kind installation is not what was packed"; exit 1; }
}

# run_extraction WHO (extrac32 | ours | copied) -> RUN_SECONDS; "copied" is
# our reader after each cabinet's copy out of the package into a scratch
# file in the install run's block size.
run_extraction() {
  local who=$1
  local dest="$OUT/install" t0 t1 rc=0 list="$BENCH/$who-jobs"
  rm -rf "$OUT"
  mkdir -p "$dest"
  awk -F'|' '$2 != "" { gsub("\\\\", "/", $2); print $2 }' "$CABS/jobs.txt" | sort -u | (cd "$dest" && xargs -r -d '\n' mkdir -p)
  # (The folder goes in through the environment: awk -v would read its
  # backslashes as escapes.)
  if [ "$who" = copied ]; then
    DEST=$(winpath "$dest") awk -F'|' '{ d = ENVIRON["DEST"]; f = $3 == "" ? d : d "\\" $3;
      printf "%s|%s|%s\n", $1, $2, f }' "$CABS/packaged.txt" >"$list.txt"
  elif [ "$who" = extrac32 ]; then
    # One extrac32 per cabinet, all from one batch in one command processor.
    DEST=$(winpath "$dest") awk -F'|' '{ d = ENVIRON["DEST"]; f = $2 == "" ? d : d "\\" $2; gsub("/", "\\", $1);
      printf "@extrac32 /Y /E /L \"%s\" \"Z:%s\"\r\n", f, $1 }' "$CABS/jobs.txt" >"$list.bat"
  else
    DEST=$(winpath "$dest") awk -F'|' '{ d = ENVIRON["DEST"]; f = $2 == "" ? d : d "\\" $2; gsub("/", "\\", $1);
      printf "Z:%s|%s\n", $1, f }' "$CABS/jobs.txt" >"$list.txt"
  fi
  sync
  t0=$(now)
  if [ "$who" = copied ]; then
    timeout -k 5 "$WINE_TIMEOUT" wine "$CABBENCH" --package "$(winpath "$BENCH/setup-full.exe")" 'C:\bench\file.cab' \
      "$(winpath "$list.txt")" >"$BENCH/run.out" 2>&1 </dev/null || rc=$?
  elif [ "$who" = extrac32 ]; then
    timeout -k 5 "$WINE_TIMEOUT" wine cmd /c "$(winpath "$list.bat")" >"$BENCH/run.out" 2>&1 </dev/null || rc=$?
  else
    timeout -k 5 "$WINE_TIMEOUT" wine "$CABBENCH" --list "$(winpath "$list.txt")" >"$BENCH/run.out" 2>&1 </dev/null || rc=$?
  fi
  t1=$(now)
  RUN_SECONDS=$(elapsed "$t0" "$t1")
  [ "$rc" = 0 ] || { say "install bench: $who failed (exit $rc)"; exit 1; }
  python3 "$ROOT/bench/installproject.py" --verify "$BENCH/project-full" "$dest" ||
    { say "install bench: the extraction by $who is not what was packed"; exit 1; }
}

if [ "$ONLY_CHECK" = 1 ]; then
  check_cost
  exit 0
fi

files=$(wc -l <"$BENCH/project-full/expected.list")
say "== silent installation of the full package ($files files): 1 warm-up + $RUNS runs each, alternating"
run_setup full; say "   warm-up setup /s   $RUN_SECONDS s"
run_extraction ours; say "   warm-up cabbench   $RUN_SECONDS s"
run_extraction copied; say "   warm-up cabbench, copied first   $RUN_SECONDS s"
run_extraction extrac32; say "   warm-up extrac32   $RUN_SECONDS s"
setup_all="" bare_all="" copied_all="" extrac32_all=""
for i in $(seq "$RUNS"); do
  run_setup full; setup_all+=" $RUN_SECONDS"; s=$RUN_SECONDS
  run_extraction ours; bare_all+=" $RUN_SECONDS"; b=$RUN_SECONDS
  run_extraction copied; copied_all+=" $RUN_SECONDS"; c=$RUN_SECONDS
  run_extraction extrac32; extrac32_all+=" $RUN_SECONDS"
  say "   run $i: setup /s $s s, cabbench $b s, cabbench copied first $c s, extrac32 $RUN_SECONDS s"
done

# run_removal -> RUN_SECONDS, RUN_PEAK: Uninstall.exe /s until it has ended
# and its copy has removed it and its folder; the peak is the largest
# resident set of either (the uninstaller hands over to its copy in the
# temporary folder, which does the removal).
run_removal() {
  local t0 rc=0
  sync
  SAMPLED_PEAK=0
  t0=$(now)
  timeout -k 5 "$WINE_TIMEOUT" wine 'C:\bench\install\Uninstall.exe' /s >"$BENCH/run.out" 2>&1 </dev/null &
  local waiter=$!
  while kill -0 "$waiter" 2>/dev/null ||
        { [ -e "$OUT/install" ] && [ "$(elapsed "$t0" "$(now)" | cut -d. -f1)" -lt "$WINE_TIMEOUT" ]; }; do
    sample_peak Uninstall.exe QZUninstall.exe
    sleep 0.02
  done
  wait "$waiter" || rc=$?
  RUN_SECONDS=$(elapsed "$t0" "$(now)")
  RUN_PEAK=$SAMPLED_PEAK
  [ "$rc" = 0 ] && [ ! -e "$OUT/install" ] ||
    { say "install bench: Uninstall.exe /s failed (exit $rc, $(find "$OUT/install" 2>/dev/null | wc -l) paths left)"; exit 1; }
}

say "== peak memory of the setup process and of the uninstaller"
run_setup small; peak_small=$RUN_PEAK
run_removal; peak_rm_small=$RUN_PEAK
say "   10 MiB payload: setup $(mib "$peak_small") MiB, removal $(mib "$peak_rm_small") MiB"
run_setup large; peak_large=$RUN_PEAK
run_removal; peak_rm_large=$RUN_PEAK
say "   1 GiB payload: setup $(mib "$peak_large") MiB, removal $(mib "$peak_rm_large") MiB"

# run_removable -> RUN_SECONDS: the silent installation that keeps a record.
run_removable() {
  local t0 rc=0
  rm -rf "$OUT"
  sync
  t0=$(now)
  timeout -k 5 "$WINE_TIMEOUT" wine "$BENCH/setup-removable.exe" /s >"$BENCH/run.out" 2>&1 </dev/null || rc=$?
  RUN_SECONDS=$(elapsed "$t0" "$(now)")
  [ "$rc" = 0 ] && [ -f "$OUT/install/Uninstall.exe" ] ||
    { say "install bench: setup-removable.exe /s failed (exit $rc)"; exit 1; }
}

say "== silent installation and removal of the full package with a record: 1 warm-up + $RUNS runs each"
run_removable; say "   warm-up setup /s   $RUN_SECONDS s"
run_removal; say "   warm-up Uninstall.exe /s   $RUN_SECONDS s"
installed_all="" removed_all=""
for i in $(seq "$RUNS"); do
  run_removable; installed_all+=" $RUN_SECONDS"; s=$RUN_SECONDS
  run_removal; removed_all+=" $RUN_SECONDS"
  say "   run $i: setup /s $s s, Uninstall.exe /s $RUN_SECONDS s"
done

row() { printf '  %-50s %10s %10s%s\n' "$1" "$(best "$2")" "$(median "$2")" "${3:+   $3}"; }
ratios() {
  printf '  %-50s %10s %10s%s\n' "$1" "$(ratio "$(best "$2")" "$(best "$3")")" \
    "$(ratio "$(median "$2")" "$(median "$3")")" "${4:+   $4}"
}
memory() { printf '  %-50s %10s MiB  %s\n' "$1" "$(mib "$2")" "${3:-}"; }
echo
echo "Silent installation under Wine $(wine --version 2>/dev/null) (win32 prefix, $RUNS runs each after a warm-up;"
echo "wall times include each program's start)"
printf '  full package: %s files, %s MiB installed, package %s MiB\n' "$files" "$(mib "$(data_bytes full)")" \
  "$(mib "$(stat -c %s "$BENCH/setup-full.exe")")"
printf '  %-50s %10s %10s\n' "" "best s" "median s"
row "setup.exe /s (copy, extraction, record)" "$setup_all"
row "extrac32, one per payload cabinet (one batch)" "$extrac32_all"
row "cabbench --package (scratch copy + extraction)" "$copied_all"
row "cabbench --list (extraction alone)" "$bare_all"
ratios "ratio setup / extrac32" "$setup_all" "$extrac32_all" "(must be below 1)"
ratios "ratio setup / bare extraction with scratch copy" "$setup_all" "$copied_all" "(must be at most 1.6)"
ratios "ratio setup / extraction alone" "$setup_all" "$bare_all" "(for comparison)"
echo "  every installation and extraction verified byte-identical to its source (md5 of every file)"
echo
echo "Peak resident memory (VmHWM, sampled every 20 ms)"
memory "setup.exe /s, small" "$peak_small" "($(mib "$(data_bytes small)") MiB installed)"
memory "setup.exe /s, large" "$peak_large" "($(mib "$(data_bytes large)") MiB installed)"
memory "difference" "$((peak_large - peak_small))" "(must stay under 2)"
memory "Uninstall.exe /s and its copy, removing small" "$peak_rm_small"
memory "Uninstall.exe /s and its copy, removing large" "$peak_rm_large"
memory "difference" "$((peak_rm_large - peak_rm_small))" "(must stay under 2)"
echo
echo "Silent removal under Wine (the full package with a record of its $files files and the uninstaller; $RUNS runs"
echo "each after a warm-up; wall times include each program's start, the removal's also its copy's helper)"
printf '  %-50s %10s %10s\n' "" "best s" "median s"
row "setup.exe /s (installation with its record)" "$installed_all"
row "Uninstall.exe /s (removal of all of it)" "$removed_all"
ratios "ratio removal / installation" "$removed_all" "$installed_all" "(well under 1 is the aim)"
check_cost

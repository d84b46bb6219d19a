#!/usr/bin/env bash
# Runs the end-to-end scenarios: real packages built by qzpack, run as
# setup.exe under Wine in a fresh prefix each, on a virtual display, worked
# and read through qzdriver.exe.
#
#   tests/e2e/run.sh [PATTERN ...]   only the scenarios whose name, or the
#                                    name of whose file, contains one of
#                                    the patterns
#
# Prints one line per scenario and closes with "N passed, M failed"; exits
# non-zero when a scenario failed. Logs, kept prefixes of failed scenarios
# and screenshots lie under build/e2e/.
#
# Environment:
#   QZ_PACK, QZ_STUB, QZ_UNINSTALLER
#                      qzpack, the stub and the uninstaller (default out/bin/,
#                      else the build trees)
#   QZ_MINGW_BUILD     the mingw build folder (default build/mingw): the driver
#   QZ_KEEP_PREFIX=1   keep every scenario's prefix, not only failed ones
set -uo pipefail

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$E2E_ROOT/../.." && pwd)
# shellcheck source=../lib/wine.sh
source "$REPO/tests/lib/wine.sh"
# shellcheck source=lib.sh
source "$E2E_ROOT/lib.sh"

first_of() {
  local f
  for f in "$@"; do [ -f "$f" ] && { printf '%s\n' "$f"; return 0; }; done
  printf '%s\n' "$1"
}
mingw=${QZ_MINGW_BUILD:-$REPO/build/mingw}
export QZ_PACK=${QZ_PACK:-$(first_of "$REPO/out/bin/qzpack" "$REPO/build/native/tools/qzpack/qzpack")}
export QZ_STUB=${QZ_STUB:-$(first_of "$REPO/out/bin/qzsetup.exe" "$REPO/build/stub/src/programs/qzsetup.exe")}
export QZ_UNINSTALLER=${QZ_UNINSTALLER:-$(first_of "$REPO/out/bin/Uninstall.exe" \
  "$REPO/build/stub/src/programs/Uninstall.exe")}
export QZ_DRIVER_DIR=$mingw/tests/e2e/driver
export E2E_OUT=$REPO/build/e2e

missing=0
for f in "$QZ_PACK" "$QZ_STUB" "$QZ_UNINSTALLER" "$QZ_DRIVER_DIR/qzdriver.exe" "$QZ_DRIVER_DIR/qzdummy.exe" \
         "$QZ_DRIVER_DIR/qzplanted.dll"; do
  [ -f "$f" ] || { echo "e2e: missing $f (build with scripts/build --all)" >&2; missing=1; }
done
[ "$missing" -eq 0 ] || { echo "0 passed, 1 failed"; exit 1; }

rm -rf "$E2E_OUT/logs" "$E2E_OUT/prefixes" "$E2E_OUT/packages"
mkdir -p "$E2E_OUT/logs" "$E2E_OUT/prefixes" "$E2E_OUT/packages" "$E2E_OUT/screenshots"

qz_wine_env
t0=$SECONDS
qz_wine_template win32 >/dev/null || { echo "e2e: no Wine template prefix"; echo "0 passed, 1 failed"; exit 1; }
echo "template prefix ready ($((SECONDS - t0)) s)"

cleanup() { qz_xvfb_stop; }
trap cleanup EXIT
qz_xvfb_start || { echo "0 passed, 1 failed"; exit 1; }

# The packages that several scenarios share, built once.
if ! e2e_build_packages >"$E2E_OUT/logs/packages.log" 2>&1; then
  echo "e2e: the packages could not be built:" >&2
  cat "$E2E_OUT/logs/packages.log" >&2
  echo "0 passed, 1 failed"
  exit 1
fi

# The file each scenario comes from, so that a pattern may name the file
# (tests/e2e/run.sh 90-removal) as well as scenarios.
E2E_FILES=()
for f in "$E2E_ROOT"/scenarios/*.sh; do
  # shellcheck source=/dev/null
  source "$f"
  while [ ${#E2E_FILES[@]} -lt ${#E2E_SCENARIOS[@]} ]; do E2E_FILES+=("$(basename "$f" .sh)"); done
done

passed=0
failed=0
wanted() {
  [ $# -gt 2 ] || return 0
  local name=$1 file=$2 p
  shift 2
  for p in "$@"; do [[ $name == *"$p"* || $file == *"$p"* ]] && return 0; done
  return 1
}

# E2E_SCENARIOS lists "name function [args...]" entries, filled by the
# scenario files in the order they were sourced.
for index in "${!E2E_SCENARIOS[@]}"; do
  read -r -a words <<<"${E2E_SCENARIOS[$index]}"
  name=${words[0]}
  wanted "$name" "${E2E_FILES[$index]}" "$@" || continue
  log=$E2E_OUT/logs/$name.log
  export E2E_NAME=$name E2E_DIR=$E2E_OUT/prefixes/$name
  start=$SECONDS
  (
    set -euo pipefail
    e2e_fresh_prefix
    "${words[@]:1}"
  ) >"$log" 2>&1
  status=$?
  qz_wine_end "$E2E_DIR/prefix"
  secs=$((SECONDS - start))
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "PASS $name (${secs} s)"
    [ "${QZ_KEEP_PREFIX:-0}" = 1 ] || rm -rf "$E2E_DIR"
  else
    failed=$((failed + 1))
    echo "FAIL $name (${secs} s): log $log, prefix $E2E_DIR/prefix"
    tail -n 15 "$log" | sed 's/^/    /'
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]

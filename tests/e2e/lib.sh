# shellcheck shell=bash
# Helpers of the end-to-end scenarios; sourced by run.sh after
# tests/lib/wine.sh. A scenario runs in its own subshell under set -e with
# E2E_NAME, E2E_DIR and a fresh WINEPREFIX; any failing command fails it.

E2E_SCENARIOS=()

# e2e_scenario NAME FUNCTION [ARGS...]: add a scenario to the run.
e2e_scenario() { E2E_SCENARIOS+=("$*"); }

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# wait_until TENTHS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds (status 0) or TENTHS tries have failed (status 1); for what another
# process brings about in its own time.
wait_until() {
  local tries=$1 i
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# lines_in FILE N: FILE exists and N of its lines hold something (a lone CR counts).
lines_in() { [ "$(grep -c . "$1" 2>/dev/null)" = "$2" ]; }

# expect_eq WHAT GOT WANT
expect_eq() {
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
  echo "ok: $1 = '$3'"
}

e2e_fresh_prefix() {
  qz_wine_new_prefix "$E2E_DIR/prefix" win32
  E2E_TEMP=$(qz_wine_temp)
  # Where the setup program lies and runs from (also its current folder).
  E2E_APP=$WINEPREFIX/drive_c/pkg
  mkdir -p "$E2E_APP"
  echo "prefix $WINEPREFIX, TEMP $E2E_TEMP"
}

# ---- packages ------------------------------------------------------------

E2E_FIXTURES=$E2E_ROOT/fixtures

# e2e_pack PROJECT OUT [STUB]: with Uninstall=1 the package carries
# QZ_UNINSTALLER as its Uninstall.exe.
e2e_pack() {
  "$QZ_PACK" build "$1" -o "$2" --stub "${3:-$QZ_STUB}" --uninstaller "$QZ_UNINSTALLER"
}

# The shared packages of a run:
#   basic.exe          the basic fixture with the stub as built (padded up
#                      to the first-guess offset while it is shorter; the
#                      stub is longer today, so the trailer locates it)
#   basic-trailer.exe  the same with a stub padded 4 KiB further, so that
#                      the trailer locates the size field whatever the
#                      stub's size
e2e_build_packages() {
  local out=$E2E_OUT/packages
  e2e_pack "$E2E_FIXTURES/basic" "$out/basic.exe"
  local long=$out/long-stub.exe
  cp "$QZ_STUB" "$long"
  local size
  size=$(stat -c %s "$long")
  # Zero bytes up to 4 KiB beyond the first-guess offset: not a number.
  truncate -s $((size > 253440 ? size + 4096 : 253440 + 4096)) "$long"
  e2e_pack "$E2E_FIXTURES/basic" "$out/basic-trailer.exe" "$long"
  "$QZ_PACK" inspect "$out/basic.exe"
  "$QZ_PACK" inspect "$out/basic-trailer.exe"
}

e2e_package() { printf '%s\n' "$E2E_OUT/packages/$1.exe"; }

# pkg_layout FILE: sets PKG_S (offset of the size field) and PKG_N (size of
# the support cabinet) the way the setup program finds them.
pkg_layout() {
  local f=$1 guess
  guess=$(dd if="$f" bs=1 skip=253440 count=10 2>/dev/null)
  if [[ $guess =~ ^[0-9]{10}$ ]]; then
    PKG_S=253440
  else
    PKG_S=$((10#$(tail -c 10 "$f")))
  fi
  PKG_N=$((10#$(dd if="$f" bs=1 skip="$PKG_S" count=10 2>/dev/null)))
  echo "layout of $(basename "$f"): size field at $PKG_S, support cabinet $PKG_N bytes"
}

# overwrite FILE OFFSET TEXT: replace bytes in place.
overwrite() {
  printf '%s' "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# ---- the setup program ---------------------------------------------------

# e2e_place PACKAGE: put the package into the prefix as C:\pkg\setup.exe.
e2e_place() { cp "$1" "$E2E_APP/setup.exe"; }

# e2e_start [ARGS...]: start C:\pkg\setup.exe in the background, from its
# own folder. A hung program is ended after 90 s.
e2e_start() { e2e_start_program setup.exe "$@"; }

# e2e_start_program EXE [ARGS...]: the same for another program in C:\pkg.
e2e_start_program() {
  (cd "$E2E_APP" && exec timeout -k 5 90 wine "$@") &
  E2E_SETUP_PID=$!
}

# expect_exit CODE: wait for the program started by e2e_start (in this
# shell: a command substitution could not wait for it) and check its exit
# code.
expect_exit() {
  local status=0
  wait "$E2E_SETUP_PID" || status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    fail "the program did not end (killed after 90 s)"
  fi
  expect_eq "exit code" "$status" "$1"
}

# drive STEP...: run qzdriver.exe in the scenario's prefix; its output goes
# to standard output (and so to the log).
drive() {
  timeout -k 5 120 wine "$QZ_DRIVER_DIR/qzdriver.exe" "$@"
}

# The work folders in TEMP, one name a line.
work_folders() {
  find "$E2E_TEMP" -mindepth 1 -maxdepth 1 -name 'QZTMP*' -printf '%f\n' | sort
}

# screenshot NAME: the whole virtual screen into build/e2e/screenshots.
screenshot() {
  local file=$E2E_OUT/screenshots/$1.png
  import -display "$DISPLAY" -window root "$file"
  echo "screenshot $file"
}

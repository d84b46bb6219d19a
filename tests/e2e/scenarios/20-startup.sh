# shellcheck shell=bash
# Start-up of a sound package: the work folder holds the support cabinet and
# what it carries while the wizard is open, and nothing is left after it is
# closed (after the question that every close before the installation asks).

# startup_window PACKAGE [SCREENSHOT]
startup_window() {
  local pkg
  pkg=$(e2e_package "$1")
  e2e_place "$pkg"
  e2e_start
  drive 'wait-window TForm1 30000' 'expect-client 500 362' \
        'get-caption' 'get-text BtnBack' 'get-text BtnNext' 'get-text BtnCancel' \
        'expect-state BtnNext visible' 'expect-state BtnCancel visible'

  # One work folder, QZTMP and three digits, in the user's TEMP.
  local folders
  folders=$(work_folders)
  echo "work folders: $folders"
  [[ $folders =~ ^QZTMP[0-9]{3}$ ]] || fail "expected one work folder QZTMP###, found: '$folders'"
  local work=$E2E_TEMP/$folders

  # setup.cab is the package's support cabinet, byte for byte, and every
  # file it holds lies extracted beside it, the same.
  pkg_layout "$pkg"
  local cab=$E2E_DIR/support.cab
  dd if="$pkg" of="$cab" bs=1M iflag=skip_bytes,count_bytes skip=$((PKG_S + 10)) count="$PKG_N" status=none
  cmp "$cab" "$work/setup.cab" || fail "setup.cab differs from the package's support cabinet"
  mkdir -p "$E2E_DIR/support"
  gcab -x -C "$E2E_DIR/support" "$cab"
  local f
  for f in setup.ini English.lng qzwizard.bmp qzheader.bmp; do
    [ -f "$E2E_DIR/support/$f" ] || fail "the support cabinet lacks $f"
  done
  for f in "$E2E_DIR"/support/*; do
    cmp "$f" "$work/$(basename "$f")" || fail "$(basename "$f") in the work folder differs from the cabinet's"
  done
  echo "work folder $folders holds: $(find "$work" -mindepth 1 -printf '%f ')"

  [ -z "${2:-}" ] || screenshot "$2"

  # Closing before the installation asks first, then ends with 1.
  drive 'wait-window TForm1 1000' 'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
}

e2e_scenario start-and-close startup_window basic wizard-open
e2e_scenario start-and-close-trailer-layout startup_window basic-trailer

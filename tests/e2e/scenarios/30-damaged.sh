# shellcheck shell=bash
# Damaged packages: each ends start-up with the one corrupted-file message,
# leaves no work folder behind and exits with 1.

# damage KIND FILE: spoil a package in place.
damage() {
  local kind=$1 f=$2
  pkg_layout "$f"
  local cab=$((PKG_S + 10))
  case $kind in
    cut-short)          truncate -s $((cab + PKG_N / 2)) "$f" ;;
    trailer-garbled)    overwrite "$f" $(($(stat -c %s "$f") - 10)) '12a4567890' ;;
    size-field-garbled) overwrite "$f" "$PKG_S" '00000x0000' ;;
    cabinet-header)     overwrite "$f" "$cab" 'XXXX' ;;
    cabinet-data)       overwrite "$f" $((cab + PKG_N / 2)) "$(printf '\377%.0s' $(seq 64))" ;;
    *) fail "unknown damage $kind" ;;
  esac
}

# damaged_package PACKAGE KIND [made]; PACKAGE "stub" is the stub with
# nothing appended. "made": the damage shows after the work folder was made,
# and the folder is still there while the message is up.
damaged_package() {
  local pkg=$E2E_DIR/setup.exe
  mkdir -p "$E2E_DIR"
  if [ "$1" = stub ]; then
    cp "$QZ_STUB" "$pkg"
  else
    cp "$(e2e_package "$1")" "$pkg"
    damage "$2" "$pkg"
  fi
  e2e_place "$pkg"
  e2e_start
  drive 'wait-msgbox 30000' 'expect-caption Error' 'expect-text MsgText "The setup file is corrupted."' \
        'expect-owner none' 'list' 'list-windows' | tee "$E2E_DIR/msgbox.txt"
  if [ "${3:-}" = made ] && [ -z "$(work_folders)" ]; then
    fail "the work folder was removed before the message was answered"
  fi
  # The wizard window is never shown.
  if grep -q '^window TForm1 .* visible' "$E2E_DIR/msgbox.txt"; then
    fail "the wizard window is visible behind the message box"
  fi
  drive 'wait-msgbox 1000' 'click IDOK' 'wait-gone 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
}

# Size field found on the first guess (the stub padded to it) or through
# the trailer (a longer stub).
e2e_scenario damaged-cut-short             damaged_package basic cut-short
e2e_scenario damaged-cut-short-trailer     damaged_package basic-trailer cut-short
e2e_scenario damaged-trailer-garbled       damaged_package basic-trailer trailer-garbled
e2e_scenario damaged-size-field-garbled    damaged_package basic size-field-garbled
e2e_scenario damaged-cabinet-header        damaged_package basic cabinet-header made
e2e_scenario damaged-cabinet-data          damaged_package basic cabinet-data made
e2e_scenario damaged-nothing-appended      damaged_package stub none

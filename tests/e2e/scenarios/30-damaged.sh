# shellcheck shell=bash
# Damaged packages: each ends start-up with the one corrupted-file message,
# leaves no work folder behind and exits with 1. A package cut short
# anywhere (a download that stopped) ends so before any window, start-up
# command or installed file.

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

# cut_package WHERE: a package of three payload cabinets, with wizard pages
# and a start-up command that leaves C:\pkg\started.txt, cut short WHERE
# (inside-support, between-payload, inside-last, before-trailer) as a
# download that stopped leaves it, or whole. Started as a user would start
# it, a cut package shows the one message before any window; nothing is
# installed, nothing ran, no work folder is left.
cut_package() {
  local project=$E2E_DIR/project pkg=$E2E_DIR/setup.exe
  mkdir -p "$project/files"
  head -c 20000 /dev/urandom >"$project/files/one.bin"
  head -c 30000 /dev/urandom >"$project/files/two.bin"
  head -c 40000 /dev/urandom >"$project/files/three.bin"
  cat >"$project/setup.ini" <<'INI'
[Setup]
AppName=E2E Cut
AppVersion=1.0
InstallationPath=<ProgramFiles>\E2E Cut
UpgradeMode=1
DisableUpdate=0
DialogWelcome=1
DialogReady=1
DialogFinish=1

[Files]
0=<InstallDir>\one.bin?files/one.bin?Overwrite?Yes
1=<InstallDir>\two.bin?files/two.bin?Overwrite?Yes
2=<InstallDir>\three.bin?files/three.bin?Overwrite?Yes

[Commands]
0=<SystemDir>\cmd.exe*?/c echo started> "<CurrentDir>\started.txt"*?Hide*?Before Installation*?Yes*?
INI
  e2e_pack "$project" "$pkg"
  "$QZ_PACK" inspect "$pkg" | tee "$E2E_DIR/inspect.txt"
  # "support cabinet: N bytes at O" and "    cabinet N bytes at O", in order.
  local -a sizes offsets
  read -r -a sizes <<<"$(sed -n 's/^ *\(support \)\{0,1\}cabinet:\{0,1\} \([0-9]*\) bytes at \([0-9]*\).*/\2/p' "$E2E_DIR/inspect.txt" | tr '\n' ' ')"
  read -r -a offsets <<<"$(sed -n 's/^ *\(support \)\{0,1\}cabinet:\{0,1\} \([0-9]*\) bytes at \([0-9]*\).*/\3/p' "$E2E_DIR/inspect.txt" | tr '\n' ' ')"
  [ "${#offsets[@]}" = 4 ] || fail "inspect does not list a support and three payload cabinets"
  local length whole
  whole=$(stat -c %s "$pkg")
  case $1 in
    whole)           length=$whole ;;
    inside-support)  length=$((offsets[0] + sizes[0] / 2)) ;;
    between-payload) length=${offsets[2]} ;;
    inside-last)     length=$((offsets[3] + sizes[3] / 2)) ;;
    before-trailer)  length=$((offsets[3] + sizes[3])) ;;
    *) fail "unknown cut $1" ;;
  esac
  e2e_place "$pkg"
  if [ "$1" = whole ]; then
    # The control: the same package whole runs its start-up command and
    # shows the wizard.
    e2e_start
    drive 'wait-window TForm1 30000'
    expect_eq "start-up command run" "$([ -e "$E2E_APP/started.txt" ] && echo yes || echo no)" "yes"
    drive 'wait-window TForm1 1000' 'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
    expect_exit 1
    expect_eq "work folders left" "$(work_folders)" ""
    return
  fi
  truncate -s "$length" "$E2E_APP/setup.exe"
  echo "cut to $length of $whole bytes ($1)"
  if "$QZ_PACK" inspect "$E2E_APP/setup.exe" >"$E2E_DIR/inspect-cut.txt" 2>&1; then
    cat "$E2E_DIR/inspect-cut.txt"
    fail "inspect calls the cut package consistent"
  fi
  e2e_start
  drive 'wait-msgbox 30000' 'expect-caption Error' 'expect-text MsgText "The setup file is corrupted."' \
        'expect-owner none' 'list-windows' | tee "$E2E_DIR/msgbox.txt"
  if grep -q '^window TForm1 .* visible' "$E2E_DIR/msgbox.txt"; then
    fail "the wizard window is visible behind the message box"
  fi
  drive 'wait-msgbox 1000' 'click IDOK' 'wait-gone 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
  expect_eq "start-up command run" "$([ -e "$E2E_APP/started.txt" ] && echo yes || echo no)" "no"
  expect_eq "installation folder" "$([ -e "$WINEPREFIX/drive_c/Program Files/E2E Cut" ] && echo made || echo none)" "none"
}

e2e_scenario damaged-cut-control-whole        cut_package whole
e2e_scenario damaged-cut-inside-support       cut_package inside-support
e2e_scenario damaged-cut-between-payload      cut_package between-payload
e2e_scenario damaged-cut-inside-last-payload  cut_package inside-last
e2e_scenario damaged-cut-before-trailer       cut_package before-trailer

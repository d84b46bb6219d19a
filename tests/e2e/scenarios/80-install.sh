# shellcheck shell=bash
# The install run as a user meets it: files in nested folders installed byte
# for byte, every overwrite mode against files already there (versions
# built by windres), an extraction failure answered Retry and Ignore, a
# cancel during a large file's copy (rolled back), a second installation merging its
# record, the Add/Remove entry as Wine's own uninstaller lists it, and a
# wizard walk that ends on the finish page with and without errors.

INSTALL_HELPERS=${QZ_MINGW_BUILD:-$REPO/build/mingw}/tests/e2e/helpers

# install_project NAME [SETUP-LINES] [FILES-LINES] [MORE-SECTIONS]: a
# project in E2E_DIR/NAME whose setup.ini installs into
# C:\Program Files\E2E Install; its files/ is filled by the caller.
install_project() {
  local project=$E2E_DIR/$1
  mkdir -p "$project/files"
  printf '[Setup]\r\nAppName=E2E Install\r\nAppVersion=2.0\r\nCompanyName=qzsetup tests\r\n%s' \
    'InstallationPath=<ProgramFiles>\E2E Install' >"$project/setup.ini"
  printf '\r\nUpgradeMode=1\r\nDisableUpdate=0\r\n%s[Files]\r\n%s%s' "${2:-}" "${3:-}" "${4:-}" >>"$project/setup.ini"
  INSTALL_PROJECT=$project
}

# The installation folder on the host.
install_dir() { printf '%s\n' "$WINEPREFIX/drive_c/Program Files/E2E Install"; }

# install_record SECTION: the values of a section of the installed record,
# one a line, in key order.
install_record() {
  tr -d '\r' <"$(install_dir)/Uninstall.ini" |
    awk -v s="[$1]" '/^\[/ { on = ($0 == s); next } on && /=/ { print substr($0, index($0, "=") + 1) }'
}

# same_file WHAT INSTALLED SOURCE
same_file() {
  cmp -s "$2" "$3" || fail "$1 differs from its source (or is missing)"
  echo "ok: $1 byte for byte"
}

# A silent installation of nested folders, binary and empty files, checked
# file by file and byte by byte, with its record and Add/Remove entry.
install_silent_files() {
  install_project files 'Uninstall=1\r\nShowAddRemove=1\r\nFilesSize=3456789\r\nWebSite=http://example.com/e2e\r\nMainExecutable=<InstallDir>\top.txt\r\n' \
    '0=<InstallDir>\top.txt?files/top.txt?Overwrite?Yes\r\n1=<InstallDir>\nested\deeper\deepest\data.bin?files/data.bin?Overwrite?Yes\r\n2=<InstallDir>\empty.dat?files/empty.dat?Overwrite?Yes\r\n3=<InstallDir>\with space\name with space.txt?files/spaced.txt?Overwrite?Yes\r\n4=<InstallDir>\kept\big.bin?files/big.bin?Overwrite?No\r\n'
  local files=$INSTALL_PROJECT/files
  printf 'top file\r\nsecond line\r\n' >"$files/top.txt"
  head -c 300000 /dev/urandom >"$files/data.bin"
  : >"$files/empty.dat"
  printf 'a name with blanks\r\n' >"$files/spaced.txt"
  { head -c 1000000 /dev/urandom; head -c 2000000 /dev/zero; } >"$files/big.bin"
  # The project's printf wrote the escapes literally: make them line breaks.
  sed -i 's/\\r\\n/\r\n/g' "$INSTALL_PROJECT/setup.ini"
  e2e_pack "$INSTALL_PROJECT" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  e2e_start /s
  expect_exit 0
  expect_eq "work folders left" "$(work_folders)" ""

  local dir
  dir=$(install_dir)
  same_file top.txt "$dir/top.txt" "$files/top.txt"
  same_file data.bin "$dir/nested/deeper/deepest/data.bin" "$files/data.bin"
  same_file empty.dat "$dir/empty.dat" "$files/empty.dat"
  same_file "name with space.txt" "$dir/with space/name with space.txt" "$files/spaced.txt"
  same_file big.bin "$dir/kept/big.bin" "$files/big.bin"

  local w='C:\Program Files\E2E Install'
  expect_eq "recorded files" "$(install_record Files)" "$w\\Uninstall.ini
$w\\top.txt
$w\\nested\\deeper\\deepest\\data.bin
$w\\empty.dat
$w\\with space\\name with space.txt
$w\\Uninstall.exe"
  expect_eq "recorded folders" "$(install_record Folders)" "$w
$w\\nested
$w\\nested\\deeper
$w\\nested\\deeper\\deepest
$w\\with space"
  expect_eq "recorded keys" "$(install_record RegistryKeys)" \
    'HKEY_LOCAL_MACHINE*?SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\E2E Install'

  # The Add/Remove entry, as Wine's own uninstaller and reg read it.
  wine uninstaller --list >"$E2E_DIR/uninstaller.txt" 2>/dev/null
  cat "$E2E_DIR/uninstaller.txt"
  grep -qF 'E2E Install|||E2E Install 2.0' "$E2E_DIR/uninstaller.txt" || fail "uninstaller --list lacks the entry"
  local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\E2E Install'
  wine reg query "$key" >"$E2E_DIR/entry.txt"
  tr -d '\r' <"$E2E_DIR/entry.txt"
  local value estimated
  # FilesSize as written, and the uninstaller that qzpack added to it.
  estimated=$(printf '0x%x' $(((3456789 + $(stat -c %s "$QZ_UNINSTALLER")) / 1024)))
  for value in "DisplayVersion    REG_SZ    2.0" "InstallLocation    REG_SZ    $w" \
               "EstimatedSize    REG_DWORD    $estimated" "Publisher    REG_SZ    qzsetup tests" \
               "UninstallString    REG_SZ    $w\\Uninstall.exe" "URLInfoAbout    REG_SZ    http://example.com/e2e" \
               "DisplayIcon    REG_SZ    $w\\top.txt" "InstallDate    REG_SZ    $(date +%Y%m%d)"; do
    tr -d '\r' <"$E2E_DIR/entry.txt" | grep -qF "$value" || fail "the entry lacks: $value"
  done
  echo "ok: the Add/Remove entry"
}

# Every overwrite mode against files already in the folder; "only if
# newer" with libraries whose versions windres wrote, and without any.
install_modes() {
  local lines='' i=0 line
  for line in 'over.txt?files/new.txt?Overwrite' 'skip.txt?files/new.txt?Skip' 'askyes.txt?files/new.txt?Ask' \
              'askno.txt?files/new.txt?Ask' 'lower.txt?files/new.txt?overwrite' 'fresh.txt?files/new.txt?Skip' \
              'older.dll?files/v1.dll?Overwrite only if newer' 'newer.dll?files/v2.dll?Overwrite only if newer' \
              'equal-old.dll?files/v1.dll?Overwrite only if newer' 'equal-new.dll?files/v1.dll?Overwrite only if newer' \
              'none-old.dll?files/none.dll?Overwrite only if newer' 'none-new.dll?files/none.dll?Overwrite only if newer' \
              'last.txt?files/last.txt?Overwrite'; do
    lines+="$i=<InstallDir>\\$line?Yes"$'\r\n'
    i=$((i + 1))
  done
  install_project modes 'Uninstall=1\r\n' "$lines"
  sed -i 's/\\r\\n/\r\n/g' "$INSTALL_PROJECT/setup.ini"
  local files=$INSTALL_PROJECT/files
  printf 'new\r\n' >"$files/new.txt"
  printf 'the last line\r\n' >"$files/last.txt"
  cp "$INSTALL_HELPERS/qzversion1.dll" "$files/v1.dll"
  cp "$INSTALL_HELPERS/qzversion2.dll" "$files/v2.dll"
  cp "$INSTALL_HELPERS/qzversionless.dll" "$files/none.dll"
  # The packaged files carry this time in their cabinets.
  touch -d '2020-06-15 12:00:00' "$files"/*
  e2e_pack "$INSTALL_PROJECT" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"

  local dir
  dir=$(install_dir)
  mkdir -p "$dir"
  for f in over skip askyes askno lower; do printf 'old\r\n' >"$dir/$f.txt"; done
  cp "$INSTALL_HELPERS/qzversion2.dll" "$dir/older.dll"      # installed 2.0.0.0, packaged 1.0.0.1: kept
  cp "$INSTALL_HELPERS/qzversion1.dll" "$dir/newer.dll"      # installed 1.0.0.1, packaged 2.0.0.0: replaced
  cp "$INSTALL_HELPERS/qzversion1.dll" "$dir/equal-old.dll"  # equal versions, an older file: replaced
  cp "$INSTALL_HELPERS/qzversion1.dll" "$dir/equal-new.dll"  # equal versions, a newer file: kept
  cp "$INSTALL_HELPERS/qzversionless.dll" "$dir/none-old.dll"
  cp "$INSTALL_HELPERS/qzversionless.dll" "$dir/none-new.dll"
  printf 'marked\r\n' >>"$dir/equal-new.dll"
  printf 'marked\r\n' >>"$dir/none-new.dll"
  touch -d '2001-01-01 12:00:00' "$dir/equal-old.dll" "$dir/none-old.dll" "$dir/older.dll" "$dir/newer.dll"
  touch -d '2030-01-01 12:00:00' "$dir/equal-new.dll" "$dir/none-new.dll"

  e2e_start /s
  local w='C:\\Program Files\\E2E Install'
  drive "wait-msgbox 30000" 'expect-caption Setup' "expect-text MsgText \"The file\\r\\n$w\\\\askyes.txt\\r\\nalready exists.\\r\\n\\r\\nDo you want to overwrite it?\"" \
        'click IDYES' 'wait-gone 10000' \
        "wait-msgbox 30000" "expect-text-has MsgText \"askno.txt\"" 'click IDNO' 'wait-gone 10000'
  expect_exit 0
  expect_eq "work folders left" "$(work_folders)" ""

  expect_eq over.txt "$(cat "$dir/over.txt")" $'new\r'
  expect_eq skip.txt "$(cat "$dir/skip.txt")" $'old\r'
  expect_eq askyes.txt "$(cat "$dir/askyes.txt")" $'new\r'
  expect_eq askno.txt "$(cat "$dir/askno.txt")" $'old\r'
  expect_eq "lower-case mode" "$(cat "$dir/lower.txt")" $'new\r'
  expect_eq "skip without a file" "$(cat "$dir/fresh.txt")" $'new\r'
  same_file "older version kept" "$dir/older.dll" "$INSTALL_HELPERS/qzversion2.dll"
  same_file "newer version installed" "$dir/newer.dll" "$files/v2.dll"
  same_file "equal versions, older file replaced" "$dir/equal-old.dll" "$files/v1.dll"
  cmp -s "$dir/equal-new.dll" "$files/v1.dll" && fail "equal versions replaced a newer file"
  same_file "no versions, older file replaced" "$dir/none-old.dll" "$files/none.dll"
  cmp -s "$dir/none-new.dll" "$files/none.dll" && fail "no versions: a newer file was replaced"
  same_file "the cursor after kept files" "$dir/last.txt" "$files/last.txt"
  local kept
  kept=$(install_record Files | grep -cE '\\(skip|askno|older|equal-new|none-new)\.' || true)
  expect_eq "kept files recorded" "$kept" 0
}

# hold_file WINDOWS-PATH HOST-PATH: a program of the tests holds the file
# open without sharing until hold_release.
hold_file() {
  cp "$INSTALL_HELPERS/qzholdfile.exe" "$E2E_APP/"
  (cd "$E2E_APP" && exec timeout -k 5 120 wine qzholdfile.exe "$1") &
  HOLD_PID=$!
  HOLD_HOST=$2
  wait_until 300 test -f "$HOLD_HOST.held" || fail "the file was not held"
}
hold_release() {
  touch "$HOLD_HOST.release"
  wait "$HOLD_PID" || true
  rm -f "$HOLD_HOST.held" "$HOLD_HOST.release"
}

# A file held open by another program: the extraction fails with message
# 14; Retry after the program let go installs it, Ignore passes it over
# (exit code 3), and the other files are installed either way.
install_retry_ignore() {
  install_project held 'Uninstall=1\r\n' \
    '0=<InstallDir>\held.txt?files/held.txt?Overwrite?Yes\r\n1=<InstallDir>\after.txt?files/after.txt?Overwrite?Yes\r\n'
  sed -i 's/\\r\\n/\r\n/g' "$INSTALL_PROJECT/setup.ini"
  printf 'packaged\r\n' >"$INSTALL_PROJECT/files/held.txt"
  printf 'after\r\n' >"$INSTALL_PROJECT/files/after.txt"
  e2e_pack "$INSTALL_PROJECT" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  local dir
  dir=$(install_dir)
  mkdir -p "$dir"
  local held='C:\Program Files\E2E Install\held.txt'

  hold_file "$held" "$dir/held.txt"
  e2e_start /s
  drive 'wait-msgbox 30000' 'expect-caption Setup' \
        'expect-text-has MsgText "Error creating file:\r\nC:\\Program Files\\E2E Install\\held.txt\r\n"'
  hold_release
  drive 'wait-msgbox 1000' 'click IDRETRY' 'wait-gone 10000'
  expect_exit 0
  expect_eq "held.txt after Retry" "$(cat "$dir/held.txt")" $'packaged\r'
  expect_eq after.txt "$(cat "$dir/after.txt")" $'after\r'

  rm -rf "$dir"
  mkdir -p "$dir"
  hold_file "$held" "$dir/held.txt"
  e2e_start /s
  drive 'wait-msgbox 30000' 'click IDRETRY' 'wait-gone 10000' 'wait-msgbox 30000' 'click IDIGNORE' 'wait-gone 10000'
  expect_exit 3
  hold_release
  expect_eq "held.txt after Ignore" "$(cat "$dir/held.txt")" ""
  expect_eq after.txt "$(cat "$dir/after.txt")" $'after\r'
  install_record Files | grep -qF 'held.txt' && fail "an ignored file was recorded"
  expect_eq "work folders left" "$(work_folders)" ""
}

# install_cancel HOW: Cancel (HOW "click") or Escape (HOW "escape") while a
# large file's cabinet is copied: the process ends with exit code 2, the
# work folder is gone, the record in the folder is unchanged and the file
# installed before the cancel is gone again (the folder was there before).
install_cancel() {
  install_project cancel 'Uninstall=1\r\nDialogReady=1\r\nDialogFinish=1\r\n' \
    '0=<InstallDir>\small.txt?files/small.txt?Overwrite?Yes\r\n1=<InstallDir>\large.bin?files/large.bin?Overwrite?Yes\r\n'
  sed -i 's/\\r\\n/\r\n/g' "$INSTALL_PROJECT/setup.ini"
  printf 'small\r\n' >"$INSTALL_PROJECT/files/small.txt"
  # Random bytes do not compress: the cabinet is as large as the file.
  head -c $((96 * 1024 * 1024)) /dev/urandom >"$INSTALL_PROJECT/files/large.bin"
  e2e_pack "$INSTALL_PROJECT" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  rm -f "$INSTALL_PROJECT/files/large.bin"
  local dir
  dir=$(install_dir)
  mkdir -p "$dir"
  printf '[Files]\r\n0=earlier\r\n' >"$dir/Uninstall.ini"

  e2e_start
  local cancel='click BtnCancel'
  [ "$1" = escape ] && cancel='key Escape'
  # Once small.txt is installed and large.bin is being copied.
  drive 'wait-window TForm1 30000' 'expect-text BtnNext "&Install"' 'click BtnNext' \
        'expect-text-has Label14 "large.bin"' "$cancel" 'wait-msgbox 30000' 'click IDYES' 'wait-no-window TForm1 30000'
  expect_exit 2
  expect_eq "work folders left" "$(work_folders)" ""
  expect_eq "the record in the folder" "$(cat "$dir/Uninstall.ini")" $'[Files]\r\n0=earlier\r'
  expect_eq "the folder after the rollback" "$(ls -A "$dir")" "Uninstall.ini"
}

# A cancel confirmed after the last file was copied (while the registry
# lines pause): the run finishes its actions and the record, then setup ends
# with 2, without the finish page and its checked launch option.
install_late_cancel() {
  local registry='[Registry]\r\n' i
  for i in $(seq 0 49); do
    registry+="$i=HKEY_CURRENT_USER*?Software\\qzsetup-tests\\late*?v$i*?REG_SZ*?x*?Yes*?Yes\\r\\n"
  done
  install_project late 'Uninstall=1\r\nDialogReady=1\r\nDialogFinish=1\r\nLaunchFile=1\r\nLaunchFileChecked=1\r\nLaunchFileName=<InstallDir>\launched.exe\r\n' \
    '0=<InstallDir>\a.txt?files/a.txt?Overwrite?Yes\r\n1=<InstallDir>\launched.exe?files/launched.exe?Overwrite?Yes\r\n' \
    "$registry"
  sed -i 's/\\r\\n/\r\n/g' "$INSTALL_PROJECT/setup.ini"
  printf 'a\r\n' >"$INSTALL_PROJECT/files/a.txt"
  cp "$QZ_DRIVER_DIR/qzlaunched.exe" "$INSTALL_PROJECT/files/launched.exe"
  e2e_pack "$INSTALL_PROJECT" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  e2e_start
  drive 'wait-window TForm1 30000' 'expect-text BtnNext "&Install"' 'click BtnNext' 'settle 30000' \
        'expect-text Label8 "Creating registry entries..."' 'click BtnCancel' 'wait-msgbox 30000' 'click IDYES' \
        'wait-no-window TForm1 30000'
  expect_exit 2
  expect_eq "work folders left" "$(work_folders)" ""
  expect_eq "values written" "$(wine reg query 'HKCU\Software\qzsetup-tests\late' 2>/dev/null | grep -c REG_SZ)" 50
  install_record Files | grep -q 'a\.txt$' || fail "the record lacks a.txt"
  sleep 1
  [ ! -e "$(install_dir)/launched.txt" ] || fail "the launch option ran after a cancel"
}

# Two installations into one folder: the second adds its own entries after
# the first's and lists nothing twice.
install_merge() {
  install_project first 'Uninstall=1\r\n' \
    '0=<InstallDir>\a.txt?files/a.txt?Overwrite?Yes\r\n1=<InstallDir>\sub\b.txt?files/b.txt?Overwrite?Yes\r\n'
  sed -i 's/\\r\\n/\r\n/g' "$INSTALL_PROJECT/setup.ini"
  printf 'a\r\n' >"$INSTALL_PROJECT/files/a.txt"
  printf 'b\r\n' >"$INSTALL_PROJECT/files/b.txt"
  e2e_pack "$INSTALL_PROJECT" "$E2E_DIR/first.exe"
  install_project second 'Uninstall=1\r\n' \
    '0=<InstallDir>\sub\b.txt?files/b.txt?Overwrite?Yes\r\n1=<InstallDir>\more\c.txt?files/c.txt?Overwrite?Yes\r\n'
  sed -i 's/\\r\\n/\r\n/g' "$INSTALL_PROJECT/setup.ini"
  printf 'b2\r\n' >"$INSTALL_PROJECT/files/b.txt"
  printf 'c\r\n' >"$INSTALL_PROJECT/files/c.txt"
  e2e_pack "$INSTALL_PROJECT" "$E2E_DIR/second.exe"

  e2e_place "$E2E_DIR/first.exe"
  e2e_start /s
  expect_exit 0
  e2e_place "$E2E_DIR/second.exe"
  e2e_start /s
  expect_exit 0
  local w='C:\Program Files\E2E Install'
  expect_eq "merged files" "$(install_record Files)" "$w\\Uninstall.ini
$w\\a.txt
$w\\sub\\b.txt
$w\\Uninstall.exe
$w\\more\\c.txt"
  expect_eq "merged folders" "$(install_record Folders)" "$w
$w\\sub
$w\\more"
  expect_eq "b.txt from the second" "$(cat "$(install_dir)/sub/b.txt")" $'b2\r'
}

# install_finish ERRORS: the wizard's last pages; with errors (a line of
# [Others] naming a missing file) the finish page warns and the exit code is 3.
# "no-page": DialogFinish=0, so the finish page closes itself at once and its
# checked option (launch the application) still runs.
install_finish() {
  local others='' finish='DialogFinish=1\r\n' files='0=<InstallDir>\a.txt?files/a.txt?Overwrite?Yes\r\n'
  [ "$1" = errors ] && others='[Others]\r\n0=Font*?<InstallDir>\missing.ttf*?No\r\n'
  if [ "$1" = no-page ]; then
    finish='DialogFinish=0\r\nLaunchFile=1\r\nLaunchFileChecked=1\r\nLaunchFileName=<InstallDir>\launched.exe\r\n'
    files+='1=<InstallDir>\launched.exe?files/launched.exe?Overwrite?Yes\r\n'
  fi
  install_project finish "Uninstall=1\\r\\nDialogReady=1\\r\\n$finish" "$files" "$others"
  sed -i 's/\\r\\n/\r\n/g' "$INSTALL_PROJECT/setup.ini"
  printf 'a\r\n' >"$INSTALL_PROJECT/files/a.txt"
  [ "$1" = no-page ] && cp "$QZ_DRIVER_DIR/qzlaunched.exe" "$INSTALL_PROJECT/files/launched.exe"
  e2e_pack "$INSTALL_PROJECT" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  e2e_start
  if [ "$1" = errors ]; then
    drive 'wait-window TForm1 30000' 'click BtnNext' 'wait-msgbox 30000' \
          'expect-text MsgText "File not found:\r\nC:\\Program Files\\E2E Install\\missing.ttf"' 'click IDOK' \
          'wait-gone 10000' 'wait-window TForm1 10000' \
          'expect-text-has Label2 "Some parts of the installation could not be completed."' \
          'expect-text BtnNext "&Finish"' 'click BtnNext' 'wait-no-window TForm1 30000'
    expect_exit 3
  elif [ "$1" = no-page ]; then
    drive 'wait-window TForm1 30000' 'click BtnNext' 'wait-no-window TForm1 30000'
    expect_exit 0
    wait_until 300 test -s "$(install_dir)/launched.txt" || fail "the checked launch option did not run"
  else
    drive 'wait-window TForm1 30000' 'click BtnNext' 'expect-text BtnNext "&Finish"' \
          'expect-text-has Label2 "Click Finish to exit Setup."' 'click BtnNext' 'wait-no-window TForm1 30000'
    expect_exit 0
  fi
  expect_eq "work folders left" "$(work_folders)" ""
  expect_eq a.txt "$(cat "$(install_dir)/a.txt")" $'a\r'
}

e2e_scenario install-silent-files install_silent_files
e2e_scenario install-modes install_modes
e2e_scenario install-retry-ignore install_retry_ignore
e2e_scenario install-cancel install_cancel click
e2e_scenario install-cancel-escape install_cancel escape
e2e_scenario install-late-cancel install_late_cancel
e2e_scenario install-merge install_merge
e2e_scenario install-finish install_finish clean
e2e_scenario install-finish-errors install_finish errors
e2e_scenario install-finish-no-page install_finish no-page

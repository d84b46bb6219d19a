# shellcheck shell=bash
# The uninstaller end to end, on a 32-bit and a 64-bit prefix: a package
# that uses every kind of install action (fixtures/removal) is installed by
# setup.exe /s and removed again by the Uninstall.exe it carries
#   removal-silent-*       Uninstall.exe /s /log=FILE
#   removal-list-*         through Wine's own program list (wine uninstaller --remove)
#   removal-interactive-*  its questions answered through the driver
# after which the prefix's files (Start menu and desktop among them) and
# its whole registry are as they were before the installation, apart from
# what removal_compare names (the record's seal under HKLM\Software\qzsetup
# goes with it). removal-upgrade: a newer setup with PromptUninstall=1
# removes the older version through its uninstaller and installs itself.
# removal-untrusted-*: a record changed after the installation is obeyed
# only inside its folder; removal-resealed: the route for a record without
# a seal that an administrator has checked.

REMOVAL_NAME='E2E Removal'
REMOVAL_KEY="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$REMOVAL_NAME"

# removal_snapshot NAME: the prefix's files and folders below drive_c (but
# C:\pkg, the test's own folder, and the user's Temp) and the registry,
# exported whole and flattened to one sorted line per key and per value.
removal_snapshot() {
  local out=$E2E_DIR/$1
  (cd "$WINEPREFIX/drive_c" &&
    find . -mindepth 1 \( -path ./pkg -o -path './users/*/Temp' -o -path './users/*/AppData/Local/Temp' \) -prune \
      -o -printf '%y %p\n' | LC_ALL=C sort) >"$out.files"
  rm -f "$E2E_APP/snapshot.reg"
  wine regedit /E 'C:\pkg\snapshot.reg' >/dev/null 2>&1 || fail "regedit could not export the registry"
  python3 - "$E2E_APP/snapshot.reg" >"$out.reg" <<'PY'
import sys
text = open(sys.argv[1], 'rb').read().decode('utf-16')
lines, key, pending = [], None, ''
for raw in text.splitlines():
    line = pending + raw.strip() if pending else raw.rstrip()
    if line.endswith('\\') and not line.startswith('['):
        pending = line[:-1]
        continue
    pending = ''
    if line.startswith('[') and line.endswith(']'):
        key = line[1:-1]
        lines.append(key)
    elif key and line and not line.startswith(';') and not line.startswith('#'):
        lines.append(key + '\t' + line)
print('\n'.join(sorted(set(lines))))
PY
}

# removal_diff NAME: what changed between the snapshots "before" and NAME,
# as "+ line" and "- line", files first.
removal_diff() {
  local what
  for what in files reg; do
    diff "$E2E_DIR/before.$what" "$E2E_DIR/$1.$what" | sed -n 's/^> /+ /p; s/^< /- /p'
  done
}

# removal_install ARCH: a fresh prefix of ARCH with the package, the
# snapshot "before", then setup.exe /s.
removal_install() {
  actions_prefix "$1"
  REMOVAL_DIR="$ACTIONS_PF\\$REMOVAL_NAME" REMOVAL_DIR_HOST="$ACTIONS_PF_HOST/$REMOVAL_NAME"
  actions_project removal
  e2e_pack "$ACTIONS_PROJECT" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  cp "$ACTIONS_HELPERS/qzmarker.exe" "$E2E_APP/"
  # What the installation changes and its removal must give back: an INI
  # file and a variable that were there before.
  printf '[Main]\r\nKeep=1\r\n' >"$E2E_APP/existing.ini"
  wine reg add 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v QZ_E2E_EXISTING /d before /f \
    >/dev/null
  wineserver -w
  removal_snapshot before

  e2e_start /s
  expect_exit 0
  [ -f "$REMOVAL_DIR_HOST/Uninstall.exe" ] || fail "qzpack did not add Uninstall.exe"
  [ -f "$REMOVAL_DIR_HOST/Uninstall.ini" ] || fail "no uninstall record"
  expect_eq "UninstallString" "$(reg_data 32 "$REMOVAL_KEY" UninstallString)" \
    "REG_SZ $REMOVAL_DIR\\Uninstall.exe"
  expect_reg 32 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE "REG_SZ $REMOVAL_DIR\\qz.scr"
  expect_eq "existing.ini" "$(tr -d '\r' <"$E2E_APP/existing.ini")" $'[Main]\nKeep=1\nAdded=1.0'
}

# removal_gone: the uninstaller and its helper have ended (the helper
# removes Uninstall.exe and its folder after the original ended).
removal_gone() {
  wait_until 300 test ! -e "$REMOVAL_DIR_HOST" || fail "the installation folder is still there: $(ls -la "$REMOVAL_DIR_HOST")"
  wineserver -w
}

# removal_check: what the record's commands and undoing left, then the
# prefix against its snapshot "before".
removal_check() {
  expect_eq "before-uninstall.txt" "$(tr -d '\r' <"$E2E_APP/before-uninstall.txt")" $'before\nE2E\nRemoval'
  expect_eq "after-uninstall.txt" "$(tr -d '\r' <"$E2E_APP/after-uninstall.txt")" 'after'
  expect_eq "existing.ini" "$(tr -d '\r' <"$E2E_APP/existing.ini")" $'[Main]\nKeep=1'
  expect_reg 32 'HKLM\Software\qzsetup-tests\qzselfreg.dll' Unregistered "REG_SZ $REMOVAL_DIR\\qzselfreg.dll"
  expect_eq "work folders left" "$(work_folders)" ""
  # The copy in its folder in TEMP goes at the next start of Windows, as the
  # helper that ran from it could not remove itself.
  local pending folder
  pending=$(reg_data 32 'HKLM\System\CurrentControlSet\Control\Session Manager' PendingFileRenameOperations || true)
  for folder in "$E2E_TEMP"/QZU*; do
    [ -e "$folder" ] || continue
    [[ ${pending,,} == *"$(basename "${folder,,}")\\qzuninstall.exe"* ]] ||
      fail "$(basename "$folder")\\QZUninstall.exe is left in TEMP and not marked for deletion ($pending)"
  done
  rm -f "$WINEPREFIX/drive_c/qz-screensaver.txt"  # the Display panel stand-in's record
  wineserver -w
  removal_snapshot after
  removal_compare
}

# removal_compare: the differences between "before" and "after", but
#  - what the test's own helper leaves: qzselfreg.dll's markers (registered,
#    unregistered) under Software\qzsetup-tests;
#  - what the record cannot give back: the installation recorded no earlier
#    wallpaper, so TileWallpaper stays as it set it (and the wallpaper
#    itself, emptied);
#  - the deletions left to the next start of Windows (PendingFileRenameOperations);
#  - Wine's own bookkeeping, named one by one in removal_wine_own.
removal_compare() {
  local named='Software\\(Wow6432Node\\)?qzsetup-tests|Control Panel\\Desktop."(Wallpaper|TileWallpaper)"='
  named+='|Session Manager.*PendingFileRenameOperations|'"$(removal_wine_own)"
  removal_diff after | grep -E "$named" | sed 's/^/named: /' || true
  local left
  left=$(removal_diff after | grep -Ev "$named" || true)
  [ -z "$left" ] || fail "the prefix differs from before the installation:"$'\n'"$left"
  echo "ok: files, Start menu, desktop and registry as before"
}

# Wine's own changes between two snapshots of a prefix in which programs
# ran: an extended regular expression.
removal_wine_own() {
  local patterns=(
    # The display adapters' and monitors' device classes, which Wine's
    # display driver writes anew (a new DriverDateData) each time it starts.
    'Control\\Class\\\{4D36E968-E325-11CE-BFC1-08002BE10318\}'
    'Control\\Class\\\{4D36E96E-E325-11CE-BFC1-08002BE10318\}'
    # The console's settings, made when the first console program runs.
    'HKEY_USERS\\S-1-5-21-[0-9-]+\\Console'
  )
  local IFS='|'
  printf '%s' "${patterns[*]}"
}

# removal_log: the log that /log=FILE asked for holds the start and the end
# of each of the three processes of a removal (the original, its copy in
# TEMP, the helper that removes what the two held) and the record read.
removal_log() {
  local log=$E2E_APP/removal.log role
  [ -f "$log" ] || fail "Uninstall.exe /log=C:\\pkg\\removal.log wrote no log"
  local text
  text=$(tr -d '\r' <"$log")
  for role in original copy helper; do
    grep -qE "Uninstaller [^ ]+ \($role\): " <<<"$text" || fail "the log has no start of the $role:"$'\n'"$text"
    grep -qE "Uninstaller \($role\) exit code 0\$" <<<"$text" || fail "the log has no end of the $role:"$'\n'"$text"
  done
  grep -qF "Record: $REMOVAL_DIR\\Uninstall.ini" <<<"$text" || fail "the log does not name the record:"$'\n'"$text"
  echo "ok: one log of the original, the copy and the helper"
}

removal_silent() {
  removal_install "$1"
  e2e_start_program "$REMOVAL_DIR\\Uninstall.exe" /s '/log=C:\pkg\removal.log'
  expect_exit 0
  removal_gone
  removal_check
  removal_log
}

# Wine's program list starts the entry's UninstallString; the uninstaller
# asks as it does when a user clicks Uninstall.
removal_list() {
  removal_install "$1"
  (cd "$E2E_APP" && exec timeout -k 5 90 wine uninstaller --remove "$REMOVAL_NAME") &
  E2E_SETUP_PID=$!
  drive 'wait-msgbox 60000' "expect-caption \"$REMOVAL_NAME 1.0 Uninstall\"" 'click IDYES' 'wait-gone 10000'
  drive 'wait-msgbox 60000' "expect-text MsgText \"$REMOVAL_NAME was successfully removed from your computer.\"" \
        'click IDOK'
  expect_exit 0
  removal_gone
  removal_check
}

removal_interactive() {
  removal_install "$1"
  e2e_start_program "$REMOVAL_DIR\\Uninstall.exe"
  drive 'wait-msgbox 60000' "expect-caption \"$REMOVAL_NAME 1.0 Uninstall\"" 'expect-owner none' \
        "expect-text MsgText \"Are you sure you want to completely remove $REMOVAL_NAME and all of its components?\"" \
        'click IDYES' 'wait-gone 10000'
  drive 'wait-msgbox 60000' "expect-text MsgText \"$REMOVAL_NAME was successfully removed from your computer.\""
  screenshot "removal-done-$1"
  drive 'wait-msgbox 1000' 'click IDOK'
  expect_exit 0
  removal_gone
  removal_check
}

e2e_scenario removal-silent-win32 removal_silent win32
e2e_scenario removal-silent-win64 removal_silent win64
e2e_scenario removal-list-win32 removal_list win32
e2e_scenario removal-list-win64 removal_list win64
e2e_scenario removal-interactive-win32 removal_interactive win32
e2e_scenario removal-interactive-win64 removal_interactive win64

# upgrade_project VERSION FILE: "E2E Upgrade" at that version, installing
# FILE and a shortcut to it, with an uninstaller and the Add/Remove entry;
# a newer version asks to uninstall the older one first.
upgrade_project() {
  local project=$E2E_DIR/upgrade-$1
  mkdir -p "$project"
  printf 'version %s\r\n' "$1" >"$project/$2"
  printf '%s\r\n' '[Setup]' 'AppName=E2E Upgrade' "AppVersion=$1" 'InstallationPath=<ProgramFiles>\E2E Upgrade' \
    'ProgramGroup=E2E Upgrade' 'Uninstall=1' 'ShowAddRemove=1' 'UpgradeMode=0' 'PromptUninstall=1' 'DisableUpdate=0' \
    'DialogFinish=0' '[Files]' "0=<InstallDir>\\$2?$2?Overwrite?Yes" '[Shortcuts]' \
    "0=<ProgramGroup>\\$2.lnk*?<InstallDir>\\$2*?*?*?*?*?0*?Normal" >"$project/setup.ini"
  e2e_pack "$project" "$E2E_DIR/setup-$1.exe"
}

# A newer setup with PromptUninstall=1 over an installed older version: Yes
# runs the older version's Uninstall.exe, which asks and removes it; setup
# waits for QZUninstall.exe to end, finds the entry gone and installs.
removal_upgrade() {
  upgrade_project 1.0 old.txt
  upgrade_project 2.0 new.txt
  local dir="$WINEPREFIX/drive_c/Program Files/E2E Upgrade" key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\E2E Upgrade'
  e2e_place "$E2E_DIR/setup-1.0.exe"
  e2e_start /s
  expect_exit 0
  [ -f "$dir/old.txt" ] && [ -f "$dir/Uninstall.exe" ] || fail "version 1.0 was not installed"

  e2e_place "$E2E_DIR/setup-2.0.exe"
  e2e_start /s
  drive 'wait-msgbox 60000' 'expect-caption "Setup - E2E Upgrade 2.0"' 'click IDYES' 'wait-gone 10000'
  drive 'wait-msgbox 60000' 'expect-caption "E2E Upgrade 1.0 Uninstall"' 'click IDYES' 'wait-gone 10000'
  drive 'wait-msgbox 60000' 'expect-text MsgText "E2E Upgrade was successfully removed from your computer."' \
        'click IDOK'
  expect_exit 0
  [ ! -e "$dir/old.txt" ] || fail "version 1.0's file is left"
  [ -f "$dir/new.txt" ] && [ -f "$dir/Uninstall.exe" ] || fail "version 2.0 was not installed"
  expect_eq "DisplayVersion" "$(reg_data 32 "$key" DisplayVersion)" "REG_SZ 2.0"
  local menu
  menu=$(find "$WINEPREFIX/drive_c/users" -type d -path '*Start Menu/Programs/E2E Upgrade' | head -1)
  expect_eq "the program group" "$(ls "$menu")" "new.txt.lnk"
  grep -q 'old.txt' "$dir/Uninstall.ini" && fail "the new record still lists version 1.0's file"
  expect_eq "work folders left" "$(work_folders)" ""
}

e2e_scenario removal-upgrade removal_upgrade

# removal_seal_name: the value that holds the seal of the installed record
# (its path upper-cased) in HKLM\Software\qzsetup\Records, in the 32-bit
# view where both programs keep it.
REMOVAL_SEALS='HKLM\Software\qzsetup\Records'
removal_seal_name() { printf '%s\\UNINSTALL.INI' "${REMOVAL_DIR^^}"; }

# removal_changed_record: the installed record with a command that would
# leave C:\pkg\planted.txt and a file outside the installation folder,
# C:\pkg\outside.txt, which exists.
removal_changed_record() {
  printf 'the user\x27s\r\n' >"$E2E_APP/outside.txt"
  python3 - "$REMOVAL_DIR_HOST/Uninstall.ini" <<'PY'
import sys
path = sys.argv[1]
text = open(path, 'rb').read().decode('latin-1')
command = '90=C:\\pkg\\qzmarker.exe*?"C:\\pkg\\planted.txt" planted*?Hide*?Yes\r\n'
for section, line in (('[ExecBeforeUninstall]\r\n', command), ('[Files]\r\n', '90=C:\\pkg\\outside.txt\r\n')):
    assert section in text, section
    text = text.replace(section, section + line, 1)
open(path, 'wb').write(text.encode('latin-1'))
PY
}

removal_untrusted() {
  removal_install "$1"
  [ -n "$(reg_data 32 "$REMOVAL_SEALS" "$(removal_seal_name)")" ] || fail "setup wrote no seal of the record"
  removal_changed_record
  e2e_start_program "$REMOVAL_DIR\\Uninstall.exe" /s '/log=C:\pkg\removal.log'
  expect_exit 3
  wait_until 120 test ! -e "$REMOVAL_DIR_HOST/qzmarker.exe" || fail "the installation's own files are left"
  wineserver -w
  [ ! -e "$E2E_APP/planted.txt" ] || fail "the command added to the record ran"
  [ ! -e "$E2E_APP/before-uninstall.txt" ] || fail "a command of the changed record ran"
  expect_eq "outside.txt" "$(tr -d '\r' <"$E2E_APP/outside.txt")" "the user's"
  [ ! -e "$REMOVAL_DIR_HOST/docs/deep/notes.txt" ] || fail "a file inside the installation folder is left"
  expect_reg 32 'HKLM\Software\qzsetup-e2e-removal\Actions' Number 'REG_DWORD 0x2a'
  local text
  text=$(tr -d '\r' <"$E2E_APP/removal.log")
  grep -qF 'Record seal: does not match (changed after installation)' <<<"$text" ||
    fail "the log does not say why:"$'\n'"$text"
  grep -qF 'Passed over (untrusted record): command C:\pkg\qzmarker.exe "C:\pkg\planted.txt" planted' <<<"$text" ||
    fail "the log does not name the command passed over:"$'\n'"$text"
  grep -qF 'Passed over (untrusted record): file C:\pkg\outside.txt' <<<"$text" ||
    fail "the log does not name the file passed over:"$'\n'"$text"
  grep -qF "Removed file $REMOVAL_DIR\\qzselfreg.dll" <<<"$text" || fail "the log does not name a removed file:"$'\n'"$text"
  echo "ok: nothing outside the installation folder touched, exit 3, the log says why"
}

# A record without a seal (as an earlier setup left it) that an
# administrator checked and sealed by hand, as docs/uninstall.md says: the
# uninstaller then removes all of it.
removal_resealed() {
  removal_install win32
  wine reg delete "$REMOVAL_SEALS" /va /f /reg:32 >/dev/null 2>&1 || fail "no seal to delete"
  local digest
  digest=$(sha256sum "$REMOVAL_DIR_HOST/Uninstall.ini" | cut -d' ' -f1)
  wine reg add "$REMOVAL_SEALS" /v "$(removal_seal_name)" /d "$digest" /f /reg:32 >/dev/null ||
    fail "the seal could not be written"
  e2e_start_program "$REMOVAL_DIR\\Uninstall.exe" /s '/log=C:\pkg\removal.log'
  expect_exit 0
  removal_gone
  removal_check
}

e2e_scenario removal-untrusted-win32 removal_untrusted win32
e2e_scenario removal-untrusted-win64 removal_untrusted win64
e2e_scenario removal-resealed removal_resealed

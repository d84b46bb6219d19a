# shellcheck shell=bash
# A fatal stop of an installation over an earlier one puts everything back:
# the earlier files (the ones the new version replaced too), the earlier
# record and Add/Remove entry byte for byte, and no file, folder or key of
# the new version stays. Exit code 2 still says "stopped part-way".

ROLLBACK_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\E2E Rollback'

# rollback_project NAME VERSION FILES-LINES [MORE-SECTIONS]: a project in
# E2E_DIR/NAME installing into C:\Program Files\E2E Rollback, with its record
# and Add/Remove entry; its files/ is filled by the caller.
rollback_project() {
  local project=$E2E_DIR/$1
  mkdir -p "$project/files"
  printf '[Setup]\r\nAppName=E2E Rollback\r\nAppVersion=%s\r\nCompanyName=qzsetup tests\r\n' "$2" >"$project/setup.ini"
  printf 'InstallationPath=<ProgramFiles>\\E2E Rollback\r\nUninstall=1\r\nShowAddRemove=1\r\n' >>"$project/setup.ini"
  printf 'DialogReady=1\r\nDialogFinish=1\r\nUpgradeMode=1\r\nDisableUpdate=0\r\n[Files]\r\n%s%s' "$3" "${4:-}" \
    >>"$project/setup.ini"
  sed -i 's/\\r\\n/\r\n/g' "$project/setup.ini"
  ROLLBACK_PROJECT=$project
}

rollback_dir() { printf '%s\n' "$WINEPREFIX/drive_c/Program Files/E2E Rollback"; }

# Version 1, installed silently: two files, a registry value to remove.
rollback_install_version1() {
  rollback_project v1 1.0 \
    '0=<InstallDir>\a.txt?files/a.txt?Overwrite?Yes\r\n1=<InstallDir>\sub\b.txt?files/b.txt?Overwrite?Yes\r\n' \
    '[Registry]\r\n0=HKEY_LOCAL_MACHINE*?Software\qzsetup-tests\rollback*?Version*?REG_SZ*?1*?Yes*?Yes\r\n'
  printf 'a of version 1\r\n' >"$ROLLBACK_PROJECT/files/a.txt"
  printf 'b of version 1\r\n' >"$ROLLBACK_PROJECT/files/b.txt"
  e2e_pack "$ROLLBACK_PROJECT" "$E2E_DIR/v1.exe"
  e2e_place "$E2E_DIR/v1.exe"
  e2e_start /s
  expect_exit 0
  [ -f "$(rollback_dir)/Uninstall.exe" ] || fail "version 1 lacks its uninstaller"
}

# What stands of the earlier installation: its folder (a copy), its
# Add/Remove entry and the tests' key, as reg prints them.
rollback_snapshot() {
  rm -rf "$E2E_DIR/before"
  cp -a "$(rollback_dir)" "$E2E_DIR/before"
  wine reg query "$ROLLBACK_KEY" >"$E2E_DIR/entry-before.txt"
  wine reg query 'HKLM\Software\qzsetup-tests\rollback' >"$E2E_DIR/values-before.txt"
}

# Everything as the snapshot has it, and nothing more.
rollback_expect_restored() {
  local dir
  dir=$(rollback_dir)
  diff -r "$E2E_DIR/before" "$dir" || fail "the installation folder is not as it was"
  echo "ok: the folder byte for byte as before (the replaced files included)"
  cmp -s "$E2E_DIR/before/Uninstall.ini" "$dir/Uninstall.ini" || fail "the record changed"
  wine reg query "$ROLLBACK_KEY" >"$E2E_DIR/entry-after.txt"
  cmp -s "$E2E_DIR/entry-before.txt" "$E2E_DIR/entry-after.txt" || fail "the Add/Remove entry changed"
  echo "ok: the Add/Remove entry as before"
  wine reg query 'HKLM\Software\qzsetup-tests\rollback' >"$E2E_DIR/values-after.txt"
  cmp -s "$E2E_DIR/values-before.txt" "$E2E_DIR/values-after.txt" || fail "the earlier registry value changed"
  expect_eq "work folders left" "$(work_folders)" ""
}

# Version 2 replaces a.txt (and the uninstaller), makes a new folder with a
# file, then meets a destination whose folder cannot be made (a file of
# version 1 stands where the folder would go): message 13, exit 2, and
# everything as before. The log tells what was rolled back.
rollback_folder() {
  rollback_install_version1
  rollback_project v2 2.0 \
    '0=<InstallDir>\a.txt?files/a.txt?Overwrite?Yes\r\n1=<InstallDir>\new\c.txt?files/c.txt?Overwrite?No\r\n2=<InstallDir>\sub\b.txt\d.txt?files/d.txt?Overwrite?Yes\r\n'
  printf 'a of version 2\r\n' >"$ROLLBACK_PROJECT/files/a.txt"
  printf 'c\r\n' >"$ROLLBACK_PROJECT/files/c.txt"
  printf 'd\r\n' >"$ROLLBACK_PROJECT/files/d.txt"
  e2e_pack "$ROLLBACK_PROJECT" "$E2E_DIR/v2.exe"
  rollback_snapshot

  e2e_place "$E2E_DIR/v2.exe"
  e2e_start /s /suppressmsgboxes '/log=C:\rollback.txt'
  expect_exit 2
  rollback_expect_restored
  local log=$WINEPREFIX/drive_c/rollback.txt
  tr -d '\r' <"$log" | tail -n 12
  grep -qF 'Put back the earlier file C:\Program Files\E2E Rollback\a.txt' "$log" || fail "the log lacks the put-back"
  grep -qF 'Removed folder C:\Program Files\E2E Rollback\new' "$log" || fail "the log lacks the new folder"
  grep -qF 'Rolled back: the machine is as it was before this installation' "$log" || fail "the log lacks the end"
}

# A confirmed Cancel while a large file of version 2 is copied, after a.txt
# was replaced and a new folder made: the same, without a message.
rollback_cancel() {
  rollback_install_version1
  rollback_project v2 2.0 \
    '0=<InstallDir>\a.txt?files/a.txt?Overwrite?Yes\r\n1=<InstallDir>\new\c.txt?files/c.txt?Overwrite?Yes\r\n2=<InstallDir>\large.bin?files/large.bin?Overwrite?Yes\r\n'
  printf 'a of version 2\r\n' >"$ROLLBACK_PROJECT/files/a.txt"
  printf 'c\r\n' >"$ROLLBACK_PROJECT/files/c.txt"
  # Random bytes do not compress: the cabinet is as large as the file.
  head -c $((96 * 1024 * 1024)) /dev/urandom >"$ROLLBACK_PROJECT/files/large.bin"
  e2e_pack "$ROLLBACK_PROJECT" "$E2E_DIR/v2.exe"
  rm -f "$ROLLBACK_PROJECT/files/large.bin"
  rollback_snapshot

  e2e_place "$E2E_DIR/v2.exe"
  e2e_start
  # Once a.txt is replaced and c.txt made, while large.bin is copied.
  drive 'wait-window TForm1 30000' 'expect-text BtnNext "&Install"' 'click BtnNext' \
        'expect-text-has Label14 "large.bin"' 'click BtnCancel' 'wait-msgbox 30000' 'click IDYES' \
        'wait-no-window TForm1 30000'
  expect_exit 2
  rollback_expect_restored
}

e2e_scenario rollback-folder rollback_folder
e2e_scenario rollback-cancel rollback_cancel

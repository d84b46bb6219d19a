# shellcheck shell=bash
# The uninstaller's hand-over cannot be forged: the installed, genuine
# Uninstall.exe started by someone else as "the copy" or "the helper" does
# nothing and ends with 1, its reason in the log; what is planted in TEMP
# neither blocks a removal nor is written through. The package and its
# installation are 90-removal.sh's (removal_install).
#   handover-forged-copy    /original= names a record in a user folder
#   handover-forged-helper  /helper with a victim file, and /original= at it
#   handover-planted-temp   a link at %TEMP%\QZUninstall.exe
#   workfolder-all-taken    every QZTMPnnn name taken beforehand, links among them

# handover_intact: the installation is as setup left it.
handover_intact() {
  [ -f "$REMOVAL_DIR_HOST/Uninstall.exe" ] && [ -f "$REMOVAL_DIR_HOST/Uninstall.ini" ] ||
    fail "the installation was touched: $(ls -la "$REMOVAL_DIR_HOST" 2>&1)"
  expect_eq "before-uninstall.txt" "$(ls "$E2E_APP"/before-uninstall.txt 2>/dev/null || true)" ""
  expect_eq "copy folders in TEMP" "$(find "$E2E_TEMP" -maxdepth 1 -name 'QZU*' -printf '%f\n')" ""
}

# handover_refused LOG REASON: the log names the start refused and why.
handover_refused() {
  local text
  text=$(tr -d '\r' <"$E2E_APP/$1")
  grep -qF "Refused: not started by the uninstaller: $2" <<<"$text" ||
    fail "the log does not give the reason \"$2\":"$'\n'"$text"
}

handover_forged_copy() {
  removal_install win32
  # A record a user may write: the genuine one copied, its command run by
  # the uninstaller before anything else, and a file of the user's listed.
  mkdir -p "$E2E_APP/evil"
  cp "$REMOVAL_DIR_HOST/Uninstall.ini" "$E2E_APP/evil/Uninstall.ini"
  printf 'mine\r\n' >"$E2E_APP/evil/victim.txt"
  printf '[Files]\r\n9999=C:\\pkg\\evil\\victim.txt\r\n' >>"$E2E_APP/evil/Uninstall.ini"
  local args
  for args in '/pid=1|no handle of the original process was inherited' \
              '/pid=1 /handle=4|handle 4 is not a process handle' \
              '/pid=1 /handle=8|handle 8 is not a process handle' \
              '/pid=1 /handle=4294967295|no handle of the original process was inherited'; do
    local reason=${args#*|} log="forged-$RANDOM.log"
    # shellcheck disable=SC2086
    e2e_start_program "$REMOVAL_DIR\\Uninstall.exe" /s '/original=C:\pkg\evil\Uninstall.exe' ${args%%|*} \
      "/log=C:\\pkg\\$log"
    expect_exit 1
    handover_refused "$log" "$reason"
    handover_intact
    expect_eq "victim.txt" "$(tr -d '\r' <"$E2E_APP/evil/victim.txt")" "mine"
  done
  echo "ok: a forged copy changes nothing"
}

handover_forged_helper() {
  removal_install win32
  printf 'mine\r\n' >"$E2E_APP/victim.txt"
  # Not silent: a short box says so.
  e2e_start_program "$REMOVAL_DIR\\Uninstall.exe" /helper 'C:\pkg\victim.txt' '/log=C:\pkg\helper1.log'
  drive 'wait-msgbox 60000' 'expect-caption "Uninstall"' 'click IDOK'
  expect_exit 1
  handover_refused helper1.log 'no handle of the original process was inherited'
  e2e_start_program "$REMOVAL_DIR\\Uninstall.exe" /s '/original=C:\pkg\victim.txt' /pid=1 /handle=4 /helper \
    'C:\pkg\victim.txt' '/log=C:\pkg\helper2.log'
  expect_exit 1
  handover_refused helper2.log 'handle 4 is not a process handle'
  expect_eq "victim.txt" "$(tr -d '\r' <"$E2E_APP/victim.txt")" "mine"
  handover_intact
  echo "ok: a forged helper deletes nothing"
}

# Planted beforehand by a process of the same user: a link where the copy
# once went, pointing at a file of the user's, and a file held open there.
handover_planted_temp() {
  removal_install win32
  printf 'mine\r\n' >"$E2E_APP/victim.txt"
  ln -s "$E2E_APP/victim.txt" "$E2E_TEMP/QZUninstall.exe"
  e2e_start_program "$REMOVAL_DIR\\Uninstall.exe" /s '/log=C:\pkg\removal.log'
  expect_exit 0
  removal_gone
  expect_eq "victim.txt" "$(tr -d '\r' <"$E2E_APP/victim.txt")" "mine"
  [ -L "$E2E_TEMP/QZUninstall.exe" ] || fail "the planted link was removed"
  rm -f "$E2E_TEMP/QZUninstall.exe"
  removal_check
  removal_log
  grep -qE 'Starting the copy .*\\QZU[0-9]{8}\\QZUninstall\.exe' <(tr -d '\r' <"$E2E_APP/removal.log") ||
    fail "the copy did not run from a folder of its own"
}

# Every name of the work folder taken beforehand by a process of the same
# user: links to a folder of the user's, folders, files. Setup says so in
# plain words and ends with 1; nothing is written through a link or into a
# planted folder, nothing planted is removed.
workfolder_all_taken() {
  e2e_place "$(e2e_package basic)"
  mkdir -p "$E2E_DIR/victim"
  local n name
  for n in $(seq 0 999); do
    name=$(printf 'QZTMP%03d' "$n")
    case $((n % 3)) in
      0) ln -s "$E2E_DIR/victim" "$E2E_TEMP/$name" ;;
      1) mkdir "$E2E_TEMP/$name" ;;
      2) printf 'planted' >"$E2E_TEMP/$name" ;;
    esac
  done
  e2e_start /s
  drive 'wait-msgbox 30000' 'expect-caption Error' 'expect-text-has MsgText "Setup cannot create its temporary folder in "' \
        'expect-owner none'
  drive 'wait-msgbox 1000' 'click IDOK' 'wait-gone 20000'
  expect_exit 1
  expect_eq "written through the links" "$(ls -A "$E2E_DIR/victim")" ""
  expect_eq "written into the planted folders" "$(find "$E2E_TEMP" -mindepth 2 -path '*/QZTMP*' | head -3)" ""
  expect_eq "planted names" "$(find "$E2E_TEMP" -maxdepth 1 -name 'QZTMP*' | wc -l)" 1000
  echo "ok: no work folder, a true message, nothing written through"
}

e2e_scenario handover-forged-copy handover_forged_copy
e2e_scenario handover-forged-helper handover_forged_helper
e2e_scenario handover-planted-temp handover_planted_temp
e2e_scenario workfolder-all-taken workfolder_all_taken

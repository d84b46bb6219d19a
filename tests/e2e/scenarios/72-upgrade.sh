# shellcheck shell=bash
# An upgrade as an administrator deploys it: version 1 installed by its own
# setup, then version 2 with /s /suppressmsgboxes /log=FILE, which answers
# "uninstall the earlier version first?" with Yes, runs version 1's
# Uninstall.exe silently into the same log, and installs.
#   upgrade-unattended-*       version 1 removed, version 2 installed, exit 0,
#                              one log of both programs (also for a version 2
#                              that only updates, DisableUpdate=1)
#   upgrade-unattended-left    version 1's uninstaller fails (a damaged
#                              record): exit 1, the log says why, no loop
#   upgrade-unattended-foreign an uninstaller that is not ours runs without
#                              switches
#   upgrade-attended-question  without /suppressmsgboxes the question is a box

UPGRADE_NAME='E2E Upgrade72'
UPGRADE_KEY="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$UPGRADE_NAME"

# upgrade72_project VERSION FILE [KEY=VALUE...]: "E2E Upgrade72" at that
# version installing FILE, with its uninstaller and Add/Remove entry, packed
# to E2E_DIR/setup-VERSION.exe; a newer version asks to uninstall an older
# one first.
upgrade72_project() {
  local project=$E2E_DIR/upgrade-$1 version=$1 file=$2
  shift 2
  local keys=("$@")
  [[ " ${keys[*]} " == *" DisableUpdate="* ]] || keys+=(DisableUpdate=0)
  mkdir -p "$project"
  printf 'version %s\r\n' "$version" >"$project/$file"
  printf '%s\r\n' '[Setup]' "AppName=$UPGRADE_NAME" "AppVersion=$version" \
    "InstallationPath=<ProgramFiles>\\$UPGRADE_NAME" "ProgramGroup=$UPGRADE_NAME" 'Uninstall=1' 'ShowAddRemove=1' \
    'UpgradeMode=0' 'PromptUninstall=1' "${keys[@]}" 'DialogFinish=0' '[Files]' \
    "0=<InstallDir>\\$file?$file?Overwrite?Yes" >"$project/setup.ini"
  e2e_pack "$project" "$E2E_DIR/setup-$version.exe"
}

upgrade72_dir() { printf '%s\n' "$WINEPREFIX/drive_c/Program Files/$UPGRADE_NAME"; }

# upgrade72_v1: version 1 installed by its own setup.exe /s.
upgrade72_v1() {
  upgrade72_project 1.0 old.txt
  e2e_place "$E2E_DIR/setup-1.0.exe"
  e2e_start /s
  expect_exit 0
  [ -f "$(upgrade72_dir)/old.txt" ] && [ -f "$(upgrade72_dir)/Uninstall.ini" ] || fail "version 1.0 was not installed"
  expect_eq "DisplayVersion" "$(reg_data 32 "$UPGRADE_KEY" DisplayVersion)" "REG_SZ 1.0"
}

# upgrade72_log: the log of version 2's run, without byte-order mark and
# carriage returns.
upgrade72_log() { tail -c +4 "$E2E_APP/upgrade.log" | tr -d '\r'; }

# upgrade72_expect_lines PATTERN...: each extended regular expression
# matches a line of the log, in this order.
upgrade72_expect_lines() {
  local text pattern i=0
  local -a lines
  text=$(upgrade72_log)
  mapfile -t lines <<<"$text"
  for pattern in "$@"; do
    while [ "$i" -lt "${#lines[@]}" ] && ! [[ ${lines[i]} =~ $pattern ]]; do i=$((i + 1)); done
    [ "$i" -lt "${#lines[@]}" ] || fail "the log lacks, after the lines before: $pattern"$'\n'"$text"
    echo "ok: logged: ${lines[i]}"
    i=$((i + 1))
  done
}

# upgrade_unattended DISABLEUPDATE: version 2 over version 1, unattended.
upgrade_unattended() {
  upgrade72_v1
  upgrade72_project 2.0 new.txt "DisableUpdate=$1"
  e2e_place "$E2E_DIR/setup-2.0.exe"
  e2e_start /s /suppressmsgboxes '/log=C:\pkg\upgrade.log'
  expect_exit 0
  local dir
  dir=$(upgrade72_dir)
  [ ! -e "$dir/old.txt" ] || fail "version 1.0's file is left"
  [ -f "$dir/new.txt" ] && [ -f "$dir/Uninstall.exe" ] || fail "version 2.0 was not installed"
  grep -q 'old.txt' "$dir/Uninstall.ini" && fail "the new record still lists version 1.0's file"
  expect_eq "DisplayVersion" "$(reg_data 32 "$UPGRADE_KEY" DisplayVersion)" "REG_SZ 2.0"
  expect_eq "work folders left" "$(work_folders)" ""
  # Setup's lines, then the uninstaller's three processes in the same file
  # (started with /s and setup's log), then setup's again to its end.
  local exe="C:\\\\Program Files\\\\$UPGRADE_NAME\\\\Uninstall\\.exe"
  upgrade72_expect_lines \
    "^[-0-9: .]+  Setup program [^ ]+: .*/suppressmsgboxes" \
    "  Earlier installation: $exe; uninstalling it first is answered Yes unattended\$" \
    "  Earlier installation: running its uninstaller $exe /s \"/log=C:\\\\pkg\\\\upgrade\\.log\"\$" \
    "  Uninstaller [^ ]+ \(original\): .*/s .*/log=C:\\\\pkg\\\\upgrade\\.log" \
    "  Uninstaller [^ ]+ \(copy\): " \
    "  Removed file $exe|  Removed file C:\\\\Program Files\\\\$UPGRADE_NAME\\\\old\\.txt" \
    "  Uninstaller \(copy\) exit code 0\$" \
    "  Earlier installation: removed by its uninstaller; installing in its place\$" \
    "  File C:\\\\Program Files\\\\$UPGRADE_NAME\\\\new\\.txt .*installed" \
    "  Exit code 0\$"
  local text
  text=$(upgrade72_log)
  grep -qE "  Uninstaller \(original\) exit code 0\$" <<<"$text" || fail "the log lacks the original's end"$'\n'"$text"
  ! grep -q "Message box" <<<"$text" || fail "a box was shown:"$'\n'"$text"
  # The uninstaller added to the file setup held open: one byte-order mark.
  expect_eq "byte-order marks" "$(LC_ALL=C grep -ao $'\xef\xbb\xbf' "$E2E_APP/upgrade.log" | wc -l)" 1
}

# Version 1's uninstaller cannot do its work (its record damaged): setup
# does not ask again, nor loop; it ends with 1 and says why.
upgrade_unattended_left() {
  upgrade72_v1
  local dir
  dir=$(upgrade72_dir)
  printf 'not a record\r\n' >"$dir/Uninstall.ini"
  upgrade72_project 2.0 new.txt
  e2e_place "$E2E_DIR/setup-2.0.exe"
  e2e_start /s /suppressmsgboxes '/log=C:\pkg\upgrade.log'
  expect_exit 1
  [ -f "$dir/old.txt" ] || fail "version 1.0's file is gone"
  [ ! -e "$dir/new.txt" ] || fail "version 2.0 was installed"
  expect_eq "DisplayVersion" "$(reg_data 32 "$UPGRADE_KEY" DisplayVersion)" "REG_SZ 1.0"
  expect_eq "work folders left" "$(work_folders)" ""
  local exe="C:\\\\Program Files\\\\$UPGRADE_NAME\\\\Uninstall\\.exe"
  upgrade72_expect_lines \
    "  Earlier installation: running its uninstaller $exe /s " \
    "  Uninstaller \((original|copy)\) exit code 1\$" \
    "  Earlier installation: still registered after its uninstaller ran \($exe\): ending\$" \
    "  Exit code 1\$"
  expect_eq "uninstaller runs" "$(upgrade72_log | grep -c 'running its uninstaller')" 1
}

# An uninstaller that is not ours (no Uninstall.ini beside it) is started
# without switches; this one removes the entry, and version 2 installs.
upgrade_unattended_foreign() {
  wizard_project UpgradeMode=0 PromptUninstall=1 DisableUpdate=0
  earlier_installation
  e2e_start /s /suppressmsgboxes '/log=C:\pkg\upgrade.log'
  expect_exit 0
  [ -f "$WINEPREFIX/drive_c/Apps/E2E Wizard/uninstalled.txt" ] || fail "the uninstaller did not run"
  # The entry now names the new installation's uninstaller.
  expect_eq "UninstallString" "$(reg_data 32 "$EARLIER_KEY" UninstallString)" \
    'REG_SZ C:\Program Files\E2E Wizard\Uninstall.exe'
  [ -f "$(wizard_installed)/app.txt" ] || fail "app.txt was not installed"
  upgrade72_expect_lines \
    "  Earlier installation: running its uninstaller C:\\\\Apps\\\\E2E Wizard\\\\Uninstall\\.exe\$" \
    "  Exit code 0\$"
}

# Without /suppressmsgboxes the question is a box, even with /s; No ends
# with version 1 untouched.
upgrade_attended_question() {
  upgrade72_v1
  upgrade72_project 2.0 new.txt
  e2e_place "$E2E_DIR/setup-2.0.exe"
  e2e_start /s '/log=C:\pkg\upgrade.log'
  drive 'wait-msgbox 60000' "expect-caption \"Setup - $UPGRADE_NAME 2.0\"" \
        "expect-text MsgText \"An earlier installation of $UPGRADE_NAME was found on this computer.\\r\\n\\r\\nIt must be uninstalled before Setup can continue. Do you want to uninstall it now?\"" \
        'click IDNO' 'wait-gone 10000'
  expect_exit 1
  [ -f "$(upgrade72_dir)/old.txt" ] || fail "version 1.0's file is gone"
  expect_eq "DisplayVersion" "$(reg_data 32 "$UPGRADE_KEY" DisplayVersion)" "REG_SZ 1.0"
  upgrade72_expect_lines "  answer: No\$" "  Exit code 1\$"
}

e2e_scenario upgrade-unattended-full upgrade_unattended 0
e2e_scenario upgrade-unattended-update-only upgrade_unattended 1
e2e_scenario upgrade-unattended-left upgrade_unattended_left
e2e_scenario upgrade-unattended-foreign upgrade_unattended_foreign
e2e_scenario upgrade-attended-question upgrade_attended_question

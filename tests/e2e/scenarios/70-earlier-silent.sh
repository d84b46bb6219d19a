# shellcheck shell=bash
# Start-up meets an earlier installation registered in the prefix, and the
# silent installation.

EARLIER_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\E2E Wizard'

# earlier_installation [GROUPDIR]: an installation of "E2E Wizard" in
# C:\Apps\E2E Wizard with the test uninstaller as its Uninstall.exe, and
# an Uninstall.ini naming GROUPDIR as its Start-menu folder.
earlier_installation() {
  local folder=$WINEPREFIX/drive_c/Apps/E2E\ Wizard
  mkdir -p "$folder"
  cp "$QZ_DRIVER_DIR/qzuninstaller.exe" "$folder/Uninstall.exe"
  [ -z "${1:-}" ] || printf '[General]\r\nProgramGroupDir=%s\r\n' "$1" >"$folder/Uninstall.ini"
  wine reg add "$EARLIER_KEY" /v UninstallString /d 'C:\Apps\E2E Wizard\Uninstall.exe' /f >/dev/null
}

earlier_registered() { wine reg query "$EARLIER_KEY" >/dev/null 2>&1 && echo yes || echo no; }

# PromptUninstall=0: installed over, into the earlier folder and group.
earlier_install_over() {
  wizard_project UpgradeMode=0 PromptUninstall=0 AllUsersMenu=1 DialogWelcome=0 DialogLicense=0 DialogReadme=0 \
    DialogUserInfo=0
  # The all-users programs menu of Wine's shell, spelt in other letter case.
  earlier_installation 'C:\PROGRAMDATA\Microsoft\Windows\Start Menu\Programs\Old Group'
  e2e_start
  drive 'wait-window TForm1 30000' 'click BtnNext' 'expect-state P4 visible' 'expect-text Edit1 "C:\\Apps\\E2E Wizard"' \
        'expect-state Edit1 disabled' 'expect-state Button4 disabled' 'click BtnNext' \
        'expect-state P5 visible' 'expect-count ComboBox1 1' 'expect-text ComboBox1 "Old Group"' \
        'expect-state ComboBox1 disabled' 'expect-state CheckBox2 disabled' \
        'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
  expect_exit 1
  expect_eq "still registered" "$(earlier_registered)" yes
}

# PromptUninstall=1: the question; No ends, Yes runs the uninstaller, which
# removes the entry, and the wizard goes on.
earlier_uninstall_first() {
  wizard_project UpgradeMode=0 PromptUninstall=1 DisableUpdate=0
  earlier_installation
  e2e_start
  drive 'wait-msgbox 30000' 'expect-caption "Setup - E2E Wizard 3.1"' 'expect-owner none' \
        'expect-text MsgText "An earlier installation of E2E Wizard was found on this computer.\r\n\r\nIt must be uninstalled before Setup can continue. Do you want to uninstall it now?"' \
        'click IDNO' 'wait-gone 10000'
  expect_exit 1
  expect_eq "still registered" "$(earlier_registered)" yes
  expect_eq "work folders left" "$(work_folders)" ""

  e2e_start
  drive 'wait-msgbox 30000' 'click IDYES' 'wait-gone 10000' 'wait-window TForm1 30000' 'expect-state ComboLng visible'
  expect_eq "still registered" "$(earlier_registered)" no
  [ -f "$WINEPREFIX/drive_c/Apps/E2E Wizard/uninstalled.txt" ] || fail "the uninstaller did not run"
  drive 'wait-window TForm1 1000' 'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
  expect_exit 1
}

# An uninstallation the user abandons: the uninstaller runs and leaves the
# entry, so the question comes again; No then ends setup.
earlier_uninstall_abandoned() {
  wizard_project UpgradeMode=0 PromptUninstall=1 DisableUpdate=0
  earlier_installation
  : >"$WINEPREFIX/drive_c/Apps/E2E Wizard/refuse.txt"
  e2e_start
  drive 'wait-msgbox 30000' 'click IDYES' 'wait-gone 10000' 'wait-msgbox 30000' \
        'expect-text MsgText "An earlier installation of E2E Wizard was found on this computer.\r\n\r\nIt must be uninstalled before Setup can continue. Do you want to uninstall it now?"' \
        'click IDNO' 'wait-gone 10000'
  expect_exit 1
  [ -f "$WINEPREFIX/drive_c/Apps/E2E Wizard/uninstalled.txt" ] || fail "the uninstaller did not run"
  expect_eq "still registered" "$(earlier_registered)" yes
  expect_eq "work folders left" "$(work_folders)" ""
}

# An update without an earlier installation: message 25 and the end.
earlier_missing_update() {
  wizard_project UpgradeMode=0 DisableUpdate=1
  e2e_start
  drive 'wait-msgbox 30000' 'expect-caption "Setup - E2E Wizard 3.1"' \
        'expect-text MsgText "Setup could not find an installation of E2E Wizard on this computer.\r\n\r\nThis update cannot be installed. Setup will now exit."' \
        'click IDOK' 'wait-gone 10000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
}

# silent_install ARGS-OR-KEY: "/s" or SilentInstall=1 installs without a
# window; "/S" is not the switch.
silent_install() {
  if [ "$1" = key ]; then
    wizard_project SilentInstall=1
    e2e_start
  else
    wizard_project
    e2e_start "$1"
  fi
  if [ "$1" = /S ]; then
    drive 'wait-window TForm1 30000' 'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
    expect_exit 1
    [ ! -e "$(wizard_installed)" ] || fail "/S installed"
    return
  fi
  expect_exit 0
  expect_eq "work folders left" "$(work_folders)" ""
  [ -f "$(wizard_installed)/app.txt" ] || fail "app.txt was not installed"
  [ -f "$(wizard_installed)/Uninstall.ini" ] || fail "no uninstall record"
  [ ! -e "$(wizard_installed)/launched.txt" ] || fail "a finish option ran on the silent path"
}

e2e_scenario earlier-install-over earlier_install_over
e2e_scenario earlier-uninstall-first earlier_uninstall_first
e2e_scenario earlier-uninstall-abandoned earlier_uninstall_abandoned
e2e_scenario earlier-missing-update earlier_missing_update
e2e_scenario silent-switch silent_install /s
e2e_scenario silent-key silent_install key
e2e_scenario silent-upper-case-is-not-silent silent_install /S

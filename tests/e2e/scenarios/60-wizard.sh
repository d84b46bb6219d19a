# shellcheck shell=bash
# The wizard as a user meets it: every page walked with the mouse and the
# keyboard, validation, a language change, cancelling, the finish options,
# and the exit codes of the ways out.

# wizard_project [KEY=VALUE ...]: the wizard fixture in E2E_DIR/project with
# the program of the finish options in it, [Setup] keys replaced or added;
# packs it to E2E_DIR/setup.exe and places it.
wizard_project() {
  local project=$E2E_DIR/project kv key
  rm -rf "$project"
  cp -a "$E2E_FIXTURES/wizard" "$project"
  cp "$QZ_DRIVER_DIR/qzlaunched.exe" "$project/files/launched.exe"
  for kv in "$@"; do
    key=${kv%%=*}
    if grep -q "^$key=" "$project/setup.ini"; then
      sed -i "s|^$key=.*|${kv//\\/\\\\}|" "$project/setup.ini"
    else
      sed -i "s|^\[Setup\]|[Setup]\n${kv//\\/\\\\}|" "$project/setup.ini"
    fi
  done
  e2e_pack "$project" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
}

# The installation folder on the host.
wizard_installed() { printf '%s\n' "$WINEPREFIX/drive_c/Program Files/E2E Wizard"; }

# Every page, forth and back, with the validation of pages 3, 5, 6 and 7, a
# language change on page 1 that the later pages follow, the installation,
# and the finish options starting a program of the tests.
wizard_walk() {
  wizard_project
  # Drive P: lies on a file system without free space.
  ln -s /proc "$WINEPREFIX/dosdevices/p:"
  e2e_start
  drive 'wait-window TForm1 30000' 'expect-client 500 362' \
        'expect-caption "E2E Wizard 3.1 Setup"' 'expect-state ComboLng visible' 'expect-text ComboLng English' \
        'expect-state BtnBack hidden' 'expect-focus BtnNext' \
        'select ComboLng Deutsch' 'expect-text BtnNext "&Weiter >"' 'expect-focus ComboLng' \
        'select ComboLng English' 'expect-text BtnNext "&Next >"' \
        'select ComboLng Deutsch' 'expect-text BtnNext "&Weiter >"' \
        'click BtnNext' 'expect-text Label1 "Willkommen beim Setup-Assistenten von E2E Wizard"' \
        'expect-state BtnBack visible' \
        'click BtnNext' 'expect-text Text1 Lizenzvereinbarung' 'expect-state BtnNext disabled' \
        'expect-text-has RichEdit1 "E2E Lizenz."' 'expect-focus CheckBox1' \
        'check CheckBox1 on' 'expect-state BtnNext enabled' 'expect-focus BtnNext' \
        'check CheckBox1 off' 'expect-state BtnNext disabled' \
        'click BtnBack' 'expect-text Label1 "Willkommen beim Setup-Assistenten von E2E Wizard"' \
        'click BtnNext' 'expect-state CheckBox1 unchecked' 'expect-state BtnNext disabled' \
        'check CheckBox1 on' 'click BtnNext' 'expect-text-has RichEdit2 "E2E readme."' \
        'click BtnNext' 'expect-text Text1 Benutzerinformationen' 'expect-text LCustomInfo "Serial number:*"' \
        'expect-state ECustomInfo visible' 'set-text EUser ""' \
        'click BtnNext' 'expect-focus EUser' 'expect-text Text1 Benutzerinformationen' \
        'type EUser "Ann Example"' 'click BtnNext' 'expect-focus ECustomInfo' \
        'type ECustomInfo " "' 'click BtnNext' \
        'expect-state P4 visible' 'expect-text Edit1 "C:\\Program Files\\E2E Wizard"' \
        'set-text Edit1 "Q:\\Nowhere"' 'click BtnNext' 'wait-msgbox 10000' 'expect-owner some' \
        'expect-text-has MsgText "einen Ordner auf einem vorhandenen Laufwerk"' \
        'click IDOK' 'wait-gone 10000' 'wait-window TForm1 1000' 'expect-focus Edit1' \
        'set-text Edit1 "P:\\Full"' 'click BtnNext' 'wait-msgbox 10000' 'expect-text-has MsgText "Auf Laufwerk P: ist"' \
        'click IDOK' 'wait-gone 10000' 'wait-window TForm1 1000' 'expect-focus Button4' \
        'expect-text-has LSpaceFree " 0 Byte(s)"' \
        'set-text Edit1 "C:\\Program Files\\E2E Wizard"' 'click BtnNext' \
        'expect-state P5 visible' 'expect-state CheckBox3 checked' 'expect-state CheckBox5 checked' \
        'set-text ComboBox1 ""' 'click BtnNext' 'wait-msgbox 10000' 'click IDOK' 'wait-gone 10000' \
        'wait-window TForm1 1000' 'expect-focus ComboBox1' 'type ComboBox1 "E2E Wizard"' \
        'click BtnNext' 'expect-text Text1 "Bereit zur Installation"' 'expect-text BtnNext "&Installieren"' \
        'expect-text-has Memo1 "C:\\Program Files\\E2E Wizard"' \
        'click BtnBack' 'expect-state P5 visible' 'click BtnNext' \
        'click BtnNext' 'settle 60000' 'expect-state BtnCancel hidden' 'settle 5000' \
        'expect-text Label1 "Fertigstellen des Setup-Assistenten von E2E Wizard"' \
        'expect-state CheckLaunchFile checked' 'expect-state CheckViewReadme unchecked' \
        'expect-text CheckCustomRun "Run the check of E2E Wizard"' 'expect-state BtnBack hidden' \
        'click BtnNext' 'wait-gone 30000'
  expect_exit 0
  expect_eq "work folders left" "$(work_folders)" ""
  local installed
  installed=$(wizard_installed)
  [ -f "$installed/app.txt" ] || fail "app.txt was not installed"
  # Both finish options started the program: the launch without switches,
  # the custom action with its own.
  wait_until 300 lines_in "$installed/launched.txt" 2
  expect_eq "programs started" "$(tr -d '\r' <"$installed/launched.txt" | sort | tr '\n' '|')" "|/custom /v|"
}

# The licence without the acceptance box: Next reads "I Agree".
wizard_licence_agree() {
  wizard_project AcceptAgreement=0 DialogUserInfo=0
  e2e_start
  drive 'wait-window TForm1 30000' 'click BtnNext' 'click BtnNext' 'expect-text BtnNext "I &Agree"' \
        'expect-state CheckBox1 hidden' 'expect-state Label11 visible' 'expect-state BtnNext enabled' \
        'expect-text-has RichEdit1 "E2E licence."' 'click BtnNext' 'expect-state P2 visible' \
        'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
}

# Cancel: No keeps the page, Yes ends before the installation.
wizard_cancel() {
  wizard_project
  e2e_start
  drive 'wait-window TForm1 30000' 'click BtnNext' \
        'click BtnCancel' 'wait-msgbox 10000' 'expect-caption "Exit Setup"' 'expect-owner some' \
        'expect-text-has MsgText "Do you want to exit setup and abort the installation?"' \
        'click IDNO' 'wait-gone 10000' 'wait-window TForm1 1000' \
        'expect-text Label1 "Welcome to the E2E Wizard Setup Wizard"' 'expect-focus BtnCancel' \
        'click BtnNext' 'expect-state P1 visible' 'check CheckBox1 on' 'click BtnNext' 'click BtnNext' \
        'expect-state P3 visible' \
        'set-text EUser Ann' 'type ECustomInfo 42' \
        'click BtnNext' 'expect-state P4 visible' \
        'click BtnCancel' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
  [ ! -e "$(wizard_installed)" ] || fail "something was installed"
}

# The keyboard alone: Tab and Shift+Tab, Alt+letter, Enter, Escape.
wizard_keys() {
  wizard_project AcceptAgreement=0 InfoCustom=0
  e2e_start
  drive 'wait-window TForm1 30000' 'expect-focus BtnNext' 'key Tab' 'expect-focus BtnCancel' \
        'key Tab' 'expect-focus ComboLng' 'key Shift+Tab' 'expect-focus BtnCancel' \
        'key Shift+Tab' 'expect-focus BtnNext' 'key Enter' \
        'expect-text Label1 "Welcome to the E2E Wizard Setup Wizard"' \
        'key Alt+N' 'expect-text BtnNext "I &Agree"' 'key Alt+B' 'expect-state Panel1 visible' \
        'key Alt+N' 'key Alt+A' 'expect-state P2 visible' 'key Enter' 'expect-focus EUser' \
        'type EUser Ann' 'key Tab' 'expect-focus ECompany' 'key Enter' 'expect-state P4 visible' \
        'focus Edit1' 'key Enter' 'expect-state P5 visible' \
        'key Escape' 'wait-msgbox 10000' 'key Enter' 'wait-gone 10000' \
        'wait-window TForm1 1000' 'expect-state P5 visible' \
        'key Escape' 'wait-msgbox 10000' 'key Alt+Y' 'wait-no-window TForm1 20000'
  expect_exit 1
}

# Browse: the shell's folder dialog over the wizard, worked with the keys
# of its folder tree (Home, a letter, Right to open and to step in), and
# Enter or Escape (keys, which cannot overtake the keys before them as a
# posted click can).
# Cancel changes nothing; a drive reads "C:\", a folder its path; the
# installation goes where the dialog pointed.
wizard_browse() {
  wizard_project DialogWelcome=0 DialogLicense=0 DialogReadme=0 DialogUserInfo=0 LaunchFile=0 CustomAction=0
  local chosen="$WINEPREFIX/drive_c/00 Chosen"
  mkdir -p "$chosen"
  e2e_start
  drive 'wait-window TForm1 30000' 'click BtnNext' 'expect-state P4 visible' \
        'click Button4' 'wait-msgbox 10000' 'expect-owner some' 'expect-text 14146 "Select Destination Location:"' \
        'focus 14145' 'key Home' 'key M' 'key Right' 'key Right' 'key Escape' 'wait-gone 10000' \
        'wait-window TForm1 1000' 'expect-text Edit1 "C:\\Program Files\\E2E Wizard"' \
        'click Button4' 'wait-msgbox 10000' 'focus 14145' 'key Home' 'key M' 'key Right' 'key Right' \
        'key Enter' 'wait-gone 10000' 'wait-window TForm1 1000' 'expect-text Edit1 "C:\\"' \
        'expect-text-has LSpaceFree "Space available: "' 'expect-focus BtnNext' \
        'click Button4' 'wait-msgbox 10000' 'focus 14145' 'key Home' 'key M' 'key Right' 'key Right' \
        'key Right' 'key Right' 'key Enter' 'wait-gone 10000' 'wait-window TForm1 1000' \
        'expect-text Edit1 "C:\\00 Chosen"' 'expect-focus BtnNext' \
        'click BtnNext' 'expect-state P5 visible' 'click BtnNext' 'expect-text-has Memo1 "C:\\00 Chosen"' \
        'click BtnNext' 'settle 60000' 'expect-state BtnCancel hidden' 'settle 5000' \
        'click BtnNext' 'wait-gone 30000'
  expect_exit 0
  [ -f "$chosen/app.txt" ] || fail "app.txt was not installed into the folder chosen"
  [ ! -e "$(wizard_installed)" ] || fail "the preset folder was used"
}

# At 120 dots per inch the window and what lies on it grow by a quarter; at
# 96 they stand where the form puts them. The client area is WIDTHxHEIGHT,
# Next and the header's title lie at LEFT,TOP,WIDTH,HEIGHT. The program file
# carries its icon.
wizard_dpi() {
  local dpi=$1 client=${2/x/ } next=${3//,/ } title=${4//,/ }
  wizard_project
  qz_wine_set_dpi "$dpi"
  e2e_start
  drive 'wait-window TForm1 30000' "expect-client $client" "expect-place BtnNext $next" \
        'expect-file-icon C:\pkg\setup.exe' \
        'click BtnNext' 'expect-state ComboLng hidden' 'click BtnNext' 'expect-state P1 visible' \
        "expect-place Text1 $title" \
        'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
  expect_exit 1
}

e2e_scenario wizard-walk wizard_walk
e2e_scenario wizard-licence-agree wizard_licence_agree
e2e_scenario wizard-cancel wizard_cancel
e2e_scenario wizard-keys wizard_keys
e2e_scenario wizard-browse wizard_browse
e2e_scenario wizard-dpi-96 wizard_dpi 96 500x362 331,328,75,23 24,10,409,16
e2e_scenario wizard-dpi-120 wizard_dpi 120 625x453 414,410,94,29 30,13,511,20

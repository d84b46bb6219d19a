# shellcheck shell=bash
# Unattended deployment as an administrator's script meets it: a silent
# installation with a log and a destination on the command line, an "Ask"
# file answered without a box, and a log that cannot be created.

# unattended_project NAME [MORE-SECTIONS]: a project in E2E_DIR/NAME whose
# setup.ini would install into C:\Program Files\E2E Unattended, with two
# files (one "Ask") and the caller's sections.
unattended_project() {
  local project=$E2E_DIR/$1
  mkdir -p "$project/files"
  printf 'first file\r\n' >"$project/files/a.txt"
  printf 'new text\r\n' >"$project/files/ask.txt"
  {
    printf '[Setup]\r\nAppName=E2E Unattended\r\nAppVersion=1.0\r\nInstallationPath=<ProgramFiles>\\E2E Unattended\r\n'
    printf 'UpgradeMode=1\r\nDisableUpdate=0\r\n[Files]\r\n'
    printf '0=<InstallDir>\\a.txt?files/a.txt?Overwrite?Yes\r\n'
    printf '1=<InstallDir>\\sub\\ask.txt?files/ask.txt?Ask?Yes\r\n'
    printf '%b' "${2:-}"
  } >"$project/setup.ini"
  e2e_pack "$project" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
}

# log_text FILE: the log without its byte-order mark and carriage returns.
log_text() { tail -c +4 "$1" | tr -d '\r'; }

expect_bom() {
  [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$1 has no UTF-8 byte-order mark"
  echo "ok: byte-order mark"
}

# expect_log FILE TEXT...: each TEXT is part of a line of the log.
expect_log() {
  local file=$1 text
  shift
  for text in "$@"; do
    log_text "$file" | grep -qF -- "$text" || fail "the log lacks: $text"
    echo "ok: logged: $text"
  done
}

# /s /log=FILE /D=PATH (blanks, no quotes): the files land under PATH, the
# log names every file and action line with its outcome and the exit code.
# A shortcut line too short and a command that cannot be started are passed
# over, so the run ends with 3, and the log says why: the command's failure
# with the code and text Wine gives for a missing file.
unattended_log_and_destination() {
  unattended_project deploy \
    '[Shortcuts]\r\n0=<InstallDir>\\short.lnk*?<InstallDir>\\a.txt*?d*?*?*?*?0\r\n[INI]\r\n0=<InstallDir>\\app.ini*?Main*?Key*?Value*?Yes*?Yes\r\n[Commands]\r\n0=<InstallDir>\\missing.exe*?*?Normal*?After Installation*?Yes*?\r\n'
  mkdir -p "$WINEPREFIX/drive_c/logs"
  # Split as a script's command line would be: the destination's blank
  # separates two arguments, which the program joins again.
  e2e_start /s '/log=C:\logs\install.txt' '/D=C:\My' 'Apps\Target'
  expect_exit 3
  local dir=$WINEPREFIX/drive_c/My\ Apps/Target log=$WINEPREFIX/drive_c/logs/install.txt
  expect_eq "a.txt under the destination" "$(tr -d '\r' <"$dir/a.txt")" "first file"
  expect_eq "ask.txt under the destination" "$(tr -d '\r' <"$dir/sub/ask.txt")" "new text"
  [ ! -e "$WINEPREFIX/drive_c/Program Files/E2E Unattended" ] || fail "InstallationPath was used"
  expect_bom "$log"
  expect_log "$log" 'Log: C:\logs\install.txt' "Setup program " "Windows " 'Destination: C:\My Apps\Target' \
    "Package: " "Work folder: " "Language: English" 'Installing to C:\My Apps\Target' \
    'File C:\My Apps\Target\a.txt [Overwrite]: new -> installed' \
    'File C:\My Apps\Target\sub\ask.txt [Ask]: new -> installed' \
    '[Shortcuts] <InstallDir>\short.lnk*?<InstallDir>\a.txt*?d*?*?*?*?0 -> passed over: 7 fields, 8 needed' \
    '[INI] <InstallDir>\app.ini*?Main*?Key*?Value*?Yes*?Yes -> done' \
    '[Commands] <InstallDir>\missing.exe*?*?Normal*?After Installation*?Yes*? -> FAILED: C:\My Apps\Target\missing.exe could not be started: error 2: ' \
    "Exit code 3"
  # The system's text follows the code, on the same line.
  log_text "$log" | grep -qE 'missing\.exe could not be started: error 2: [A-Za-z].+$' ||
    fail "the command's failure lacks the system's text"
  # Every line has its time stamp.
  log_text "$log" | grep -vqE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}  ' &&
    fail "a line without a time stamp"
  echo "--- the log ---"
  log_text "$log"
}

# /s /suppressmsgboxes: the overwrite question of an "Ask" file that exists
# is answered No without a box; the file stays and the log says so.
unattended_ask_answered() {
  unattended_project ask
  local dir=$WINEPREFIX/drive_c/Target
  mkdir -p "$dir/sub"
  printf 'old text\r\n' >"$dir/sub/ask.txt"
  e2e_start /s /suppressmsgboxes '/log=C:\ask log.txt' '/D=C:\Target'
  expect_exit 0
  expect_eq "the existing file is kept" "$(tr -d '\r' <"$dir/sub/ask.txt")" "old text"
  expect_eq "the other file is installed" "$(tr -d '\r' <"$dir/a.txt")" "first file"
  local log="$WINEPREFIX/drive_c/ask log.txt"
  expect_log "$log" 'Message box "Setup": ' '  answered No unattended' \
    'File C:\Target\sub\ask.txt [Ask]: exists, kept (answer No) -> not copied' "Exit code 0"
}

# A command that cannot be started is all that goes wrong: the run completes,
# ends with 3, and the log gives the system's code and text for it.
unattended_command_fails() {
  unattended_project command \
    '[Commands]\r\n0=<InstallDir>\\missing.exe*?*?Normal*?After Installation*?Yes*?\r\n'
  e2e_start /s /suppressmsgboxes '/log=C:\command.txt' '/D=C:\Target'
  expect_exit 3
  expect_eq "the files are installed" "$(tr -d '\r' <"$WINEPREFIX/drive_c/Target/a.txt")" "first file"
  expect_log "$WINEPREFIX/drive_c/command.txt" \
    '-> FAILED: C:\Target\missing.exe could not be started: error 2: ' "Exit code 3"
}

# A log in a folder that does not exist: exit 1 before anything changes.
unattended_log_folder_missing() {
  unattended_project nolog
  e2e_start /s '/log=C:\no such folder\setup.txt' '/D=C:\Target'
  expect_exit 1
  [ ! -e "$WINEPREFIX/drive_c/Target" ] || fail "the destination was made"
  expect_eq "work folders left" "$(work_folders)" ""
}

# A relative destination: exit 1 before anything changes.
unattended_relative_destination() {
  unattended_project relative
  e2e_start /s '/log=C:\relative.txt' '/D=Apps\Target'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
  expect_log "$WINEPREFIX/drive_c/relative.txt" 'Refused: The destination must be a full path' "Exit code 1"
}

e2e_scenario unattended-log-destination unattended_log_and_destination
e2e_scenario unattended-ask-answered unattended_ask_answered
e2e_scenario unattended-command-fails unattended_command_fails
e2e_scenario unattended-log-folder-missing unattended_log_folder_missing
e2e_scenario unattended-relative-destination unattended_relative_destination

# shellcheck shell=bash
# What the author's reference shows, as an author meets it:
#   reference-example   docs/example (one action of every kind) built by
#                       qzpack, installed by setup.exe /s, every kind's
#                       effect read back from the prefix, then removed
#                       again by its Uninstall.exe /s
#   reference-starter   the project that "qzpack init" writes, built as it
#                       stands and installed silently: its file, its
#                       shortcut and its Add/Remove entry

REFERENCE_PF='C:\Program Files'

# reference_value KEY NAME: "TYPE DATA" of a value in the 32-bit view
# ("" names the default value); nothing when it is missing.
reference_value() {
  local args=("$1")
  if [ -z "$2" ]; then args+=(/ve); else args+=(/v "$2"); fi
  wine reg query "${args[@]}" /reg:32 2>/dev/null | tr -d '\r' |
    awk -v n="${2:-(Default)}" 'BEGIN { IGNORECASE = 1 }
      { line = $0; sub(/^    /, "", line); split(line, f, "    ")
        if (tolower(f[1]) == tolower(n)) { print f[2] " " substr(line, length(f[1]) + length(f[2]) + 9); exit } }'
}

reference_expect_value() {  # KEY NAME "TYPE DATA"
  expect_eq "$1 [$2]" "$(reference_value "$1" "$2")" "$3"
}

# reference_record DIR SECTION: the entries of a list section of DIR's
# Uninstall.ini, one a line.
reference_record() {
  tr -d '\r' <"$1/Uninstall.ini" |
    awk -v s="[$2]" '/^\[/ { on = ($0 == s); next } on && /=/ { sub(/^[^=]*=/, ""); print }'
}

# The link's target, as lnkinfo reads it from the file.
reference_link() {
  [ -f "$1" ] || fail "no link $1"
  lnkinfo "$1" 2>/dev/null | tr -d '\r'
}

# The show-window value stored in a link file.
reference_link_show() { od -An -tu1 -j 60 -N1 "$1" | tr -d ' '; }

reference_example() {
  local project=$REPO/docs/example
  e2e_pack "$project" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  e2e_start /s
  expect_exit 0
  expect_eq "work folders left" "$(work_folders)" ""

  local dir="$REFERENCE_PF\\Example Notes" host="$WINEPREFIX/drive_c/Program Files/Example Notes"
  local sw='HKLM\Software\Example Company\Example Notes' user='HKCU\Software\Example Company\Example Notes'

  # [Files]
  local f
  for f in notes.cmd readme.txt bin/notes-tool.cmd paper.bmp; do
    cmp -s "$host/$f" "$project/files/$f" || fail "$f was not installed byte for byte"
  done
  [ -f "$host/Uninstall.exe" ] || fail "qzpack did not add Uninstall.exe"
  echo "ok: [Files]"

  # [Shortcuts]: the program group's two and the desktop's one.
  local menu desktop
  menu=$(find "$WINEPREFIX/drive_c/users" -type d -path '*Start Menu/Programs/Example Notes' | head -1)
  [ -n "$menu" ] || fail "no program group"
  reference_link "$menu/Example Notes.lnk" | grep -qiF 'notes.cmd' || fail "Example Notes.lnk does not start notes.cmd"
  reference_link "$menu/Read Me.lnk" | grep -qiF 'readme.txt' || fail "Read Me.lnk does not open readme.txt"
  expect_eq "Read Me.lnk window" "$(reference_link_show "$menu/Read Me.lnk")" 3
  desktop=$(find "$WINEPREFIX/drive_c/users" -name 'Example Notes.lnk' -path '*Desktop*' | head -1)
  [ -n "$desktop" ] || fail "no desktop link"
  reference_link "$desktop" | grep -qF '/desktop' || fail "the desktop link lacks its argument"
  expect_eq "desktop link window" "$(reference_link_show "$desktop")" 2
  echo "ok: [Shortcuts]"

  # [Registry] of every type, and [Variables]: <Edition> took its default.
  reference_expect_value "$sw" InstallDir "REG_SZ $dir"
  reference_expect_value "$sw" Edition 'REG_SZ Standard'
  reference_expect_value "$user" FontSize 'REG_DWORD 0xc'
  reference_expect_value "$user" Window 'REG_BINARY 000102FF'
  reference_expect_value "$user" NotesFolder 'REG_EXPAND_SZ %USERPROFILE%\Notes'

  # [INI]
  local ini
  ini=$(tr -d '\r' <"$host/notes.ini")
  grep -qx 'Language=English' <<<"$ini" || fail "notes.ini: $ini"
  grep -qx 'Edition=Standard' <<<"$ini" || fail "notes.ini: $ini"
  echo "ok: [INI]"

  # [Extensions]
  reference_expect_value 'HKCR\.qznote' '' 'REG_SZ qznotefile'
  reference_expect_value 'HKCR\qznotefile' '' 'REG_SZ Example Notes document'
  reference_expect_value 'HKCR\qznotefile\DefaultIcon' '' "REG_SZ $dir\\notes.cmd,0"
  reference_expect_value 'HKCR\qznotefile\shell\open\command' '' "REG_SZ \"$dir\\notes.cmd\" \"%1\""

  # [Environments]
  local env='HKLM\System\CurrentControlSet\Control\Session Manager\Environment' path
  reference_expect_value "$env" EXAMPLE_NOTES "REG_SZ $dir"
  path=$(reference_value "$env" Path)
  [[ $path == "REG_EXPAND_SZ "*";$dir\\bin" ]] || fail "Path is '$path'"
  echo "ok: Path $path"

  # [Others]: the wallpaper.
  reference_expect_value 'HKCU\Control Panel\Desktop' Wallpaper "REG_SZ $dir\\paper.bmp"

  # [Commands]: the one after installation ran; the one before
  # uninstallation waits in the record.
  expect_eq installed.txt "$(tr -d '\r' <"$host/installed.txt")" 'Example Notes 1.2 installed'
  expect_eq "recorded command" "$(reference_record "$host" ExecBeforeUninstall)" "$dir\\notes.cmd*?/uninstalling*?Hide*?Yes"

  # The uninstall record and the Add/Remove entry.
  local entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Example Notes'
  reference_expect_value "$entry" UninstallString "REG_SZ $dir\\Uninstall.exe"
  reference_expect_value "$entry" DisplayVersion 'REG_SZ 1.2'
  reference_expect_value "$entry" Publisher 'REG_SZ Example Company'
  reference_expect_value "$entry" DisplayIcon "REG_SZ $dir\\notes.cmd"
  wine uninstaller --list 2>/dev/null | grep -qF 'Example Notes|||Example Notes 1.2' ||
    fail "Wine's program list lacks Example Notes"
  expect_eq "recorded environment" "$(reference_record "$host" Environment)" "DEXAMPLE_NOTES
UPath*?$dir\\bin"
  echo "ok: the record and the Add/Remove entry"

  # Uninstall.exe /s takes every recorded action back.
  e2e_start_program "$dir\\Uninstall.exe" /s
  expect_exit 0
  wait_until 100 test ! -e "$host/Uninstall.exe" || true
  [ ! -e "$host/notes.cmd" ] && [ ! -e "$host/notes.ini" ] || fail "installed files are left"
  [ ! -e "$menu/Example Notes.lnk" ] && [ ! -e "$desktop" ] || fail "links are left"
  expect_eq "the program's key" "$(reference_value "$sw" InstallDir)" ""
  expect_eq "the association" "$(reference_value 'HKCR\.qznote' '')" ""
  expect_eq "EXAMPLE_NOTES" "$(reference_value "$env" EXAMPLE_NOTES)" ""
  [[ $(reference_value "$env" Path) != *"Example Notes"* ]] || fail "Path still names the installation"
  expect_eq "the Add/Remove entry" "$(reference_value "$entry" UninstallString)" ""
  echo "ok: removed again"
}
e2e_scenario reference-example reference_example

reference_starter() {
  local project=$E2E_DIR/starter
  "$QZ_PACK" init "$project"
  e2e_pack "$project" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  e2e_start /s
  expect_exit 0
  expect_eq "work folders left" "$(work_folders)" ""

  local dir="$REFERENCE_PF\\My Application" host="$WINEPREFIX/drive_c/Program Files/My Application"
  cmp -s "$host/readme.txt" "$project/files/readme.txt" || fail "readme.txt was not installed"
  [ -f "$host/Uninstall.exe" ] && [ -f "$host/Uninstall.ini" ] || fail "no uninstaller or record"
  local menu
  menu=$(find "$WINEPREFIX/drive_c/users" -type d -path '*Start Menu/Programs/My Application' | head -1)
  [ -n "$menu" ] || fail "no program group"
  reference_link "$menu/Read Me.lnk" | grep -qiF 'readme.txt' || fail "Read Me.lnk does not open readme.txt"
  local entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\My Application'
  reference_expect_value "$entry" UninstallString "REG_SZ $dir\\Uninstall.exe"
  wine uninstaller --list 2>/dev/null | grep -qF 'My Application|||My Application 1.0' ||
    fail "Wine's program list lacks My Application"
  echo "ok: the starter project installs"
}
e2e_scenario reference-starter reference_starter

# shellcheck shell=bash
# The install actions of one package that uses every kind of them, checked
# from outside on a 32-bit and a 64-bit prefix: links (read back with
# lnkinfo and the file's own window state), registry values of every type
# and where they land (the program is 32-bit: Software\Wow6432Node and
# syswow64 on 64-bit Windows), INI files, the association, the environment
# (Path stays REG_EXPAND_SZ), the font, the self-registering library (and
# one without the export: message 22, exit code 3), the type library, the
# wallpaper, the screen saver handed to the Display control panel (a
# stand-in of tests/e2e/helpers, as Wine has none), the commands of every
# stage, the user variables and Uninstall.ini holding each entry once. The
# package is built by qzpack and installed by setup.exe /s.

ACTIONS_HELPERS=${QZ_MINGW_BUILD:-$REPO/build/mingw}/tests/e2e/helpers

# actions_prefix ARCH: this scenario's prefix of the given architecture.
actions_prefix() {
  if [ "$1" = win64 ]; then
    qz_wine_end "$E2E_DIR/prefix"
    qz_wine_new_prefix "$E2E_DIR/prefix" win64
    E2E_TEMP=$(qz_wine_temp)
    E2E_APP=$WINEPREFIX/drive_c/pkg
    mkdir -p "$E2E_APP"
  fi
  ACTIONS_ARCH=$1
  if [ "$1" = win64 ]; then
    ACTIONS_PF='C:\Program Files (x86)' ACTIONS_PF_HOST="$WINEPREFIX/drive_c/Program Files (x86)"
    ACTIONS_SYSDIR_HOST=$WINEPREFIX/drive_c/windows/syswow64 ACTIONS_SOFTWARE='HKLM\Software\Wow6432Node'
  else
    ACTIONS_PF='C:\Program Files' ACTIONS_PF_HOST="$WINEPREFIX/drive_c/Program Files"
    ACTIONS_SYSDIR_HOST=$WINEPREFIX/drive_c/windows/system32 ACTIONS_SOFTWARE='HKLM\Software'
  fi
  ACTIONS_DIR="$ACTIONS_PF\\E2E Actions"
  ACTIONS_DIR_HOST="$ACTIONS_PF_HOST/E2E Actions"
}

# actions_project [FIXTURE]: the project: the fixture (default actions), the
# built helpers, a font of a family of its own and a type library written by
# the system's own writer in the prefix.
actions_project() {
  local project=$E2E_DIR/project
  rm -rf "$project"
  cp -a "$E2E_FIXTURES/${1:-actions}" "$project"
  local f
  for f in qzmarker.exe qzselfreg.dll qzregdep.dll qznoreg.dll; do
    cp "$ACTIONS_HELPERS/$f" "$project/files/$f"
  done
  cp "$ACTIONS_HELPERS/qzmarker.exe" "$project/files/qz.scr"
  # rundll32 of the program's bitness finds the panel in its system folder.
  cp "$ACTIONS_HELPERS/desk.cpl" "$ACTIONS_SYSDIR_HOST/desk.cpl"
  rm -f "$WINEPREFIX/drive_c/qz-screensaver.txt"
  python3 - "$WINEPREFIX/drive_c/windows/Fonts/tahoma.ttf" "$project/files/qzfont.ttf" <<'PY'
import sys
font = open(sys.argv[1], 'rb').read()
font = font.replace(b'Tahoma', b'Qzfont').replace('Tahoma'.encode('utf-16-be'), 'Qzfont'.encode('utf-16-be'))
open(sys.argv[2], 'wb').write(font)
PY
  cp "$ACTIONS_HELPERS/qzmaketlb.exe" "$E2E_APP/"
  (cd "$E2E_APP" && wine qzmaketlb.exe 'C:\pkg\qztest.tlb')
  mv "$E2E_APP/qztest.tlb" "$project/files/qztest.tlb"
  ACTIONS_PROJECT=$project
}

# Answers the one failure box of the package (qznoreg.dll has no
# DllRegisterServer) and waits for the exit code 3.
actions_answer_and_exit() {
  drive 'wait-msgbox 60000' 'get-caption' 'get-text MsgText' | tee "$E2E_DIR/msgbox.txt"
  grep -q "Unable to register DLL/OCX:" "$E2E_DIR/msgbox.txt" || fail "message 22 was not shown"
  # The driver prints texts with C escapes.
  grep -qF "${ACTIONS_DIR//\\/\\\\}\\\\qznoreg.dll" "$E2E_DIR/msgbox.txt" || fail "message 22 does not name qznoreg.dll"
  drive 'wait-msgbox 1000' 'click IDOK'
  expect_exit 3
}

# reg_data VIEW KEY NAME: "TYPE DATA" of a value ("" for the default value);
# nothing when it is missing. VIEW is 32 or 64.
reg_data() {
  local args=("$2")
  if [ -z "$3" ]; then args+=(/ve); else args+=(/v "$3"); fi
  wine reg query "${args[@]}" "/reg:$1" 2>/dev/null | tr -d '\r' |
    awk -v n="${3:-(Default)}" 'BEGIN { IGNORECASE = 1 }
      { line = $0; sub(/^    /, "", line); split(line, f, "    ")
        if (tolower(f[1]) == tolower(n)) { print f[2] " " substr(line, length(f[1]) + length(f[2]) + 9); exit } }'
}

expect_reg() {  # VIEW KEY NAME "TYPE DATA"
  expect_eq "$2 [$3]" "$(reg_data "$1" "$2" "$3")" "$4"
}

# The entries of a list section of Uninstall.ini, one a line, in key order.
record_entries() {
  tr -d '\r' <"$ACTIONS_DIR_HOST/Uninstall.ini" |
    awk -v s="[$1]" '/^\[/ { on = ($0 == s); next } on && /=/ { sub(/^[^=]*=/, ""); print }'
}

expect_record() {  # SECTION ENTRY...
  local section=$1 got want
  shift
  got=$(record_entries "$section")
  want=$(printf '%s\n' "$@")
  [ "$got" = "$want" ] || fail "[$section] of Uninstall.ini:"$'\n'"$got"$'\n'"expected:"$'\n'"$want"
  echo "ok: [$section] holds $# entries"
}

# The show-window value stored in a link file (lnkinfo misreports it).
link_show() { od -An -tu1 -j 60 -N1 "$1" | tr -d ' '; }

actions_check() {
  local dir=$ACTIONS_DIR sw=$ACTIONS_SOFTWARE view=32
  [ "$ACTIONS_ARCH" = win64 ] && view=64
  local env='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'

  # Registry values of every type, in the program's (32-bit) view.
  local k="$sw\\qzsetup-e2e\\Actions"
  expect_reg "$view" "$k" Text "REG_SZ $dir"
  expect_reg "$view" "$k" Expand 'REG_EXPAND_SZ %SystemRoot%\qz'
  expect_reg "$view" "$k" Number 'REG_DWORD 0x2a'
  expect_reg "$view" "$k" Bytes 'REG_BINARY DEADBEEF'
  expect_reg "$view" "$k" WinVer 'REG_SZ 6.1/6.1-default'
  expect_reg "$view" 'HKCU\Software\qzsetup-e2e\Kept' '' 'REG_SZ stays'
  expect_reg "$view" 'HKCU\Software\qzsetup-e2e\Kept\Inner' Value 'REG_DWORD 0xffffffff'
  if [ "$ACTIONS_ARCH" = win64 ]; then
    expect_eq "64-bit view of HKLM\\Software\\qzsetup-e2e" \
      "$(wine reg query 'HKLM\Software\qzsetup-e2e' /reg:64 >/dev/null 2>&1 && echo present || echo absent)" absent
  fi

  # The self-registering library wrote its marker; the type library is known.
  expect_reg "$view" "$sw\\qzsetup-tests\\qzselfreg.dll" Registered "REG_SZ $dir\\qzselfreg.dll"
  local tlb=$(reg_data "$view" 'HKCR\TypeLib\{6A3C1B52-7E0D-4C7B-9D11-5A2F0E1C9B01}\1.0\0\win32' '')
  expect_eq "type library path" "${tlb,,}" "reg_sz ${dir,,}\\qztest.tlb"

  # The association.
  expect_reg "$view" 'HKCR\.qze' '' 'REG_SZ qzefile'
  expect_reg "$view" 'HKCR\qzefile' '' 'REG_SZ E2E Actions document'
  expect_reg "$view" 'HKCR\qzefile\DefaultIcon' '' "REG_SZ $dir\\qzmarker.exe,0"
  expect_reg "$view" 'HKCR\qzefile\shell\open\command' '' "REG_SZ \"$dir\\qzmarker.exe\" \"%1\""

  # The environment: Path keeps its type; a new variable with a reference expands.
  local path
  path=$(reg_data "$view" "$env" Path)
  [[ $path == "REG_EXPAND_SZ "*";$dir\\bin" ]] || fail "Path is '$path'"
  echo "ok: Path $path"
  expect_reg "$view" "$env" QZ_E2E_HOME 'REG_EXPAND_SZ %SystemRoot%\qz'

  # The wallpaper.
  expect_reg "$view" 'HKCU\Control Panel\Desktop' Wallpaper "REG_SZ $dir\\wall.bmp"
  expect_reg "$view" 'HKCU\Control Panel\Desktop' TileWallpaper 'REG_SZ 0'

  # The screen saver went to the panel, which runs on its own: wait for it.
  local handed="$WINEPREFIX/drive_c/qz-screensaver.txt"
  wait_until 300 test -s "$handed" || true
  expect_eq "handed to the Display control panel" "$(tr -d '\r\n' <"$handed" 2>/dev/null)" "$dir\\qz.scr"

  # INI files; the one in the system folder lands where a 32-bit program's does.
  grep -q "^Home=$(printf '%s' "$dir" | sed 's/[\\.]/\\&/g')" "$ACTIONS_DIR_HOST/settings.ini" ||
    fail "settings.ini: $(cat "$ACTIONS_DIR_HOST/settings.ini")"
  grep -q '^Version=1.0' "$ACTIONS_SYSDIR_HOST/qzsetup-e2e.ini" || fail "no qzsetup-e2e.ini in $ACTIONS_SYSDIR_HOST"
  if [ "$ACTIONS_ARCH" = win64 ]; then
    [ ! -e "$WINEPREFIX/drive_c/windows/system32/qzsetup-e2e.ini" ] || fail "the INI file landed in the 64-bit system32"
  fi
  echo "ok: INI files"

  # Links: target, arguments, working folder, icon, window state.
  local menu
  menu=$(find "$WINEPREFIX/drive_c/users" -type d -path '*Start Menu/Programs/E2E Actions' | head -1)
  [ -n "$menu" ] || fail "no program group"
  lnkinfo "$menu/Marker.lnk" >"$E2E_DIR/marker-lnk.txt" || fail "lnkinfo could not read Marker.lnk"
  cat "$E2E_DIR/marker-lnk.txt"
  grep -qF "Leaves a marker" "$E2E_DIR/marker-lnk.txt" || fail "Marker.lnk: description"
  grep -qF "link.txt\" link" "$E2E_DIR/marker-lnk.txt" || fail "Marker.lnk: arguments"
  grep -qiF "qzmarker.exe" "$E2E_DIR/marker-lnk.txt" || fail "Marker.lnk: target"
  expect_eq "Marker.lnk window state" "$(link_show "$menu/Marker.lnk")" 2
  lnkinfo "$menu/Tools/Deep/Docs.lnk" >"$E2E_DIR/docs-lnk.txt" || fail "lnkinfo could not read Docs.lnk"
  grep -qiF "shell32.dll" "$E2E_DIR/docs-lnk.txt" || fail "Docs.lnk: icon"
  expect_eq "Docs.lnk window state" "$(link_show "$menu/Tools/Deep/Docs.lnk")" 3
  local desktop
  desktop=$(find "$WINEPREFIX/drive_c/users" -name 'E2E Actions.lnk' -path '*Desktop*' | head -1)
  [ -n "$desktop" ] || fail "no desktop link"

  # Commands: before installation (at start-up), after installation, one
  # platform's only.
  expect_eq "before.txt" "$(tr -d '\r' <"$E2E_APP/before.txt")" $'before\nE2E\nActions'
  expect_eq "after.txt" "$(tr -d '\r' <"$ACTIONS_DIR_HOST/after.txt")" $'after\n6.1'
  if [ "$ACTIONS_ARCH" = win64 ]; then
    [ -f "$ACTIONS_DIR_HOST/only-x64.txt" ] && [ ! -e "$ACTIONS_DIR_HOST/only-x86.txt" ] ||
      fail "the platform fields were not obeyed"
  else
    [ -f "$ACTIONS_DIR_HOST/only-x86.txt" ] && [ ! -e "$ACTIONS_DIR_HOST/only-x64.txt" ] ||
      fail "the platform fields were not obeyed"
  fi

  # The uninstall record: each action's entries, each once.
  local group=${menu#"$WINEPREFIX/drive_c/"}
  group="C:\\${group//\//\\}"
  expect_record ExecBeforeUninstall "$dir\\qzmarker.exe*?/uninstall-first*?Hide*?Yes"
  expect_record ExecAfterUninstall "$dir\\qzmarker.exe*?/uninstall-last*?Normal*?No"
  expect_record RegistryKeys "HKEY_LOCAL_MACHINE*?Software\\qzsetup-e2e\\Actions" \
    "HKEY_CURRENT_USER*?Software\\qzsetup-e2e\\Kept\\Inner" "HKEY_CLASSES_ROOT*?.qze" "HKEY_CLASSES_ROOT*?qzefile"
  expect_record RegistryValues "HKEY_LOCAL_MACHINE*?Software\\qzsetup-e2e\\Actions*?Text" \
    "HKEY_LOCAL_MACHINE*?Software\\qzsetup-e2e\\Actions*?Expand" \
    "HKEY_LOCAL_MACHINE*?Software\\qzsetup-e2e\\Actions*?Number" \
    "HKEY_LOCAL_MACHINE*?Software\\qzsetup-e2e\\Actions*?Bytes" \
    "HKEY_LOCAL_MACHINE*?Software\\qzsetup-e2e\\Actions*?WinVer" \
    "HKEY_CURRENT_USER*?Software\\qzsetup-e2e\\Kept\\Inner*?Value"
  expect_record INIValues "$dir\\settings.ini*?Paths*?Home" \
    "$(printf 'C:\\windows\\system32\\qzsetup-e2e.ini*?Main*?Version')"
  expect_record Environment "UPath*?$dir\\bin" "DQZ_E2E_HOME"
  expect_record Fonts "$dir\\qzfont.ttf"
  expect_record ActiveX "$dir\\qzselfreg.dll"
  expect_record TypeLibrary "$dir\\qztest.tlb"
  expect_record Wallpaper "$dir\\wall.bmp"
  expect_record ScreenSaver "$dir\\qz.scr"
  local files
  files=$(record_entries Files)
  for f in "$group\\Marker.lnk" "$group\\Tools\\Deep\\Docs.lnk" "$dir\\settings.ini"; do
    grep -qxF "$f" <<<"$files" || fail "[Files] lacks $f:"$'\n'"$files"
  done
  grep -qxF "$group" <<<"$(record_entries Folders)" || fail "[Folders] lacks $group"
  local section
  for section in Files Folders; do
    [ -z "$(record_entries "$section" | sort | uniq -d)" ] || fail "[$section] lists an entry twice"
  done
  echo "ok: Uninstall.ini"
}

# actions_setup ARCH: the package installed by setup.exe /s.
actions_setup() {
  actions_prefix "$1"
  actions_project
  e2e_pack "$ACTIONS_PROJECT" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  cp "$ACTIONS_HELPERS/qzmarker.exe" "$E2E_APP/"
  e2e_start /s
  actions_answer_and_exit
  actions_check
  expect_eq "work folders left" "$(work_folders)" ""
}

e2e_scenario actions-setup-win32 actions_setup win32
e2e_scenario actions-setup-win64 actions_setup win64

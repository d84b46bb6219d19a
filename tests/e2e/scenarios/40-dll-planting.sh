# shellcheck shell=bash
# A library planted beside setup.exe (its folder is also the current folder)
# under the name of a system library is never loaded: the package starts as
# usual and the planted library leaves no marker.
#
# Wine prefers its built-in libraries to a file beside the program; Windows
# takes the file. The override NAME=n,b makes Wine search like Windows, so
# that a careless load would take the planted file (planted-trap-works
# proves it with a careless loader).
#
# version.dll cannot be searched like Windows under Wine: Wine's own
# user32.dll imports it, so the override hands the planted file to every
# program at start, careful or not. Its row keeps Wine's order and so only
# catches a load of the planted file by its path.
#
# The shell's libraries (shell32, ole32, comctl32 and uxtheme.dll, which the
# common controls import) are not known libraries: imported at load time
# they were searched for beside the program before WinMain could narrow the
# search, and the planted copies were loaded (shell32, ole32 and uxtheme
# under Wine). The programs import none of them at load time now and load
# them from the system folder: planted beside setup.exe, and beside an
# installed Uninstall.exe and in its current folder, none is loaded.

# plant NAMES SEARCH [FOLDER]: qzplanted.dll in FOLDER (default beside
# setup.exe) under each of the comma-separated NAMES; SEARCH is "windows"
# (the program's folder first) or "wine" (Wine's own order).
plant() {
  local name names
  IFS=, read -ra names <<<"$1"
  for name in "${names[@]}"; do
    cp "$QZ_DRIVER_DIR/qzplanted.dll" "${3:-$E2E_APP}/$name"
    if [ "$2" = windows ]; then
      export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;${name%.dll}=n,b"
    fi
  done
}

# planted_markers [FOLDER]: the markers of loaded planted libraries there.
planted_markers() { find "${1:-$E2E_APP}" -maxdepth 1 -name '*.loaded' -printf '%f\n' | sort; }

planted_trap_works() {
  plant cabinet.dll windows
  cp "$QZ_DRIVER_DIR/qzdummy.exe" "$E2E_APP/"
  local status=0
  (cd "$E2E_APP" && timeout -k 5 60 wine qzdummy.exe load cabinet.dll) || status=$?
  expect_eq "careless load" "$status" 0
  expect_eq "planted libraries loaded" "$(planted_markers)" "cabinet.dll.loaded"
}

planted_library() {
  e2e_place "$(e2e_package basic)"
  plant "$1" "$2"
  e2e_start
  drive 'wait-window TForm1 30000' 'expect-state BtnNext visible' 'close-window' 'wait-msgbox 10000' 'click IDYES' \
        'wait-no-window TForm1 20000'
  expect_exit 1
  expect_eq "planted libraries loaded" "$(planted_markers)" ""
}

# The uninstaller of an installation whose folder users may write: the
# libraries planted beside Uninstall.exe, in C:\pkg, its current folder, and
# in TEMP, where its copy runs, after setup.exe /s installed it;
# Uninstall.exe /s removes the installation and loads none of them.
planted_beside_uninstaller() {
  local project=$E2E_DIR/planted-project dir='C:\E2E Planted' host=$WINEPREFIX/drive_c/'E2E Planted'
  mkdir -p "$project"
  printf 'installed\r\n' >"$project/app.txt"
  printf '%s\r\n' '[Setup]' 'AppName=E2E Planted' 'AppVersion=1.0' "InstallationPath=$dir" 'Uninstall=1' \
    'ShowAddRemove=1' 'DisableUpdate=0' 'DialogFinish=0' '[Files]' '0=<InstallDir>\app.txt?app.txt?Overwrite?Yes' >"$project/setup.ini"
  e2e_pack "$project" "$E2E_DIR/setup.exe"
  e2e_place "$E2E_DIR/setup.exe"
  e2e_start /s
  expect_exit 0
  [ -f "$host/Uninstall.exe" ] && [ -f "$host/app.txt" ] || fail "the package was not installed"
  plant "$1" windows "$host"
  plant "$1" windows
  plant "$1" windows "$E2E_TEMP"
  e2e_start_program "$dir\\Uninstall.exe" /s
  expect_exit 0
  wait_until 120 test ! -e "$host/Uninstall.exe" || fail "Uninstall.exe is still there"
  wineserver -w
  [ ! -e "$host/app.txt" ] || fail "the installation was not removed"
  expect_eq "planted libraries loaded beside Uninstall.exe" "$(planted_markers "$host")" ""
  expect_eq "planted libraries loaded in the current folder" "$(planted_markers)" ""
  expect_eq "planted libraries loaded in TEMP" "$(planted_markers "$E2E_TEMP")" ""
}

E2E_SHELL_LIBRARIES=uxtheme.dll,comctl32.dll,shell32.dll,ole32.dll

e2e_scenario planted-trap-works  planted_trap_works
e2e_scenario planted-cabinet-dll planted_library cabinet.dll windows
e2e_scenario planted-version-dll planted_library version.dll wine
e2e_scenario planted-shell-libraries planted_library $E2E_SHELL_LIBRARIES windows
e2e_scenario planted-beside-uninstaller planted_beside_uninstaller $E2E_SHELL_LIBRARIES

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

# plant NAME SEARCH: qzplanted.dll beside the program as NAME; SEARCH is
# "windows" (the program's folder first) or "wine" (Wine's own order).
plant() {
  cp "$QZ_DRIVER_DIR/qzplanted.dll" "$E2E_APP/$1"
  if [ "$2" = windows ]; then
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;${1%.dll}=n,b"
  fi
}

planted_markers() { find "$E2E_APP" -maxdepth 1 -name '*.loaded' -printf '%f\n' | sort; }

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

e2e_scenario planted-trap-works  planted_trap_works
e2e_scenario planted-cabinet-dll planted_library cabinet.dll windows
e2e_scenario planted-version-dll planted_library version.dll wine

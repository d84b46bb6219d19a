# A library planted beside setup.exe (its folder is also the current folder)
# under the name of a system library is never loaded: the package starts as
# usual and the planted library leaves no marker.

planted_library() {
  local name=$1
  e2e_place "$(e2e_package basic)"
  cp "$QZ_DRIVER_DIR/qzplanted.dll" "$E2E_APP/$name"
  e2e_start
  drive 'wait-window TForm1 30000' 'expect-state BtnNext visible' 'close-window' 'wait-gone 20000'
  expect_eq "exit code" "$(e2e_exit_code)" 0
  local markers
  markers=$(cd "$E2E_APP" && ls -- *.loaded 2>/dev/null || true)
  expect_eq "planted libraries loaded" "$markers" ""
}

e2e_scenario planted-cabinet-dll planted_library cabinet.dll
e2e_scenario planted-version-dll planted_library version.dll

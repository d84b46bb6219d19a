# shellcheck shell=bash
# Languages: the package's default language is chosen and applied to the
# window's caption and buttons at start-up.

languages_default() {
  local pkg=$E2E_DIR/languages.exe
  e2e_pack "$E2E_FIXTURES/languages" "$pkg"
  e2e_place "$pkg"
  e2e_start
  drive 'wait-window TForm1 30000' \
        'expect-caption "Installation von E2E Languages 2.5"' \
        'expect-text BtnNext "&Weiter >"' 'expect-text BtnCancel "&Abbrechen"'
  drive 'wait-window TForm1 1000' 'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-no-window TForm1 20000'
  expect_exit 1
}

e2e_scenario default-language languages_default

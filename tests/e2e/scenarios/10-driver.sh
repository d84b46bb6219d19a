# shellcheck shell=bash
# The driver itself, against a stand-in window program of known behaviour:
# a failure here is the driver's, not the setup program's.

driver_works_window() {
  cp "$QZ_DRIVER_DIR/qzdummy.exe" "$E2E_APP/"
  e2e_start_program qzdummy.exe
  drive 'wait-window TForm1 20000' 'expect-caption Setup' 'expect-client 500 362' \
        'expect-text BtnNext "&Next >"' 'expect-state BtnBack hidden' 'expect-state BtnNext enabled' \
        'set-text Edit1 "says \"hello\""' 'click BtnNext' 'expect-caption "says \"hello\""' \
        'click BtnCancel' 'wait-msgbox 10000' 'expect-owner some' 'expect-text MsgText Exit?' \
        'click IDNO' 'wait-gone 10000' \
        'wait-window TForm1 1000' 'click BtnCancel' 'wait-msgbox 10000' 'click IDYES' \
        'wait-no-window TForm1 10000'
  expect_exit 5
}

driver_reads_msgbox() {
  cp "$QZ_DRIVER_DIR/qzdummy.exe" "$E2E_APP/"
  e2e_start_program qzdummy.exe msgbox
  drive 'wait-msgbox 20000' 'expect-caption Error' 'expect-owner none' \
        'expect-text MsgText "The setup file is corrupted."' 'click IDOK' 'wait-gone 10000'
  expect_exit 1
}

# Failed expectations and timeouts end the driver with 1, steps it does not
# understand with 2; a scenario relies on both.
driver_reports_failures() {
  local status
  status=0; drive 'wait-window NoSuchClass 300' || status=$?
  expect_eq "timeout" "$status" 1
  status=0; drive 'no-such-step' || status=$?
  expect_eq "unknown step" "$status" 2
  status=0; drive 'expect-caption x' || status=$?
  expect_eq "no window yet" "$status" 2
  status=0; drive 'wait-window TForm1 10' 'unterminated "quote' || status=$?
  expect_eq "failure before a bad step" "$status" 1
}

e2e_scenario driver-works-window driver_works_window
e2e_scenario driver-reads-msgbox driver_reads_msgbox
e2e_scenario driver-reports-failures driver_reports_failures

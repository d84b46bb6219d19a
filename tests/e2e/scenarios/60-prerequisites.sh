# shellcheck shell=bash
# Prerequisite checks at start-up: Windows versions and 64-bit Windows, the
# Internet, a program that must not run, the six runtimes read from both
# registry views, a local installer that brings the missing runtime, and a
# download page handed to the browser. Every way out shows its warning
# (no owner, caption "Setup - " and the title), ends with exit code 1 and
# leaves no work folder; a passing package opens the wizard.

PREREQ_TITLE="E2E Prereq 1.0"
PREREQ_HELPER=$QZ_DRIVER_DIR/qzprereq.exe

# prereq_pack NAME [SETUP_LINE...]: the prereq project with these lines in
# its [Setup] section, packed as $E2E_DIR/NAME.exe.
prereq_pack() {
  local name=$1 proj=$E2E_DIR/project-$1
  shift
  rm -rf "$proj"
  cp -r "$E2E_FIXTURES/prereq" "$proj"
  PREREQ_LINES=$(printf '%s\n' "$@") awk '$0 == ";CHECKS" { print ENVIRON["PREREQ_LINES"]; next } { print }' \
    "$E2E_FIXTURES/prereq/setup.ini" >"$proj/setup.ini"
  e2e_pack "$proj" "$E2E_DIR/$name.exe" >/dev/null
}

# prereq_place NAME: that package as C:\pkg\setup.exe.
prereq_place() { e2e_place "$E2E_DIR/$1.exe"; }

prereq_windows() {
  wine reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null 2>&1
  echo "Windows version: $1"
}

# prereq_box TEXT: a message box of the setup is up, with the checks'
# caption, no owner, the wizard not shown, and a text that contains TEXT
# (as the driver prints it: \r\n for line breaks, \" for quotes).
prereq_box() {
  local seen=$E2E_DIR/box.txt
  drive 'wait-msgbox 30000' "expect-caption \"Setup - $PREREQ_TITLE\"" 'expect-owner none' 'list-windows' >"$seen"
  cat "$seen"
  grep -F 'text MsgText' "$seen" | grep -qF -- "$1" || fail "the message does not say: $1"
  if grep -q '^window TForm1 .* visible' "$seen"; then
    fail "the wizard window is visible behind the message box"
  fi
}

# prereq_answer BUTTON: click it on the current message box and see it go.
prereq_answer() { drive 'wait-msgbox 1000' "click $1" 'wait-gone 20000'; }

# The setup has ended on its way out: exit code 1, nothing left in TEMP.
prereq_ended() {
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
}

# prereq_ends TEXT [ARGS...]: started with ARGS, the setup shows one
# warning saying TEXT and ends when it is answered with OK.
prereq_ends() {
  local text=$1
  shift
  e2e_start "$@"
  prereq_box "$text"
  prereq_answer IDOK
  prereq_ended
}

# prereq_passes [ARGS...]: every check passes; the wizard opens (and is
# cancelled, which ends before installing).
prereq_passes() {
  e2e_start "$@"
  drive 'wait-window TForm1 30000' 'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-gone 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
}

# A package for Vista and 7 only, and one for anything older. Windows 8
# reports 6.2, a version that the families do not name: it passes.
prereq_windows_versions() {
  prereq_pack vista7 Win9x=0 WinNT=0 Win2000=0 WinXP=0 WinSrv2003=0
  prereq_pack older Win7=0 WinVista=0
  prereq_place vista7
  prereq_windows winxp
  prereq_ends 'requires Windows Vista/7.\r\n\r\nInstallation cannot continue.'
  local version
  for version in vista win7; do
    prereq_windows "$version"
    prereq_passes
  done
  prereq_place older
  prereq_ends 'requires Windows 95/98/ME/NT/2000/XP/Server 2003.\r\n'
  prereq_windows win8
  prereq_passes
}

# prereq_proxy_start: a local HTTP server on a free port (PREREQ_PROXY_PORT)
# that answers every request, the probe's included, with some status.
prereq_proxy_start() {
  rm -f "$E2E_DIR/proxy.port"
  python3 - "$E2E_DIR/proxy.port" >"$E2E_DIR/proxy.log" 2>&1 <<'PY' &
import http.server, sys
class Any(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")
server = http.server.HTTPServer(("127.0.0.1", 0), Any)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os; os.rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
PY
  PREREQ_PROXY_PID=$!
  wait_until 100 test -s "$E2E_DIR/proxy.port" || true
  PREREQ_PROXY_PORT=$(cat "$E2E_DIR/proxy.port") || fail "the local proxy did not start"
  echo "local proxy on port $PREREQ_PROXY_PORT"
}

# 64-bit Windows required on a 32-bit prefix; "/n" as the first argument
# skips every check, in second place it does not; an Internet connection
# through the prefix's proxy: passes while the proxy answers, fails once it
# is gone (the probe never leaves the machine).
prereq_fatal_checks() {
  prereq_pack x64 x64=1 Admin=1
  prereq_place x64
  prereq_ends 'requires a 64-bit version of Windows.\r\n\r\nInstallation cannot continue.'
  prereq_passes /n
  prereq_ends 'requires a 64-bit version of Windows.' /s /n

  unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY no_proxy NO_PROXY
  prereq_proxy_start
  local settings='HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
  wine reg add "$settings" /v ProxyEnable /t REG_DWORD /d 1 /f >/dev/null 2>&1
  wine reg add "$settings" /v ProxyServer /d "127.0.0.1:$PREREQ_PROXY_PORT" /f >/dev/null 2>&1
  prereq_pack internet Internet=1
  prereq_place internet
  prereq_passes
  grep -q 'connecttest' "$E2E_DIR/proxy.log" || fail "the probe did not go through the proxy"
  kill "$PREREQ_PROXY_PID"
  wait "$PREREQ_PROXY_PID" 2>/dev/null || true
  prereq_ends 'requires an Active Internet Connection.'
}

# The registry of the six runtimes as installed: .NET 4.0 Full, Acrobat
# Reader 11, Java 1.8, SQL Server Compact 4.0, SQL Server Express 2008 R2
# (Wine brings Internet Explorer 9.11).
prereq_runtimes_reg() {
  cat <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full]
"Install"=dword:00000001

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Microsoft SQL Server Compact Edition\v4.0\ENU]
"DesktopRuntimeVersion"="4.0.8876.1"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Microsoft SQL Server Native Client 10.0\CurrentVersion]
"Version"="10.50"
REG
  case ${1:-all} in
    all | java) printf '\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8]\n' ;;
  esac
  case ${1:-all} in
    all | acrobat) printf '\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Adobe\\Acrobat Reader\\11.0]\n' ;;
  esac
}

# prereq_import FILE [/reg:32|/reg:64]
prereq_import() {
  cp "$1" "$WINEPREFIX/drive_c/plant.reg"
  wine reg import 'C:\plant.reg' ${2:+"$2"} >/dev/null 2>&1 || fail "reg import ${2:-} failed"
}

PREREQ_ALL_RUNTIMES=(Admin=1 dotNET=1 dotNETVersion=8 IE=1 IEVersion=9.0 AR=1 ARVersion=11.0
                     Java=1 JavaVersion=1.8 SQL=1 SQLVersion=3 SQLE=1 SQLEVersion=7)

# 32-bit Windows XP: nothing installed, the first runtime is offered (No
# ends); with every runtime in the registry the checks pass; Internet
# Explorer 9.11 compares as 9.1 and fails "X (10.0)".
prereq_runtimes_32() {
  prereq_windows winxp
  prereq_pack all "${PREREQ_ALL_RUNTIMES[@]}"
  prereq_pack ie10 'IE=1' 'IEVersion=X (10.0)'
  prereq_place all
  e2e_start
  prereq_box 'requires .NET Framework 4.0 Full or higher\r\nto be installed'
  prereq_answer IDNO
  prereq_ended

  prereq_runtimes_reg all >"$E2E_DIR/runtimes.reg"
  prereq_import "$E2E_DIR/runtimes.reg"
  prereq_passes

  prereq_place ie10
  e2e_start
  prereq_box 'requires Internet Explorer X (10.0) or higher'
  prereq_answer IDNO
  prereq_ended
}

# 64-bit Windows 7: .NET, the SQL Servers and Java registered in the 64-bit
# view only, Acrobat Reader in the 32-bit view only; every check passes,
# also on 64-bit XP. A Java above the installed one is still offered.
# The registry views' contract (tests/contract/RegistryViewsContract.h), which
# the unit tests' double follows, is run here too, where the views are two.
prereq_runtimes_64() {
  local win32test=$QZ_DRIVER_DIR/../../win32/qzwin32test.exe
  [ -f "$win32test" ] || fail "missing $win32test (build with scripts/build)"
  cp "$win32test" "$E2E_APP/"
  (cd "$E2E_APP" && timeout -k 5 120 wine qzwin32test.exe --fixtures='C:\pkg' --corpus= --gtest_filter='Win32RegistryViews.*') ||
    fail "the registry views' contract fails in the 64-bit prefix"
  prereq_runtimes_reg java >"$E2E_DIR/wide.reg"
  prereq_import "$E2E_DIR/wide.reg" /reg:64
  printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Adobe\\Acrobat Reader\\11.0]\n' >"$E2E_DIR/own.reg"
  prereq_import "$E2E_DIR/own.reg" /reg:32
  # Nothing of the 64-bit view leaked into the 32-bit one, or the test proves nothing.
  if wine reg query 'HKLM\SOFTWARE\JavaSoft' /reg:32 >/dev/null 2>&1; then fail "Java is in the 32-bit view"; fi
  if wine reg query 'HKLM\SOFTWARE\Adobe' /reg:64 >/dev/null 2>&1; then fail "Acrobat Reader is in the 64-bit view"; fi

  prereq_pack all64 x64=1 "${PREREQ_ALL_RUNTIMES[@]}"
  prereq_place all64
  prereq_passes
  prereq_windows winxp64
  prereq_pack xp64 x64=1 WinSrv2003=0 Java=1 JavaVersion=1.8
  prereq_place xp64
  prereq_passes

  prereq_pack java19 x64=1 Java=1 JavaVersion=1.9
  prereq_place java19
  e2e_start
  prereq_box 'requires Java (JRE) 1.9 or higher'
  prereq_answer IDNO
  prereq_ended
}

# prereq_busy_start / prereq_busy_stop: C:\pkg\busyapp.exe running, and no more.
prereq_busy_start() {
  cp "$PREREQ_HELPER" "$E2E_APP/busyapp.exe"
  rm -f "$E2E_APP/busyapp.exe.running" "$E2E_APP/busyapp.exe.stop"
  (cd "$E2E_APP" && exec timeout -k 5 120 wine busyapp.exe /busy) &
  PREREQ_BUSY_PID=$!
  wait_until 300 test -f "$E2E_APP/busyapp.exe.running" || fail "busyapp.exe did not start"
}
prereq_busy_stop() {
  touch "$E2E_APP/busyapp.exe.stop"
  wait "$PREREQ_BUSY_PID" || fail "busyapp.exe did not end by itself"
  echo "busyapp.exe ended"
}

# While the program runs, Retry asks again and Cancel ends; Retry after it
# ended lets the setup go on.
prereq_close_app() {
  prereq_pack closeapp CloseApp=1 'CloseAppFile=<CurrentDir>\busyapp.exe' 'CloseAppText=<AppName> Busy Tool'
  prereq_place closeapp
  local text='Please close the following application, then click Retry to continue, or Cancel to exit:\r\n\r\n\"E2E Prereq Busy Tool\"'
  prereq_busy_start
  e2e_start
  prereq_box "$text"
  prereq_answer IDRETRY
  prereq_box "$text"
  prereq_answer IDCANCEL
  prereq_ended

  e2e_start
  prereq_box "$text"
  prereq_busy_stop
  drive 'wait-msgbox 1000' 'click IDRETRY' 'wait-gone 20000' 'wait-window TForm1 30000' 'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-gone 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
}

# Offers with a local installer: one that plants the missing runtime's key,
# after which the checks pass, and one that leaves it missing, after which
# the same offer comes again.
prereq_local_installer() {
  cp "$PREREQ_HELPER" "$E2E_APP/qzprereq.exe"
  prereq_pack helps dotNET=1 dotNETVersion=9 'LinkDN=<CurrentDir>\qzprereq.exe /plant dotnet45'
  prereq_pack fails SQL=1 SQLVersion=1 'LinkSQL=<CurrentDir>\qzprereq.exe /plant none'

  prereq_place fails
  e2e_start
  prereq_box 'requires SQL Server Compact 3.5 SP1 or higher'
  prereq_answer IDYES
  prereq_box 'requires SQL Server Compact 3.5 SP1 or higher'
  prereq_answer IDNO
  prereq_ended
  expect_eq "installer runs" "$(cat "$E2E_APP/installer.log")" "plant none"

  rm -f "$E2E_APP/installer.log"
  prereq_place helps
  e2e_start
  prereq_box 'requires .NET Framework 4.5 or higher'
  drive 'wait-msgbox 1000' 'click IDYES' 'wait-gone 20000' 'wait-window TForm1 60000' 'close-window' 'wait-msgbox 10000' 'click IDYES' 'wait-gone 20000'
  expect_exit 1
  expect_eq "work folders left" "$(work_folders)" ""
  expect_eq "installer runs" "$(cat "$E2E_APP/installer.log")" "plant dotnet45"
}

# A download page: the shell hands the address to the prefix's http handler
# (a recorder in place of the browser), and the setup ends.
prereq_web_offer() {
  cp "$PREREQ_HELPER" "$E2E_APP/qzprereq.exe"
  wine reg add 'HKCR\http\shell\open\command' /ve /d '"C:\pkg\qzprereq.exe" /record %1' /f >/dev/null 2>&1
  prereq_pack web Java=1 JavaVersion=1.6 'LinkJR=http://example.invalid/jre?for=<AppVersion>'
  prereq_place web
  e2e_start
  prereq_box 'requires Java (JRE) 1.6 or higher'
  prereq_answer IDYES
  prereq_ended
  wait_until 300 test -s "$E2E_APP/browser.log" || true
  expect_eq "address opened" "$(cat "$E2E_APP/browser.log" 2>/dev/null)" "http://example.invalid/jre?for=1.0"
}

# prereq_64bit FUNCTION: run it in a 64-bit prefix, made in place of the
# scenario's 32-bit one (which no program has used yet).
prereq_64bit() {
  unset WINEPREFIX WINEARCH
  qz_wine_new_prefix "$E2E_DIR/prefix" win64
  E2E_TEMP=$(qz_wine_temp)
  E2E_APP=$WINEPREFIX/drive_c/pkg
  mkdir -p "$E2E_APP"
  echo "prefix $WINEPREFIX (64-bit), TEMP $E2E_TEMP"
  "$@"
}

prereq_scenario() {
  [ -f "$PREREQ_HELPER" ] || fail "missing $PREREQ_HELPER (build with scripts/build)"
  "$@"
}

e2e_scenario prereq-windows-versions prereq_scenario prereq_windows_versions
e2e_scenario prereq-fatal-checks prereq_scenario prereq_fatal_checks
e2e_scenario prereq-runtimes-32bit prereq_scenario prereq_runtimes_32
e2e_scenario prereq-runtimes-64bit prereq_scenario prereq_64bit prereq_runtimes_64
e2e_scenario prereq-close-app prereq_scenario prereq_close_app
e2e_scenario prereq-local-installer prereq_scenario prereq_local_installer
e2e_scenario prereq-web-offer prereq_scenario prereq_web_offer

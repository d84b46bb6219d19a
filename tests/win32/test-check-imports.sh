#!/usr/bin/env bash
# Proves that check-imports.sh finds what it is for: it passes small programs
# that import only the allowed libraries and fails ones that import another
# library at load time, naming it. Then it checks the built programs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cc=${QZ_MINGW_CC:-i686-w64-mingw32-gcc-win32}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# program NAME LIBRARY... < C source: a program linked with the libraries.
program() {
  local name=$1
  shift
  "$cc" -Os -s -x c - -o "$work/$name.exe" -mwindows "${@/#/-l}"
}

program allowed user32 advapi32 <<'EOF'
#include <windows.h>
int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) {
  HKEY key; RegOpenKeyA(HKEY_CURRENT_USER, "x", &key); return MessageBoxA(0, c, 0, 0);
}
EOF
program shell shell32 <<'EOF'
#include <windows.h>
#include <shellapi.h>
int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) { return (int)(INT_PTR)ShellExecuteA(0, 0, c, 0, 0, d); }
EOF
program controls comctl32 ole32 <<'EOF'
#include <windows.h>
#include <commctrl.h>
int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) {
  INITCOMMONCONTROLSEX x = {sizeof x, ICC_WIN95_CLASSES}; CoInitialize(0); return InitCommonControlsEx(&x);
}
EOF

# expect_fault PROGRAM TEXT: the check fails on PROGRAM and says TEXT.
expect_fault() {
  if "$here/check-imports.sh" "$work/$1.exe" >"$work/out" 2>&1; then
    echo "test-check-imports: not detected: $1.exe"; failures=$((failures + 1))
  elif ! grep -qi "$2" "$work/out"; then
    echo "test-check-imports: $1.exe: expected a fault naming '$2'"; cat "$work/out"; failures=$((failures + 1))
  fi
}

"$here/check-imports.sh" "$work/allowed.exe" >"$work/out" 2>&1 ||
  { cat "$work/out"; echo "test-check-imports: a program with allowed imports fails"; failures=$((failures + 1)); }
expect_fault shell "imports SHELL32.dll at load time"
expect_fault controls "imports COMCTL32.dll at load time"
expect_fault controls "imports ole32.dll at load time"

[ "$failures" -eq 0 ] || { echo "test-check-imports: $failures failed"; exit 1; }
echo "test-check-imports: the check finds what it must"
"$here/check-imports.sh"

#!/usr/bin/env bash
# The layer check over small made-up trees: each row is one file and whether
# the check must accept it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# case NAME EXPECTED(pass|fail) PATH CONTENT
case_() {
  local name=$1 expected=$2 path=$3 content=$4
  rm -rf "$work/src"
  mkdir -p "$work/src/$(dirname "$path")"
  printf '%s\n' "$content" > "$work/src/$path"
  local got=pass
  "$here/check-layers.sh" "$work/src" > "$work/out" 2>&1 || got=fail
  if [ "$got" = "$expected" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: expected $expected, got $got"; cat "$work/out"
    failures=$((failures + 1))
  fi
}

case_ "down the stack"             pass install/A.cpp   '#include "run/RunContext.h"'
case_ "own folder"                 pass undo/A.cpp      '#include "undo/Undo.h"'
case_ "entry over the flow"        pass programs/M.cpp  '#include "app/Program.h"'
case_ "back up"                    fail actions/A.cpp   '#include "install/InstallRun.h"'
case_ "platform up to the package" fail platform/win32/W.cpp '#include "package/NumberText.h"'
case_ "sideways app to uninstall"  fail app/A.cpp       '#include "uninstall/Program.h"'
case_ "undo up to install"         fail undo/A.cpp      '#include "install/FileCopy.h"'
case_ "system header in the core"  fail package/A.cpp   '#include <windows.h>'
case_ "system header in win32"     pass platform/win32/W.cpp '#include <windows.h>'
case_ "folder not in the stack"    fail extra/A.cpp     '#include "platform/Error.h"'
case_ "standard header"            pass app/A.cpp       '#include <string>'

[ "$failures" -eq 0 ] && echo "layer check: every case as expected"
[ "$failures" -eq 0 ]

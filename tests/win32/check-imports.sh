#!/usr/bin/env bash
# The programs import at load time only libraries that Windows always takes
# from its own folder (known libraries on every version the programs run on,
# whose own load-time imports are known libraries too). Anything else is
# loaded at run time from the system folder; a load-time import of it would
# be searched for beside the program first, before WinMain can narrow the
# search.
#
#   tests/win32/check-imports.sh [PROGRAM...]
#
# Without arguments it checks the stub tree's qzsetup.exe and Uninstall.exe
# (build/stub, made by scripts/build). Prints each program's imports; exits 1
# when a program imports another library at load time or has a table of
# delayed imports (their helper loads by name), 2 when a program is missing.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
objdump=${QZ_OBJDUMP:-i686-w64-mingw32-objdump}
allowed=(kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll)

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  programs=("$repo/build/stub/src/programs/qzsetup.exe" "$repo/build/stub/src/programs/Uninstall.exe")
fi

status=0
for program in "${programs[@]}"; do
  if [ ! -f "$program" ]; then
    echo "check-imports: $program is missing; build it with scripts/build" >&2
    exit 2
  fi
  dump=$("$objdump" -p "$program")
  # The names of the import table alone: it ends where the next part of the
  # dump begins (a line that starts in the first column).
  imports=$(awk '/^The Import Tables/ { inside = 1; next }
                 inside && /^[A-Za-z]/ { inside = 0 }
                 inside && /DLL Name:/ { print $3 }' <<<"$dump")
  if [ -z "$imports" ]; then
    echo "check-imports: $program: no import table found in the dump of $objdump" >&2
    status=1
    continue
  fi
  echo "$(basename "$program"): $(tr '\n' ' ' <<<"$imports")"
  while read -r name; do
    case " ${allowed[*]} " in
      *" ${name,,} "*) ;;
      *) echo "check-imports: $program imports $name at load time" >&2; status=1 ;;
    esac
  done <<<"$imports"
  delayed=$(awk '/^Entry d / { print $3 }' <<<"$dump")
  if [ "${delayed:-00000000}" != 00000000 ]; then
    echo "check-imports: $program has a table of delayed imports" >&2
    status=1
  fi
done
exit "$status"

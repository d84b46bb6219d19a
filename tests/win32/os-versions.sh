#!/usr/bin/env bash
# Runs osprobe.exe (tests/win32/osprobe.cpp) under the Windows versions that
# Wine can pretend to be and checks the family name and the WOW64 answer:
# one 32-bit and one 64-bit prefix, the version switched in the registry
# between the cases. Prints one line per case and "N passed, M failed";
# exits non-zero when a case failed.
#
#   tests/win32/os-versions.sh
#
# Environment:
#   QZ_MINGW_BUILD  the mingw build folder (default <repo>/build/mingw)
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${QZ_MINGW_BUILD:-$repo/build/mingw}
probe=$build/tests/win32/osprobe.exe
if [ ! -f "$probe" ]; then
  echo "os-versions: $probe is missing; build it with: cmake --build --preset mingw --target osprobe" >&2
  exit 2
fi

# shellcheck source=../lib/wine.sh
source "$repo/tests/lib/wine.sh"
qz_wine_env
unset DISPLAY WAYLAND_DISPLAY

run=$(mktemp -d "${TMPDIR:-/tmp}/qz-osversions.XXXXXX")
prefixes=()
cleanup() {
  local p
  for p in "${prefixes[@]}"; do qz_wine_end "$p"; done
  rm -rf "$run"
}
trap cleanup EXIT

passed=0
failed=0

# use_prefix ARCH: a fresh prefix of that architecture with the probe in it.
use_prefix() {
  local arch=$1
  local prefix=$run/$arch
  if [ ! -d "$prefix" ]; then
    # The previous prefix's settings must not reach the making of a template
    # of the other architecture.
    unset WINEPREFIX WINEARCH
    qz_wine_new_prefix "$prefix" "$arch" || { echo "os-versions: no $arch prefix" >&2; exit 2; }
    prefixes+=("$prefix")
    cp "$probe" "$prefix/drive_c/osprobe.exe"
  fi
  export WINEPREFIX=$prefix WINEARCH=$arch
}

# check ARCH VERSION NAME WOW64: the probe under that Windows version says
# NAME and WOW64 (true/false).
check() {
  local arch=$1 version=$2 name=$3 wow64=$4
  use_prefix "$arch"
  wine reg add 'HKCU\Software\Wine' /v Version /d "$version" /f >/dev/null 2>&1
  wineserver -w
  local output got_name got_wow64 got_version
  output=$(cd "$WINEPREFIX/drive_c" && wine osprobe.exe 2>/dev/null | tr -d '\r')
  got_name=$(sed -n 's/^name=//p' <<<"$output")
  got_wow64=$(sed -n 's/^wow64=//p' <<<"$output")
  got_version=$(sed -n 's/^version=//p' <<<"$output")
  if [ "$got_name" = "$name" ] && [ "$got_wow64" = "$wow64" ]; then
    echo "PASS $arch $version: $got_name, IsWow64 $got_wow64 (version $got_version)"
    passed=$((passed + 1))
  else
    echo "FAIL $arch $version: expected $name, IsWow64 $wow64; got '${got_name}', IsWow64 '${got_wow64}' (version ${got_version:-?})"
    failed=$((failed + 1))
  fi
}

start=$SECONDS
check win32 winxp WinXP false
check win32 win2003 WinSrv2003 false
check win32 vista WinVista false
check win32 win7 Win7 false
check win32 win8 WinUnknow false
check win64 winxp64 WinXP true
check win64 win7 Win7 true
check win64 win8 WinUnknow true

echo "$passed passed, $failed failed ($((SECONDS - start)) s)"
[ "$failed" -eq 0 ]

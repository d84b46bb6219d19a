# shellcheck shell=bash
# Wine for the tests: environment, template prefixes, fresh prefixes per
# test, a virtual display. Source this file from bash; it defines functions
# and exports the environment, nothing else runs.
#
#   qz_wine_env                    export WINEDEBUG, WINEDLLOVERRIDES, HOME
#   qz_wine_template [ARCH]        print the template prefix of ARCH (win32
#                                  default, or win64); created when missing
#   qz_wine_new_prefix DIR [ARCH]  make DIR a fresh copy of the template;
#                                  exports WINEPREFIX and WINEARCH for it
#   qz_wine_temp [PREFIX]          print the host path of the user's TEMP
#   qz_wine_end [PREFIX]           end the prefix's wineserver (registry saved)
#   qz_wine_set_dpi DPI            the current prefix's dots per inch (96 at 100 %)
#   qz_xvfb_start                  start one Xvfb for this shell, export DISPLAY
#   qz_xvfb_stop                   stop it (also done at exit of the shell)
#
# QZ_WINE_CACHE (default <repo>/build/wine) holds the templates and the HOME
# of all Wine runs.

QZ_REPO_ROOT="${QZ_REPO_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
QZ_WINE_CACHE="${QZ_WINE_CACHE:-$QZ_REPO_ROOT/build/wine}"

# Bump when the recipe of the template changes: older templates are rebuilt.
QZ_WINE_TEMPLATE_RECIPE=1

qz_wine_env() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Wine links the user's shell folders to HOME at prefix creation: keep the
  # real home out of reach.
  export HOME="$QZ_WINE_CACHE/home"
  mkdir -p "$HOME"
}

# The stamp that a finished template carries; a mismatch means rebuild.
_qz_wine_stamp() {
  printf 'recipe=%s\nwine=%s\narch=%s\n' "$QZ_WINE_TEMPLATE_RECIPE" "$(wine --version 2>/dev/null)" "$1"
}

# Fixes that every test prefix needs (see the notes on Wine under Xvfb).
_qz_wine_fix_prefix() {
  local prefix=$1
  # The prefix knows its own architecture; a WINEARCH left from another
  # prefix would make wine refuse it.
  unset WINEARCH
  # No window manager under Xvfb: with managed windows each hide or destroy
  # of a top-level window waits for a 2 s timeout.
  WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  # Debian's Wine does not find its own fonts.
  if [ -d /usr/share/wine/fonts ]; then
    mkdir -p "$prefix/drive_c/windows/Fonts"
    cp -a /usr/share/wine/fonts/. "$prefix/drive_c/windows/Fonts/"
  fi
  WINEPREFIX="$prefix" wineserver -w
  # The user's shell folders are symbolic links to HOME: make them real, so
  # that nothing a test installs lands outside the prefix.
  local d link
  for d in "$prefix"/drive_c/users/*/; do
    [ -L "${d%/}" ] && continue
    for link in "$d"*; do
      if [ -L "$link" ]; then
        rm -f "$link"
        mkdir -p "$link"
      fi
    done
  done
}

qz_wine_template() {
  local arch=${1:-win32}
  case $arch in win32|win64) ;; *) echo "qz_wine_template: unknown arch $arch" >&2; return 2 ;; esac
  qz_wine_env
  local dir="$QZ_WINE_CACHE/template-$arch"
  local stamp
  stamp=$(_qz_wine_stamp "$arch")
  mkdir -p "$QZ_WINE_CACHE"
  (
    # One builder at a time; the others wait and then find it done.
    flock 9
    if [ -f "$dir/.qz-template" ] && [ "$(cat "$dir/.qz-template")" = "$stamp" ]; then
      exit 0
    fi
    local tmp="$dir.tmp.$$"
    rm -rf "$tmp"
    mkdir -p "$tmp"
    echo "creating Wine template prefix $dir ($arch)" >&2
    local t0=$SECONDS
    # No display while creating: nothing to show, and faster.
    if ! (unset DISPLAY; WINEPREFIX="$tmp" WINEARCH="$arch" wineboot -i >/dev/null 2>&1 \
          && WINEPREFIX="$tmp" wineserver -w); then
      echo "qz_wine_template: wineboot failed for $arch" >&2
      rm -rf "$tmp"
      exit 1
    fi
    (unset DISPLAY; _qz_wine_fix_prefix "$tmp")
    printf '%s' "$stamp" >"$tmp/.qz-template"
    rm -rf "$dir"
    mv "$tmp" "$dir"
    echo "template ready in $((SECONDS - t0)) s" >&2
  ) 9>"$QZ_WINE_CACHE/template-$arch.lock" || return 1
  printf '%s\n' "$dir"
}

qz_wine_new_prefix() {
  local dest=$1 arch=${2:-win32}
  local template
  qz_wine_env
  template=$(qz_wine_template "$arch") || return 1
  rm -rf "$dest"
  mkdir -p "$(dirname "$dest")"
  # A full copy: hard links would let one prefix's in-place writes reach
  # the template.
  cp -a "$template" "$dest"
  rm -f "$dest/.qz-template"
  export WINEPREFIX="$dest" WINEARCH="$arch"
}

qz_wine_temp() {
  local prefix=${1:-$WINEPREFIX}
  local d
  for d in "$prefix"/drive_c/users/*/Temp; do
    [ -L "$(dirname "$d")" ] && continue
    [ -d "$d" ] && { printf '%s\n' "$d"; return 0; }
  done
  echo "qz_wine_temp: no Temp folder in $prefix" >&2
  return 1
}

qz_wine_end() {
  local prefix=${1:-$WINEPREFIX}
  [ -d "$prefix" ] || return 0
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
}

# Wine 8 takes the system's dots per inch from HKCU\Control Panel\Desktop
# LogPixels (a DWORD; HKLM\System\CurrentControlSet\Hardware Profiles\
# Current\Software\Fonts LogPixels where that is missing) when its server
# starts: set it before anything runs in the prefix.
qz_wine_set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  wineserver -k 2>/dev/null || true
}

_QZ_XVFB_PID=""

qz_xvfb_start() {
  [ -n "$_QZ_XVFB_PID" ] && kill -0 "$_QZ_XVFB_PID" 2>/dev/null && return 0
  local fifo display
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/qz-xvfb.XXXXXX")
  mkfifo "$fifo"
  # Xvfb picks a free display itself and writes its number to fd 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  _QZ_XVFB_PID=$!
  if ! read -r -t 20 display <"$fifo"; then
    rm -f "$fifo"
    echo "qz_xvfb_start: Xvfb did not start" >&2
    kill "$_QZ_XVFB_PID" 2>/dev/null
    _QZ_XVFB_PID=""
    return 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$display"
  # Stop it with the shell, unless the caller has its own exit trap (which
  # then calls qz_xvfb_stop itself).
  [ -n "$(trap -p EXIT)" ] || trap qz_xvfb_stop EXIT
}

qz_xvfb_stop() {
  if [ -n "$_QZ_XVFB_PID" ]; then
    kill "$_QZ_XVFB_PID" 2>/dev/null
    wait "$_QZ_XVFB_PID" 2>/dev/null
    _QZ_XVFB_PID=""
  fi
}

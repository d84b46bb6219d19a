# shellcheck shell=bash
# Helpers shared by the bench scripts (sourced, nothing runs).

say() { printf '%s\n' "$*" >&2; }
now() { printf '%s\n' "$EPOCHREALTIME"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# best "t1 t2 ..." / median "t1 t2 ...": the smallest and the middle one
# (the mean of the two middle ones for an even count).
best() { printf '%s\n' $1 | sort -g | head -1; }
median() {
  printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) printf "%.3f", v[(NR + 1) / 2]; else printf "%.3f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# sample_peak NAME...: raises SAMPLED_PEAK to the largest resident set
# (VmHWM, bytes) that a process of one of the NAMEs has reached so far. Wine
# names a process for its program file; only this prefix's processes count,
# as others may run a program of the same name in theirs.
sample_peak() {
  local name pid hwm
  for name in "$@"; do
    for pid in $(pgrep -x "${name:0:15}" 2>/dev/null); do
      { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
      hwm=$(awk '/^VmHWM:/ { print $2 * 1024 }' "/proc/$pid/status" 2>/dev/null) || continue
      [ -n "$hwm" ] && [ "$hwm" -gt "$SAMPLED_PEAK" ] && SAMPLED_PEAK=$hwm
    done
  done
  return 0
}

# timed_wine LOG NAME... -- COMMAND...: runs COMMAND (a wine command line)
# with its output in LOG and sets RUN_SECONDS (wall, from Linux), RUN_RC and
# RUN_PEAK, the largest resident set that a process of one of the NAMEs
# reached, sampled every 20 ms until the command ends.
timed_wine() {
  local log=$1 names=() t0 rc=0
  shift
  while [ "$1" != -- ]; do names+=("$1"); shift; done
  shift
  SAMPLED_PEAK=0
  t0=$(now)
  # Output to a file, not a pipe: Wine's helper processes may keep a pipe
  # open long after the program ends.
  timeout -k 5 "${WINE_TIMEOUT:-900}" "$@" >"$log" 2>&1 </dev/null &
  local waiter=$!
  while kill -0 "$waiter" 2>/dev/null; do
    [ ${#names[@]} = 0 ] || sample_peak "${names[@]}"
    sleep 0.02
  done
  wait "$waiter" || rc=$?
  RUN_SECONDS=$(elapsed "$t0" "$(now)")
  RUN_RC=$rc
  RUN_PEAK=$SAMPLED_PEAK
}

# headless_wine_prefix PREFIX: a new 32-bit Wine prefix (tests/lib/wine.sh
# sourced) without a display, as a silent installation's window exists but is
# never shown; its server keeps running for the runs that follow, and it is
# stopped and the prefix removed when the script ends. Sets PREFIX.
headless_wine_prefix() {
  PREFIX=$1
  unset DISPLAY
  qz_wine_new_prefix "$PREFIX" win32
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$PREFIX"' EXIT
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

# pin_wine_server CPU: the prefix's server started again on that CPU alone,
# and kept running. Each call into the Wine server is a round trip to another
# process; on a virtual machine the wake-up of the other CPU dominates it,
# and a program that calls the server more (one that has windows, or opens a
# file more often) pays that in wall time where Windows would not. With the
# server and the programs (run under taskset as well) on one CPU the round
# trip is a plain switch.
pin_wine_server() {
  wineserver -k 2>/dev/null || true
  taskset -c "$1" wineserver -p
  taskset -c "$1" wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}

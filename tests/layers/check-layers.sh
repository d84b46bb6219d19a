#!/usr/bin/env bash
# Layers point down: a folder of src/ includes only folders below it in the
# stack, and only platform/win32/ includes the system's headers. Prints each
# include that runs back up (or sideways between app/ and uninstall/) and
# fails when there is one.
#
#   tests/layers/check-layers.sh [SRC]     default: the tree's src/
set -uo pipefail
src=${1:-$(cd "$(dirname "$0")/../.." && pwd)/src}

# Top to bottom; folders on one line sit side by side.
stack=(
  "programs"
  "app uninstall"
  "install"
  "undo"
  "actions"
  "sysinfo"
  "run"
  "package"
  "uifix"
  "model"
  "platform"
)
declare -A rank
for i in "${!stack[@]}"; do
  for folder in ${stack[$i]}; do rank[$folder]=$i; done
done

faults=0
while IFS= read -r file; do
  relative=${file#"$src"/}
  own=${relative%%/*}
  [ -n "${rank[$own]+x}" ] || { echo "$relative: folder $own is not in the stack"; faults=$((faults + 1)); continue; }
  while IFS=: read -r line included; do
    target=${included%%/*}
    [ -n "${rank[$target]+x}" ] || continue
    if [ "$target" != "$own" ] && [ "${rank[$target]}" -le "${rank[$own]}" ]; then
      echo "$relative:$line: includes $included ($own may include only folders below it)"
      faults=$((faults + 1))
    fi
  done < <(grep -n -o -E '^#include "[a-z0-9_]+/[^"]*"' "$file" | sed -E 's/^([0-9]+):#include "(.*)"/\1:\2/')
  case $relative in
    platform/win32/*) ;;
    *)
      if grep -q -i -E '^#include <(windows|winuser|winbase|winreg|shlobj|objbase)\.h>' "$file"; then
        echo "$relative: includes a system header (only platform/win32/ may)"
        faults=$((faults + 1))
      fi
      ;;
  esac
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$faults" -eq 0 ]; then
  echo "layers: every include points down"
else
  echo "layers: $faults include(s) against the stack"
  exit 1
fi

#!/usr/bin/env bash
# The soak run of Depot, the example program: N language changes (default 1000) from its main menu
# with its second window and its settings dialog open, under Wine in a virtual display. Prints the
# process's memory and object counts after the first ten changes and at the end, and their ratios;
# the target is every ratio within 1.05. Needs the Windows build (cmake --build --preset windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
changes=${1:-1000}
build=$root/build/windows
work=$(mktemp -d)
stop() {
  WINEPREFIX="$build/wineprefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

cmake -DBUILD="$build" -DSOURCE="$root/examples/depot" -DWORK="$work" \
  -DTOOLCHAIN=lib/cmake/Quorlin/mingw-w64-x86_64.cmake -DFORBIDDEN="$root" \
  -DOBJDUMP=x86_64-w64-mingw32-objdump -P "$root/tests/Package/BuildConsumer.cmake" >/dev/null 2>&1
if [ -z "${DISPLAY:-}" ]; then
  fifo=$work/display && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 20 number <"$fifo"
  export DISPLAY=":$number"
fi
exe="Z:$(echo "$work/build/bin/Depot.exe" | tr / '\\')"
LANG=ru_RU.UTF-8 "$build/wine-run" "$build/tools/uidriver/uidriver.exe" depot-soak "$exe" "$changes" |
  tee "$work/soak.txt" | grep -v '^ok '
awk '$NF ~ /^[0-9.]+$/ && $NF > 0 { if ($NF > 1.05) bad = 1 } END { print (bad ? "target not met" : "target met: every ratio within 1.05") }' "$work/soak.txt"
! grep -q '^FAIL' "$work/soak.txt"

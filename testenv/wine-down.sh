#!/usr/bin/env bash
# Take the test environment of wine-up.sh down again.  Usage: wine-down.sh BUILD_DIR
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
run="$build/run"
if [ -f "$run/env" ]; then
  # shellcheck disable=SC1091
  . "$run/env"
  wineserver -k 2>/dev/null || true
fi
if [ -f "$run/xvfb.pid" ]; then
  kill "$(cat "$run/xvfb.pid")" 2>/dev/null || true
  rm -f "$run/xvfb.pid"
fi
[ -x "$here/cups-down.sh" ] && "$here/cups-down.sh" "$build" || true
exit 0

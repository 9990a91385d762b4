#!/usr/bin/env bash
# Bring up the Windows test environment for one run: an X server, a
# private CUPS, a fresh Wine prefix in the build tree with a persistent
# wineserver, and LPT1-3 as files.  Writes the settings to BUILD/run/env,
# which callers source.  Usage: wine-up.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
run="$build/run"
mkdir -p "$run"
"$here/wine-down.sh" "$build" >/dev/null 2>&1 || true

# X server on the first free display.
for n in $(seq 91 130); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$run/xvfb.log" 2>&1 &
    echo $! >"$run/xvfb.pid"
    display=":$n"
    break
  fi
done
[ -n "${display:-}" ] || { echo "no free X display" >&2; exit 1; }
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

cat >"$run/env" <<ENV
export DISPLAY=$display
export WINEPREFIX=$build/wineprefix
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LX_BUILD=$build
export LX_RIG=$build
ENV

# Printers first: Wine picks up the CUPS queues when its prefix is made.
if [ -x "$here/cups-up.sh" ]; then
  "$here/cups-up.sh" "$build" >"$run/cups-up.log" 2>&1 || {
    cat "$run/cups-up.log" >&2; exit 1; }
  [ -f "$build/cups/env" ] && cat "$build/cups/env" >>"$run/env"
fi

# shellcheck disable=SC1091
. "$run/env"
rm -rf "$WINEPREFIX"
wineboot -i </dev/null >"$run/wineboot.log" 2>&1 || { cat "$run/wineboot.log" >&2; exit 1; }
wineserver -w </dev/null >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1

# LPT1-3 are files the tests can read; each job's test empties its own.
mkdir -p "$build/lpt"
for i in 1 2 3; do
  : >"$build/lpt/lpt$i"
  ln -sfn "$build/lpt/lpt$i" "$WINEPREFIX/dosdevices/lpt$i"
done
echo "test environment up: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"

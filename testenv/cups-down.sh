#!/usr/bin/env bash
# Stop the private print scheduler of cups-up.sh.  Usage: cups-down.sh BUILD_DIR
build=$(realpath -m "$1")
link="$build/cups"
[ -e "$link" ] || exit 0
root=$(realpath "$link")
if [ -f "$root/cupsd.pid" ]; then
  pid=$(cat "$root/cupsd.pid")
  # only the scheduler this rig started, and only if it is still that one
  if [ -n "$pid" ] && grep -qs "$root/etc/cupsd.conf" "/proc/$pid/cmdline"; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$root/cupsd.pid"
fi
if [ -f "$root/pdf-instance" ]; then
  rm -f "/etc/cups/cups-pdf-$(cat "$root/pdf-instance").conf"
fi
exit 0

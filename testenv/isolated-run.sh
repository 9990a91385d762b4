#!/usr/bin/env bash
# Run one test command in a Wine prefix and an X display of its own, so
# that test files run side by side.  The prefix is a copy of the template
# that wine-up.sh made (LX_RIG/wineprefix, with the CUPS queues in it);
# LPT1-3 are files of this run (RUNDIR/lpt/lptN).  The copy and the X
# server go away afterwards; the run's directory stays only when the
# command failed.  Usage: isolated-run.sh COMMAND [ARGS...]
set -uo pipefail
rig=${LX_RIG:?"LX_RIG is not set: source BUILD/run/env from wine-up.sh first"}
name=$(basename "${!#}"); name=${name%.*}
mkdir -p "$rig/iso"
dir=$(mktemp -d "$rig/iso/$name.XXXX")

# The X server picks a free display itself and writes its number on fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" \
  </dev/null >"$dir/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
display=":$(head -n1 "$dir/display" | tr -d '[:space:]')"
if [ "$display" = ":" ]; then
  echo "isolated-run: the X server did not start" >&2; cat "$dir/xvfb.log" >&2
  kill "$xpid" 2>/dev/null; exit 1
fi

# The system folders (most of the prefix's size, never written by a test)
# are hard links; the rest is copied.
mkdir -p "$dir/wineprefix"
(cd "$rig/wineprefix" && tar --exclude=./drive_c/windows/system32 \
   --exclude=./drive_c/windows/winsxs -cf - .) | (cd "$dir/wineprefix" && tar -xf -)
for d in system32 winsxs; do
  cp -al "$rig/wineprefix/drive_c/windows/$d" "$dir/wineprefix/drive_c/windows/$d"
done
mkdir -p "$dir/lpt"
for i in 1 2 3; do
  : >"$dir/lpt/lpt$i"
  ln -sfn "$dir/lpt/lpt$i" "$dir/wineprefix/dosdevices/lpt$i"
done

export DISPLAY=$display WINEPREFIX=$dir/wineprefix
wineserver -p </dev/null >/dev/null 2>&1
"$@"
rc=$?
wineserver -k </dev/null >/dev/null 2>&1
wineserver -w </dev/null >/dev/null 2>&1
kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null
if [ $rc -eq 0 ]; then rm -rf "$dir"; else rm -rf "$dir/wineprefix"; echo "(run directory kept: $dir)"; fi
exit $rc

#!/usr/bin/env bash
# Run a Windows program under Wine for a test runner: its output goes
# through a file, so the Wine system processes it may start keep no pipe
# of the runner's open.  Usage: wine-run.sh PROGRAM [ARGS...]
out=$(mktemp)
wine "$@" </dev/null >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc

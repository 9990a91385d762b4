#!/usr/bin/env bash
# Start the private print scheduler of the test rig: a PDF queue "LXPDF"
# (the default printer; each job one PDF in BUILD_DIR/cups/pdf) and a raw
# queue "LXRAW" (each job's bytes unchanged in BUILD_DIR/cups/raw/job-<id>.bin).
# Configuration, spool, logs and the scheduler's socket all live under
# BUILD_DIR/cups; BUILD_DIR/cups/env exports CUPS_SERVER (and the rig's
# paths) for the tests and for Wine: Wine's spooler reads the queues from
# CUPS_SERVER whenever a program loads it.
# Usage: cups-up.sh BUILD_DIR        (again: restarts it cleanly)
set -euo pipefail
build=$(realpath -m "$1")
here=$(dirname "$(realpath "$0")")
templates="$here/cups"
mkdir -p "$build"
"$here/cups-down.sh" "$build" >/dev/null 2>&1 || true

# The filters and backends run as lp and read the spooled files by name,
# so the rig's directory must be reachable by lp.  When the build tree is
# not (a home directory of mode 700, say), the rig lives in /tmp and
# BUILD_DIR/cups is a link to it.
link="$build/cups"
if [ -L "$link" ]; then
  old=$(readlink "$link")
  case "$old" in /tmp/lxcups.*) rm -rf "$old" ;; esac
fi
rm -rf "$link"
if runuser -u lp -- test -x "$build" 2>/dev/null; then
  root="$link"
  mkdir -p "$root"
else
  root=$(mktemp -d /tmp/lxcups.XXXXXX)
  chmod 755 "$root"
  ln -s "$root" "$link"
fi
root=$(realpath "$root")

# The socket path must fit a sockaddr_un (107 characters).
socket="$root/cups.sock"
if [ ${#socket} -gt 100 ]; then
  socket="/tmp/lxcups-$(echo -n "$root" | md5sum | cut -c1-12).sock"
fi

# First free TCP port from LX_CUPS_PORT (default 6310).
port=${LX_CUPS_PORT:-6310}
port_busy() {
  python3 - "$1" <<'PY'
import socket, sys
s = socket.socket()
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError:
    sys.exit(0)
sys.exit(1)
PY
}
for _ in $(seq 50); do port_busy "$port" || break; port=$((port + 1)); done

mkdir -p "$root"/{etc/ppd,etc/ssl,spool/tmp,cache,state,tmp,log,pdf,pdf-spool,raw}
chmod 755 "$root" "$root/pdf"
chown lp "$root/raw"

# The scheduler's programs are the system's, plus the raw queue's capture
# backend (a private ServerBin of links).
mkdir -p "$root/lib/backend"
for d in /usr/lib/cups/*; do
  [ "$(basename "$d")" = backend ] || ln -sfn "$d" "$root/lib/$(basename "$d")"
done
for b in /usr/lib/cups/backend/*; do ln -sfn "$b" "$root/lib/backend/"; done
install -m 755 "$templates/lxcapture" "$root/lib/backend/lxcapture"
chmod 1777 "$root/tmp" "$root/pdf-spool"
subst() {
  sed -e "s|@ROOT@|$root|g" -e "s|@SOCKET@|$socket|g" -e "s|@PORT@|$port|g" \
      -e "s|@LOGLEVEL@|${LX_CUPS_LOGLEVEL:-warn}|g" "$1" >"$2"
}
subst "$templates/cupsd.conf.in" "$root/etc/cupsd.conf"
subst "$templates/cups-files.conf.in" "$root/etc/cups-files.conf"
: >"$root/etc/printers.conf"
chmod 600 "$root/etc/printers.conf"

# cups-pdf reads its settings only from /etc/cups: the queue's device names
# an instance of its own, whose settings file is cups-pdf-<instance>.conf
# there.  The file is the rig's alone (named after its directory) and is
# rewritten, not edited, so running this again changes nothing else.
instance="lx$(echo -n "$root" | md5sum | cut -c1-10)"
subst "$templates/cups-pdf.conf.in" "/etc/cups/cups-pdf-$instance.conf"
echo "$instance" >"$root/pdf-instance"

setsid /usr/sbin/cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" \
  </dev/null >"$root/log/cupsd.out" 2>&1 &
echo $! >"$root/cupsd.pid"
export CUPS_SERVER="$socket"
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 || { echo "cupsd did not start" >&2; cat "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null >&2; exit 1; }

lpadmin -p LXPDF -E -v "cups-pdf:/$instance" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
  -D "LX test PDF printer" -o printer-error-policy=abort-job
lpadmin -p LXRAW -E -v "lxcapture:$root/raw" -m raw \
  -D "LX test raw printer" -o printer-error-policy=abort-job
lpadmin -d LXPDF
cupsenable LXPDF LXRAW
cupsaccept LXPDF LXRAW

cat >"$root/env" <<ENV
export CUPS_SERVER=$socket
export LX_CUPS_DIR=$root
export LX_CUPS_PORT=$port
export LX_CUPS_PDF_DIR=$root/pdf
export LX_CUPS_RAW_DIR=$root/raw
ENV
lpstat -t
echo "cups up: CUPS_SERVER=$socket port $port"

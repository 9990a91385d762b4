"""End-to-end speed of the per-record round trip: an LU3 job of 20,000
pages where the host sends each record only when the response to the one
before has come (what a real host does), LETRIX32 under Wine against
pr3287 on the same host stream.

Each page is one erase/write (start print, 80-character lines) of 24
lines of text placed by SBA, with ALWAYS-RESPONSE, after an LU3
BIND-IMAGE and followed by PRINT-EOJ.  The time of each program runs from
just before the host sends the first record to the moment the job's
output is complete (LETRIX32: its print file stops growing; pr3287: its
print command has written the job); see bench_lu1_vs_pr3287.py and
peer_pr3287.py.  LETRIX32 prints into a print file, tracing off, at its
default "Max Winsock Receive Size".

Prints one line with both times, the round trips per second and the ratio,
and keeps it in $LX_BUILD/test-output/bench_lu3.txt beside the line of the
other placement (--one-cpu: see one_cpu.py).  Exits non-zero
only when a job fails (incomplete, a negative response, different printed
text), never because of the speed.

    python3 bench_lu3_lockstep.py [--pages 20000] [--one-cpu]
"""
import argparse
import sys
import time

import bench_lu1_vs_pr3287 as lu1
import one_cpu
import peer_pr3287 as peer
import scs
import tn3270_host as th

ROWS, COLS = 24, 80


def page(n):
    """Erase/write of page n: 24 lines of 60 characters."""
    parts = []
    for row in range(ROWS):
        line = "PAGE %06d LINE %02d " % (n, row + 1)
        line = (line + "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 " * 2)[:60]
        parts += [scs.sba(row * COLS), line.encode("cp037")]
    return scs.ew(scs.WCC_START_PRINT | scs.WCC_LL_80, *parts)


def lockstep(session, payloads):
    """Each record, then its response, before the next; PRINT-EOJ last.
    Returns as bench_lu1_vs_pr3287.burst does."""
    negative = 0
    start = last = time.monotonic()
    for payload in payloads:
        session.send_record(payload, th.DT_3270_DATA,
                            response_flag=th.RF_ALWAYS_RESPONSE)
        rec = session.expect_response()
        negative += not rec.positive
        last = rec.time
    session.send_record(b"", th.DT_PRINT_EOJ)
    return start, last, len(payloads), negative


def printed(output):
    """The printed lines without page breaks and empty lines (the two
    programs break pages differently)."""
    return [x for x in peer.text_lines(output) if x and x != peer.PAGE_BREAK]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--pages", type=int, default=20000)
    ap.add_argument("--timeout", type=float, default=240.0)
    one_cpu.add_option(ap)
    args = ap.parse_args(argv)
    with one_cpu.pinned(args.one_cpu) as pin:
        return run(args, pin)


def run(args, pin):
    """main's work; pin is the OneCpu in force, or None."""

    payloads = [page(n) for n in range(args.pages)]
    lx = lu1.run_letrix(payloads, None, 0, args.timeout, send_job=lockstep,
                        bind=peer.BIND_IMAGE_LU3)
    failures = lu1.letrix_failures(lx)

    pr = peer.run_pr3287(payloads, th.DT_3270_DATA, bind=True,
                         timeout=args.timeout, lockstep=True)
    failures += lu1.peer_failures(pr)
    if lx["complete"] and pr.complete and \
            printed(lx["output"]) != printed(pr.output):
        failures.append("the two programs printed different text")
    if lx["complete"] and len(printed(lx["output"])) != args.pages * ROWS:
        failures.append("LETRIX32 printed %d lines, %d expected" %
                        (len(printed(lx["output"])), args.pages * ROWS))

    def rate(seconds):
        return "%.2f s (%.0f records/s)" % (seconds, args.pages / seconds) \
            if seconds else "failed"
    ratio = (lx["seconds"] / pr.seconds) if lx["seconds"] and pr.seconds \
        else None
    line = ("LU3 benchmark, %d pages of %d x %d, one record each, the host "
            "waiting for each response: LETRIX32 %s, pr3287 %s, ratio "
            "LETRIX32/pr3287 time %s (Max Winsock Receive Size not set "
            "(4096); %s; trace off)"
            % (args.pages, ROWS, COLS, rate(lx["seconds"]), rate(pr.seconds),
               "%.2f" % ratio if ratio else "n/a", one_cpu.placement(pin)))
    print(line, flush=True)
    for f in failures:
        print("FAILED: " + f, flush=True)
    lu1.keep_result("bench_lu3.txt", line, failures,
                    "(4096); %s;" % one_cpu.placement(pin))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

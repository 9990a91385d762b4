"""End-to-end speed of a large LU1 job: LETRIX32 under Wine against pr3287,
the same host stream to each, in one run.

The job (peer_pr3287.scs_bench_job): about 20 MB of SCS, lines of 100
EBCDIC characters ended by NL, an FF after every 60 lines, cut into records
of at most 4000 bytes, each with ALWAYS-RESPONSE, after a BIND-IMAGE
(pr3287 prints nothing without one) and followed by PRINT-EOJ.

LETRIX32 prints into a print file ("Destination" 4), tracing off.  Its time
runs from just before the host sends the first job byte to the moment the
print file is complete: every response is in and the file holds all the
bytes of the job.  pr3287's time (peer_pr3287.run_pr3287_job) runs from
the same point to the moment its print command has written the whole job.

Prints one line with both times, MB/s and the ratio, and keeps it in
$LX_BUILD/test-output/bench_lu1.txt beside the lines of the other settings
(receive size, --one-cpu).  Exits non-zero only when a job fails
(incomplete, a negative response, or LETRIX32's file not the expected
bytes), never because of the speed.

    python3 bench_lu1_vs_pr3287.py [--megabytes 20] [--receive-size N]

"Max Winsock Receive Size" is raised in LETRIX.INI for this run to 20000,
the size of the program's receive buffer (the program's own default is
4096 bytes per receive; under Wine every receive costs several trips to
the wine server).  --receive-size 0 leaves the key out, so the program
reads 4096 bytes at a time; the result line says which size was used.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

from lxwine import (MAIN, OUTPUT, Letrix, message_boxes, probe, winpath,
                    write_global_ini, write_profile)
import one_cpu
import peer_pr3287 as peer
import tn3270_host as th

POLL = 0.002
COLUMNS = 132


def expected_output(job):
    """What LETRIX32 writes for the bench job: the text translated (only
    letters, digits and blanks), NL as CR LF, FF as CR FF."""
    text = job.decode("cp037")
    return text.replace("\x85", "\r\n").replace("\x0c", "\r\x0c").encode(
        "latin-1")


def file_size(path):
    try:
        return os.path.getsize(path)
    except FileNotFoundError:
        return 0


def burst(session, payloads, data_type=th.DT_SCS_DATA):
    """Send the job's records in one go, then PRINT-EOJ, and take in every
    response.  Returns (start, time of the last response, responses,
    negative responses); the clock starts just before the first job byte."""
    wire, seqs = th.job_wire(payloads, data_type, th.RF_ALWAYS_RESPONSE, 0)
    session._seq = len(seqs) % th.SEQ_MODULO
    start = time.monotonic()
    session.send(wire)
    session.send_record(b"", th.DT_PRINT_EOJ)
    wanted = set(seqs)
    last, responses, negative = start, 0, 0
    while wanted:
        rec = session.expect_response()
        wanted.discard(rec.seq)
        responses += 1
        negative += not rec.positive
        last = max(last, rec.time)
    return start, last, responses, negative


def run_letrix(payloads, expected_size, receive_size, timeout, send_job=burst,
               bind=peer.BIND_IMAGE_LU1):
    """Print the job through LETRIX32; returns a dict of results.

    send_job(session, payloads) sends the job and returns as burst() does.
    expected_size None: the job is complete once the print file has not
    grown for a second (its time is that of the last growth)."""
    work = tempfile.mkdtemp(prefix="lxbench")
    out_file = os.path.join(work, "bench.txt")
    result = {"complete": False, "seconds": None, "negative": 0,
              "responses": 0, "output": b""}

    def script(session):
        session.negotiate_tn3270e()
        session.send_record(bind, th.DT_BIND_IMAGE)
        session._seq = 0                # the job's records count from 0
        start, last, result["responses"], result["negative"] = \
            send_job(session, payloads)
        # the file is written before each response is sent; wait until it
        # holds the whole job, should it still lag behind
        done = last
        give_up = time.monotonic() + 10
        if expected_size is None:
            size, quiet_until = file_size(out_file), time.monotonic() + 1.0
            while time.monotonic() < quiet_until:
                session.sleep(POLL)
                now = file_size(out_file)
                if now != size:
                    size, done = now, time.monotonic()
                    quiet_until = done + 1.0
        while expected_size is not None and \
                file_size(out_file) < expected_size:
            if time.monotonic() > give_up:
                return
            session.sleep(POLL)
            done = time.monotonic()
        result["seconds"] = done - start
        result["complete"] = True
        session.sleep(0.5)              # stable: nothing more comes
        session.close(drain=2.0)

    keys = {"Destination": 4, "Print Filename Prefix": winpath(out_file),
            "Minimize On Connect": "Off", "Columns Per Line": COLUMNS}
    global_keys = {}
    if receive_size:
        global_keys["Max Winsock Receive Size"] = receive_size
    write_global_ini(global_keys)
    try:
        with th.Host(script, addr="127.0.0.1", port=0,
                     timeout=timeout) as host:
            keys.update({"Host Name": "127.0.0.1", "TCP Port": host.port})
            profile = os.path.join(work, "bench.lxp")
            write_profile(profile, keys)
            lx = Letrix(["-p", winpath(profile)])
            lx.start()
            try:
                lx.wait_main()
                try:
                    host.wait(timeout + 10)
                except th.HostError as e:
                    result["error"] = str(e).splitlines()[0]
                result["boxes"] = [b[2] for b in message_boxes()]
                probe("menu", MAIN, 4007)
                lx.wait_exit(30)
            finally:
                lx.stop()
        with open(out_file, "rb") as f:
            result["output"] = f.read()
    except FileNotFoundError:
        pass
    finally:
        write_global_ini({})
        shutil.rmtree(work, ignore_errors=True)
    return result


def letrix_failures(lx):
    """What went wrong with run_letrix's job: not complete, negative
    responses, message boxes."""
    failures = []
    if not lx["complete"]:
        failures.append("LETRIX32 did not complete the job (%s)" %
                        lx.get("error", "time-out"))
    if lx["negative"]:
        failures.append("LETRIX32 answered %d records negatively" %
                        lx["negative"])
    if lx.get("boxes"):
        failures.append("LETRIX32 showed messages: %r" % lx["boxes"])
    return failures


def peer_failures(pr):
    """What went wrong with peer_pr3287.run_pr3287's job."""
    failures = []
    if not pr.complete:
        failures.append("pr3287 did not complete the job: %s" %
                        pr.stderr.strip()[-200:])
    if pr.negative:
        failures.append("pr3287 answered %d records negatively" % pr.negative)
    return failures


def main(argv=None, output="bench_lu1.txt", label="LU1"):
    """The benchmark; its line goes to $LX_BUILD/test-output/<output>,
    headed by label."""
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--megabytes", type=float, default=20.0)
    ap.add_argument("--receive-size", type=int, default=20000,
                    help='"Max Winsock Receive Size" for this run (0: not '
                         'set, the program\'s default 4096)')
    ap.add_argument("--timeout", type=float, default=240.0)
    one_cpu.add_option(ap)
    args = ap.parse_args(argv)
    with one_cpu.pinned(args.one_cpu) as pin:
        return run(args, output, label, pin)


def run(args, output, label, pin):
    """main's work; pin is the OneCpu in force, or None."""
    job, lines = peer.scs_bench_job(args.megabytes)
    payloads = th.cut_job(job)
    pages = lines // 60
    megabytes = len(job) / 1e6
    expected = expected_output(job)

    lx = run_letrix(payloads, len(expected), args.receive_size, args.timeout)
    failures = letrix_failures(lx)
    if lx["complete"] and lx["output"] != expected:
        at = next((i for i, (a, b) in enumerate(zip(lx["output"], expected))
                   if a != b), min(len(lx["output"]), len(expected)))
        failures.append("LETRIX32's print file differs from the job at byte "
                        "%d (%d bytes, %d expected)" %
                        (at, len(lx["output"]), len(expected)))

    pr = peer.run_pr3287(payloads, th.DT_SCS_DATA, bind=True,
                         timeout=args.timeout)
    failures += peer_failures(pr)
    same_text = None
    if lx["complete"] and pr.complete:
        same_text = peer.text_lines(lx["output"]) == peer.text_lines(pr.output)

    def rate(seconds):
        return "%.2f s (%.1f MB/s)" % (seconds, megabytes / seconds) \
            if seconds else "failed"
    ratio = (lx["seconds"] / pr.seconds) if lx["seconds"] and pr.seconds \
        else None
    receive = ("Max Winsock Receive Size %d set in LETRIX.INI" %
               args.receive_size if args.receive_size else
               "Max Winsock Receive Size not set (4096)")
    receive += "; " + one_cpu.placement(pin)
    line = ("%s benchmark, %.1f MB SCS in %d records (%d lines, %d pages): "
            "LETRIX32 %s, pr3287 %s, ratio LETRIX32/pr3287 time %s "
            "(%s; trace off; same printed text: %s)"
            % (label, megabytes, len(payloads), lines, pages,
               rate(lx["seconds"]),
               rate(pr.seconds), "%.2f" % ratio if ratio else "n/a", receive,
               {True: "yes", False: "NO", None: "n/a"}[same_text]))
    print(line, flush=True)
    for f in failures:
        print("FAILED: " + f, flush=True)
    keep_result(output, line, failures, "(%s;" % receive)
    return 1 if failures else 0


def keep_result(output, line, failures, key):
    """The result line (and its failures) as an entry of
    $LX_BUILD/test-output/<output>: one entry per setting, found by key in
    its first line; a run replaces the entry of its own setting and keeps
    the others."""
    os.makedirs(OUTPUT, exist_ok=True)
    path = os.path.join(OUTPUT, output)
    entries = []
    if os.path.exists(path):
        with open(path) as f:
            entries = [e.strip() for e in f.read().split("\n\n") if e.strip()]
    entries = [e for e in entries if key not in e.split("\n")[0]]
    entries.append("\n".join([line] + ["FAILED: " + fail for fail in failures]))
    with open(path, "w") as f:
        f.write("\n\n".join(entries) + "\n")


if __name__ == "__main__":
    sys.exit(main())

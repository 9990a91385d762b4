"""End-to-end speed of a 100 MB SCS job at the default receive size:
LETRIX32 under Wine ("Max Winsock Receive Size" not set: 4096 bytes per
receive) against pr3287 on the same host stream.

The job and the timing are those of bench_lu1_vs_pr3287.py, only larger
(--megabytes): lines of 100 characters, an FF every 60 lines, records of
at most 4000 bytes with ALWAYS-RESPONSE, sent in one go.

Prints one line with both times, MB/s and the ratio, and keeps it in
$LX_BUILD/test-output/bench_scs.txt beside the line of the other placement
(--one-cpu).  Exits non-zero only when a job fails
(incomplete, a negative response, LETRIX32's file not the expected bytes),
never because of the speed.

    python3 bench_scs_100mb.py [--megabytes 100] [--one-cpu]
"""
import argparse
import sys

import bench_lu1_vs_pr3287 as lu1
import one_cpu


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--megabytes", type=float, default=100.0)
    ap.add_argument("--timeout", type=float, default=240.0)
    one_cpu.add_option(ap)
    args = ap.parse_args(argv)
    return lu1.main(["--megabytes", str(args.megabytes), "--receive-size",
                     "0", "--timeout", str(args.timeout)] +
                    (["--one-cpu"] if args.one_cpu else []),
                    output="bench_scs.txt", label="SCS")


if __name__ == "__main__":
    sys.exit(main())

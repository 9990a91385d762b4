"""Running the benchmarks' printer programs on one CPU (--one-cpu).

Under Wine every socket call of LETRIX32 is a request to the wine server
and a wait for its reply.  When the program and the server run on two
CPUs, each of those trips waits for an idle CPU to wake up, which on a
virtual machine costs tens of microseconds, far more than the work of the
call.  With --one-cpu the benchmark runs LETRIX32, the wine server of its
prefix and pr3287 on the same single CPU, so the figures show the
programs' own cost; without it they show the placement the system picks.

    one_cpu.add_option(parser)
    ...
    with one_cpu.pinned(args.one_cpu) as pin:
        ...   # Letrix.start() and pr3287 are started on that CPU
        one_cpu.placement(pin)      # for the result line
"""
import contextlib
import os

CPU = None          # the CPU programs started now are put on, or None


def command(argv):
    """argv as it is, or started on the chosen CPU (taskset)."""
    if CPU is None:
        return list(argv)
    return ["taskset", "-c", str(CPU)] + list(argv)


def wine_server_pid(prefix):
    """The wine server of a prefix: it works in the folder named after the
    prefix's device and inode."""
    st = os.stat(prefix)
    name = "server-%x-%x" % (st.st_dev, st.st_ino)
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.path.basename(os.readlink("/proc/%s/cwd" % pid)) == name:
                return int(pid)
        except OSError:
            continue
    return None


def _pin_threads(pid, cpus):
    """Every thread of a process on the CPUs (a thread gone meanwhile is
    passed over)."""
    try:
        threads = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return
    for t in threads:
        try:
            os.sched_setaffinity(int(t), cpus)
        except OSError:
            pass


class OneCpu:
    """Puts the wine server on one CPU for the block (and back on its CPUs
    afterwards); programs started in the block go on the same CPU."""

    def __init__(self, prefix=None):
        self.prefix = prefix or os.environ.get("WINEPREFIX", "")
        self.cpu = max(os.sched_getaffinity(0))
        self.server = None
        self.saved = None

    def __enter__(self):
        global CPU
        self.server = wine_server_pid(self.prefix) if self.prefix else None
        if self.server:
            self.saved = os.sched_getaffinity(self.server)
            _pin_threads(self.server, {self.cpu})
        CPU = self.cpu
        return self

    def __exit__(self, *exc):
        global CPU
        CPU = None
        if self.server and self.saved:
            _pin_threads(self.server, self.saved)

    def describe(self):
        where = "its wine server" if self.server else "(wine server not found)"
        return "LETRIX32, %s and pr3287 on CPU %d" % (where, self.cpu)


def add_option(parser):
    """The benchmarks' --one-cpu."""
    parser.add_argument("--one-cpu", action="store_true",
                        help="run LETRIX32, its wine server and pr3287 on "
                             "one CPU (see one_cpu.py)")


def pinned(on):
    """A OneCpu when on, else a block that changes nothing (as None)."""
    return OneCpu() if on else contextlib.nullcontext()


def placement(pin):
    """Where the programs ran, for the result line."""
    return pin.describe() if pin else "CPUs chosen by the system"

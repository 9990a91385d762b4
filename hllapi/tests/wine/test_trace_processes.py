"""DUDEVE32's trace file written by several processes at once: three
callers, two threads each, trace into one file; every Call and Exit line
arrives whole."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from frame_checks import Trace, check, run_tests  # noqa: E402
from hlrig import Driver  # noqa: E402

TRACE = Trace("hlshared.trc")
PROCESSES, THREADS, CALLS = 3, 2, 150
LINE = re.compile(r"^\d\d:\d\d:\d\d \(\d\) WinHLLAPI \(7\) (Call|Exit) Query Cursor, "
                  r"Data: [0-9a-f]+, Len 0, (PsPos 0|Rc 9)$")


def test_three_processes_one_trace_file():
    TRACE.settings()
    drivers = [Driver(["waitfile go", "threads %d %d : 7 0 0" % (THREADS, CALLS)])
               for _ in range(PROCESSES)]
    for d in drivers:
        d.wait_output("S t=0 rc=0")
    for d in drivers:
        d.go("go")
    results = [d.result() for d in drivers]
    for r in results:
        check(r.rc == 0 and len(r.calls) == THREADS * CALLS, "driver", r.text)
    calls = TRACE.lines("WinHLLAPI (7) ")
    bad = [line for line in calls if not LINE.match(line)]
    check(not bad, "broken lines: %r" % bad[:5])
    want = PROCESSES * THREADS * CALLS
    got = {kind: sum(1 for line in calls if ") %s Query" % kind in line)
           for kind in ("Call", "Exit")}
    check(got == {"Call": want, "Exit": want}, "lines lost: %r of %d each" % (got, want))
    check(TRACE.count('Loading WinHLLAPI32 DLL. System "VELTERM"') == PROCESSES,
          "load lines", TRACE.text()[:2000])


TESTS = [test_three_processes_one_trace_file]

if __name__ == "__main__":
    sys.exit(run_tests(TESTS))

"""The call driver by itself, against calldrv_echo.dll (which answers the
function number as the return code, flips bit 0x20 of the first `length`
data bytes, adds 1 to the length word, and counts live start-ups): script
parsing, the printed words and buffer, the guard bytes, threads, start-up
and clean-up, and its refusals."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hlrig  # noqa: E402
from hlrig import RigError, run_driver  # noqa: E402

ECHO = os.path.join(hlrig.TOOLS, "calldrv_echo.dll")


def test_calls():
    r = run_driver(['5 3 7 "abc"',
                    '6 3 0 "a" x\'00\' "b"',
                    '8 * 0 "q\\"\\x41\\0"',
                    '1 4 0 "ab" buf=2',
                    '2 0 0 null',
                    '0x10 2 0 x\'C1 C2\' buf=4',
                    "startup 0x0202", "cleanup"], dll=ECHO)
    assert r.loaded and r.rc == 0 and r.lines[-1] == "D done", r.text
    assert r.startups[0] == (0, 0, 0x0101, "echo", True)
    # (fn, rc, length word after, data after, guard)
    got = [(c.fn, c.rc, c.length, c.data, c.guard_ok) for c in r.calls]
    assert got == [(5, 5, 4, b"ABC", True),
                   (6, 6, 4, b"A B", True),
                   (8, 8, 5, b"Q\x02a\x20", True),
                   (1, 1, 5, b"AB", False),     # the library wrote past buf=2
                   (2, 9999, 0, None, True),
                   (16, 16, 3, b"\xe1\xe2\x00\x00", True)], got
    assert [c.seq for c in r.calls] == [1, 2, 3, 4, 5, 6]
    assert r.startups[1].version == 0x0202 and r.startups[1].rc == 1
    assert r.cleanups == [(0, 1)]


def test_threads():
    r = run_driver(["threads 3 2 : 7 1 0 \"q\"",
                    "threads 2 1 nostartup nocleanup : 9 0 0"], dll=ECHO)
    first = [s for s in r.startups if s.thread != 0]
    # every thread started before any of them cleaned up (the main
    # thread's start-up is live too)
    assert sorted(s.rc for s in first) == [1, 2, 3], r.text
    assert sorted(c.thread for c in r.calls if c.fn == 7) == [1, 1, 2, 2, 3, 3]
    assert all(c.data == b"Q" for c in r.calls if c.fn == 7)
    assert sorted(t for t, _ in r.cleanups) == [1, 2, 3]
    assert len(first) == 3 and sorted(c.thread for c in r.calls if c.fn == 9) == [1, 2]


def test_no_startup_and_refusals():
    r = run_driver(["startup"], dll=ECHO, startup=False)
    assert r.startups == [(0, 0, 0x0101, "echo", True)], r.text
    for line in ("1 2", "1 x 0", '1 1 0 "open', "1 1 0 x'C'", "1 1 0 buf=-1",
                 "sleep", "threads 0 1 : 1 0 0", "threads 2 1", "frob 1 2 3"):
        try:
            run_driver([line], dll=ECHO)
            raise AssertionError("accepted: %r" % line)
        except RigError as e:
            assert "line 1" in str(e), (line, str(e))
    r = run_driver(["1 0 0"], dll=os.path.join(hlrig.TOOLS, "nothing.dll"))
    assert r.rc == 3 and r.lines[0].startswith("L fail"), r.text


def main():
    failures = 0
    for test in (test_calls, test_threads, test_no_startup_and_refusals):
        try:
            test()
            print("ok   %s" % test.__name__)
        except Exception as e:
            import traceback
            traceback.print_exc()
            print("FAIL %s: %s" % (test.__name__, e))
            failures += 1
    print("%d failure(s)" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

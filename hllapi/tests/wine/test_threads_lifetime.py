"""DUDEVE32 and the lives of its callers' threads and processes: the first
thread ending before another's asynchronous Wait and before the emulator
closes; threads and a process that end without WinHLLAPICleanup; two
threads taking asynchronous request slots at once."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from frame_checks import check, run_tests  # noqa: E402
from hlrig import Driver, Emulator, run_driver, write_settings  # noqa: E402

SYSTEM = "VELDOR"


def test_first_thread_ends_before_async_wait_and_system_close():
    # The worker starts up first (the transport window was made on it),
    # cleans up and ends; the main thread's requests and close messages
    # must still arrive.
    with Emulator("screens_3270.txt", system=SYSTEM) as emu:
        d = Driver(["threads 1 1 : 7 0 0", "startup", '1 1 0 "A"',
                    "async 4 0 0", "pump 2000", "8 10 1",
                    "echo quitting", "waitfile quit", "8 10 1", "7 0 0"],
                   startup=False)
        d.wait_output("E quitting")
        emu.quit()
        d.go("quit")
        r = d.result()
    check([s.rc for s in r.startups] == [0, 0], "start-ups", r.text)
    check([(a["handle"], a["rc"]) for a in r.asyncs] == [(1, 0)], "Wait started", r.text)
    check([(p["handle"], p["fn"], p["rc"]) for p in r.posted] == [(1, 4, 0)],
          "Wait completion", r.text)
    check(r.rcs() == [0, 0, 9, 9], "Copy PS to String, Query Cursor after the close",
          r.text)


def test_threads_that_end_without_cleanup():
    with Emulator("screens_3270.txt", system=SYSTEM) as emu:
        r = run_driver(['threads 1 1 nocleanup : 1 1 0 "A" ; 50 2 0 "AD"',
                        # a new thread, perhaps given the same id
                        "threads 1 1 nostartup nocleanup : 7 0 0",
                        "threads 10 1 nocleanup : 7 0 0",
                        "startup", '1 1 0 "A"'], startup=False)
        intercept = emu.field(0, "iKeyIntercept")
    check([(c.fn, c.rc) for c in r.calls[:3]] == [(1, 0), (50, 0), (7, 0xF003)],
          "the first thread's connect and intercept; a new thread inherits nothing",
          r.text)
    check(all(s.rc == 0 for s in r.startups) and len(r.startups) == 12,
          "slots given back at thread end", r.text)
    check(r.rcs() == [0], "connect after the owner ended", r.text)
    check(intercept == 0, "key intercept left on: %r" % intercept)


def test_process_exits_while_connected():
    with Emulator("screens_3270.txt", system=SYSTEM) as emu:
        r = run_driver(['1 1 0 "A"', '50 2 0 "AD"', 'async 23 2 0 "AB"'])
        check(r.rcs() == [0, 0] and r.asyncs[0]["rc"] == 0, "first caller", r.text)
        held = {f: emu.field(0, f) for f in ("iConnected", "iKeyIntercept", "iNotifyMask")}
        check(held == {"iConnected": 0, "iKeyIntercept": 0, "iNotifyMask": 0},
              "left in the block: %r" % held)
        r = run_driver(['1 1 0 "A"'])
        check(r.rcs() == [0], "another process connects", r.text)


def test_two_threads_take_async_slots_at_once():
    # Each round: Start Close Intercept twice (the second gives the same
    # handle back) and Stop Close Intercept, on two threads at once.
    rounds = 60
    with Emulator("screens_all.txt", system=SYSTEM):
        r = run_driver(["threads 2 %d : async 41 5 0 \"A\" ; async 41 5 0 \"B\" ; "
                        "async 41 5 0 \"A\" ; async 41 5 0 \"B\" ; 43 5 0 \"A\" ; "
                        "43 5 0 \"B\"" % rounds], startup=False)
    check(len(r.asyncs) == 2 * 4 * rounds and all(a["rc"] == 0 for a in r.asyncs),
          "starts", r.text[-3000:])
    wrong = []
    for t in (1, 2):
        mine = sorted((a for a in r.asyncs if a["t"] == t), key=lambda a: a["seq"])
        for i in range(0, len(mine), 4):
            a, b, a2, b2 = (x["handle"] for x in mine[i:i + 4])
            if a == b or a != a2 or b != b2:
                wrong.append((t, i // 4, a, b, a2, b2))
    check(not wrong, "slots shared (thread, round, handles): %r" % wrong[:5])


TESTS = [test_first_thread_ends_before_async_wait_and_system_close,
         test_threads_that_end_without_cleanup, test_process_exits_while_connected,
         test_two_threads_take_async_slots_at_once]

if __name__ == "__main__":
    write_settings({"System Name": SYSTEM})
    sys.exit(run_tests(TESTS))

"""DUDEVE32's frame under Wine with the emulator stand-in: the settings and
trace file, the search for the emulator (absent, found later, incomplete),
start-up, the transport window, and the emulator's close messages."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from frame_checks import Trace, check, run_tests  # noqa: E402
from hlrig import Driver, Emulator, run_driver, write_settings  # noqa: E402

TRACE = Trace("hlframe.trc")
SEND_KEY = '3 1 0 "x"'   # group C: 9 while the emulator is absent, else 1


def test_absent_emulator_and_startup():
    TRACE.settings()
    with open(TRACE.path, "wb") as f:
        f.write(b"kept line\r\n")   # the trace is appended to, never cut
    r = run_driver([SEND_KEY, SEND_KEY, "7 0 0", "21 0 0",
                    "findwindow - WHLLAPI32 Transport Window"])
    check(r.rc == 0, "driver failed", r.text)
    s = r.startups[0]
    check(s.rc == 0 and s.version == 0x0101 and s.desc == "WinHLLAPI - Version 1.1",
          "start-up record", r.text)
    check(r.rcs() == [9, 9, 9, 0], "codes with the emulator absent", r.text)
    check(r.windows and r.windows[0] != 0, "no transport window", r.text)
    text = TRACE.text()
    check(text.startswith("kept line\n"), "trace file was truncated", text)
    TRACE.expect({'Searching for "VELTERM" emulator in memory': 1,
                  'Loading WinHLLAPI32 DLL. System "VELTERM"': 1,
                  "WinHLLAPI32 Hidden window initialized. Rc: 0": 1,
                  "WinHLLAPI (3) Call Send Key": 2,
                  "WinHLLAPI (3) Exit Send Key": 2,
                  "Unloading WinHLLAPI32 DLL": 1})


def test_call_without_startup():
    TRACE.settings()
    r = run_driver(["7 0 0", SEND_KEY], startup=False)
    check(r.rcs() == [0xF003, 0xF003], "no context", r.text)
    check(TRACE.count("Call Query Cursor") == 1, "Call line", TRACE.text())
    check(not TRACE.lines("Exit"), "Exit line without a context", TRACE.text())


def test_unwritable_trace_file():
    write_settings({"Trace": "On", "Trace Filename": "C:\\no\\such\\dir\\x.trc",
                    "System Name": "velterm"})
    r = run_driver([SEND_KEY, "21 0 0"])
    check(r.rc == 0 and r.rcs() == [9, 0], "calls with an unwritable trace", r.text)


def test_found_after_the_emulator_starts():
    TRACE.settings()
    d = Driver([SEND_KEY, "waitfile started", SEND_KEY, SEND_KEY])
    d.wait_output("R t=0 seq=1")
    with Emulator("screens_3270.txt", system="VELTERM"):
        d.go("started")
        r = d.result()
    check(r.rcs() == [9, 1, 1], "found once it runs", r.text)
    check(TRACE.count("Found emulator in memory!") == 1, "Found line",
          TRACE.text())
    check(TRACE.count("Searching for") == 1, "one Searching line",
          TRACE.text())


def test_incomplete_emulator_is_not_found():
    TRACE.settings()
    with Emulator("screens_3270.txt", system="VELTERM",
                  leave_out=("translate",)) as emu:
        d = Driver([SEND_KEY, SEND_KEY, "waitfile made", SEND_KEY])
        d.wait_output("R t=0 seq=2")
        emu.create("translate")
        d.go("made")
        r = d.result()
    check(r.rcs() == [9, 9, 1], "retried until the tables exist", r.text)
    check(TRACE.count("Found emulator in memory!") == 1, "found once",
          TRACE.text())


def test_session_close_and_system_close():
    TRACE.settings()
    with Emulator("screens_all.txt", system="VELTERM") as emu:
        d = Driver([SEND_KEY, "waitfile closed", "pump 1500", SEND_KEY,
                    "waitfile quit", "pump 1500", SEND_KEY])
        d.wait_output("R t=0 seq=1")
        emu.close(1)     # no session view mapped: the tables go too
        d.go("closed")
        d.wait_output("R t=0 seq=2")
        emu.quit()
        d.go("quit")
        r = d.result()
    check(r.rcs() == [1, 1, 9], "codes around the closes", r.text)
    TRACE.expect({"XM_SESSIONCLOSE message received for session 1": 1,
                  "XM_SYSTEMCLOSE message received": 1,
                  "Found emulator in memory!": 2,   # again after the close
                  "Searching for": 3})


def test_ten_contexts():
    TRACE.settings()
    r = run_driver(["threads 11 1 nocleanup : 7 0 0"], startup=False)
    codes = sorted(s.rc for s in r.startups)
    check(codes == [0] * 10 + [0xF003], "ten slots", r.text)
    check(all(s.desc == "WinHLLAPI - Version 1.1" for s in r.startups),
          "record filled for all", r.text)
    calls = sorted(c.rc for c in r.calls)
    check(calls == [9] * 10 + [0xF003], "the eleventh thread has no context", r.text)
    check(TRACE.count("Context created for HLLWin.") == 10, "context lines",
          TRACE.text())


TESTS = [test_absent_emulator_and_startup, test_call_without_startup,
         test_unwritable_trace_file, test_found_after_the_emulator_starts,
         test_incomplete_emulator_is_not_found,
         test_session_close_and_system_close, test_ten_contexts]

if __name__ == "__main__":
    sys.exit(run_tests(TESTS))

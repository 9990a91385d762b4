"""DUDEVE32's own handlers on a connected session under Wine (Query Cursor,
Set Cursor, Reset System), the release of the only mapped session view on
XM_SESSIONCLOSE, and key strings typed into a non-display field in the
trace."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from frame_checks import Trace, check, run_tests  # noqa: E402
from hlrig import Driver, Emulator, run_driver  # noqa: E402

TRACE = Trace("hlsession.trc")


def test_cursor_and_reset():
    TRACE.settings()
    with Emulator("screens_all.txt", system="VELTERM") as emu:
        cursor_c = emu.field(2, "iCursorPos")
        r = run_driver(['1 1 0 "A"', "7 0 0", "40 0 81", "7 0 0", "40 0 0",
                        "40 0 1921", "21 0 0", "7 0 0",
                        '1 1 0 "C"', "40 0 5"])
        cursor_a = emu.field(0, "iCursorPos")
        cursor_c_after = emu.field(2, "iCursorPos")
    got = [(c.fn, c.rc, c.length) for c in r.calls]
    check(got[1] == (7, 0, 2 * 80 + 15 + 1), "cursor at 2,15", r.text)
    check(got[2][1] == 0 and got[3] == (7, 0, 81), "cursor set to 81", r.text)
    check(got[4][1] == 7 and got[5][1] == 7, "positions 0 and 1921 refused", r.text)
    check(cursor_a == 80, "block cursor %d" % cursor_a)
    check(got[6][1] == 0 and got[7][1] == 1, "Reset System disconnects", r.text)
    # The character session keeps its cursor.
    check(r.call(10).rc == 0 and cursor_c_after == cursor_c != 4,
          "character session cursor moved", r.text)


def test_close_of_the_only_mapped_session():
    TRACE.settings()
    with Emulator("screens_all.txt", system="VELTERM") as emu:
        d = Driver(['1 1 0 "B"', "7 0 0", "waitfile closed", "pump 1500",
                    "7 0 0"])
        d.wait_output("R t=0 seq=2")
        emu.close(1)
        d.go("closed")
        r = d.result()
    text = TRACE.text()
    check(r.rcs()[:2] == [0, 0], "connected to B", r.text)
    check(TRACE.count("XM_SESSIONCLOSE message received for session 1") == 1,
          "close line", text)
    check(TRACE.count("Found emulator in memory!") == 2,
          "searched again after the last view went", text)


def test_non_display_keys_are_masked_in_the_trace():
    TRACE.settings()
    with Emulator("screens_3270.txt", system="VELTERM") as emu:
        # Cursor into the password field (row 3, column 15: position 256).
        r = run_driver(['1 1 0 "A"', "40 0 256", '3 * 0 "pw4u@@x"',
                        "40 0 16", '3 * 0 "open"'])
        emu.messages()
    text = TRACE.text()
    check([c.rc for c in r.calls][:2] == [0, 0], "connected, cursor set", r.text)
    masked = TRACE.lines("Call Send Key")
    check(len(masked) == 2, "two Send Key lines", text)
    check(masked[0].endswith(", KeyString: ****@**"), "masked keys", masked[0])
    check(masked[1].endswith(", KeyString: open"), "shown keys", masked[1])
    check("pw4u" not in text, "password in the trace", text)


def test_session_closing_inside_a_send():
    # The stand-in closes the session while the library's key message is
    # being answered: the close arrives inside the call, whose view must
    # stay mapped until it returns.
    TRACE.settings()
    with Emulator("screens_3270.txt", system="VELTERM") as emu:
        emu.cmd("closeonkey 0")
        r = run_driver(['1 1 0 "A"', '3 * 0 "abcdef@E"', "pump 500", "7 0 0",
                        "21 0 0"])
        names = [m.name for m in emu.messages()]
    check(r.rc == 0 and r.lines[-1] == "D done", "the caller survived", r.text)
    check("CLOSE" in names or "XM_SESSIONCLOSE" in names, "session closed", names)
    check(TRACE.count("XM_SESSIONCLOSE message received for session 0") == 1,
          "close heard inside the call", TRACE.text())
    check(r.calls[-1].rc == 0, "Reset System after the close", r.text)


def test_hostile_block_answers_unavailable():
    # A character plane far outside the mapping, then a negative screen
    # size: the session is unavailable (9), the caller keeps running; the
    # repaired block works again.
    TRACE.settings()
    with Emulator("screens_3270.txt", system="VELTERM") as emu:
        d = Driver(['1 1 0 "A"', "7 0 0", "waitfile plane", "7 0 0", "40 0 5",
                    "waitfile size", "7 0 0", "waitfile good", "7 0 0"])
        d.wait_output("R t=0 seq=2")
        plane = emu.field(0, "offCharPlane")
        emu.set(0, "offCharPlane", 0x7FFFFF00)
        d.go("plane")
        d.wait_output("R t=0 seq=4")
        emu.set(0, "offCharPlane", plane)
        emu.set(0, "iPSSize", -1920)
        d.go("size")
        d.wait_output("R t=0 seq=5")
        emu.set(0, "iPSSize", 1920)
        d.go("good")
        r = d.result()
    check(r.rc == 0, "the caller survived", r.text)
    check(r.rcs() == [0, 0, 9, 9, 9, 0], "codes on the hostile block", r.text)


TESTS = [test_cursor_and_reset, test_hostile_block_answers_unavailable, test_session_closing_inside_a_send, test_close_of_the_only_mapped_session,
         test_non_display_keys_are_masked_in_the_trace]

if __name__ == "__main__":
    sys.exit(run_tests(TESTS))

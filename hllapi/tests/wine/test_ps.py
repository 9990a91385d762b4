"""Presentation-space calls of DUDEVE32 against the emulator stand-in,
through the call driver: connect, copy with translation, writes into an
unprotected and a protected field, searches, field positions, Send Key."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import CHAR_PLANE, FIELD_PLANE, Emulator, run_driver, write_settings  # noqa: E402

SYSTEM = "VELTERM"
USERID = 2 * 80 + 14          # the USERID input field's attribute cell
PASSWORD = 3 * 80 + 14        # the non-display input field's attribute cell


def check(cond, what, text=""):
    if not cond:
        raise AssertionError("%s\n%s" % (what, text))


def test_connect_copy_write_search(emu):
    r = run_driver([
        '1 1 0 "A"',                      # 1 connect
        '1 1 0 "a"',                      # 2 the same, lower case
        '8 19 2 buf=19',                  # 3 the title, host code -> ANSI
        '15 * %d "HLUSER"' % (USERID + 2),  # 4 into the USERID field
        '15 * 2 "NO"',                    # 5 a protected field
        '15 * %d "X"' % (USERID + 1),     # 6 the attribute itself
        '9 * 0 "SRCHALL,SRCHFRWD"',       # 7
        '6 * 0 "PASSWORD"',               # 8
        '6 * 0 "HLUSER"',                 # 9 what call 4 wrote
        '6 * 0 "nowhere"',                # 10
        '31 0 %d "  "' % (USERID + 3),    # 11 the field holding the position
        '31 0 %d "NU"' % (USERID + 3),    # 12 the next unprotected field
        '32 0 %d "  "' % (USERID + 3),    # 13 its length
        '9 * 0 "EAB,XLATE"',              # 14
        '8 4 2 buf=4',                    # 15 two cells and their colours
        '2 0 0',                          # 16 disconnect
    ])
    check(r.rc == 0, "driver failed", r.text)
    rc = [c.rc for c in r.calls]
    check(rc == [0, 0, 0, 0, 5, 5, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0], "codes %s" % rc, r.text)
    check(r.call(3).data == b"VELDOR SYSTEM LOGON", "copy %r" % r.call(3).data)
    check(all(c.guard_ok for c in r.calls), "a call wrote past its buffer", r.text)
    # The block shows the bytes and the field's MDT; the protected field
    # is unchanged.
    check(emu.text(0, "2,15", 6) == "HLUSER", "written %r" % emu.text(0, "2,15", 6))
    check(emu.bytes_at(0, FIELD_PLANE + USERID, 1)[0] & 0x01, "no MDT")
    check(emu.field(0, "wPSWritten") & 1 and emu.field(0, "wHostUpdate") & 1, "no update bits")
    check(emu.text(0, "0,1", 2) == "VE", "protected field written")
    check(r.call(8).length == 3 * 80 + 2, "PASSWORD at %d" % r.call(8).length)
    check(r.call(9).length == USERID + 2, "HLUSER at %d" % r.call(9).length)
    check(r.call(10).length == 0, "not found gives 0")
    check(r.call(11).length == USERID + 2, "field at %d" % r.call(11).length)
    check(r.call(12).length == PASSWORD + 2, "next unprotected %d" % r.call(12).length)
    check(r.call(13).length == 9, "field length %d" % r.call(13).length)
    # 'V' then its colour byte: white on black (EAB code 1 then colour
    # white at cell 1... the fixture paints cell 1 red reverse).
    d = r.call(15).data
    check(d[0:1] == b"V" and d[2:3] == b"E", "EAB copy %r" % d)
    check(d[1] == 0x40, "red reverse is red background: %02X" % d[1])
    check(emu.field(0, "iConnected") == 0, "still connected")


def test_send_key(emu):
    emu.messages(clear=True)
    r = run_driver(['1 1 0 "A"', '3 * 0 "@E"', '3 * 0 "ab@q"', '9 * 0 "NORESET"',
                    '3 * 0 "@A@Q"'])
    check([c.rc for c in r.calls] == [0, 0, 5, 0, 0], "codes", r.text)
    window = emu.window(0)["hwnd"]
    keys = [(m.name, m.wparam) for m in emu.messages() if m.name in ("SENDKEY", "ENDKEYS")]
    check(keys == [("SENDKEY", 280), ("SENDKEY", 281), ("ENDKEYS", 0),
                   ("SENDKEY", 280), ("SENDKEY", ord("a")), ("SENDKEY", ord("b")),
                   ("ENDKEYS", 0), ("SENDKEY", 322), ("ENDKEYS", 0)], "keys %s" % keys)
    sent = [m for m in emu.messages() if m.name == "SENDKEY"]
    check(all(m.lparam == 0x250 for m in sent), "lParam %s" % sent)
    check(all(m.state == 1 for m in sent), "iSendingKeys not set while sending")
    check(emu.field(0, "iSendingKeys") == 0, "iSendingKeys left set")
    check(window != 0, "no window")


def run_tests(tests, *args):
    """Runs every test with args, reports each; the count of failures."""
    failures = 0
    for test in tests:
        try:
            test(*args)
            print("ok   %s" % test.__name__)
        except Exception as e:  # report every test, then fail
            import traceback
            traceback.print_exc()
            print("FAIL %s: %s" % (test.__name__, e))
            failures += 1
    print("%d failure(s)" % failures)
    return failures


def main():
    write_settings({"System Name": SYSTEM})
    with Emulator("screens_3270.txt", system=SYSTEM) as emu:
        failures = run_tests((test_connect_copy_write_search, test_send_key), emu)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""The 5250 and character sessions of the stand-in through DUDEVE32: 5250
writes checked against the field format words (monocase, digits only,
bypass), the modified flags in the block, attribute bytes; a character
session read at its 132-cell row stride, searched, and sent Enter."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import BLOCK_FIELDS, Emulator, run_driver, write_settings  # noqa: E402
from test_ps import SYSTEM, check, run_tests  # noqa: E402

USER = 5 * 80 + 21            # first cell of the monocase User field (entry 0)
DIGITS = 8 * 80 + 21          # digits-only field (entry 3)
BYPASS = 10 * 80 + 21         # bypass field (entry 5)


def ffw(emu, session, entry):
    offset = BLOCK_FIELDS["a5250Fields"][0] + 16 * entry + 8
    return int.from_bytes(emu.bytes_at(session, offset, 2), "little")


def test_5250(emu):
    r = run_driver([
        '1 1 0 "B"',
        '15 * %d "qsecofr"' % (USER + 1),   # 2 monocase: stored upper case
        '15 * %d "1X"' % (DIGITS + 1),      # 3 a letter after one digit: 6
        '15 * %d "X"' % (DIGITS + 1),       # 4 refused at once: 5
        '15 * %d "1"' % (BYPASS + 1),       # 5 bypass: protected
        '14 0 %d' % (USER + 1),             # 6 attribute byte of the field
        '8 7 %d buf=7' % (5 * 80 + 22),     # 7 what the screen now says
        '13 103 0 buf=103',                 # 8 5250 OIA: new format
    ])
    rc = [c.rc for c in r.calls]
    check(rc == [0, 0, 6, 5, 5, 0, 0, 0], "codes %s" % rc, r.text)
    check(emu.text(1, "5,21", 7) == "QSECOFR", "user %r" % emu.text(1, "5,21", 7))
    check(emu.text(1, "8,21", 2) == "1 ", "digits %r" % emu.text(1, "8,21", 2))
    check(emu.text(1, "10,21", 4) == "SKIP", "bypass field written")
    check(ffw(emu, 1, 0) & 0x0800 and ffw(emu, 1, 3) & 0x0800, "no modified bit")
    check(not ffw(emu, 1, 5) & 0x0800, "bypass field marked modified")
    check(emu.field(1, "b5250Modified") == 1, "b5250Modified not set")
    check(r.call(6).length == 0xC1, "attribute byte %02X" % r.call(6).length)
    check(r.call(7).data == b"QSECOFR", "copy %r" % r.call(7).data)
    check(r.call(8).data[0:1] == b"9" and r.call(8).data[18:19] == b"B", "OIA %r"
          % r.call(8).data[:20])


def test_character_session(emu):
    emu.messages(clear=True)
    r = run_driver([
        '1 1 0 "C"',
        '8 14 81 buf=14',                   # 2 row 2 starts at cell 80
        '8 6 1918 buf=6',                   # 3 no wrap at the end
        '6 * 0 "beta"',                     # 4
        '15 * 1 "x"',                       # 5 nothing is written
        '3 * 0 "ls@E@1"',                   # 6 no Reset; Enter as 13
    ])
    rc = [c.rc for c in r.calls]
    check(rc == [0, 101, 101, 0, 0, 0], "codes %s" % rc, r.text)
    check(r.call(2).data == b"Password:     ", "row 2 %r" % r.call(2).data)
    check(r.call(3).data == b"END\0\0\0", "last cells %r" % r.call(3).data)
    check(r.call(4).length == 4 * 80 + 8, "beta at %d" % r.call(4).length)
    check(emu.text(2, 0, 1) == "l", "character session written")
    keys = [m.wparam for m in emu.messages() if m.name == "SENDKEY"]
    check(keys == [ord("l"), ord("s"), 13], "keys %s" % keys)


def main():
    write_settings({"System Name": SYSTEM})
    with Emulator("screens_all.txt", system=SYSTEM) as emu:
        failures = run_tests((test_5250, test_character_session), emu)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""Session calls of DUDEVE32 against the emulator stand-in: Query Sessions
and Query Session Status records (running sessions and a profile-only one),
a letter the emulator does not know, function 201, and the window services
moving, sizing and retitling a stand-in session window."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import BLOCK_FIELDS, Emulator, run_driver, write_settings  # noqa: E402
from test_ps import SYSTEM, check, run_tests  # noqa: E402


def test_queries(emu):
    r = run_driver([
        '10 11 0 buf=12',                 # 1 room for no entry
        '10 84 0 buf=84',                 # 2
        '22 18 0 "A" buf=18',             # 3 running
        '1 1 0 "D"',                      # 4
        '22 18 0 " " buf=18',             # 5 the connected session
        '22 18 0 "P" buf=18',             # 6 known only from its profile
        '22 18 0 "Q" buf=18',             # 7 unknown
        '22 17 0 "A" buf=18',             # 8 too short
        '1 1 0 "Q"',                      # 9 the emulator does not know it
        '7 0 0',                          # 10 still connected to D
        '20 35 0 buf=35',                 # 11
        'mapping %s-Session-3 6064' % SYSTEM,   # D's block while the caller runs
    ])
    rc = [c.rc for c in r.calls]
    check(rc == [2, 0, 0, 0, 0, 0, 1, 2, 9, 0, 0], "codes %s" % rc, r.text)
    q = r.call(2)
    check(q.length == 3, "sessions listed: %d" % q.length, r.text)
    entries = [q.data[i * 12:i * 12 + 12] for i in range(3)]
    check(entries[0][:10] == b"ALOGON   H" and struct.unpack("<H", entries[0][10:])[0] == 1920,
          "entry A %r" % entries[0])
    check(entries[1][:10] == b"DBIGSCRN H" and struct.unpack("<H", entries[1][10:])[0] == 3564,
          "entry D %r" % entries[1])
    check(entries[2][:10] == b"PPROFILEPH" and struct.unpack("<H", entries[2][10:])[0] == 2560,
          "entry P %r" % entries[2])
    a = r.call(3).data
    check(a == b"ALOGON   D\x80\x18\x00\x50\x00\x00\x00R", "status A %r" % a)
    d = r.call(5).data
    check(d[9:14] == b"D\x80\x1b\x00\x84" and d[17:18] == b"C", "status D %r" % d)
    p = r.call(6).data
    check(p == b"PPROFILEPF\x00\x20\x00\x50\x00\x00\x00I", "status P %r" % p)
    s = r.call(11).data
    check(s == b"\x01\x01" + bytes(10) + b"UE\x01\x01" + bytes(19), "system %r" % s)
    offset, width = BLOCK_FIELDS["iConnected"]
    connected = int.from_bytes(r.mappings[0][offset:offset + width], "little")
    check(connected == 1, "D lost its connection", r.text)


def test_window_services(emu):
    emu.settext(0, "0,1", "VELDOR SYSTEM LOGON")
    before = emu.window(0)
    r = run_driver([
        '103 17 0 "A" buf=18',            # 1 not claimed
        '101 1 0 "A"',                    # 2
        '104 16 0 "A" x\'01 0200 3200 2800 0000 0000\' buf=16',   # 3 move to 50,40
        '104 16 0 "A" x\'01 0100 0000 0000 2C01 C800\' buf=16',   # 4 size 300x200
        '103 17 0 "A" buf=18',            # 5
        '104 16 0 "A" x\'02\' buf=16',    # 6 query
        '104 20 0 "A" x\'03\' buf=20',    # 7 extended query
        '105 * 0 "A" x\'01\' "HLLAPI TITLE"',  # 8
        'echo titled',
        'pump 300',
        '105 4 0 "A" x\'02\' " "',        # 9 back to the default title
        '104 16 0 "A" x\'01 0004\' buf=16',   # 10 minimize
        '102 0 0 "A"',                    # 11
        '102 0 0 "A"',                    # 12 no claim any more
        '201 0 0 "D"',                    # 13 close session D
    ])
    rc = [c.rc for c in r.calls]
    check(rc == [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0], "codes %s" % rc, r.text)
    left, bottom, right, top = struct.unpack("<4i", r.call(5).data[1:17])
    check((left, top, right - left, bottom - top) == (50, 40, 300, 200),
          "rectangle %s" % ((left, top, right, bottom),), r.text)
    q = r.call(6).data
    status, x, y, w, h = struct.unpack("<5H", q[2:12])
    check(status & 0x0008 and status & 0x1000, "status word %04X" % status)
    check((x, y, w, h) == (50, 40, 300, 200), "query %s" % ((x, y, w, h),))
    e = r.call(7).data
    check(struct.unpack("<2H", e[12:16]) == (1, 1), "extended %r" % e)
    check(struct.unpack("<I", e[16:20])[0] == before["hwnd"], "window handle")
    after = emu.window(0)
    check(after["iconic"] == 1, "not minimized: %s" % after)
    check(after["title"] == "VELTERM for Windows A LOGON [24x80]", "title %r" % after["title"])
    sessions = emu.sessions()
    check(any(line.split()[1] == "D" and line.endswith("closed") for line in sessions),
          "D not closed: %s" % sessions)
    msgs = [m for m in emu.messages() if m.name == "CLOSE"]
    check(len(msgs) == 1 and msgs[0].session == 3, "close messages %s" % msgs)


def test_retitle_seen(emu):
    # The set title is visible on the window itself.
    r = run_driver(['101 1 0 "A"', '105 * 0 "A" x\'01\' "SEEN TITLE"'])
    check([c.rc for c in r.calls] == [0, 0], "codes", r.text)
    check(emu.window(0)["title"] == "SEEN TITLE", "title %r" % emu.window(0)["title"])


def main():
    write_settings({"System Name": SYSTEM, "Return Extra Session Info": "On",
                    "P": "PROFP", "A": "PROFA"},
                   more={"PROFP": {"Gateway Name": "gw", "Session Name": "PROFILEPX",
                                   "Terminal Type": "3", "Session Terminal Type": "4"},
                         "PROFA": {"Gateway Name": "gw", "Session Name": "OTHER"}})
    with Emulator("screens_3270.txt", system=SYSTEM) as emu:
        failures = run_tests((test_queries, test_retitle_seen, test_window_services), emu)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

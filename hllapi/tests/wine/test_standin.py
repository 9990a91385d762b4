"""The emulator stand-in by itself (no library): what it shares, what it
answers, what its control channel changes, how sessions and the stand-in
end.  The Windows side is probed with calldrv.exe -l none."""
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import (BLOCK_FIELDS, CHAR_PLANE, EAB_PLANE, FIELD_PLANE,  # noqa: E402
                   Driver, Emulator, RigError, run_driver, winpath)
import hlrig  # noqa: E402

A, B, C, D = 0, 1, 2, 3       # session indexes of screens_all.txt


def word(block, name):
    off, width = BLOCK_FIELDS[name]
    return struct.unpack_from({4: "<i", 2: "<H", 1: "<B"}[width], block, off)[0]


def ebcdic(text):
    return text.encode("cp037")


def no_library(lines):
    return run_driver(lines, dll="none")


def test_shared_objects_and_windows(emu):
    r = no_library(["findwindow VELTERM_TIMER VELTERM TIMING WINDOW",
                    "atom VELTERM-INSTALLED",
                    "mapping VELTERM-Translate 512",
                    "mapping VELTERM-Session-0 4",
                    "mapping VELTERM-Session-3 4",
                    "mapping VELTERM-Session-4 4"])
    assert r.windows[0] != 0, "no timing window"
    assert r.atoms == [True]
    table = r.mappings[0]
    assert table[:256] == bytes(range(256)).decode("latin-1").encode("cp037")
    assert table[256:] == bytes(range(256)).decode("cp037").encode("latin-1")
    assert r.mappings[1] == r.mappings[2] == struct.pack("<i", 0x3342)
    assert r.mappings[3] is None, "a mapping for a session that does not exist"
    for i, title in ((A, "VELTERM A - LOGON"), (B, "VELTERM B - SIGNON")):
        w = emu.window(i)
        assert w["visible"] == 1 and w["title"] == title, w
        assert w["hwnd"] == emu.field(i, "hwndSession")


def test_block_headers(emu):
    # index: type, rows, cols, block mode, EAB support, letter, long name
    cases = {A: (1, 24, 80, 1, 1, "A", "LOGON"),
             B: (4, 24, 80, 1, 0, "B", "SIGNON"),
             C: (2, 24, 80, 0, 0, "C", "VTHOST"),
             D: (1, 27, 132, 1, 1, "D", "BIGSCRN")}
    for i, (stype, rows, cols, block_mode, eab, letter, name) in cases.items():
        b = emu.block(i)
        assert len(b) == 32768
        got = (emu.field(i, "iSessionType"),
               emu.field(i, "iRows"), emu.field(i, "iCols"), emu.field(i, "iBlockMode"),
               emu.field(i, "iEABSupport"), emu.field(i, "cPSID"),
               emu.field(i, "szLongName"))
        assert got == (stype, rows, cols, block_mode, eab, letter, name), (i, got)
        assert word(b, "lMagic") == 0x3342 and word(b, "iSessionIndex") == i
        assert word(b, "iPSSize") == rows * cols == emu.field(i, "iCfgPSSize")
        assert word(b, "iSessionAlive") == 1
        assert struct.unpack_from("<3i", b, 2416) == (CHAR_PLANE, EAB_PLANE, FIELD_PLANE)


def test_fixture_screens(emu):
    a = emu.block(A)
    # 3270: text in host code, attributes in the field plane with bit 7
    assert a[CHAR_PLANE + 1:CHAR_PLANE + 20] == ebcdic("VELDOR SYSTEM LOGON")
    assert a[FIELD_PLANE + 0] == 0xA8 and a[FIELD_PLANE + 1] == 0
    assert a[FIELD_PLANE + 3 * 80 + 14] == 0x8C          # the non-display field
    assert a[FIELD_PLANE + 23 * 80 + 22] == 0xA1         # MDT set
    assert a[EAB_PLANE + 1] == 0x86                       # red (3) + reverse
    assert a[EAB_PLANE + 2 * 80 + 15] == 0xCC             # turquoise + underscore
    assert word(a, "iCursorPos") == 2 * 80 + 15 and word(a, "iFormatted") == 1
    assert emu.text(A, "3,15", 6) == "SECRET"
    # 27x132: an attribute in the last cell
    assert emu.bytes_at(D, FIELD_PLANE + 3563, 1) == b"\x80"
    # 5250: attribute characters in the character plane, the field table
    b = emu.block(B)
    assert b[CHAR_PLANE + 5 * 80 + 20] == 0x24 and b[CHAR_PLANE + 6 * 80 + 20] == 0x27
    assert word(b, "n5250Fields") == 6
    entries = [struct.unpack_from("<iiH", b, 6812 + 16 * n) for n in range(6)]
    assert entries == [(421, 10, 0x0020), (501, 10, 0), (581, 5, 0x0300),
                       (661, 3, 0x0500), (741, 6, 0x0700), (821, 4, 0x2000)], entries
    # character session: ASCII, rows at a stride of 132
    c = emu.block(C)
    assert c[CHAR_PLANE:CHAR_PLANE + 15] == b"login: operator"
    assert c[CHAR_PLANE + 132:CHAR_PLANE + 141] == b"Password:"
    assert c[CHAR_PLANE + 80] == 0 and c[CHAR_PLANE + 23 * 132 + 77:CHAR_PLANE + 23 * 132 + 80] == b"END"
    assert emu.text(C, "1,0", 9) == "Password:"


def test_control_changes_the_block(emu):
    emu.settext(C, "2,78", "XYZ")             # runs onto row 3 at the stride
    c = emu.block(C)
    assert c[CHAR_PLANE + 2 * 132 + 78:CHAR_PLANE + 2 * 132 + 80] == b"XY"
    assert c[CHAR_PLANE + 3 * 132] == ord("Z")
    emu.cmd("attr %d 10,10 0x2C" % A)
    emu.cmd("eab %d 10,11 3 pink+blink" % A)
    emu.cmd("hex %d field 11,0 C1" % A)
    emu.cmd("cursor %d 10,11" % A)
    a = emu.block(A)
    assert a[FIELD_PLANE + 810] == 0xAC and a[CHAR_PLANE + 810] == 0
    assert a[EAB_PLANE + 811:EAB_PLANE + 814] == b"\x48" * 3
    assert a[FIELD_PLANE + 880] == 0xC1
    assert word(a, "iCursorPos") == 811
    for name, value in (("wHostUpdate", 13), ("iXferResult", -1), ("iCloseRequested", 1),
                        ("wPSWritten", 65535)):
        emu.set(A, name, value)
        assert emu.field(A, name) == value, name
        assert word(emu.block(A), name) == value, name
    emu.set(A, "szTitleText", "two words")
    assert emu.field(A, "szTitleText") == "two words"
    emu.cmd("poke %d 2440 FFFFFF7F" % D)
    assert emu.field(D, "iPSSize") == 0x7FFFFFFF
    emu.lock(A, 5)
    assert emu.field(A, "iKeybLocked") == 5
    emu.unlock(A)
    assert emu.field(A, "iKeybLocked") == 0
    emu.lock(A, 1, ms=300)
    assert emu.field(A, "iKeybLocked") == 1
    assert hlrig.wait_for(lambda: emu.field(A, "iKeybLocked") == 0, 10), "lock did not end"


def test_key_queue(emu):
    emu.key(B, 65, 281)
    b = emu.block(B)
    assert struct.unpack_from("<2i", b, 2948) == (65, 281)
    assert word(b, "iKeyQueueHead") == 0 and word(b, "iKeyQueueTail") == 2
    # the ring wraps after entry 127 and refuses the key that would fill it
    emu.set(B, "iKeyQueueHead", 127)
    emu.set(B, "iKeyQueueTail", 127)
    emu.key(B, 1, 2)
    b = emu.block(B)
    assert struct.unpack_from("<i", b, 2948 + 4 * 127)[0] == 1
    assert struct.unpack_from("<i", b, 2948)[0] == 2 and word(b, "iKeyQueueTail") == 1
    ok, reason = emu.try_cmd("key %d %s" % (B, " ".join(["7"] * 127)))
    assert not ok and "full after 125" in reason, reason


def test_refused_commands(emu):
    for line in ("text 9 0 X", "text 0 24,0 X", "text 0 1920 X", "attr 2 0 0x20",
                 "attr 1 0 0x40", "set 0 iNoSuchField 1", "set 0 iRows many",
                 "hex 0 char 0 ABC", "dump 0 32760 16", "poke 0 32767 0102",
                 "field5250 1 768 0 1 0", "eab 0 0 1 purple", "frobnicate", "",
                 "create nothing", "create translate"):
        ok, reason = emu.try_cmd(line)
        assert not ok, "accepted: %r" % line
    assert emu.cmd("ping") == []


def test_messages_and_replies(emu):
    h = emu.field(A, "hwndSession")
    emu.cmd("sendkey %d 3" % A)
    emu.cmd("xfer %d 13 100" % A)
    emu.set(A, "iSendingKeys", 1)
    emu.set(A, "iXferResult", -1)
    r = no_library(["send timer 1254 65 0", "send timer 1254 98 0", "send timer 1254 67 0",
                    "send timer 1254 90 0", "send %d 1245 65 592" % h,
                    "send %d 1245 259 1" % h, "post %d 1253 0 0" % h,
                    "post %d 1237 2 0" % h, "pump 50"])
    assert r.sends[:6] == [0, -1, 2, -1, 3, 3], r.sends
    assert emu.field(A, "iXferBusy") == 1
    assert hlrig.wait_for(lambda: emu.field(A, "iXferBusy") == 0, 10)
    assert emu.field(A, "iXferResult") == 13
    got = [m[1:] for m in emu.messages(clear=True)]
    assert got == [(-1, "FINDSESSION", 65, 0, 0), (-1, "FINDSESSION", 98, 0, 0),
                   (-1, "FINDSESSION", 67, 0, 0), (-1, "FINDSESSION", 90, 0, 0),
                   (A, "SENDKEY", 65, 592, 1), (A, "SENDKEY", 259, 1, 1),
                   (A, "ENDKEYS", 0, 0, 0), (A, "STARTTRANSFER", 2, 0, -1)], got
    assert emu.messages() == []
    emu.cmd("sendkey %d 0" % A)
    emu.set(A, "iSendingKeys", 0)


def test_session_close(emu):
    # WM_CLOSE from outside; a listener hears XM_SESSIONCLOSE with the index
    h = emu.field(D, "hwndSession")
    r = no_library(["listen", "post %d 16 0 0" % h, "pump 1000",
                    "send timer 1254 68 0", "findwindow StandinSessionWindow VELTERM D - BIGSCRN"])
    assert ("XM_SESSIONCLOSE", D) in r.xm, r.text
    assert r.sends[-1] == -1 and r.windows == [0]
    assert emu.field(D, "iSessionAlive") == 0
    assert "3 D BIGSCRN 3270 27x132 closed" in emu.sessions()
    names = [m.name for m in emu.messages(clear=True)]
    assert names[:2] == ["CLOSE", "XM_SESSIONCLOSE"], names
    # the operator's close under a close intercept only raises the flag
    emu.set(C, "iCloseIntercept", 1)
    assert emu.cmd("userclose %d" % C) == ["intercepted"]
    assert emu.field(C, "iCloseRequested") == 1 and emu.field(C, "iSessionAlive") == 1
    ok, _ = emu.try_cmd("close %d" % D)
    assert not ok
    # a closed session starts again from its fixture, announced to all
    emu.settext(D, "0,1", "CHANGED")
    d = Driver(["listen", "echo ready", "waitfile started 20000", "send timer 1254 68 0"],
               dll="none")
    d.wait_output("E ready")
    emu.cmd("start %d" % D)
    d.go("started")
    r = d.result()
    assert ("XM_SESSIONSTART", D) in r.xm and r.sends == [D], r.text
    assert emu.field(D, "iSessionAlive") == 1 and emu.text(D, "0,1", 7) == "MODEL 5"
    assert emu.field(D, "hwndSession") == emu.window(D)["hwnd"] != h
    assert not emu.try_cmd("start %d" % D)[0]


def test_close_inside_send_key(emu):
    # the session closes while the sender waits for the EMU_SENDKEY reply:
    # the sender's windows get XM_SESSIONCLOSE before the reply
    h = emu.field(B, "hwndSession")
    emu.cmd("closeonkey %d" % B)
    r = no_library(["listen", "send %d 1245 65 592" % h, "echo replied", "pump 300"])
    x = r.lines.index("X t=0 XM_SESSIONCLOSE wparam=%d" % B)
    assert x < r.lines.index("E replied"), r.text
    assert emu.field(B, "iSessionAlive") == 0


def test_quit_broadcasts(emu):
    d = Driver(["listen", "echo ready", "waitfile done 20000",
                "findwindow VELTERM_TIMER -", "atom VELTERM-INSTALLED"], dll="none")
    d.wait_output("E ready")
    assert emu.quit() == 0
    d.go("done")
    r = d.result()
    assert ("XM_SYSTEMCLOSE", 0) in r.xm, r.text
    assert r.windows == [0] and r.atoms == [False], r.text


def test_start_options():
    # left-out parts made later; broadcasts posted instead of sent
    with Emulator("screens_char.txt", system="lateterm", post=True,
                  leave_out=["translate", "atom"]) as emu:
        r = no_library(["mapping LATETERM-Translate 1", "atom LATETERM-INSTALLED",
                        "findwindow VELTERM_TIMER -", "mapping LATETERM-Session-2 4"])
        assert r.mappings[0] is None and r.atoms == [False] and r.windows[0] != 0
        assert r.mappings[1] == struct.pack("<i", 0x3342)
        emu.create("translate")
        emu.create("atom")
        r = no_library(["mapping LATETERM-Translate 1", "atom LATETERM-INSTALLED"])
        assert r.mappings[0] == b"\x00" and r.atoms == [True]
        d = Driver(["listen", "echo ready", "waitfile closed 20000", "pump 300"], dll="none")
        d.wait_output("E ready")
        emu.close(C)
        d.go("closed")
        r = d.result()
        assert ("XM_SESSIONCLOSE", C) in r.xm, r.text


def test_unstarted_session():
    # with -p only that profile's session starts; commands that need the
    # block of one never started are refused, and run once it has started
    os.environ["STANDIN_ARGS"] = "-p PROFA"
    try:
        with Emulator("screens_3270.txt", system="PROFTERM") as emu:
            for line in ("text 3 0 X", "get 3 iRows", "dump 3", "poke 3 0 01",
                         "key 3 7", "lock 3", "cursor 3 0", "clearps 3"):
                ok, reason = emu.try_cmd(line)
                assert not ok and "not started" in reason, (line, reason)
            emu.cmd("start 3")
            emu.cmd("text 3 1,0 X")
            assert emu.cmd("read 3 1,0 1") == ["X"]
    finally:
        del os.environ["STANDIN_ARGS"]


def test_bad_fixtures():
    cases = [("session A\nmodel 28x80\n", "line 2"),
             ("session A\ntype 3279\n", "line 2"),
             ("text 0 X\n", "line 1"),
             ("session A\nsession A\n", "line 2"),
             ("session A\nname TOOLONGNAME\n", "line 2"),
             ("session A\ntext 0,1 OK\nattr 30,0 0x20\n", "line 3"),
             ("# nothing\n", "no session")]
    for text, where in cases:
        fd, path = tempfile.mkstemp(suffix=".txt", dir=hlrig.OUTPUT)
        with os.fdopen(fd, "w") as f:
            f.write(text)
        try:
            Emulator(path, system="BADFIX").start()
            raise AssertionError("fixture accepted: %r" % text)
        except RigError as e:
            assert "ended with 3" in str(e) and where in str(e), (text, str(e))
        finally:
            os.remove(path)


def main():
    failures = 0
    with Emulator("screens_all.txt") as emu:
        for test in (test_shared_objects_and_windows, test_block_headers,
                     test_fixture_screens, test_control_changes_the_block,
                     test_key_queue, test_refused_commands, test_messages_and_replies,
                     test_session_close, test_close_inside_send_key, test_quit_broadcasts):
            failures += run(test, emu)
    for test in (test_start_options, test_unstarted_session, test_bad_fixtures):
        failures += run(test)
    print("%d failure(s)" % failures)
    return 1 if failures else 0


def run(test, *args):
    try:
        test(*args)
        print("ok   %s" % test.__name__)
        return 0
    except Exception as e:  # report every test, then fail
        import traceback
        traceback.print_exc()
        print("FAIL %s: %s" % (test.__name__, e))
        return 1


if __name__ == "__main__":
    sys.exit(main())

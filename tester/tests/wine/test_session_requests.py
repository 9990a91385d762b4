"""The Connect, Set, Copy and Search menus against the stand-in through the
real library, as an operator drives them: the start-up line, Connect PS
from the session list and the items it enables, the session queries and
their decoded lines, Copy PS to String over a row end, Set Session with a
refused keyword, Search PS, Query Field Attribute, Send Key, Set / Query
Cursor, Disconnect graying the items."""
import sys

from tprig import FIXTURE, Emulator, Tester, normalised

SESSION_ITEMS = [3020, 4030, 5010, 5020, 5030, 5040, 5050, 5060, 6010, 6020,
                 6040, 6050, 6060, 8010, 8030, 8040]
STARTUP = 'Initializing WinHLLAPI. Request v1.1. Rc: 0, Version: 0101, "WinHLLAPI - Version 1.1"'
LIST = ["A - TESTA    Type: D, EAB, NOPS (24x80) (1920)",
        "B - TESTB    Type: D, EAB, NOPS (27x132) (3564)"]


def expect(got, want, what):
    got = [normalised(line) for line in got]
    if got != want:
        raise AssertionError("%s:\n got  %r\n want %r" % (what, got, want))


def connect(t):
    before = len(t.log())
    with t.dialog(3010, "Connect PS") as dlg:
        if dlg.list_lines() != LIST:
            raise AssertionError("session list %r" % dlg.list_lines())
        assert not dlg.enabled([1])[1], "Connect is enabled before a selection"
        dlg.select_line(0)
        assert dlg.wait_for(lambda: dlg.enabled([1])[1]), "a selection leaves Connect gray"
        dlg.ok()
        dlg.wait_closed()
    lines = t.wait_log(before + 8)[before:]
    expect(lines, [
        "Call: Query Sessions  (10), Data: *, Len 84, PsPos 0, ",
        "Exit: Query Sessions  (10), Data: *, Len 2, PsPos 0, ",
        "Call: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS A",
        "Exit: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS A, "
        "Status: 41544553 54412020 20448018 00500000 0000",
        "Call: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS B",
        "Exit: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS B, "
        "Status: 42544553 54422020 2044801B 00840000 0000",
        "Call: Connect PS  (1), Data: *, Len 1, PsPos 0,  PS: A",
        "Exit: Connect PS  (1), Data: *, Len 1, PsPos 0, ",
    ], "Connect PS")


def main():
    with Emulator(FIXTURE, system="VELDOR") as emu, Tester() as t:
        expect(t.wait_log(1), [STARTUP], "start-up line")
        states = t.enabled(SESSION_ITEMS + [6030, 10020, 10050])
        assert not any(states[i] for i in SESSION_ITEMS + [10020, 10050]), states
        assert states[6030], "Search Field is grayed"

        connect(t)
        states = t.enabled(SESSION_ITEMS)
        assert all(states.values()), "items still gray after Connect PS: %r" % states
        assert emu.field(0, "iConnected") == 1

        expect(t.after(3040, 5), [
            "Call: Query Sessions  (10), Data: *, Len 84, PsPos 0, ",
            "Exit: Query Sessions  (10), Data: *, Len 2, PsPos 0, ",
            "Query Sessions Result: 2 host sessions configured",
            "    A - 41544553 54412020 20488007 ",
            "    B - 42544553 54422020 2048EC0D ",
        ], "Query Sessions")

        # an empty field asks for the connected session; the library
        # returns a short name of 0, shown as a blank
        expect(t.request(3050, "Query Session Status", {}, 3)[2:], [
            "Query Session Status Result: PS  , Name TESTA   , Type D, EAB, NOPS, "
            "Rows 24, Cols 80"], "Query Session Status")
        expect(t.request(3050, "Query Session Status", {121: "B"}, 3)[2:], [
            "Query Session Status Result: PS B, Name TESTB   , Type D, EAB, NOPS, "
            "Rows 27, Cols 132"], "Query Session Status B")

        # "ABCDE" stands at positions 79 to 83: two rows, two lines
        lines = t.request(5020, "Copy PS to String", {122: "79", 123: "5"}, 6)
        expect(lines, [
            "Call: Copy PS to String  (8), Data: *, Len 5, PsPos 79, ",
            "Exit: Copy PS to String  (8), Data: *, Len 5, PsPos 0, ",
            "Call: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS A",
            "Exit: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS A, "
            "Status: 41544553 54412020 20448018 00500000 0000",
            "Line 1: 4142", "Line 2: 434445"], "Copy PS to String")

        lines = t.request(4010, "Set Session Parameters",
                               {102: "SRCHALL,BOGUS,TWAIT,NOATTRB"}, 3)
        expect(lines, [
            "Call: Set Session  (9), Data: *, Len 27, PsPos 0,  "
            "SetParms: SRCHALL,BOGUS,TWAIT,NOATTRB",
            "Exit: Set Session  (9), Data: *, Len 3, PsPos 2, ",
            "Set Result: 3 paramater(s) recognized"], "Set Session")

        # Search PS from position 1: "LOGON" of "TESTER LOGON SCREEN" is at 9
        lines = t.request(6040, "Search PS", {106: "LOGON"}, 5, stays=True)
        expect(lines, [
            "Call: Set Session  (9), Data: *, Len 16, PsPos 0,  SetParms: SRCHALL,SRCHFRWD",
            "Exit: Set Session  (9), Data: *, Len 2, PsPos 0, ",
            "Set Result: 2 paramater(s) recognized",
            "Call: Search PS  (6), Data: *, Len 5, PsPos 1, ",
            "Exit: Search PS  (6), Data: *, Len 9, PsPos 0, "], "Search PS")

        # field attributes: intensified protected, protected numeric
        # (auto-skip), non-display, numeric; the dialog stays open
        before = len(t.log())
        with t.dialog(6060, "Query Field Attribute") as dlg:
            for position in (1, 161, 255, 415):
                dlg.set_text(126, str(position))
                dlg.ok()
                t.wait_log(before + 3)
                before += 3
            assert dlg.is_open()
        expect([l for l in t.log() if l.startswith("Query Field Attribute Result")], [
            "Query Field Attribute Result: 232 or 0xE8, Protected,Alphanumeric,"
            "Bright, Detectable",
            "Query Field Attribute Result: 240 or 0xF0, Protected,Numeric,"
            "Display, Non-Detectable,Auto-Skip",
            "Query Field Attribute Result: 204 or 0xCC, Unprotected,Alphanumeric,"
            "Non-Display, Non-Detectable",
            "Query Field Attribute Result: 208 or 0xD0, Unprotected,Numeric,"
            "Display, Non-Detectable"], "Query Field Attribute")

        emu.cmd("clear")
        lines = t.request(5060, "Send Key", {105: "JOE@E"}, 2, stays=True)
        expect(lines, [
            "Call: Send Key  (3), Data: *, Len 5, PsPos 0,  KeyString: JOE@E",
            "Exit: Send Key  (3), Data: *, Len 5, PsPos 0, "], "Send Key")
        keys = [m for m in emu.cmd("messages") if " SENDKEY " in m]
        assert keys, "the emulator got no keys"

        t.request(4030, "Set Cursor Location", {119: "100"}, 2)
        expect(t.after(6050, 3)[2:], ["Query Cursor Location Result: 100"], "Query Cursor")

        lines = t.after(5010, 4 + 24)
        dump = lines[4:]
        assert [l.split(":")[0] for l in dump] == ["Line %d" % i for i in range(1, 25)], dump
        assert all(len(l.split(": ")[1]) == 2 * 80 + 20 for l in dump), dump[0]
        assert dump[0].startswith("Line 1: 20544553 54455220 4C4F474F 4E20"), dump[0]

        lines = t.after(3020, 2)
        expect(lines, ["Call: Disconnect PS  (2), Data: *, Len 0, PsPos 0, ",
                       "Exit: Disconnect PS  (2), Data: *, Len 0, PsPos 0, "], "Disconnect")
        states = t.enabled(SESSION_ITEMS)
        assert not any(states.values()), "items enabled after Disconnect: %r" % states
        assert emu.field(0, "iConnected") == 0
        # a refused Disconnect grays the items all the same
        t.after(3020, 2)
        assert not any(t.enabled([3020, 5010]).values())
        t.shot("session-requests.png")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

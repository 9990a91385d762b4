"""Host notification, the keystroke and close intercepts and an asynchronous
Wait as the operator makes them, against the stand-in changing its session:
Query Host Update seeing an update, "Async Call" requests completing in
their message boxes (the handle of "Async event initiated" in wParam, code
and function in lParam), a box opening inside a synchronous Pause, Get Key
taking the keys the stand-in queued, Post Intercept Status, and the close
intercept catching the operator's close of a session window."""
import re
import sys
import time

from tprig import FIXTURE, Emulator, exit_code, probe, Tester, wait_for

WM_SYSCOMMAND, SC_CLOSE = 0x0112, 0xF060
PF3 = 258           # emulator key codes: PF1 is 256


def handle(line):
    m = re.match(r"Async event initiated\. Handle ([0-9A-F]{4})$", line)
    assert m and m.group(1) != "0000", line
    return m.group(1)


def take_box(t):
    title, text = t.take_box()
    assert title == "Asynchronous Event Occurred", title
    return text


def completion(h, lparam):
    return "WinHLLAPIAsync Received. wParam %s, lParam %08X" % (h, lparam)


def codes(t, requests):
    """[(command, caption, inputs, radios)] issued in turn: their return codes."""
    out = []
    for command, caption, inputs, radios in requests:
        lines = t.request(command, caption, inputs, radios=radios)
        out.append(exit_code(lines[1]))
    return out


def main():
    with Emulator(FIXTURE, system="VELDOR") as emu, Tester() as t:
        t.wait_log(1)
        t.connect()
        t.wait_log(9)
        A = {121: "A"}

        # host notification on the PS: an update the stand-in makes, then none
        assert codes(t, [(9010, "Start Host Notification", {127: "A"}, ())]) == [0]
        assert emu.field(0, "iNotifyMask") == 13
        emu.set(0, "wHostUpdate", 1)
        assert codes(t, [(9020, "Query Host Update", A, ()),
                         (9020, "Query Host Update", A, ())]) == [22, 0]

        # asynchronous, on both: PS and OIA together, then the OIA alone
        lines = t.request(9010, "Start Host Notification", {127: "A"}, 3,
                          radios=[130], checks=[156])
        assert exit_code(lines[1]) == 0, lines
        h = handle(lines[2])
        assert not wait_for(lambda: t.boxes(), 1), "a notice without an update"
        emu.set(0, "wHostUpdate", 0x0F)
        assert take_box(t) == completion(h, 0x00170017)
        assert emu.field(0, "wHostUpdate") == 0

        # the next notice opens inside a synchronous Pause: the box is up
        # while the call has not returned, the Exit line follows its close
        with t.dialog(8020, "Pause") as dlg:
            dlg.set_text(120, "8")
            before = len(t.log())
            dlg.ok()
            t.wait_log(before + 1)
            time.sleep(0.5)
            emu.set(0, "wHostUpdate", 2)
            boxes = wait_for(lambda: t.boxes(), 10)
            assert boxes, "no notice during the Pause"
            assert t.log()[before:] == ["Call: Pause  (18), Data: %s" %
                                        t.log()[before].split("Data: ")[1]], t.log()[before:]
            assert take_box(t) == completion(h, 0x00150017)
            lines = t.wait_log(before + 2)[before:]
            assert lines[1].startswith("Exit: Pause  (18)") and exit_code(lines[1]) == 0, lines
            dlg.cancel()
            dlg.wait_closed()
        assert codes(t, [(9030, "Stop Host Notification", A, ()),
                         (9030, "Stop Host Notification", A, ())]) == [0, 8]

        # keystroke intercept on all keys: Get Key takes what the stand-in
        # queued, a character and then PF3 as its mnemonic
        assert codes(t, [(9070, "Start Keystroke Intercept", {127: "A"}, ())]) == [0]
        emu.key(0, 0x61, PF3)
        lines = t.request(9080, "Get Key", A, 3)
        assert lines[2] == "Get Key. Session A,  Code A, Keystrokes a", lines
        lines = t.request(9080, "Get Key", A, 3)
        assert lines[2] == "Get Key. Session A,  Code M, Keystrokes @3", lines
        assert codes(t, [(9090, "Post Intercept Status", {127: "A"}, ()),
                         (9090, "Post Intercept Status", {127: "A"}, [129])]) == [0, 0]

        # asynchronous: one notice for the waiting key, Get Key takes it
        lines = t.request(9070, "Start Keystroke Intercept", {127: "A"}, 3,
                          radios=[129], checks=[156])
        h = handle(lines[2])
        emu.key(0, 0x62, PF3)
        assert take_box(t) == completion(h, 0x00000032)
        lines = t.request(9080, "Get Key", A, 3)
        assert lines[2] == "Get Key. Session A,  Code M, Keystrokes @3", lines
        assert codes(t, [(9100, "Stop Keystroke Intercept", A, ()),
                         (9090, "Post Intercept Status", {127: "A"}, ()),
                         (9100, "Stop Keystroke Intercept", A, ())]) == [0, 8, 8]

        # asynchronous Wait: no completion while the keyboard is locked
        emu.lock(0, 1)
        lines = t.request(8010, "Wait", new_lines=6, checks=[156], stays=True)
        assert lines[0].endswith("SetParms: TWAIT"), lines
        h = handle(lines[5])
        assert not wait_for(lambda: t.boxes(), 1.5), "Wait ended while locked"
        emu.unlock(0)
        assert take_box(t) == completion(h, 0x00000004)

        # the close intercept: the operator's close of the session window
        # is caught, the session stays
        window = "#%x" % emu.window(0)["hwnd"]
        assert codes(t, [(9040, "Start Close Intercept", {127: "A"}, ())]) == [0]
        probe("post", window, WM_SYSCOMMAND, SC_CLOSE, 0, check=True)
        assert wait_for(lambda: emu.field(0, "iCloseRequested") == 1, 10)
        assert codes(t, [(9050, "Query Close Intercept", A, ()),
                         (9060, "Stop Close Intercept", A, ()),
                         (9050, "Query Close Intercept", A, ())]) == [26, 0, 8]
        lines = t.request(9040, "Start Close Intercept", {127: "A"}, 3, checks=[156])
        h = handle(lines[2])
        probe("post", window, WM_SYSCOMMAND, SC_CLOSE, 0, check=True)
        assert take_box(t) == completion(h, 0x001A0029)
        assert emu.sessions()[0].split()[-1] == "alive", emu.sessions()
        assert [m.name for m in emu.messages() if m.name in ("SYSCLOSE", "CLOSE")] == \
            ["SYSCLOSE", "SYSCLOSE"]
        assert codes(t, [(9060, "Stop Close Intercept", A, ())]) == [0]
        t.shot("notify-intercepts.png")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

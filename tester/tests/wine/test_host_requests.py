"""The Transfer, Wait and Misc menus through the real library: the request
each dialog builds (its "Call:" line and the lines around it; what the
library then does with a transfer, a notification or an intercept is in
test_transfer_files.py and test_notify_intercepts.py), Convert Position both
ways, Close Window closing a stand-in session, the three registered
messages shown in their message boxes (XM_SYSTEMCLOSE from the stand-in's
end)."""
import os
import re
import sys

from tprig import (FIXTURE, Emulator, probe, Tester, tpeek, wait_for, winpath,
                  work_folder)


def heads(lines):
    """"Call: NAME (FN)" and "Exit: NAME (FN)" of the lines, the rest whole."""
    return [l.split(", Data")[0] if l.startswith(("Call", "Exit")) else l for l in lines]


def main():
    folder = work_folder("host-requests")
    pc_file = os.path.join(folder, "UPLOAD.TXT")
    with open(pc_file, "wb") as f:
        f.write(b"LINE 1\r\nLINE 2\r\n")
    with Emulator(FIXTURE, system="VELDOR") as emu, Tester() as t:
        t.wait_log(1)
        t.connect()
        t.wait_log(9)

        # Convert Position: 'P' and, in either case, 'R'
        lines = t.request(9110, "Convert Position or RowCol", {133: "81"}, 3)
        assert lines[2] == "Convert to RowCol. PS Pos 81, Row 2, Col 1", lines
        lines = t.request(9110, "Convert Position or RowCol",
                        {131: "ar", 132: "3", 133: "5"}, 3)
        assert lines[0] == "Call: Convert Position  (99), Data: *, Len 3, PsPos 5, ", lines
        assert lines[2] == "Convert to PS Pos. Row 3, Col 5, PS Pos 165", lines

        # Wait: the mode, then the wait itself; asynchronous: three lines
        lines = t.request(8010, "Wait", new_lines=5, radios=[114], stays=True)
        assert heads(lines) == ["Call: Set Session  (9)", "Exit: Set Session  (9)",
                                "Set Result: 1 paramater(s) recognized",
                                "Call: Wait  (4)", "Exit: Wait  (4)"], lines
        assert lines[0].endswith("SetParms: NWAIT"), lines
        lines = t.request(8010, "Wait", new_lines=6, checks=[156], stays=True)
        assert lines[0].endswith("SetParms: TWAIT"), lines
        assert heads(lines[3:5]) == ["Call: Wait  (4)", "Exit: Wait  (4)"], lines
        assert re.match(r"Async event initiated\. Handle [0-9A-F]{4}$", lines[5]), lines

        lines = t.request(9010, "Start Host Notification", new_lines=3, radios=[130],
                        checks=[156])
        assert heads(lines[:2]) == ["Call: Start Host Notify  (23)",
                                    "Exit: Start Host Notify  (23)"], lines
        assert lines[0].endswith("Len 7, PsPos 0, "), lines
        assert lines[2].startswith("Async event initiated. Handle "), lines

        # the names without a trailing blank, and 52 that has no name
        for command, caption, name, letter in [
                (9040, "Start Close Intercept", "Start Close Intercept (41)", 127),
                (9050, "Query Close Intercept", "Query Close Intercept (42)", 121),
                (9060, "Stop Close Intercept", "Stop Close Intercept (43)", 121),
                (9070, "Start Keystroke Intercept", "Start Key Intercept  (50)", 127),
                (9090, "Post Intercept Status", "Unknown HLLAPI Function  (52)", 127),
                (9100, "Stop Keystroke Intercept", "Stop Intercept  (53)", 121),
                (9020, "Query Host Update", "Query Host Update  (24)", 121),
                (9030, "Stop Host Notification", "Stop Host Notify  (25)", 121)]:
            lines = t.request(command, caption, {letter: "A"})
            assert heads(lines) == ["Call: " + name, "Exit: " + name], lines

        # Get Key refused: the Exit line only
        lines = t.request(9080, "Get Key", {121: "A"}, 2)
        assert heads(lines) == ["Call: Get Key  (51)", "Exit: Get Key  (51)"], lines
        assert not lines[1].endswith("PsPos 0, "), lines

        # Send and Receive File with a real file: the quiet mode first, the
        # time the call took last
        lines = t.request(7010, "Send a File to the Host",
                        {116: winpath(pc_file), 115: "UPLOAD TEXT A", 117: "ASCII CRLF"},
                        6, checks=[118])
        assert lines[0].endswith("SetParms: QUIET"), lines
        assert lines[3].startswith("Call: Send File  (90), Data: *, Len %d, PsPos 0"
                                   % len(winpath(pc_file) + " UPLOAD TEXT A ASCII CRLF")), lines
        assert re.match(r"Total time for transfer was \d+\.\d{3} seconds$", lines[5]), lines
        lines = t.request(7020, "Receive a File from the Host",
                        {115: "UPLOAD TEXT A", 116: winpath(pc_file + ".BACK")}, 7,
                        checks=[156])
        assert lines[0].endswith("SetParms: NOQUIET"), lines
        assert heads(lines[3:5]) == ["Call: Receive File  (91)", "Exit: Receive File  (91)"]
        assert lines[5].startswith("Async event initiated. Handle "), lines
        assert re.match(r"Total time for transfer was \d+\.\d{3} seconds$", lines[6]), lines

        # Reserve and Release while connected, Pause
        assert heads(t.after(8030, 2)) == ["Call: Reserve  (11)", "Exit: Reserve  (11)"]
        assert heads(t.after(8040, 2)) == ["Call: Release  (12)", "Exit: Release  (12)"]
        lines = t.request(8020, "Pause", {120: "1"}, 2, stays=True)
        assert lines[0] == "Call: Pause  (18), Data: *, Len 1, PsPos 0, ", lines

        # Close Window closes session B in the stand-in
        lines = t.request(9120, "Close Window", {121: "B"}, 2)
        assert lines == ["Call: Close Window (201), Data: *, Len 0, PsPos 0, ",
                         "Exit: Close Window (201), Data: *, Len 0, PsPos 0, "], lines
        assert wait_for(lambda: "closed" in emu.cmd("sessions")[1], 10), emu.cmd("sessions")

        # The completion messages as the library posts them
        count = len(t.log())
        for name, wparam, lparam, text in [
                ("WinHLLAPIAsync", 1, 0x00170004,
                 "WinHLLAPIAsync Received. wParam 0001, lParam 00170004"),
                ("WinHLLAPIAsyncFileTransfer", 0x4101, 3,
                 "WinHLLAPIAsyncFileTransfer Received. wParam 4101, lParam 00000003")]:
            number = int(tpeek("message", name)[1])
            probe("post", t.main, number, wparam, lparam, check=True)
            assert t.take_box() == ("Asynchronous Event Occurred", text)
        assert len(t.log()) == count, "a notification wrote to the log"
        t.shot("host-requests.png")
        emu.cmd("quit")
        assert t.take_box() == ("Asynchronous Event Occurred", "XM_SYSTEMCLOSE Received")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

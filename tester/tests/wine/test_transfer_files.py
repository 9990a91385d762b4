"""Send File and Receive File as the operator makes them, with the stand-in
playing the transfer on real files: synchronously (the return code in the
"Exit:" line, the time the call took, at least the stand-in's delay) and with
"Async Call" checked (the completion box with the session letter and the
transfer's result); a refused transfer command."""
import os
import re
import sys

from tprig import (FIXTURE, Emulator, exit_code, Tester, wait_for, winpath,
                   work_folder)

CONTENT = bytes(range(256)) * 16 + b"last line\r\n"
DELAY_MS = 400
TIME = re.compile(r"Total time for transfer was (\d+)\.(\d{3}) seconds$")


def seconds(line):
    m = TIME.match(line)
    assert m, line
    return int(m.group(1)) + int(m.group(2)) / 1000


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    folder = work_folder("transfer-files")
    up = os.path.join(folder, "UP.BIN")
    with open(up, "wb") as f:
        f.write(CONTENT)
    down, down2 = os.path.join(folder, "DOWN.BIN"), os.path.join(folder, "DOWN2.BIN")
    with Emulator(FIXTURE, system="VELDOR") as emu, Tester() as t:
        t.wait_log(1)
        t.connect()
        t.wait_log(9)
        emu.cmd("xfer 0 3 %d" % DELAY_MS)

        # synchronous send: the file reaches the host, the call lasted as
        # long as the transfer did
        lines = t.request(7010, "Send a File to the Host",
                          {116: winpath(up), 115: "a:hostfile", 117: "(binary"}, 6)
        assert lines[0].endswith("SetParms: NOQUIET"), lines
        assert lines[4].startswith("Exit: Send File  (90)") and exit_code(lines[4]) == 3, lines
        assert DELAY_MS / 1000 - 0.05 <= seconds(lines[5]) < 30, lines
        assert bytes.fromhex(emu.cmd("hostfile 0 HOSTFILE")[0]) == CONTENT

        # synchronous receive, quiet, into a new PC file
        lines = t.request(7020, "Receive a File from the Host",
                          {116: winpath(down), 115: "a:hostfile"}, 6, checks=[118])
        assert lines[0].endswith("SetParms: QUIET"), lines
        assert lines[4].startswith("Exit: Receive File  (91)") and exit_code(lines[4]) == 3, lines
        assert seconds(lines[5]) >= DELAY_MS / 1000 - 0.05, lines
        assert read(down) == CONTENT
        assert emu.field(0, "iXferQuiet") == 1

        # asynchronous receive: the three lines and the time at once, the
        # completion later with wParam letter << 8 | 1 and the result
        emu.cmd("xfer 0 3 1500")
        lines = t.request(7020, "Receive a File from the Host",
                          {116: winpath(down2), 115: "a:hostfile"}, 7, checks=[156])
        assert lines[4].startswith("Exit: Receive File  (91)") and exit_code(lines[4]) == 0, lines
        assert re.match(r"Async event initiated\. Handle [0-9A-F]{4}$", lines[5]), lines
        assert seconds(lines[6]) < 1.5, lines
        assert not os.path.exists(down2) or read(down2) != CONTENT, "transfer ended early"
        assert t.take_box() == ("Asynchronous Event Occurred",
                               "WinHLLAPIAsyncFileTransfer Received. "
                               "wParam 4101, lParam 00000003")
        assert read(down2) == CONTENT

        # the emulator's own failure code: no such host file
        lines = t.request(7020, "Receive a File from the Host",
                          {116: winpath(down2), 115: "a:nosuch"}, 6)
        assert exit_code(lines[4]) == 28, lines

        # asynchronous send refused by the library (no session prefix):
        # handle 0 and no completion
        count = len(t.log())
        lines = t.request(7010, "Send a File to the Host",
                          {116: winpath(up), 115: "hostfile"}, 7, checks=[156])
        assert exit_code(lines[4]) == 2 and lines[5] == "Async event initiated. Handle 0000", lines
        assert not wait_for(lambda: t.boxes(), 2), "a refused transfer completed"
        assert len(t.log()) == count + 7, t.log()[count:]
        t.shot("transfer-files.png")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

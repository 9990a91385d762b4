"""Send File and Receive File move a real file through the stand-in's
host and return its result; the library's own refusals."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import Emulator, RigError, drive_c, run_driver, write_settings  # noqa: E402

SYSTEM = "VELDOR"
CONTENT = bytes(range(256)) * 40 + b"end\r\n"


def main():
    write_settings({"System Name": SYSTEM})
    folder = drive_c("h9xfer")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "up.bin"), "wb") as f:
        f.write(CONTENT)
    down = os.path.join(folder, "DOWN.BIN")
    if os.path.exists(down):
        os.remove(down)
    with Emulator("screens_all.txt", system=SYSTEM) as emu:
        emu.cmd("xfer 0 3 200")
        emu.cmd("xfer 1 3 200")
        r = run_driver([
            '90 * 0 "c:\\\\h9xfer\\\\up.bin a:hostfile data (binary"',   # 1
            '91 * 0 "c:\\\\h9xfer\\\\down.bin a:hostfile"',              # 2
            '91 * 0 "c:\\\\h9xfer\\\\other.bin a:nosuch"',               # 3: emulator's code
            '90 * 0 "c:\\\\h9xfer\\\\missing.bin a:x"',                  # 4
            '90 * 0 "c:\\\\h9xfer\\\\up.bin  a:x"',                      # 5: two blanks
            '90 * 0 "c:\\\\h9xfer\\\\up.bin x"',                         # 6: no prefix
            '90 * 0 "c:\\\\h9xfer\\\\up.bin q:x"',                       # 7: unknown letter
            '90 * 0 ""',                                               # 8
            '9 5 0 "QUIET"',
            '90 * 0 "c:\\\\h9xfer\\\\up.bin b:quiet"',                   # 10
        ])
        rcs = [c.rc for c in r.calls]
        assert rcs == [3, 3, 28, 302, 2, 2, 2, 2, 0, 3], (rcs, r.text)
        assert emu.cmd("hostfile 0 HOSTFILE")[0] == CONTENT.hex().upper()
        with open(down, "rb") as f:
            assert f.read() == CONTENT
        assert emu.field(0, "szXferHostSpec") == "NOSUCH"
        assert emu.field(0, "szXferPCFile") == "C:\\H9XFER\\OTHER.BIN"
        assert emu.field(0, "iXferQuiet") == 0 and emu.field(1, "iXferQuiet") == 1
        assert emu.field(0, "iXferFlag2") == 1
        starts = [(m.session, m.wparam) for m in emu.messages() if m.name == "STARTTRANSFER"]
        assert starts == [(0, 2), (0, 1), (0, 1), (1, 2)], starts
        emu.quit()
    if r.rc != 0:
        raise RigError(r.text)
    print("ok")


if __name__ == "__main__":
    main()

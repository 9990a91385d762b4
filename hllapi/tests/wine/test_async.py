"""WinHLLAPIAsync against the stand-in: Wait, Start Host Notify, Start Key
Intercept, Start Close Intercept and Send File complete with messages
posted to the caller's window; cancel by handle and function with each of
its codes."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import Driver, Emulator, RigError, drive_c, winpath, write_settings  # noqa: E402

SYSTEM = "VELDOR"


def main():
    write_settings({"System Name": SYSTEM})
    os.makedirs(drive_c("h9async"), exist_ok=True)
    if os.path.exists(drive_c("h9async", "DOWN.TXT")):
        os.remove(drive_c("h9async", "DOWN.TXT"))
    with open(drive_c("h9async", "up.txt"), "wb") as f:
        f.write(b"async bytes\r\n")
    with Emulator("screens_3270.txt", system=SYSTEM) as emu:
        emu.cmd("xfer 0 3 300")
        emu.lock(0)
        lines = ['1 1 0 "A"',
                 "async 23 2 0 \"AB\"",              # 1
                 "async 23 2 0 \"AB\"",              # 2: the same handle
                 "echo at n1", "waitfile n1",       # an OIA update meanwhile
                 "async 50 2 0 \"AL\"",              # 3
                 "echo at k1", "waitfile k1",
                 "async 41 1 0 \"A\"",               # 4
                 "echo at c1", "waitfile c1",
                 '9 5 0 "LWAIT"',
                 "async 4 0 0",                      # 5
                 "echo at w1", "waitfile w1",
                 '9 5 0 "NWAIT"',
                 "async 4 0 0",                      # 6: answered at once
                 "async 7 0 0",                      # 7: not asynchronous
                 "async 90 * 0 \"C:\\\\H9ASYNC\\\\UP.TXT A:ASYNCUP\"",   # 8
                 "async 90 * 0 \"C:\\\\H9ASYNC\\\\UP.TXT A:ASYNCUP\"",   # 9: pending
                 "pump 2000",
                 "async 91 * 0 \"C:\\\\H9ASYNC\\\\DOWN.TXT A:ASYNCUP\"",  # 10
                 "pump 2000",
                 "cancel 0 23", "cancel 51 23", "cancel 2 23", "cancel 1 50",
                 "cancel 1 23", "cancel 1 23", "cancel 2 50"]
        d = Driver(lines)
        d.wait_output("E at n1")
        emu.set(0, "wHostUpdate", 2)
        d.wait_output("Y WinHLLAPIAsync handle=1 fn=23 ")
        d.go("n1")
        d.wait_output("E at k1")
        emu.key(0, 0x41, 0x42, 0x43)
        d.wait_output("Y WinHLLAPIAsync handle=2 fn=50 ")
        d.go("k1")
        d.wait_output("E at c1")
        assert emu.cmd("userclose 0") == ["intercepted"]
        d.wait_output("Y WinHLLAPIAsync handle=3 fn=41 ")
        d.go("c1")
        d.wait_output("E at w1")
        emu.unlock(0)
        d.wait_output("Y WinHLLAPIAsync handle=3 fn=4 ")
        d.go("w1")
        r = d.result(120)
        if r.rc != 0:
            raise RigError("driver ended with %s:\n%s" % (r.rc, r.text))
        q = [(a["handle"], a["rc"]) for a in r.asyncs]
        assert q == [(1, 0), (1, 0), (2, 0), (3, 0), (3, 0), (0, 0), (0, 301), (3, 0),
                     (0, 0xF000), (3, 0)], (q, r.text)
        posted = [(p["kind"], p.get("handle"), p.get("fn"), p.get("rc")) for p in r.posted]
        want = [("WinHLLAPIAsync", 1, 23, 21), ("WinHLLAPIAsync", 2, 50, 0),
                ("WinHLLAPIAsync", 3, 41, 26), ("WinHLLAPIAsync", 3, 4, 0)]
        assert posted[:4] == want, (posted, r.text)
        xfer = [p for p in r.posted if p["kind"] == "WinHLLAPIAsyncFileTransfer"]
        assert [(x["wparam"], x["letter"], x["result"]) for x in xfer] == \
            [(0x4101, "A", 3)] * 2, r.text
        with open(drive_c("h9async", "DOWN.TXT"), "rb") as f:
            assert f.read() == b"async bytes\r\n"
        # only one notice for the burst of three keys
        assert sum(1 for p in posted if p[2] == 50) == 1, r.text
        assert r.cancels == [0xF001, 0xF001, 0xF001, 0xF001, 0, 0xF000, 0], r.text
        assert emu.cmd("hostfile 0 ASYNCUP") == ["6173796E632062797465730D0A"]
        emu.quit()
    print("ok")


if __name__ == "__main__":
    main()

"""Host notification, the close and key intercepts, Get Key under each
wait mode, Post Intercept Status and Pause, synchronously, against the
stand-in; a 5-second Pause costs the caller next to no CPU time."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import Driver, Emulator, RigError, write_settings  # noqa: E402

SYSTEM = "VELDOR"


def step(d, emu, name, action=None):
    """Runs action while the script waits at "waitfile name"."""
    d.wait_output("E at " + name)
    if action:
        action()
    d.go(name)


def main():
    write_settings({"System Name": SYSTEM})
    with Emulator("screens_3270.txt", system=SYSTEM) as emu:
        hwnd = emu.window(0)["hwnd"]
        lines = ['1 1 0 "A"',
                 '23 2 0 "AP"',                       # 2
                 '23 2 0 "Ax"',                       # 3: bad option
                 "echo at u1", "waitfile u1",
                 '24 1 0 "A"',                        # 4: PS update
                 '23 2 0 "AB"',                       # 5
                 "echo at u2", "waitfile u2",
                 '24 1 0 "A"',                        # 6: both
                 '24 1 0 "A"',                        # 7: cleared
                 '25 1 0 "A"', '25 1 0 "A"',          # 8, 9
                 '41 5 0 "A1234"',                    # 10
                 "echo at c1", "waitfile c1",
                 "post %d 0x112 0xF060 0" % hwnd, "pump 300",
                 '42 1 0 "A"',                        # 11: close requested
                 '43 1 0 "A"', '42 1 0 "A"',          # 12, 13
                 '50 2 0 "AL"',                       # 14
                 "echo at k1", "waitfile k1",
                 '9 5 0 "NWAIT"',                     # 15
                 '51 8 0 "A"', '51 8 0 "A"', '51 8 0 "A"',   # 16-18
                 '52 2 0 "AR"', '52 2 0 "AA"', '52 2 0 "AQ"',  # 19-21
                 '50 2 0 "AD"',                       # 22
                 "echo at k2", "waitfile k2",
                 '51 8 0 "A"',                        # 23: AID only
                 '9 5 0 "TWAIT"',                     # 24
                 "echo at k3", "waitfile k3",
                 '51 8 0 "A"',                        # 25: waits for an AID key
                 '53 1 0 "A"', '53 1 0 "A"',          # 26, 27
                 '23 2 0 "AO"',                       # 28
                 '9 6 0 "IPAUSE"',                    # 29
                 "echo at p1",
                 '18 20 0',                           # 30: ended by an update
                 '9 6 0 "FPAUSE"',                    # 31
                 "cpu", '18 10 0', "cpu"]             # 32: five seconds
        d = Driver(lines)
        step(d, emu, "u1", lambda: emu.set(0, "wHostUpdate", 1))
        step(d, emu, "u2", lambda: emu.set(0, "wHostUpdate", 0x0F))
        step(d, emu, "c1")   # the script closes the window as the operator
        step(d, emu, "k1", lambda: emu.key(0, 0x61, 258, 447))
        step(d, emu, "k2", lambda: emu.key(0, 0x62, 259))
        d.wait_output("E at k3")
        d.go("k3")
        d.wait_output("R t=0 seq=24")
        import time
        time.sleep(1.0)
        emu.key(0, 0x63, 281)
        d.wait_output("E at p1")
        time.sleep(1.5)
        emu.set(0, "wHostUpdate", 2)
        r = d.result(120)
        if r.rc != 0:
            raise RigError("driver ended with %s:\n%s" % (r.rc, r.text))
        rc = {c.seq: c.rc for c in r.calls}
        data = {c.seq: c.data for c in r.calls}
        want = {1: 0, 2: 0, 3: 2, 4: 22, 5: 0, 6: 23, 7: 0, 8: 0, 9: 8, 10: 0, 11: 26,
                12: 0, 13: 8, 14: 0, 16: 0, 17: 0, 18: 0, 19: 0, 20: 0, 21: 2, 22: 0,
                23: 0, 25: 0, 26: 0, 27: 8, 28: 0, 30: 26, 32: 0}
        bad = {s: (rc.get(s), w) for s, w in want.items() if rc.get(s) != w}
        assert not bad, "return codes (got, want): %s\n%s" % (bad, r.text)
        assert data[10] == b"A\0\0\0\0", data[10]
        assert data[16] == b"AAa\0\0\0\0\0", data[16]
        assert data[17] == b"AM@3\0\0\0\0", data[17]
        assert data[18] == b"AM@A@<\0\0", data[18]
        assert data[23][:4] == b"AM@4", data[23]      # 'b' dropped
        assert data[25][:4] == b"AM@E", data[25]
        # Get Key with NWAIT and nothing queued
        assert emu.field(0, "iKeyIntercept") == 0
        # the session stayed open: the operator's close was intercepted
        assert [m.name for m in emu.messages() if m.name in ("SYSCLOSE", "CLOSE")] == \
            ["SYSCLOSE"]
        assert emu.sessions()[0].split()[-1] == "alive"
        (c0, w0), (c1, w1) = r.cpu
        assert w1 - w0 >= 4900, r.cpu
        assert c1 - c0 < 1000, "Pause used %d ms of CPU in %d ms" % (c1 - c0, w1 - w0)
        emu.quit()
    print("ok")


if __name__ == "__main__":
    main()

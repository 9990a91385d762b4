"""An emulator killed outright (no XM_SYSTEMCLOSE) is noticed: the waits of
four callers end with 9 at once (Get Key, Wait, Send File, and an
asynchronous Wait and Start Close Intercept complete), the next calls
answer as with the emulator absent, and the library finds the emulator
again once it runs anew."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import Driver, Emulator, drive_c, write_settings  # noqa: E402

SYSTEM = "VELDOR"
ENDS_WITHIN = 6      # seconds after the kill; about one on an idle machine


def main():
    write_settings({"System Name": SYSTEM})
    folder = drive_c("gone")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "up.bin"), "wb") as f:
        f.write(b"data\r\n")
    emu = Emulator("screens_all.txt", system=SYSTEM)
    emu.start()
    waiters = {}
    try:
        emu.lock(0)                     # the Waits have something to wait for
        emu.lock(1)
        waiters = {
            "get key": Driver(['50 2 0 "AL"', '9 5 0 "LWAIT"', "echo waiting", '51 8 0 "A"']),
            "wait": Driver(['1 1 0 "A"', '9 5 0 "LWAIT"', "echo waiting", "4 0 0"]),
            "send file": Driver(['echo waiting', '90 * 0 "c:\\\\gone\\\\up.bin a:host"']),
        }
        main_lines = ['1 1 0 "B"',                                  # 1: 5, locked
                      '8 1920 1 buf=1920',                          # 2
                      '9 5 0 "LWAIT"',                              # 3
                      "async 4 0 0",
                      "async 41 5 0 \"A1234\"",
                      "echo waiting", "waitfile killed",
                      '8 1920 1 buf=1920',                          # 6: 9
                      '3 5 0 "ABC"',                                # 7: 9
                      '1 1 0 "Z"',                                  # 8: 9
                      '22 20 0 "Q"',                                # 9: 1, no profile
                      "pump 2000",                  # the completions of the requests
                      "echo restart", "waitfile started",
                      '1 1 0 "A"',                                  # 10
                      '8 1920 1 buf=1920']                          # 11
        d = Driver(main_lines)
        for w in list(waiters.values()) + [d]:
            w.wait_output("E waiting")
        time.sleep(1)                   # each is inside its wait now
        assert emu.messages() and any(m.name == "STARTTRANSFER" for m in emu.messages())
        emu.kill()
        killed = time.time()
        ended = {}
        for name, w in waiters.items():
            r = w.result(seconds=ENDS_WITHIN + 30)
            ended[name] = (time.time() - killed, r.calls[-1].rc)
            assert r.calls[-1].rc == 9, (name, r.text)
        late = [n for n, (t, _) in ended.items() if t > ENDS_WITHIN]
        assert not late, ended
        d.go("killed")
        d.wait_output("E restart")
        emu.start()
        emu.settext(0, "0,1", "AGAIN")
        d.go("started")
        r = d.result()
        rcs = r.rcs()
        assert rcs == [5, 5, 0, 9, 9, 9, 1, 0, 0], (rcs, r.text)
        assert r.calls[-1].data[1:6] == b"AGAIN", r.text
        done = sorted((p["fn"], p["rc"]) for p in r.posted)
        assert done == [(4, 9), (41, 9)], r.text
    finally:
        for w in waiters.values():
            if w.proc.poll() is None:
                w.proc.kill()
        emu.stop()
    print("ok: waits ended %s" % ", ".join("%s %.1f s" % (n, t) for n, (t, _) in ended.items()))


if __name__ == "__main__":
    main()

"""One session closed and started 90 times while another thread of the
same caller process waits (a long Wait on a second session): every view
that the closes released is given back at once, so the session still
answers, Connect PS works and the process's handle count stays flat."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import Driver, Emulator, write_settings  # noqa: E402

SYSTEM = "VELDOR"
CYCLES = 90
CALLS = 1500         # the main thread's calls on A, spread over the cycles


def main():
    write_settings({"System Name": SYSTEM})
    with Emulator("screens_all.txt", system=SYSTEM) as emu:
        emu.lock(1)
        lines = ['spawn 9 : startup ; 1 1 0 "B" ; 9 5 0 "LWAIT" ; echo waiting ; 4 0 0',
                 "waitfile waiting",
                 '1 1 0 "A"', "handles", "echo cycling"]
        lines += ['8 80 1 buf=80', "pump 2"] * CALLS
        lines += ["echo cycled", "waitfile cycled",
                  '1 1 0 "A"', '8 80 1 buf=80', "handles", "echo checked", "waitfile done"]
        d = Driver(lines)
        try:
            d.wait_output("E waiting")
            time.sleep(0.5)          # thread 9 is inside its Wait
            d.go("waiting")
            d.wait_output("E cycling")
            for _ in range(CYCLES):
                emu.close(0)
                emu.cmd("start 0")
            d.wait_output("E cycled", 60)
            d.go("cycled")
            d.wait_output("E checked")
            emu.unlock(1)            # thread 9's Wait ends
            d.go("done")
            r = d.result()
        finally:
            if d.proc.poll() is None:
                d.proc.kill()
        waited = [c.rc for c in r.calls if c.thread == 9 and c.fn == 4]
        assert waited == [0], r.text[-3000:]
        main_calls = [c for c in r.calls if c.thread == 0]
        copies = [c.rc for c in main_calls if c.fn == 8]
        assert copies[-1] == 0 and main_calls[-2].rc == 0, r.text[-3000:]
        before, after = r.handles
        assert after <= before + 4, r.handles
    print("ok: %d cycles, handles %d -> %d" % (CYCLES, before, after))


if __name__ == "__main__":
    main()

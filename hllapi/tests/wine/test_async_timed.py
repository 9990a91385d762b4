"""An asynchronous Wait with TWAIT on a session that stays inhibited posts
code 5 after its 240 ticks; the rig's fast wait clock (10 times) makes
that 6 seconds instead of 60, so it arrives after a 2-second Pause of the
same caller and within the driver's 9-second pump."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import Emulator, RigError, run_driver, write_settings  # noqa: E402

SYSTEM = "VELDOR"


def main():
    os.environ["HLLAPI_WAIT_CLOCK_SCALE"] = "10"
    write_settings({"System Name": SYSTEM})
    with Emulator("screens_3270.txt", system=SYSTEM) as emu:
        emu.lock(0, 5)
        r = run_driver(['1 1 0 "A"', "cpu", "async 4 0 0",
                        '18 40 0',           # 20 s of the wait clock: 2 s
                        "pump 9000", "cpu"], timeout=90)
        if r.rc != 0:
            raise RigError(r.text)
        assert [(a["handle"], a["rc"]) for a in r.asyncs] == [(1, 0)], r.text
        assert [c.rc for c in r.calls] == [5, 0], r.text
        waits = [p for p in r.posted if p.get("fn") == 4]
        assert [(p["handle"], p["rc"]) for p in waits] == [(1, 5)], r.text
        # the post came after about 6 s, not at once and not after 60 s
        at = [i for i, line in enumerate(r.lines) if line.startswith("Y ")][0]
        assert r.lines.index([x for x in r.lines if x.startswith("R t=0 seq=3")][0]) < at, \
            r.text
        (c0, w0), (c1, w1) = r.cpu
        assert 9000 <= w1 - w0 < 30000, r.cpu
        emu.quit()
    print("ok")


if __name__ == "__main__":
    main()

"""How many Copy PS to String calls per second go through the call driver
and DUDEVE32 against the stand-in (a full 24x80 screen each), and that every
one of them returned the screen."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import Emulator, run_driver, write_settings  # noqa: E402

SYSTEM = "VELTERM"
CALLS = 2000


def timed(lines):
    start = time.time()
    r = run_driver(lines)
    return time.time() - start, r


def main():
    write_settings({"System Name": SYSTEM})
    with Emulator("screens_3270.txt", system=SYSTEM):
        base, _ = timed(['1 1 0 "A"', '8 1920 1 buf=1920', '2 0 0'])
        spent, r = timed(['1 1 0 "A"'] + ['8 1920 1 buf=1920'] * CALLS + ['2 0 0'])
    copies = r.calls[1:-1]
    if len(copies) != CALLS or any(c.rc != 0 or c.data[1:20] != b"VELDOR SYSTEM LOGON"
                                   for c in copies):
        print("FAIL: a copy went wrong\n%s" % r.text[:2000])
        return 1
    rate = (CALLS - 1) / max(spent - base, 1e-3)
    print("Copy PS to String (1920 cells) through the call driver: %.0f calls/s "
          "(%d calls in %.2f s, start-up %.2f s)" % (rate, CALLS, spent, base))
    return 0


if __name__ == "__main__":
    sys.exit(main())

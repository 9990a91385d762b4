"""A batch of 10,000 line orders drawn into a session window under Wine:
the time it takes (the batch drawn ten times; the same script without the
orders subtracted, divided by ten) and the last line's pixels."""
import sys
import time

from draw_orders import RED, WHITE, cat, colour, drawing_rig, identity, line
from grrig import C, check

LINES = 10000
BATCH_BYTES = 4000
REPEATS = 10


def script(with_lines):
    rig = drawing_rig()
    rig.batch(0, cat(identity(), colour(2)))
    last = None
    if with_lines:
        orders = "".join(line((i % 600 + 20, 20 + i % 400), (620 - i % 600, 440 - i % 400))
                         for i in range(LINES - 1))
        orders += line((10, 450), (300, 450))
        data = bytes.fromhex(orders)
        for _ in range(REPEATS):
            rig.cmd(C.DRAWING, 0, 0, 0)
            for at in range(0, len(data), BATCH_BYTES):
                rig.orders(0, data[at:at + BATCH_BYTES])
            rig.cmd(C.DRAWING, 0, 1, 0)
        last = [rig.pixel(0, 10, 450), rig.pixel(0, 299, 450), rig.pixel(0, 300, 451)]
    rig.exit()
    start = time.monotonic()
    rig.run()
    return time.monotonic() - start, last


def main():
    base = min(script(False)[0] for _ in range(2))
    runs = [script(True) for _ in range(2)]
    spent = (min(t for t, _ in runs) - base) / REPEATS
    last = runs[-1][1]
    check([p.value for p in last] == [RED, RED, WHITE],
          "the last of the 10,000 lines is drawn: %r" % [p.value for p in last])
    rate = LINES / spent if spent > 0 else float("inf")
    print("drawing speed: %d line orders in %.3f s under Wine (%.0f orders/s)" %
          (LINES, spent, rate))
    return 0


if __name__ == "__main__":
    sys.exit(main())

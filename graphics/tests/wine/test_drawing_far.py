"""Orders whose coordinates reach far past the window cost what the window
shows, not what the coordinates span: patterned wide lines between x =
-32000 and 32000, and image rows scaled to hundreds of window heights,
drawn under Wine in well under a second (the time of the script less that
of the same script without them), with what shows of them drawn."""
import sys
import time

from draw_orders import (RED, TOP, WIDTH, cat, colour, drawing_rig, identity, line,
                         line_type, line_width, w16)
from grrig import check

BOUND = 3.0   # seconds; stepping every pixel took ten times that

# Line type 1 and width 2; 63 points whose x alternates, four such orders.
FAR_LINE = "".join("c1fc" + "".join(w16(32000 if i % 2 else -32000) + w16(TOP - 8 - i % 3)
                                    for i in range(63)) for _ in range(4))
# A window of 0..1 by 0..1; an image of 4 by 1 pels at (0, 0); thirty rows
# of one byte, each as high as the window.
WINDOW_0_1 = "020d02320a003c" + w16(0) + w16(1) + w16(0) + w16(1)
FAR_IMAGE = WINDOW_0_1 + "d10a" + w16(0) * 3 + w16(4) + w16(1) + "9201f0" * 30


def script(far):
    rig = drawing_rig()
    rig.batch(0, cat(identity(), colour(2)))
    shown = None
    if far:
        rig.batch(0, cat(line_type(1), line_width(2), FAR_LINE))
        line_rows = rig.rect(0, 0, 8, WIDTH, 3)
        rig.batch(0, FAR_IMAGE)
        image = [rig.pixel(0, 5, TOP + 5), rig.pixel(0, WIDTH - 5, TOP + 10)]
        shown = (line_rows, image)
    rig.exit()
    start = time.monotonic()
    rig.run()
    return time.monotonic() - start, shown


def main():
    base = min(script(False)[0] for _ in range(2))
    spent, (line_rows, image) = script(True)
    spent -= base
    print("far orders: %.3f s under Wine beyond the script's own time" % spent)
    check(spent < BOUND, "the far orders take %.2f s, not under %.1f s" % (spent, BOUND))
    reds = sum(p == RED for row in line_rows.value for p in row)
    check(reds > WIDTH // 3, "the lines show in the window: %d red pixels" % reds)
    check([p.value for p in image] == [RED, RED],
          "the image rows fill the window's width: %r" % [p.value for p in image])
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Lines under Wine, pixels read back: a dashed line of line type 2, a
colour order changing the pen, a wide line, a marker at its position, and
the XOR mix drawn twice leaving the background."""
import sys

from draw_orders import (drawing_rig, BLUE, CYAN, GREEN, MAGENTA, RED, WHITE, cat, colour,
                         dash_pixels, identity, line, line_type, line_width, markers,
                         marker_symbol, mix, relative_line)
from grrig import check


def main():
    rig = drawing_rig()

    # line type 2: 3 on, 2 off, from x 10 to 60 on row 50
    rig.batch(0, cat(identity(), colour(2), line_type(2), line((10, 50), (60, 50))))
    dashed = rig.rect(0, 10, 50, 51, 1)
    above = rig.rect(0, 10, 49, 51, 1)
    # a colour order between two lines changes the pen
    rig.batch(0, cat(line_type(7), colour(2), line((10, 80), (60, 80)), colour(1),
                     line((10, 90), (60, 90)), colour(4), relative_line((10, 100), (50, 0))))
    pens = [rig.pixel(0, 30, 80), rig.pixel(0, 30, 90), rig.pixel(0, 30, 100)]
    # width 2: a second row above a horizontal solid line
    rig.batch(0, cat(colour(2), line_width(2), line((10, 120), (60, 120)), line_width(1)))
    wide = [rig.pixel(0, 30, 119), rig.pixel(0, 30, 120), rig.pixel(0, 30, 121),
            rig.pixel(0, 30, 118)]
    # marker symbol 2 (upright cross) at (100, 100) in magenta, 8 x 8 cell
    rig.batch(0, cat(colour(3), marker_symbol(2), markers((100, 100), (140, 100))))
    cross = rig.rect(0, 96, 96, 9, 9)
    second = rig.pixel(0, 140, 102)
    # XOR: once shows white ^ red, twice gives the white back
    xor_line = cat(mix(4), colour(2), line((200, 50), (300, 50)), mix(2))
    rig.batch(0, xor_line)
    once = rig.pixel(0, 250, 50)
    rig.batch(0, xor_line)
    twice = [rig.pixel(0, x, 50) for x in (200, 250, 299)]
    rig.screenshot(0, "drawing_lines")
    rig.run()

    xs = dash_pixels(10, 60, [3, 2])
    row = dashed.value[0]
    for i, px in enumerate(row):
        x = 10 + i
        want = RED if x in xs else WHITE
        check(px == want, "dashed line: pixel %d is %r, want %r (row %r)" % (x, px, want, row))
    check(all(p == WHITE for p in above.value[0]), "dashed line: row above untouched")
    check([p.value for p in pens] == [RED, BLUE, GREEN],
          "colour orders change the pen: %r" % [p.value for p in pens])
    check([p.value for p in wide] == [RED, RED, WHITE, WHITE], "wide line: %r" % [p.value for p in wide])
    for dy in range(9):
        for dx in range(9):
            x, y = 96 + dx, 96 + dy
            on = (x == 100 and 98 <= y <= 102) or (y == 100 and 98 <= x <= 102)
            px = cross.value[dy][dx]
            check(px == (MAGENTA if on else WHITE),
                  "marker at (100, 100): pixel (%d, %d) is %r" % (x, y, px))
    check(second.value == MAGENTA, "second marker at (140, 100): %r" % (second.value,))
    check(once.value == CYAN, "XOR once: white ^ red is cyan, got %r" % (once.value,))
    check([p.value for p in twice] == [WHITE] * 3,
          "XOR twice leaves the background: %r" % [p.value for p in twice])
    print("drawing lines: dashes %s ok" % sorted(xs))
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Areas, images and arcs under Wine, pixels read back: a solid area with
a boundary in another colour, a patterned area over the window, an image
of two rows, an arc through three points, and the lines of a collinear
arc."""
import sys

from draw_orders import (drawing_rig, BLUE, GREEN, RED, WHITE, arc, begin_area, cat, colour,
                         end_area, identity, image, line, pattern)
from grrig import check

# Rows of pattern 1: a 0 bit takes the colour, a 1 bit lets the window show.
PATTERN_1 = [0x55, 0xAA] * 4


def main():
    rig = drawing_rig()
    square = line((20, 20), (80, 20), (80, 80), (20, 80), (20, 20))
    # red fill at begin area; the blue set inside the area colours only the
    # boundary
    rig.batch(0, cat(identity(), colour(2), begin_area(0xC0), colour(1), square, end_area()))
    inside = rig.pixel(0, 50, 50)
    edges = [rig.pixel(0, 20, 50), rig.pixel(0, 50, 20), rig.pixel(0, 80, 50), rig.pixel(0, 50, 80)]
    outside = rig.pixel(0, 85, 50)
    after = rig.batch(0, line((20, 90), (80, 90)))
    after_pen = rig.pixel(0, 50, 90)
    # pattern 1 in green, without boundary, over a window filled white
    rig.batch(0, cat(colour(4), pattern(1), begin_area(0x80),
                     line((120, 20), (180, 20), (180, 80), (120, 80)), end_area(), pattern(16)))
    patterned = rig.rect(0, 140, 40, 8, 8)
    # an image of 8 x 2 pels at (200, 30): rows F0 and 0F
    rig.batch(0, cat(colour(2), image((200, 30), 8, [b"\xF0", b"\x0F"])))
    picture = rig.rect(0, 200, 30, 8, 2)
    # an arc of the default circle through (300, 100), (400, 200), (300, 300)
    rig.batch(0, cat(colour(1), arc((300, 100), (400, 200), (300, 300))))
    c = 0.5 ** 0.5 * 100
    on_arc = [rig.rect(0, int(300 + dx) - 1, int(200 + dy) - 1, 3, 3)
              for dx, dy in ((100, 0), (c, -c), (c, c), (0, -100))]
    off_arc = [rig.pixel(0, 200, 200), rig.pixel(0, 300, 200), rig.pixel(0, 250, 130)]
    # three collinear points: the lines through them
    rig.batch(0, cat(colour(2), arc((450, 100), (500, 150), (550, 200))))
    straight = [rig.pixel(0, 475, 125), rig.pixel(0, 525, 175), rig.pixel(0, 500, 140)]
    rig.screenshot(0, "drawing_areas")
    rig.run()

    check(inside.value == RED, "area filled in the begin-area colour: %r" % (inside.value,))
    check(all(e.value == BLUE for e in edges),
          "boundary in the colour set inside the area: %r" % [e.value for e in edges])
    check(outside.value == WHITE, "outside the area: %r" % (outside.value,))
    check(after.value == 0 and after_pen.value == BLUE,
          "after the area the colour set inside it holds: %r" % (after_pen.value,))
    for dy, row in enumerate(patterned.value):
        for dx, px in enumerate(row):
            x, y = 140 + dx, 40 + dy
            bit = PATTERN_1[y % 8] & (0x80 >> (x % 8))
            want = WHITE if bit else GREEN
            check(px == want, "pattern 1 at (%d, %d): %r, want %r" % (x, y, px, want))
    rows = [[RED] * 4 + [WHITE] * 4, [WHITE] * 4 + [RED] * 4]
    check(picture.value == rows, "image rows F0 0F: %r" % picture.value)
    for r in on_arc:
        hit = [px for row in r.value for px in row if px != WHITE]
        check(hit, "arc passes near the circle point of its 3 x 3 square: %r" % r.value)
    check(all(p.value == WHITE for p in off_arc),
          "nothing off the arc (left half, centre): %r" % [p.value for p in off_arc])
    check(straight[0].value == RED and straight[1].value == RED and straight[2].value == WHITE,
          "collinear arc drawn as its lines: %r" % [p.value for p in straight])
    print("drawing areas: fill, boundary, pattern, image and arcs ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

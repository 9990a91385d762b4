"""One picture with every drawing-order family (lines of each line type,
relative lines, markers of each symbol, areas solid and patterned with
boundaries, an image, arcs, full arcs, fillets, XOR), saved as
drawing_picture.png in the test output; a few of its pixels are checked,
and the batches leave the library holding no more GDI objects than
before them."""
import sys

from draw_orders import (drawing_rig, WHITE, arc, arc_parameters, begin_area, cat, colour,
                         end_area, fillet, full_arc, identity, image, line, line_type, line_width,
                         markers, marker_symbol, mix, pattern, position, relative_line)
from grrig import check


def picture():
    orders = [identity()]
    # line types 1 to 8, widths 1 and 2
    for t in range(1, 9):
        y = 20 + t * 10
        orders.append(cat(colour(t), line_type(t), line((20, y), (200, y))))
        orders.append(cat(line_width(2), line((220, y), (300, y + 5)), line_width(1)))
    orders.append(line_type(7))
    # relative lines: a staircase
    orders.append(cat(colour(10), relative_line((20, 130), *[(10, 0), (0, 10)] * 8)))
    # markers 1 to 10 in a row
    for m in range(1, 11):
        orders.append(cat(colour(m), marker_symbol(m), markers((120 + m * 16, 140))))
    # areas: solid with boundary, patterns 1 to 14 in small squares
    orders.append(cat(colour(2), begin_area(0xC0), colour(4),
                      line((20, 200), (120, 200), (120, 280), (20, 280), (20, 200)), end_area()))
    for p in range(1, 15):
        x = 140 + (p - 1) % 7 * 30
        y = 200 + (p - 1) // 7 * 40
        orders.append(cat(colour(1 + p % 15), pattern(p), begin_area(0xC0),
                          line((x, y), (x + 25, y), (x + 25, y + 30), (x, y + 30)), end_area()))
    orders.append(pattern(16))
    # two sub-polygons in one area
    orders.append(cat(colour(13), begin_area(0x80), line((380, 200), (440, 200), (410, 250),
                                                          (380, 200)),
                      line((450, 200), (500, 200), (475, 250), (450, 200)), end_area()))
    # an image: a small checker, enlarged through its own rows
    orders.append(cat(colour(9), image((520, 200), 16, [b"\xAA\xAA", b"\x55\x55"] * 4)))
    # arcs: the default circle, and one with parameters
    orders.append(cat(colour(5), arc((380, 30), (440, 90), (380, 150))))
    orders.append(cat(colour(6), arc_parameters(60, 30, 0, 0), arc((480, 40), (540, 70), (600, 40))))
    # full arcs: a circle, an ellipse, a skewed one
    orders.append(cat(arc_parameters(40, 40, 0, 0), colour(11), full_arc((80, 380), 0x0100)))
    orders.append(cat(arc_parameters(60, 25, 0, 0), colour(12), full_arc((220, 380), 0x0100)))
    orders.append(cat(arc_parameters(50, 30, 20, 10), colour(14), full_arc((360, 380), 0x0100)))
    # fillets
    orders.append(cat(colour(2), fillet((440, 320), (500, 320), (500, 440), (560, 440),
                                        (620, 330))))
    # XOR over the solid area
    orders.append(cat(mix(4), colour(1), line((10, 240), (130, 240)), mix(2)))
    orders.append(position(0, 0))
    return orders


def main():
    rig = drawing_rig()
    before = rig.gdi()
    for part in picture():
        rig.batch(0, part)
    after = rig.gdi()
    circle_right = rig.rect(0, 119, 379, 3, 3)
    circle_centre = rig.pixel(0, 80, 380)
    fillet_start = rig.pixel(0, 440, 320)
    xor_on_blue = rig.pixel(0, 70, 240)
    stairs = rig.pixel(0, 25, 130)
    shot = rig.screenshot(0, "drawing_picture")
    rig.run()

    check(after.value[2] == before.value[2],
          "batches leave no library objects behind: %r -> %r" % (before.value, after.value))
    check(any(px != WHITE for row in circle_right.value for px in row),
          "full circle passes (120, 380): %r" % circle_right.value)
    check(circle_centre.value == WHITE, "full circle centre untouched: %r" % (circle_centre.value,))
    check(fillet_start.value != WHITE, "fillet starts at its first point")
    # colour 1 (blue) XORed over the red fill gives magenta
    check(xor_on_blue.value == (255, 0, 255), "XOR over the red fill: %r" % (xor_on_blue.value,))
    check(stairs.value != WHITE, "relative line drawn: %r" % (stairs.value,))
    print("drawing picture: %s" % shot.value)
    return 0


if __name__ == "__main__":
    sys.exit(main())

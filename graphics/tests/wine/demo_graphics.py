"""Demo: a sample 3179G picture drawn through the test driver into a session
window (lines, an area, arcs, markers, stroke-font text at three angles,
graphics-font text and programmed-symbol text); the screenshot is saved in
$LX_BUILD/test-output/demo_graphics.png and its path printed."""
import sys

from draw_orders import (arc, arc_parameters, begin_area, cat, colour, drawing_rig, end_area,
                         full_arc, identity, line, line_type, line_width, marker_symbol, markers,
                         pattern)
from text_orders import angle, cell, char_set, load_symbols, precision, string, type3

# A small programmed-symbol set: a filled diamond and a ring.
DIAMOND = type3(["....#....", "...###...", "..#####..", ".#######.", "#########",
                 ".#######.", "..#####..", "...###...", "....#...."] + ["........."] * 7)
RING = type3([".........", "..#####..", ".##...##.", "##.....##", "##.....##", "##.....##",
              ".##...##.", "..#####..", "........."] + ["........."] * 7)


def picture():
    o = [identity()]
    # a frame and a grid of thin dotted lines
    o.append(cat(colour(7), line_type(7), line((10, 10), (630, 10), (630, 450), (10, 450),
                                              (10, 10))))
    o.append(cat(colour(4), line_type(1)))
    for x in range(60, 630, 50):
        o.append(line((x, 60), (x, 300)))
    o.append(line_type(7))
    # a patterned area with its boundary: a skyline
    o.append(cat(colour(3), pattern(5), begin_area(0xC0), colour(6),
                 line((60, 300), (60, 200), (110, 200), (110, 140), (170, 140), (170, 230),
                      (230, 230), (230, 100), (280, 100), (280, 300), (60, 300)), end_area()))
    o.append(pattern(16))
    # a curve of points and its markers
    pts = [(320 + i * 25, 260 - (i * i * 3) % 150) for i in range(12)]
    o.append(cat(colour(2), line_width(2), line(*pts), line_width(1)))
    o.append(cat(colour(5), marker_symbol(3), markers(*pts)))
    # arcs: a circle and an ellipse
    o.append(cat(arc_parameters(40, 40, 0, 0), colour(1), full_arc((520, 380), 0x0100)))
    o.append(cat(arc_parameters(70, 30, 0, 0), colour(6), full_arc((520, 380), 0x0100)))
    o.append(cat(colour(3), arc((330, 330), (380, 300), (430, 330))))
    # stroke-font text at three angles
    o.append(cat(colour(7), precision(3), char_set(0), cell(14, 20), angle(1, 0),
                 string((40, 40), "3179G PICTURE")))
    o.append(cat(colour(2), cell(10, 14), angle(1, 1), string((60, 420), "stroke text")))
    o.append(cat(colour(5), angle(0, 1), string((610, 300), "UP")))
    # graphics-font text and programmed-symbol text
    o.append(cat(colour(6), precision(1), angle(1, 0), string((300, 400), "font: Äpfel & Öl")))
    o.append(cat(colour(2), precision(2), char_set(0x51), cell(10, 16),
                 string((300, 430), "ABABAB")))
    return o


def main():
    rig = drawing_rig()
    rig.fill(0, (0, 0, 0))
    load_symbols(rig, 0, 2, 0x51, 0x41, [DIAMOND, RING], flags=0x03)
    rig.batch(0, cat(*picture()))
    shot = rig.screenshot(0, "demo_graphics")
    rig.run()
    print("demo picture: %s" % shot.value)
    return 0


if __name__ == "__main__":
    sys.exit(main())

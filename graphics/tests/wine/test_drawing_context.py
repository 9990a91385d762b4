"""A device context the emulator hands in through GRC_DRAWING: it holds a
pen, a brush and a raster operation of its own; a batch of lines, a
patterned area or an XOR mix is drawn on it with the library's own pen,
brush and mix, and when the batch ends the context's originals are selected
again, still exist, and the library holds no more GDI objects than before."""
import sys

from draw_orders import (RED, WHITE, begin_area, cat, colour, drawing_rig, end_area, identity,
                         line, line_type, mix, pattern)
from grrig import C, check

R2_NOT, R2_XORPEN, R2_MASKPEN, R2_NOTCOPYPEN, R2_MERGEPEN = 6, 7, 9, 4, 15
OBJ_PEN, OBJ_BRUSH = 1, 2

LINES = cat(colour(2), line_type(1), line((20, 40), (300, 40)), line_type(2),
            line((20, 60), (300, 60)), line_type(7))
AREA = cat(colour(4), pattern(5), begin_area(0xC0),
           line((20, 100), (120, 100), (120, 180), (20, 180)), end_area(), pattern(16))
XOR = cat(mix(4), colour(1), line((20, 220), (300, 220)))

# name, orders, the context's own ROP2, what the batch has selected while open
CASES = [
    ("lines", LINES, R2_NOT, None),
    ("patterned area", AREA, R2_MASKPEN, "brush"),
    ("xor mix", XOR, R2_MERGEPEN, R2_XORPEN),
    ("lines, patterned area and xor", cat(LINES, AREA, XOR), R2_NOTCOPYPEN, R2_XORPEN),
]


def main():
    rig = drawing_rig()
    rig.memdc(0)
    runs = []
    for name, orders, rop2, during in CASES:
        rig.fill(0, WHITE)
        rig.dcown(0, rop2)
        before = rig.gdi()
        rig.cmd(C.DRAWING, 0, 0, "mem")
        # each batch starts from the overpaint mix
        rig.orders(0, cat(identity(), mix(2), orders))
        inside = rig.dcstate(0)
        rig.cmd(C.DRAWING, 0, 1, "mem")
        after_state = rig.dcstate(0)
        after = rig.gdi()
        pixels = {"line": rig.pixel(0, 150, 40, mem=True),
                  "area": rig.rect(0, 40, 120, 8, 8, mem=True),
                  "xor": rig.pixel(0, 150, 220, mem=True)}
        runs.append((name, orders, rop2, during, before, inside, after_state, after, pixels))
    # the window's own context was never drawn on
    untouched = rig.pixel(0, 150, 40)
    rig.run()

    for name, orders, rop2, during, before, inside, state, after, px in runs:
        pen, brush, rop, pen_type, brush_type = inside.value
        check(pen == "other", "%s: the library's pen is selected while drawing: %r" %
              (name, inside.value))
        if during == "brush":
            check(brush == "other", "%s: the pattern brush is selected while drawing: %r" %
                  (name, inside.value))
        elif during is not None:
            check(rop == during, "%s: ROP2 %d while drawing, want %d" % (name, rop, during))
        check(state.value == ("own", "own", rop2, OBJ_PEN, OBJ_BRUSH),
              "%s: after the batch the context's pen, brush and ROP2 %d are back and still "
              "exist: %r" % (name, rop2, state.value))
        check(after.value[2] == before.value[2],
              "%s: the library deleted what it made: %r -> %r" % (name, before.value, after.value))
        # what was drawn is in the handed-in context, in the library's mix
        if LINES in orders:
            check(px["line"].value == RED, "%s: line at (150, 40) is %r, want red" %
                  (name, px["line"].value))
        if AREA in orders:
            cells = {p for row in px["area"].value for p in row}
            check(len(cells) > 1 and WHITE in cells,
                  "%s: the area is patterned, not solid: %r" % (name, cells))
        if XOR in orders:
            p = px["xor"].value
            check(p not in (WHITE, (0, 0, 0)), "%s: XOR line at (150, 220) is %r" % (name, p))
    check(untouched.value == WHITE, "window left alone: %r" % (untouched.value,))
    print("drawing context: %d batches on a handed-in context gave its objects back" % len(runs))
    return 0


if __name__ == "__main__":
    sys.exit(main())

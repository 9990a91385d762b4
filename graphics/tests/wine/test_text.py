"""Character strings under Wine: a string in each precision (whole string in
the graphics font, character by character in programmed-symbol cells, stroke
font) at two angles, and the pixels of a stroke 'A'; the picture is kept as
a screenshot.  The graphics font is not on the system, so font-precision
text falls back to a fixed-pitch face: strings of one length have one
width whatever their letters."""
import sys

from draw_orders import RED, WHITE, cat, colour, drawing_rig, identity
from grrig import check
from text_orders import angle, cell, char_set, ink, load_symbols, precision, string, type3

BLOCK = type3(["#########"] * 16)
# Box 16 x 24: grid column c at x + 2c, row r at y - (2r + 1).
A_ON = [(102, 190), (102, 186), (105, 182), (108, 179), (111, 182), (114, 186), (114, 192),
        (106, 187), (110, 187)]
A_OFF = [(108, 190), (108, 184), (100, 190), (116, 190), (108, 194), (108, 176)]
# Font precision in black, one string a row: narrow, wide and no letters
# between the same two capitals.
PITCH_STRINGS = ["HiiiiH", "HWWWWH", "H....H"]


def main():
    rig = drawing_rig()
    load_symbols(rig, 0, 2, 0x42, 0x41, [BLOCK, BLOCK, BLOCK])
    base = cat(identity(), colour(2), cell(16, 24))
    regions = {}
    # three precisions, two angles; each string starts at (x, 300)
    for i, (name, prec, chars) in enumerate([("font", 1, "HHH"), ("symbols", 2, "ABC"),
                                             ("stroke", 3, "HHH")]):
        for j, (ax, ay) in enumerate([(1, 0), (0, 1)]):
            x = 30 + 200 * i + 100 * j
            setsel = char_set(0x42) if prec == 2 else char_set(0)
            rig.batch(0, cat(base, setsel, precision(prec), angle(ax, ay),
                             string((x, 300), chars)))
            regions[(name, j)] = (x, rig.rect(0, x - 40, 160, 100, 150))
    # the stroke 'A'
    rig.batch(0, cat(base, char_set(0), precision(3), angle(1, 0), string((100, 200), "A")))
    on = [rig.pixel(0, x, y) for x, y in A_ON]
    off = [rig.pixel(0, x, y) for x, y in A_OFF]
    pitch = []
    for i, text in enumerate(PITCH_STRINGS):
        y = 380 + 30 * i
        rig.batch(0, cat(base, colour(8), char_set(0), precision(1), angle(1, 0),
                         string((360, y), text)))
        pitch.append((text, rig.rect(0, 340, y - 28, 200, 30)))
    shot = rig.screenshot(0, "text_precisions")
    rig.run()

    for (name, j), (x, r) in sorted(regions.items()):
        pts = ink(r.value)
        check(pts, "%s at angle %d drew nothing" % (name, j))
        xs = [p[0] + x - 40 for p in pts]
        ys = [p[1] + 160 for p in pts]
        wide, tall = max(xs) - min(xs), max(ys) - min(ys)
        if name == "font" or j == 0:
            # along the baseline (the graphics font does not turn)
            check(wide >= 20 and tall <= 30, "%s at angle %d: %d wide, %d tall" %
                  (name, j, wide, tall))
            check(min(xs) >= x - 1, "%s at angle %d starts left of its point" % (name, j))
        else:
            # upwards from the point
            check(tall >= 36 and wide <= 30, "%s at angle %d: %d wide, %d tall" %
                  (name, j, wide, tall))
            check(max(ys) <= 301, "%s at angle %d goes below its point" % (name, j))
    for (x, y), p in zip(A_ON, on):
        check(p.value == RED, "stroke A: (%d, %d) is %r, want red" % (x, y, p.value))
    for (x, y), p in zip(A_OFF, off):
        check(p.value == WHITE, "stroke A: (%d, %d) is %r, want white" % (x, y, p.value))
    extents = []
    for text, r in pitch:
        pts = ink(r.value)
        dark = [p for row in r.value for p in row if max(p) < 100]
        check(dark, "font text %r drew no dark pixels" % text)
        xs = [x for x, _ in pts]
        extents.append((text, min(xs), max(xs)))
    check(len({(lo, hi) for _, lo, hi in extents}) == 1,
          "the fallback font is not fixed-pitch: %r" % extents)
    print("text: three precisions at two angles, stroke A ok; %s" % shot.value)
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The whole stroke font under Wine: every code drawn in stroke precision on
a 16 x 16 sheet (screenshot stroke_font_sheet.png); the codes without
strokes leave their cells empty, every other cell has ink."""
import sys

from draw_orders import cat, colour, drawing_rig, identity
from grrig import check
from text_orders import angle, cell, ink, precision, string

EMPTY = set(range(0x00, 0x21)) | {0x7F, 0x81, 0x8D, 0x8F, 0x90} | set(range(0x9B, 0xA1))
CW, CH = 40, 28


def main():
    rig = drawing_rig()
    orders = [identity(), colour(2), precision(3), angle(1, 0), cell(16, 24)]
    for code in range(1, 256):
        x, y = (code % 16) * CW + 12, (code // 16) * CH + 28
        orders.append(string((x, y), chr(code)))
    rig.batch(0, cat(*orders))
    sheet = rig.rect(0, 0, 0, 16 * CW, 16 * CH)
    shot = rig.screenshot(0, "stroke_font_sheet")
    rig.run()

    rows = sheet.value
    for code in range(1, 256):
        x0, y0 = (code % 16) * CW, (code // 16) * CH
        pts = ink([row[x0:x0 + CW] for row in rows[y0:y0 + CH]])
        if code in EMPTY:
            check(not pts, "code %02x has no strokes but drew %d pixels" % (code, len(pts)))
        else:
            check(pts, "code %02x drew nothing" % code)
    print("stroke font sheet ok: %s" % shot.value)
    return 0


if __name__ == "__main__":
    sys.exit(main())

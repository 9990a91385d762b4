"""Programmed symbols under Wine: a set loaded with GRC_LOAD_SYMBOLS, drawn
on the session window with GR_DISP_STRING (9 x 16 cells, plain and
inverted) and printed with GR_PRINT_CHAR into a memory device context at
twice the size (inverted, as on paper); the pixels follow the glyph bits."""
import sys

from grrig import Rig, check
from text_orders import ink, load_symbols, type3

# A 720 x 400 window has 9 x 16 character cells.
W, H = 720, 400
BLACK = (0, 0, 0)
ELL = ["#........"] * 15 + ["#########"]
BOX = ["#########"] + ["#.......#"] * 14 + ["#########"]
ELL_PIXELS = {(0, y) for y in range(16)} | {(x, 15) for x in range(9)}
BOX_PIXELS = {(x, y) for x in range(9) for y in range(16)
              if x in (0, 8) or y in (0, 15)}


def main():
    rig = Rig()
    rig.window(0, W, H, 0, 0)
    rig.load()
    rig.init(1)
    rig.setup(0, W, H)
    rig.fill(0, BLACK)
    load_symbols(rig, 0, 2, 0x50, 0x41, [type3(ELL), type3(BOX)], flags=0x03)
    # text bytes are codes - 0x40: 01 is 'A' (the ell), 02 'B' (the box)
    rig.dispstring(0, 90, 64, 2, 0, b"\x01\x02\x00")
    plain = rig.rect(0, 90, 64, 27, 16)
    rig.dispstring(0, 90, 96, 2, 0x70, b"\x02")
    inverted = rig.rect(0, 90, 96, 9, 16)
    rig.memdc(0)
    rig.fill(0, BLACK)
    rig.printchar(0, 20, 30, 0x02, 2, 18, 32, mem=True)
    printed = rig.rect(0, 20, 30, 18, 32, mem=True)
    rig.printchar(0, 60, 30, 0x01, 7, 9, 16, mem=True)   # a set never loaded
    unloaded = rig.rect(0, 60, 30, 9, 16, mem=True)
    rig.screenshot(0, "symbols_window")
    rig.screenshot(0, "symbols_printed", mem=True)
    rig.run()

    cells = [ink([row[i * 9:(i + 1) * 9] for row in plain.value], BLACK) for i in range(3)]
    check(cells[0] == ELL_PIXELS, "GR_DISP_STRING ell: %s" % sorted(cells[0]))
    check(cells[1] == BOX_PIXELS, "GR_DISP_STRING box: %s" % sorted(cells[1]))
    check(not cells[2], "code 0x40 is a blank cell: %s" % sorted(cells[2]))
    inv = ink(inverted.value, BLACK)
    all_cell = {(x, y) for x in range(9) for y in range(16)}
    check(inv == all_cell - BOX_PIXELS, "inverted box: %s" % sorted(inv))
    doubled = {(x, y) for x, y in ink(printed.value, BLACK)}
    want = {(2 * x + dx, 2 * y + dy) for x, y in BOX_PIXELS for dx in (0, 1) for dy in (0, 1)}
    # printing inverts the cell: a black glyph on a white cell
    check(doubled == {(x, y) for x in range(18) for y in range(32)} - want,
          "GR_PRINT_CHAR at 18 x 32 doubles the box: %d pixels" % len(doubled))
    u = ink(unloaded.value, BLACK)
    check(u == {(x, y) for x in range(9) for y in range(16)},
          "a set never loaded prints a blank cell: %s" % sorted(u))
    print("symbols: GR_DISP_STRING and GR_PRINT_CHAR ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The GIN cursor on a session window: shown, moved and stepped, read back
with GR_GET_GIN_CURSOR_XY, its inbound record after the move, hidden
again; drawn by inverting, so hiding gives the window back as it was."""
import sys

from grrig import C, Rig, check

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
W, H = 640, 480
CUR_H = H - (H + 1) // 25      # set-up as model 2 takes one cell off


def device_to_gin(dx, dy):
    """From the contract: the default area's window -360..359 x -192..191,
    its y range stretched by the aspect ratio 4/3."""
    aspect = (720 * 32) / (384 * 45)
    sx = W / 719.0
    ox = 0 - sx * -360
    ay1, ay2 = -192 * aspect, 191 * aspect
    sy = CUR_H / (ay2 - ay1)
    oy = 0 - sy * ay1
    gx = int((dx - ox) / sx)
    t = ((CUR_H - dy) - oy) / sy
    gy = int(t + 0.5) if t >= 0 else int(t - 0.5)
    return gx, gy


def word(v):
    return bytes([(v >> 8) & 0xFF, v & 0xFF])


def main():
    rig = Rig()
    rig.window(0, W, H, 0, 0)
    rig.load()
    rig.init(1)
    rig.setup(0, W, H)
    a0 = b"\x00"
    start = rig.ginxy(0)
    rig.cmd(C.GIN_SHOW, 0, 0, 0, a0)
    rig.cmd(C.GIN_MOVE, 0, 200, 150, a0)
    moved = rig.ginxy(0)
    # the small cross: 32 pixels each way around (200, 150)
    # (the centre belongs to both strokes: inverted twice, it stays white)
    cross = [rig.pixel(0, 200, 134), rig.pixel(0, 200, 165), rig.pixel(0, 184, 150),
             rig.pixel(0, 215, 150)]
    beside = [rig.pixel(0, 200, 150), rig.pixel(0, 201, 140), rig.pixel(0, 200, 133),
              rig.pixel(0, 216, 150)]
    rig.screenshot(0, "graphics_gin_cross")
    record = rig.ginsf(0, 0x7D)
    record1 = rig.ginsf(16, 1)        # session 16 is session 0
    aid = rig.aidsf(0x7D)
    rig.cmd(C.GIN_STEP, 0, 9, 50, a0)  # up and right by at most 20
    stepped = rig.ginxy(0)
    rig.cmd(C.GIN_MOVE, 0, -1000, 0, a0)
    left_edge = rig.ginxy(0)
    rig.cmd(C.GIN_TYPE, 0, 1, 0, a0)   # the long cross-hair
    long_pixels = [rig.pixel(0, 5, 130), rig.pixel(0, 600, 130), rig.pixel(0, 0, 5)]
    rig.cmd(C.GIN_HIDE, 0, 0, 0, a0)
    hidden = rig.rect(0, 0, 100, W, 60)
    # a window handed in after start-up: its cursor draws too, and its
    # memory DC goes at shut-down
    rig.window(3, 200, 100, 700, 0)
    rig.cmd(C.SET_WINDOW, 3, "win", 0)
    rig.setup(3, 200, 100)
    rig.cmd(C.GIN_SHOW, 3, 0, 0, b"\x03")
    rig.cmd(C.GIN_SET, 3, 0, 0, b"\x03")     # graphics (0, 0): about the middle
    late_xy = rig.ginxy(3)
    late = rig.rect(3, 0, 0, 200, 100)
    held = rig.gdi()
    rig.exit()
    gone = rig.gdi()
    rig.run()

    check(start.value == (0, 0), "cursor starts at (0, 0): %r" % (start.value,))
    check(moved.value == (200, 150), "moved to (200, 150): %r" % (moved.value,))
    for p in cross:
        check(p.value == BLACK, "cross pixel inverted from white: %s" % p.line)
    for p in beside:
        check(p.value == WHITE, "outside the cross stays white: %s" % p.line)
    rec = record.value
    check(len(rec) == 56, "record of 56 bytes")
    gx, gy = device_to_gin(200, 150)
    check(rec[27:31] == word(gx) + word(gy), "record x, y = %d, %d: %s" % (gx, gy, rec[27:31].hex()))
    check(rec[:7] == bytes.fromhex("0035880034" "0f0f"), "record head: %s" % rec[:7].hex())
    check(rec[7:27] == bytes.fromhex("00c0004008000000000000002300230000001f01"),
          "fixed bytes: %s" % rec[7:27].hex())
    check(rec[34:39] == bytes.fromhex("070007ff7d"), "code bytes for 0x7D: %s" % rec[34:39].hex())
    check(record1.value[34:39] == bytes.fromhex("0400040001"), "code bytes for 1")
    check(record1.value[27:31] == rec[27:31], "session 16 reports session 0's position")
    check(aid.value[27:31] == bytes(4), "AID record has no position")
    check(stepped.value == (220, 130), "step 9 by 50 moves (+20, -20): %r" % (stepped.value,))
    check(left_edge.value == (0, 130), "a move far left stops at x 0: %r" % (left_edge.value,))
    for p in long_pixels[:2]:
        check(p.value == BLACK, "long cross-hair spans the window: %s" % p.line)
    check(long_pixels[2].value == BLACK, "long cross-hair's vertical at x 0: %s" % long_pixels[2].line)
    rows = hidden.value
    check(all(px == WHITE for row in rows for px in row), "hiding restores the window")
    lx, ly = late_xy.value
    check(abs(lx - 100) <= 1 and abs(ly - 48) <= 1, "cursor near the middle: %r" % (late_xy.value,))
    check(late.value[ly - 10][lx] == BLACK and late.value[ly][lx - 10] == BLACK,
          "cursor drawn on the late window")
    check(held.value[2] == 4 + 1 + 1, "bitmaps, two memory DCs: %r" % (held.value,))
    check(gone.value[2] == 0, "all gone at shut-down: %r" % (gone.value,))
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

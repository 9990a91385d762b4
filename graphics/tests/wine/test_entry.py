"""Start-up with 26 session windows, set-up, a batch that draws a line
(its end pixels checked, on the window and on a memory DC handed in), and
shut-down giving back every GDI object."""
import sys

from grrig import C, Rig, check

RED = (255, 0, 0)
WHITE = (255, 255, 255)


def round_div(a, b):
    q = abs(a) // abs(b) * (1 if (a >= 0) == (b > 0) else -1)
    r = a - q * b
    h = (b & 0xFFFF) >> 1
    if r >= 0 and r >= h:
        return q + 1
    if r < 0 and -r - 1 >= h:
        return q - 1
    return q


def device_point(x, y, width, height, area=(720, 384)):
    """Where the default graphics area puts (x, y) on a window set up as
    model 2 (24 rows + 1 take one cell height off the window)."""
    h = height - (height + 1) // 25
    wl, wr = -(area[0] >> 1), (area[0] >> 1) - 1
    wb, wt = -(area[1] >> 1), (area[1] >> 1) - 1

    def axis(v, dev, lo, hi):
        win = hi - lo
        off = int(0 - dev / win * lo)
        if dev == win:
            return v + off
        d = round_div(v * dev, win) + off
        return 0 if d == -1 else d
    return axis(x, width, wl, wr), h - axis(y, h, wb, wt)


def main():
    rig = Rig()
    for s in range(26):
        if s == 0:
            rig.window(0, 640, 480, 0, 0)
        else:
            rig.window(s, 96, 64, 660 + (s % 5) * 100, 80 * (s // 5))
    before = rig.gdi()
    rig.load()
    init = rig.init(1)
    after_init = rig.gdi()
    first = rig.cmd(C.GIN_HIDE, 0, 0, 0, b"\0")
    setup = rig.setup(0, 640, 480)
    # colour 2 (red), line (-100, 40) to (100, 40); a pen line leaves out
    # its end point, so the last pixel drawn is the one before it
    line = "0A02 C1 08 FF9C 0028 0064 0028"
    drawn = rig.batch(0, line)
    p0 = device_point(-100, 40, 640, 480)
    p1 = device_point(100, 40, 640, 480)
    last = (p1[0] - 1, p1[1])
    ends = [rig.pixel(0, *p0), rig.pixel(0, *last)]
    off_line = [rig.pixel(0, p0[0] - 1, p0[1]), rig.pixel(0, *p1),
                rig.pixel(0, p0[0], p0[1] - 1), rig.pixel(0, p0[0], p0[1] + 1)]
    rig.batch(0, "0A04 C1 08 0000 0000 0064 0064")   # colour 4 (green): a diagonal for the picture
    rig.screenshot(0, "graphics_entry_line")
    # the same on a memory DC handed in through GRC_DRAWING
    rig.memdc(0)
    rig.batch(0, line)
    mem_ends = [rig.pixel(0, *p0, mem=True), rig.pixel(0, *last, mem=True)]
    mem_window = rig.pixel(0, p0[0] + 5, p0[1])
    rig.memdc(0, on=False)
    # string and character drawing inside an open batch give back the
    # batch as they found it: the batch still draws, nothing is left over
    rig.cmd(C.DRAWING, 0, 0, 0)
    strings = [rig.dispstring(0, 10, 10, 2, 0x70, "0001C0"), rig.printchar(0, 40, 10, 1, 2, 9, 15)]
    rig.orders(0, "0A04 C1 08 FF9C FFD8 0064 FFD8")   # green, y = -40
    rig.cmd(C.DRAWING, 0, 1, 0)
    q0 = device_point(-100, -40, 640, 480)
    after_strings = rig.pixel(0, *q0)
    during = rig.gdi()
    done = rig.exit()
    after_exit = rig.gdi()
    rig.run()

    check(init.value == 0, "GR_INIT_DLL returns 0, got %r" % init.value)
    check(first.value == -1, "the first command returns -1, got %r" % first.value)
    check(setup.value == 0, "set-up returns the session, got %r" % setup.value)
    check(drawn.value == 0, "the batch returns the session, got %r" % drawn.value)
    check(after_init.value[2] == 4 + 26,
          "4 cursor bitmaps and 26 memory DCs after start-up, got %r" % (after_init.value,))
    for a, where in zip(ends + mem_ends, ["window start", "window end", "memory start",
                                          "memory end"]):
        check(a.value == RED, "%s pixel of the line is red: %s" % (where, a.line))
    for a in off_line:
        check(a.value == WHITE, "beside the line stays white: %s" % a.line)
    check(mem_window.value == RED, "the window keeps its own line: %s" % mem_window.line)
    check([a.value for a in strings] == [0, 0], "string exports return 0")
    check(after_strings.value == (0, 255, 0), "the batch draws after the strings: %s"
          % after_strings.line)
    check(during.value[2] == after_init.value[2], "nothing left over by the batches: %r"
          % (during.value,))
    check(done.value == 0, "GR_EXIT_DLL returns 0")
    check(after_exit.value[2] == 0, "every object the library made is gone: %r"
          % (after_exit.value,))
    check(after_exit.value[:2] == before.value[:2],
          "process GDI/USER counts back to %r, got %r" % (before.value, after_exit.value))
    print("graphics entry: line %s-%s, objects %r -> %r -> %r" % (
        p0, p1, before.value, during.value, after_exit.value))
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

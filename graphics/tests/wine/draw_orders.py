"""Order bytes for the drawing tests, written from device positions.

A session window of 640 x 480 set up as model 2 keeps 480 - 19 = 461 rows
for graphics; identity() sets the graphics window to 0..640 by 0..461, so
that one graphics unit is one pixel: device x = x, device y = TOP - y.
Every builder returns a hex string; join them with cat().
"""
import struct

from grrig import Rig

WIDTH, HEIGHT = 640, 480
TOP = HEIGHT - (HEIGHT + 1) // 25

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (255, 0, 0)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)
MAGENTA = (255, 0, 255)
CYAN = (0, 255, 255)


def drawing_rig():
    """A rig with session 0's window of WIDTH x HEIGHT loaded, set up and
    filled white."""
    rig = Rig()
    rig.window(0, WIDTH, HEIGHT, 0, 0)
    rig.load()
    rig.init(1)
    rig.setup(0, WIDTH, HEIGHT)
    rig.fill(0, WHITE)
    return rig


def w16(v):
    return struct.pack(">h", v).hex()


def pt(x, y):
    """A device position as a graphics-unit pair."""
    return w16(x) + w16(TOP - y)


def cat(*parts):
    return "".join(parts)


def long_order(code, body):
    assert len(body) % 2 == 0 and len(body) // 2 <= 255
    return "%02x%02x" % (code, len(body) // 2) + body


def identity():
    """Control order, window sub-order: left 0, right 640, bottom 0, top TOP."""
    return "020d02320a003c" + w16(0) + w16(WIDTH) + w16(0) + w16(TOP)


def two_byte(code):
    """A two-byte order of this code: value -> hex."""
    return lambda n: "%02x%02x" % (code, n)


colour = two_byte(0x0A)
mix = two_byte(0x0C)
line_type = two_byte(0x18)
line_width = two_byte(0x19)
pattern = two_byte(0x28)
marker_symbol = two_byte(0x29)


def position(x, y):
    return long_order(0x21, pt(x, y))


def line(*points):
    return long_order(0xC1, "".join(pt(x, y) for x, y in points))


def relative_line(start, *offsets):
    """Offsets in device pixels (y downwards), each -128..127."""
    body = pt(*start) + "".join(struct.pack(">bb", dx, -dy).hex() for dx, dy in offsets)
    return long_order(0xE1, body)


def markers(*points):
    return long_order(0xC2, "".join(pt(x, y) for x, y in points))


def begin_area(flags):
    return "68%02x" % flags


def end_area():
    return "6000"


def arc(p1, p2, p3):
    return long_order(0xC6, pt(*p1) + pt(*p2) + pt(*p3))


def arc_parameters(p, q, r, s):
    return long_order(0x22, w16(p) + w16(q) + w16(r) + w16(s))


def full_arc(centre, multiplier):
    return long_order(0xC7, pt(*centre) + w16(multiplier))


def fillet(*points):
    return long_order(0xC5, "".join(pt(x, y) for x, y in points))


def image(at, width, rows):
    """An image of one-bit rows (bytes objects) at a device position."""
    out = long_order(0xD1, pt(*at) + w16(0) + w16(width) + w16(len(rows)))
    for row in rows:
        out += "92%02x" % len(row) + row.hex()
    return out + "9300"


def dash_pixels(x1, x2, lengths):
    """x positions a patterned horizontal line from x1 to x2 sets: the first
    pixel always, then one step at a time, drawn while the pen is on, the
    pen toggled as each length runs out, the list started again at its
    end; the last pixel again."""
    xs = {x1}
    on, entry, left = True, 0, lengths[0]
    for x in range(x1 + 1, x2 + 1):
        if on:
            xs.add(x)
        left -= 1
        if left == 0:
            on = not on
            entry = (entry + 1) % len(lengths)
            if entry == 0:
                on = True
            left = lengths[entry]
    xs.add(x2)
    return xs

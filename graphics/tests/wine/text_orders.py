"""Order bytes and symbol loads for the text and symbol tests (device
positions as in draw_orders: one graphics unit is one pixel)."""
from draw_orders import long_order, pt, w16, two_byte

precision = two_byte(0x39)
char_set = two_byte(0x38)
direction = two_byte(0x3A)


def cell(w, h):
    return long_order(0x33, w16(w) + w16(h))


def angle(ax, ay):
    return long_order(0x34, w16(ax) + w16(ay))


def shear(sx, sy):
    return long_order(0x35, w16(sx) + w16(sy))


def string(at, text):
    """Character string at a device position (0xC3)."""
    body = pt(*at) + bytes(text, "latin-1").hex()
    return "c3%02x" % (len(body) // 2) + body


def load_symbols(rig, session, set_number, lcid, first, glyphs, flags=0x01, extended=b""):
    """GRC_LOAD_SYMBOLS: the header call, then one body call."""
    body = bytes(extended) + b"".join(glyphs)
    length = 7 + len(body)
    header = bytes([0, 0, 0, 0, length >> 8, length & 0xFF, 0x06, flags, lcid, first, 0])
    rig.cmd(0x5764, session, set_number, len(header), header)
    rig.cmd(0x5764, session, 0xFF, len(body), body)


def type3(rows):
    """A type-3 glyph from 16 strings of 9 '#'/'.' pixels."""
    bits = "".join(r.ljust(9, ".")[:9] for r in rows).replace("#", "1").replace(".", "0")
    bits = bits.ljust(18 * 8, "0")
    return bytes(int(bits[i:i + 8], 2) for i in range(0, 18 * 8, 8))


def ink(rows, background=(255, 255, 255)):
    """(x, y) of every pixel of a rect answer that is not the background."""
    return {(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p != background}

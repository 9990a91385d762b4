"""Small builders of SCS (LU1) and 3270 data stream (LU3) records for the
test host.  Every builder returns bytes; join them to make a record.  The
record bytes are raw: the host doubles 0xFF when it sends them."""

# ---------------------------------------------------------------------------
# SCS controls

VCS = 0x04   # vertical channel select, one channel byte follows
HT = 0x05
GE = 0x08
VT = 0x0B
FF = 0x0C
CR = 0x0D
NL = 0x15
BS = 0x16
IRS = 0x1E
LF = 0x25
ESC = 0x27
CSP = 0x2B   # control sequence prefix: sub-code, count, parameters
BEL = 0x2F
TRN = 0x35   # transparent: count, bytes

SHF_CODE = 0xC1
SVF_CODE = 0xC2


def text(s):
    """EBCDIC text (code page 037)."""
    return s.encode("cp037")


def nl(n=1):
    return bytes([NL]) * n


def ff():
    return bytes([FF])


def cr():
    return bytes([CR])


def lf(n=1):
    return bytes([LF]) * n


def ht():
    return bytes([HT])


def _control_sequence(code, params):
    """2B code count params: the count counts itself and the parameters.
    Trailing None parameters are left out, inner None ones sent as 0."""
    params = list(params)
    while params and params[-1] is None:
        params.pop()
    body = bytes(0 if p is None else p for p in params)
    if len(body) + 1 > 255:
        raise ValueError("control sequence too long")
    return bytes([CSP, code, len(body) + 1]) + body


def shf(mpp=None, left=None, right=None, tabs=()):
    """Set Horizontal Format: maximum presentation position, left and right
    margin, horizontal tab stops (1-based columns)."""
    return _control_sequence(SHF_CODE, [mpp, left, right] + list(tabs))


def svf(mpl=None, top=None, bottom=None, tabs=()):
    """Set Vertical Format: maximum page length, top and bottom margin,
    vertical tab stops (1-based lines)."""
    return _control_sequence(SVF_CODE, [mpl, top, bottom] + list(tabs))


def trn(data):
    """Transparent data: 35 count bytes (at most 255 bytes)."""
    data = bytes(data)
    if len(data) > 255:
        raise ValueError("TRN carries at most 255 bytes")
    return bytes([TRN, len(data)]) + data


def vcs(channel):
    """Vertical Channel Select; the channel (0-15) goes into the low four
    bits of the channel byte 0x40 | channel."""
    if not 0 <= channel <= 15:
        raise ValueError("channel must be 0 to 15")
    return bytes([VCS, 0x40 | channel])


# ---------------------------------------------------------------------------
# 3270 data stream

CMD_W = 0xF1
CMD_EW = 0xF5
CMD_EWA = 0x7E
CMD_EAU = 0x6F
CMD_WSF = 0xF3
CMD_RB = 0xF2
CMD_RM = 0xF6
CMD_RMA = 0x6E
# the same commands in their SNA (local) form
CMD_W_SNA = 0x01
CMD_EW_SNA = 0x05
CMD_EWA_SNA = 0x0D
CMD_EAU_SNA = 0x0F
CMD_WSF_SNA = 0x11

WCC_RESET = 0x40
WCC_LL_40 = 0x10
WCC_LL_64 = 0x20
WCC_LL_80 = 0x30
WCC_START_PRINT = 0x08
WCC_ALARM = 0x04
WCC_KB_RESTORE = 0x02
WCC_RESET_MDT = 0x01

ORDER_PT = 0x05
ORDER_GE = 0x08
ORDER_SBA = 0x11
ORDER_EUA = 0x12
ORDER_IC = 0x13
ORDER_SF = 0x1D
ORDER_SA = 0x28
ORDER_SFE = 0x29
ORDER_MF = 0x2C
ORDER_RA = 0x3C

# 6-bit code of each value 0-63 in 12-bit buffer addresses
ADDRESS_CODES = bytes([
    0x40, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7,
    0xC8, 0xC9, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7,
    0xD8, 0xD9, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7,
    0xE8, 0xE9, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7,
    0xF8, 0xF9, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F])


def address(addr):
    """A buffer address in the 12-bit form (0 to 4095)."""
    if not 0 <= addr < 4096:
        raise ValueError("12-bit address out of range")
    return bytes([ADDRESS_CODES[addr >> 6], ADDRESS_CODES[addr & 0x3F]])


def address14(addr):
    """A buffer address in the 14-bit form (0 to 16383)."""
    if not 0 <= addr < 16384:
        raise ValueError("14-bit address out of range")
    return bytes([addr >> 8, addr & 0xFF])


def decode_address(b1, b2):
    """Inverse of address() / address14()."""
    if b1 & 0xC0:
        return ((b1 & 0x3F) << 6) | (b2 & 0x3F)
    return ((b1 & 0x3F) << 8) | b2


def ew(wcc, *parts):
    """Erase/Write with WCC, then the orders and data."""
    return bytes([CMD_EW, wcc]) + b"".join(parts)


def w(wcc, *parts):
    """Write with WCC, then the orders and data."""
    return bytes([CMD_W, wcc]) + b"".join(parts)


def sba(addr):
    return bytes([ORDER_SBA]) + address(addr)


def sf(attribute):
    return bytes([ORDER_SF, attribute])


def ra(addr, char):
    """Repeat to Address; char is one byte (or GE and a byte)."""
    return bytes([ORDER_RA]) + address(addr) + bytes(char)


def structured_field(sfid, body=b""):
    """Length (2 bytes, counting the whole field), identifier, body."""
    n = 3 + len(body)
    return bytes([n >> 8, n & 0xFF, sfid]) + bytes(body)


def wsf(*fields):
    """Write Structured Field with the given structured fields."""
    return bytes([CMD_WSF]) + b"".join(fields)


def read_partition_query(partition=0xFF):
    """Read Partition structured field, type Query: 00 05 01 FF 02."""
    return structured_field(0x01, bytes([partition, 0x02]))


def wsf_read_partition_query():
    """The whole WSF record of a Read Partition Query: F3 00 05 01 FF 02."""
    return wsf(read_partition_query())

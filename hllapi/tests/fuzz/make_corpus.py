#!/usr/bin/env python3
"""Write the seeds of fuzz_hllapi_block, fuzz_ps and fuzz_transfer into
corpus/<target>/, each in the order its target reads its input (bytes,
little-endian words and integers).  The function lists, the parameter
names, the block's field order and its minimum size are read from the
sources, so the seeds follow them.  Run again after changing a reader.

    python3 make_corpus.py
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORE = os.path.join(HERE, "..", "..", "core")


def source(path):
    with open(path) as f:
        return f.read()


def array(text, name):
    body = re.search(r"%s\[\] = \{(.*?)\};" % name, text, re.S).group(1)
    return [eval(x.strip()) for x in body.replace("\n", " ").split(",") if x.strip()]


SCB = source(os.path.join(CORE, "session_block.h"))
FIELDS = [f.strip() for f in
          re.search(r"enum class ScbField : int \{(.*?)kCount", SCB, re.S).group(1).split(",")
          if f.strip()]
MINIMUM = eval(re.search(r"kScbMinimumSize = ([0-9 +]+);", SCB).group(1))
BLOCK_FUNCTIONS = array(source(os.path.join(HERE, "fuzz_hllapi_block.cpp")), "kFunctions")
PS_FUNCTIONS = array(source(os.path.join(HERE, "fuzz_ps.cpp")), "kFunctions")
PS_PARMS = array(source(os.path.join(HERE, "fuzz_ps.cpp")), "kParms")

STREOT, ATTRB, IPAUSE, EAB, QUIET, XLATE, NEWOIA = 0x1, 0x8, 0x10, 0x20, 0x40, 0x200, 0x800


def w(v):
    return struct.pack("<H", v & 0xFFFF)


def i32(v):
    return struct.pack("<i", v)


# ---- fuzz_hllapi_block: a small 3270 screen (4 x 20) cut out of a block ----

ROWS, COLS = 4, 20
CELLS = ROWS * COLS


def small_screen(chars, eabs, attributes, extra=()):
    """The edits that make a 4 x 20 screen with its three planes right
    after the fixed part, the cut, and the plane bytes (one flag byte a
    cell, then the byte when the flag is set)."""
    edits = [("iRows", ROWS), ("iCols", COLS), ("iPSSize", CELLS),
             ("offCharPlane", MINIMUM), ("offEABPlane", MINIMUM + CELLS),
             ("offFieldPlane", MINIMUM + 2 * CELLS), ("iFormatted", 1),
             ("iEABSupport", 1), ("iCursorPos", 21), ("hwndSession", 0x5A)] + list(extra)
    out = bytes([len(edits)])
    for name, value in edits:
        out += bytes([FIELDS.index(name)]) + i32(value)
    out += w(MINIMUM + 3 * CELLS)
    planes = chars.ljust(CELLS, b" ") + eabs.ljust(CELLS, b"\0")
    field = bytearray(CELLS)
    for cell, attribute in attributes.items():
        field[cell] = attribute
    for byte in planes + bytes(field):
        out += b"\x01" + bytes([byte]) if byte else b"\x00"
    return out


def block_call(function, data=b"", position=0, close=False, length=None):
    n = len(data) if length is None else length
    return (bytes([BLOCK_FUNCTIONS.index(function), n]) + w(position)
            + data.ljust(n, b"\0")[:n] + (b"\xc1" if close else b"\x00"))


SCREEN_TEXT = b"NAME: ____ CODE: 12 " b"USER JOE  PASSWORD  " b"COMMAND ===> ABC    " b"PF3=END  PF7=UP     "
SCREEN_EAB = bytes([0x00, 0x21, 0x42, 0x63, 0x84, 0xA5, 0xC6, 0xE7] * 10)
SCREEN_FIELDS = {0: 0xA0, 10: 0x80, 20: 0xA8, 30: 0x8C, 40: 0xA0, 52: 0x81, 60: 0xB0}


def block_seed(trace, context, calls, extra=()):
    return (bytes([trace, 0]) + small_screen(SCREEN_TEXT, SCREEN_EAB, SCREEN_FIELDS, extra)
            + bytes([1, 0]) + w(context) + b";" + b"".join(calls))


BLOCK = {
    "screen_fields_eab": block_seed(1, EAB | XLATE | ATTRB, [
        block_call(5),
        block_call(8, b"", 1, length=60),
        block_call(6, b"CODE", 1),
        block_call(31, b"NP", 12),
        block_call(32, b"T ", 45),
        block_call(34, b"", 12, length=20),
        block_call(33, b"HELLO", 12),
        block_call(14, b"", 53)]),
    "keys_notify_intercept": block_seed(1, STREOT, [
        block_call(3, b"ab@E@A@H;"),
        block_call(23, b"AB"),
        block_call(24, b"A"),
        block_call(50, b"AL"),
        block_call(51, b"A", length=8),
        block_call(52, b"AR"),
        block_call(53, b"A"),
        block_call(13, b"", length=103)],
        extra=[("iNotifyMask", 15), ("wHostUpdate", 3), ("aKeyQueue", 259), ("iKeyQueueTail", 1)]),
    "sessions_then_close": block_seed(1, IPAUSE | NEWOIA, [
        block_call(10, b"", length=84),
        block_call(22, b"A", length=18),
        block_call(9, b"NOEAB,NOXLATE,STRLEN,EOT=;"),
        block_call(15, b"XYZ", 1),
        block_call(40, b"", 30),
        block_call(99, b"AP", 81),
        block_call(4, b"", close=True),
        block_call(2)]),
    "pause_transfer_window": block_seed(0, QUIET | IPAUSE, [
        block_call(18, b"", length=3),
        block_call(90, b"FILE.TXT A:HOST FILE"),
        block_call(101, b"A"),
        block_call(104, b"A\x02", length=16),
        block_call(105, b"A\x01NEW TITLE"),
        block_call(103, b"A", length=17),
        block_call(41, b"A", length=5),
        block_call(201, b"A")]),
}

# ---- fuzz_ps: whole screens with planes written in runs ----


def ps_seed(shape, formatted, runs, fields, parms, calls, keyb=0, two_colour=0):
    out = bytes([shape, formatted, keyb, two_colour, len(runs)])
    for at, data in runs:
        out += w(at) + bytes([len(data)]) + data
    out += bytes([len(fields)])
    for start, length, ffw in fields:
        out += w(start) + w(length) + w(ffw)
    out += bytes([len(parms)]) + bytes(PS_PARMS.index(p) for p in parms)
    out += b"\x01" + bytes([len(calls) - 1])
    for n, (function, length, position, data) in enumerate(calls):
        room = 7128 if function == 5 else max(length, 2)
        if function == 13:
            room = max(room, 103)
        out += bytes([PS_FUNCTIONS.index(function)]) + w(length) + w(position)
        # The last buffer needs no filling: the input ends in it.
        out += data if n == len(calls) - 1 else data.ljust(room, b"\0")[:room]
    return out


C3270 = 24 * 80           # plane size of the 24 x 80 3270 screen
RUNS_3270 = ([(0, b"ACCOUNT:"), (9, b"1234"), (80, b"NAME: ABCDE"), (170, b"ABC  ABC")]
             + [(C3270 + c, bytes([0x21, 0x42, 0xF4, 0x08])) for c in (0, 81, 165)]
             + [(2 * C3270 + c, bytes([a])) for c, a in
                ((0, 0xA0), (8, 0x80), (14, 0xAC), (79, 0xA0), (86, 0x81), (160, 0xB8), (169, 0x80))])
C5250 = 24 * 80
RUNS_5250 = [(0, b"\x20USER\x21"), (20, b"\x27SECRET\x20"), (80, b"\x24CMD ===> "), (120, b"\x20")]
FIELDS_5250 = [(6, 10, 0x4000 | 0x0800), (30, 8, 0x2000), (90, 30, 0x1000 | 0x0020 | 0x0300)]

PS = {
    "fields_eab_3270": ps_seed(0, 1, RUNS_3270, [], ["EAB", "XLATE", "ATTRB"], [
        (34, 30, 82, b""),
        (31, 2, 15, b"NU"),
        (30, 3, 1, b"ABC"),
        (14, 0, 90, b""),
        (6, 3, 0, b"ABC"),
        (5, 0, 0, b"")]),
    "input_fields_5250": ps_seed(2, 1, RUNS_5250, FIELDS_5250, ["NOATTRB", "ESC=#"], [
        (33, 5, 7, b"hello"),
        (15, 4, 82, b"abcd"),
        (32, 2, 40, b"T+"),
        (34, 12, 7, b""),
        (3, 4, 0, b"x#F#E"),
        (8, 200, 1, b"")]),
    "character_session": ps_seed(5, 0, [(0, b"$ ls -l"), (132, b"total 0"), (2 * 132, b"$ ")], [],
                                 ["SRCHBKWD", "SRCHFROM", "NEWOIA", "STREOT", "EOT=;"], [
        (6, 0, 300, b"total;"),
        (8, 80, 133, b""),
        (99, 2, 81, b"AP"),
        (13, 103, 0, b""),
        (4, 0, 0, b""),
        (15, 6, 1, b"echo;x")], keyb=3),
    "wide_3270_unformatted": ps_seed(1, 0, [(0, b"READY"), (131, b"X" * 15), (3563, b"Z"),
                                            (2 * 3564 + 132, b"\xa0")], [],
                                     ["NOEAB", "NOXLATE", "NOATTRB", "ALA", "NODISPLAY"], [
        (6, 1, 3564, b"Z"),
        (8, 3564, 1, b""),
        (31, 2, 1, b"P "),
        (15, 20, 3560, b"ABCDEFGHIJKLMNOPQRST"),
        (99, 2, 27, b"AR"),
        (5, 0, 0, b"")], keyb=1, two_colour=1),
    "tiny_5250_wrap": ps_seed(4, 1, [(0, b"\x20ab\x27cd\x21"), (21, b"\x20")],
                              [(2, 3, 0x0800), (19, 5, 0x2000 | 0x0020), (-3, 40, 0xFFFF)],
                              ["DISPLAY", "SRCHALL", "SRCHBKWD", "EAB"], [
        (30, 2, 20, b"cd"),
        (32, 2, 5, b"N-"),
        (33, 9, 2, b"123456789"),
        (34, 30, 20, b""),
        (14, 0, 21, b""),
        (5, 0, 0, b"")]),
}

# ---- fuzz_transfer: every form of the command ----


def transfer_seed(access, answer_after, flags, eot, calls, trace=1):
    out = bytes([trace, access, answer_after]) + w(flags) + bytes([eot])
    for receive, asynchronous, text in calls:
        how = (1 if receive else 0) | (2 if len(text) > 255 else 0) | (4 if asynchronous else 0)
        out += bytes([how, len(text) & 0xFF]) + text
    return out


TRANSFER = {
    "send_receive_sync_async": transfer_seed(0, 3, QUIET, 0, [
        (False, False, b"C:\\DATA\\FILE.TXT A:HOSTFILE TXT A (ASCII CRLF"),
        (True, False, b"c:\\in.txt b:in file (binary"),
        (False, True, b"  file.txt\tA:X"),
        (True, True, b"out.dat B:OUT DATA")]),
    "refused_commands": transfer_seed(0, 0, 0, 0, [
        (False, False, b"FILE HOSTFILE"),
        (True, False, b"   \t "),
        (False, False, b"FILE Q:HOST"),
        (True, False, b"P" * 100 + b" A:H")]),
    "files_refused": transfer_seed(2, 1, 0, 0, [
        (False, False, b"SECRET.TXT A:HOST"),
        (True, False, b"SECRET.TXT A:HOST"),
        (True, True, b"SECRET.TXT B:HOST")]),
    "long_and_cut": transfer_seed(1, 5, STREOT | QUIET, ord(";"), [
        (False, False, b"FILE.TXT A:HOST;rest"),
        (True, False, b"FILE\0 A:X"),
        (False, True, b"F A:" + b"H" * 300),
        (True, False, b"\xe4\xf6file.txt a:\xe9t\xe9")]),
}

if __name__ == "__main__":
    for target, seeds in (("fuzz_hllapi_block", BLOCK), ("fuzz_ps", PS),
                          ("fuzz_transfer", TRANSFER)):
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)

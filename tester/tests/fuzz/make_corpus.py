#!/usr/bin/env python3
"""Write the seeds of fuzz_tester_results into corpus/fuzz_tester_results/.
The target answers the tester's requests in a fixed order from its input;
each answer is a return code (a 16-bit number, high byte first: a multiple
of 8 means 0, anything else is followed by the code itself), a length word
and the bytes the library writes into that function's data string.  The
seeds give every decoder both a full answer and its refusals.  Run again
after changing the order of the requests or their data sizes.

    python3 make_corpus.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
# Bytes the target copies into each function's data string.
ROOM = {5: 7128, 8: 7128, 10: 84, 13: 103, 20: 35, 22: 18, 51: 10,
        103: 17, 104: 16}
COPY_ACCEPTED = (0, 4, 5, 101)


def be16(v):
    return struct.pack(">H", v & 0xFFFF)


def answer(function, rc=0, length=0, data=b""):
    head = be16(0) if rc == 0 else be16(1) + be16(rc)
    room = ROOM.get(function, 0)
    return head + be16(length) + data[:room].ljust(room, b"\0")


def entry(letter, name, size):
    return letter + name.ljust(8)[:8] + b"H" + struct.pack("<H", size)


def status(letter, kind=b"D", flags=0x80, rows=24, cols=80, name=b"LOGON"):
    return letter + name.ljust(8)[:8] + kind + bytes([flags, rows, 0, cols, 0, 0, 0]) + b"R"


def seed(a):
    """a: the answers by request, as the target asks them."""
    out = answer(1, a["connect"])
    rc, entries = a["list"]
    out += answer(10, rc, len(entries), b"".join(e for e, _ in entries))
    if rc == 0:
        for _, s in entries[:7]:
            out += answer(22, *s)
    out += answer(10, *a["sessions"])
    out += answer(22, *a["status"])
    out += answer(20, *a["system"])
    rc, length, screen, size = a["copy_ps"]
    out += answer(5, rc, length, screen)
    if rc in COPY_ACCEPTED:
        out += answer(22, *size)
    position, length = a["string_args"]
    out += be16(position) + be16(length)
    rc, length, screen, size = a["copy_string"]
    out += answer(8, rc, length, screen)
    if rc in COPY_ACCEPTED:
        out += answer(22, *size)
    for function, key in ((13, "oia"), (7, "cursor"), (14, "attribute"),
                          (51, "key"), (99, "convert"), (103, "coordinates"),
                          (104, "window"), (9, "set")):
        out += answer(function, *a[key])
    return out


SCREEN = b"".join(bytes([0x40 + (i % 60)]) * 80 for i in range(24))
ROWS = [(entry(b"A", b"LOGON", 1920), (0, 18, status(b"A"))),
        (entry(b"B", b"VT", 1920), (0, 18, status(b"B", b"V", 0x41, 24, 80, b"VT"))),
        (entry(b"E", b"AS400", 1920), (9, 0, b""))]
CONNECTED = {
    "connect": 0,
    "list": (0, ROWS),
    "sessions": (0, 3, b"".join(e for e, _ in ROWS)),
    "status": (0, 18, status(b"A", name=b"LOGONLONGER")),
    "system": (0, 35, b"\x01\x01" + bytes(10) + b"UE\x01\x01" + bytes(19)),
    "copy_ps": (0, 1920, SCREEN, (0, 18, status(b"A"))),
    "string_args": (75, 200),
    "copy_string": (0, 200, SCREEN[74:274], (0, 18, status(b"A"))),
    "oia": (0, 103, bytes(range(103))),
    "cursor": (0, 245),
    "attribute": (0, 0xE8),
    "key": (0, 1, b"AM@E\0\0\0\0\0\0"),
    "convert": (81, 2),
    "coordinates": (0, 17, b"A" + struct.pack("<iiii", 10, 400, 300, 20)),
    "window": (0, 16, b"A\x02" + struct.pack("<HHHHHI", 0x0888, 10, 20, 640, 480, 0)),
    "set": (0, 1),
}
REFUSED = {
    "connect": 11,
    "list": (0, [(entry(bytes([0x41 + i]), b"S%d" % i, 1920), (1, 0, b""))
                 for i in range(9)]),
    "sessions": (2, 0xFFFF, bytes(range(84))),
    "status": (1, 0, b""),
    "system": (9, 0, bytes(35)),
    "copy_ps": (4, 7128, bytes(7128), (9, 0, b"")),
    "string_args": (3564, 9000),
    "copy_string": (101, 0xFFFF, bytes([0xFF]) * 7128, (0, 18, status(b"A", rows=0, cols=0))),
    "oia": (9, 0, bytes([0xFF]) * 103),
    "cursor": (1, 0),
    "attribute": (24, 0xFFFF),
    "key": (25, 0, b""),
    "convert": (9999, 0),
    "coordinates": (1, 0, b""),
    "window": (2, 0, b""),
    "set": (2, 0),
}
# A 27x132 screen said to be 255x255, keystrokes without an end, a string
# copy that starts at the last cell.
WIDE = dict(CONNECTED)
WIDE.update({
    "connect": 5,
    "copy_ps": (5, 3564, bytes([0x41 + i % 26 for i in range(3564)]),
                (0, 18, status(b"A", rows=255, cols=255))),
    "string_args": (3564, 3564),
    "copy_string": (0, 3564, bytes(range(256)) * 14, (0, 18, status(b"A", rows=27, cols=132))),
    "key": (0, 10, b"AM@A@S@xyz"),
    "attribute": (0, 0x3C),
})

SEEDS = {"connected_session": CONNECTED, "refusals": REFUSED, "wide_screen": WIDE}

if __name__ == "__main__":
    folder = os.path.join(HERE, "corpus", "fuzz_tester_results")
    os.makedirs(folder, exist_ok=True)
    for name, answers in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(seed(answers))

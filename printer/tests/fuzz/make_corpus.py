#!/usr/bin/env python3
"""Write the seed corpora of the fuzz targets into corpus/<target>/: a
negotiation with records of each kind and the shapes that once broke
things (over-long and buffer-sized records, IAC at every cut, every SCS
control and 3270 order).  Run again after changing an input format.

    python3 make_corpus.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
IAC, SB, SE, WILL, DO, EOR, AO = 255, 250, 240, 251, 253, 239, 245


def wire(data):
    return data.replace(b"\xff", b"\xff\xff") + bytes([IAC, EOR])


def e_record(dtype, data, flag=2, seq=1):
    return wire(bytes([dtype, 0, flag, seq >> 8, seq & 0xFF]) + data)


EW_PRINT = b"\xf5\x18"                       # Erase/Write, start print, 40
TEXT = b"\xc8\xc5\xd3\xd3\xd6"               # HELLO
SCS = TEXT + b"\x15" + b"\x0c" + TEXT + b"\x0d\x25"

TN3270E_NEGOTIATION = (
    bytes([IAC, DO, 40])
    + bytes([IAC, SB, 40, 8, 2, IAC, SE])
    + bytes([IAC, SB, 40, 2, 4]) + b"IBM-3287-1" + bytes([1]) + b"PRT0001"
    + bytes([IAC, SE])
    + bytes([IAC, SB, 40, 3, 4, 0, 1, 2, 3, 4, IAC, SE]))
EVERY_KIND = (
    e_record(0, EW_PRINT + TEXT) + e_record(1, SCS, seq=2)
    + e_record(2, b"\x00", seq=3) + e_record(3, b"\x31\x01\x03", seq=4)
    + e_record(5, b"nvt", seq=5) + e_record(6, b"", seq=6)
    + e_record(7, TEXT, seq=7) + e_record(0, EW_PRINT + TEXT, seq=8)
    + e_record(8, b"", seq=9) + e_record(4, b"\x01", seq=10)
    + bytes([IAC, AO]))
TN3270_NEGOTIATION = (
    bytes([IAC, DO, 24, IAC, SB, 24, 1, IAC, SE, IAC, DO, 25, IAC, WILL, 25,
           IAC, DO, 0, IAC, WILL, 0]))

TELNET = {
    "negotiate_tn3270e": b"\x00\x00" + TN3270E_NEGOTIATION + EVERY_KIND,
    "negotiate_tn3270": b"\x01\x02" + TN3270_NEGOTIATION
    + wire(EW_PRINT + TEXT) + wire(b"\x00" + SCS) + bytes([IAC, AO]),
    # longer than the receive buffer, then a good record
    "overlong_record": b"\x04\x01" + e_record(1, b"\xc1" * 25000)
    + e_record(1, SCS, seq=2),
    # exactly the buffer: header and 19995 bytes
    "buffer_sized_record": b"\x04\x01" + e_record(1, b"\xc1" * 19995)
    + e_record(1, SCS, seq=2),
    # 0xFF data, sequence numbers and a cut IAC
    "iac_everywhere": b"\x14\x03" + e_record(0, EW_PRINT + b"\xff" * 40, seq=0xFF)
    + e_record(1, b"\xff\xc1\xff", seq=0x1FF) + bytes([IAC]),
    "long_subnegotiation": b"\x00\x00" + bytes([IAC, SB, 40]) + b"\x41" * 300
    + bytes([IAC, SE]) + TN3270E_NEGOTIATION,
}


def scs_input(options, columns, records):
    out = bytes([options, columns])
    for control, data in records:
        out += bytes([control, len(data) & 0xFF, len(data) >> 8]) + data
    return out


SCS_CONTROLS = (
    TEXT + b"\x04\xc3" + b"\x05" + b"\x08\x41" + b"\x0b" + b"\x0c" + b"\x0d"
    + b"\x15" + b"\x16" + b"\x1e" + b"\x25" + b"\x27" + b"\x2f"
    + b"\x28\x41\x00" + b"\x34\xc0\x0a" + b"\x35\x03abc" + b"\x14\x24"
    + b"\x2b\xc1\x05\x50\x01\x0a\x14" + b"\x2b\xc2\x05\x42\x01\x06\x0c"
    + b"\x2b\xc6\x02\x06" + TEXT)
SCS_SEEDS = {
    "every_control": scs_input(0x00, 33, [(0, SCS_CONTROLS)]),
    "honor_format_kept": scs_input(0xC4, 20, [(0, SCS_CONTROLS),
                                              (0, b"\x05" + TEXT), (1, TEXT)]),
    "cut_operands": scs_input(0x3F, 0xF0, [(0, b"\x2b\xc1\x09\x50"), (0, b"\x28"),
                                           (0, b"\x34\xc0"), (2, b"\x35\xff")]),
    "long_line": scs_input(0x01, 1, [(4, b"\xc1" * 20000)]),
}


def ds_input(setup, records):
    out = bytes(setup)
    for data in records:
        out += bytes([len(data) >> 8, len(data) & 0xFF]) + data
    return out


ORDERS = (b"\x11\x40\x50" + b"\x1d\x0c" + b"SECRET".translate(None)
          + b"\x1d\x60" + TEXT + b"\x29\x02\x41\xf2\x42\xf4" + b"\x28\x41\xf1"
          + b"\x2c\x02\x41\xf4\xc0\x20" + b"\x13" + b"\x05" + b"\x3c\x41\x60\xc1"
          + b"\x12\x42\x40" + b"\x08\xad" + b"\x0c\x15\x0d\x19")
DS_SEEDS = {
    "write_orders": ds_input([1, 0x1F, 2, 0x41, 0x42, 0x43, 0, 0],
                             [EW_PRINT + ORDERS, b"\xf1\xc8" + ORDERS,
                              b"\x6f", b"\xf5\x08" + ORDERS]),
    "structured_fields": ds_input([2, 0, 1, 0, 0, 0, 0, 0], [
        b"\xf3\x00\x05\x01\xff\x02",                       # query
        b"\xf3\x00\x04\x03\x80",                           # erase/reset
        b"\xf3\x00\x07\x09\x00\x02\x41\x42",               # reply mode
        b"\xf3\x00\x0a\x40\x00\xf1\x18" + TEXT[:3],        # outbound 3270DS
        b"\xf3\x00\x05\x01\xff\x02",                       # query alone again
        b"\xf2", b"\xf6", b"\x6e", b"\x99\x00"]),
    "hidden_wrapping_field": ds_input([0, 0x10, 0, 0, 0, 0, 0, 0], [
        EW_PRINT + b"\x11\x5d\x7f\x1d\x0c\x11\x40\x40" + TEXT + b"\x1d\x00" + TEXT]),
}

for target, seeds in (("fuzz_telnet", TELNET), ("fuzz_scs", SCS_SEEDS),
                      ("fuzz_3270", DS_SEEDS)):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

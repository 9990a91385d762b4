"""Calls forwarded end to end: the forwarder's exports over the test thunk
services, the real DUDEVE32 and the emulator stand-in.  Far pointers reach
the library converted (its trace shows flat addresses where the
forwarder's shows selector:offset) and the results come back through
them."""
from fwdrig import (Forwarder, check_balanced, fail, library_settings,
                    run_test, trace_data, trace_line)
from hlrig import Emulator

SCRIPT = [
    "load",
    "startup 0x101 p",
    "call 1 A 1 0",            # Connect PS
    "call 8 . 20 1",           # Copy PS to String, 20 cells from 1
    "call 8 . 12 82",          # and 12 from row 1, column 2
    "call 21 - 0 0",           # Reset System, null data pointer
    "lastcall",
    "cleanup",
    "cleanup",
    "stats",
    "wep",
]


def main():
    library_settings()
    with Emulator("screens_3270.txt", system="VELTERM") as emu:
        fw = Forwarder(library=True)
        screen = [emu.text(0, 0, 20), emu.text(0, 81, 12)]
        r = fw.run(SCRIPT)

    if r["load"]["module"] != "1" or r["load"]["caps"] != "7f":
        fail("load: %s" % r["load"].line)
    s = r["startup"]
    if s.words[1] != "0" or s["version"] != "101" or \
            s["desc"] != "WinHLLAPI - Version 1.1":
        fail("startup: %s" % s.line)
    calls = r.all("call")
    if calls[0]["rc"] != "0":
        fail("Connect PS: %s" % calls[0].line)
    for c, text in zip(calls[1:3], screen):
        got = bytes.fromhex(c["data"]).decode("latin-1")
        if c["rc"] != "0" or got != text:
            fail("Copy PS to String gave %r (%s), the screen holds %r"
                 % (got, c.line, text))
    reset, last = calls[3], r["lastcall"]
    if reset["rc"] != "0" or last["mask"] != "b" or \
            last["params"].split(",")[1] != "0":
        fail("null data pointer: %s %s" % (reset.line, last.line))
    if [c.words[1] for c in r.all("cleanup")] != ["1", "0"]:
        fail("cleanup: %s" % r.all("cleanup"))
    if check_balanced(r) != 7:
        fail("one fix per forwarded call: %s" % r["stats"].line)

    lines = fw.trace_lines()
    i, fwd = trace_line(lines, "ZIZAZOD16 (1) Call Connect PS, Data: ")
    j, lib = trace_line(lines, "(0) WinHLLAPI (1) Call Connect PS, Data: ")
    far, flat = trace_data(fwd), trace_data(lib)
    if not i < j or far == flat or int(far, 16) >> 16 == 0:
        fail("pointer not converted, or lines out of order:\n%s\n%s"
             % (fwd, lib))
    k, fexit = trace_line(lines, "ZIZAZOD16 (1) Exit Connect PS, Data: %s, "
                          % far)
    if not fexit.endswith("Rc 0") or k < j:
        fail("Exit line: %s" % fexit)
    trace_line(lines, "ZIZAZOD16 (8) Call Copy PS to String, ")
    trace_line(lines, "ZIZAZOD16 (21) Exit Reset System, Data: 0, Len 0, Rc 0")
    trace_line(lines, "ZIZAZOD16 - Loaded DUDEVE32.DLL - hInst32: ")
    trace_line(lines, "ZIZAZOD16 - Unloading DLL")
    if any("Unable to" in l for l in lines):
        fail("a missing entry: %s" % [l for l in lines if "Unable" in l])


if __name__ == "__main__":
    run_test(main)

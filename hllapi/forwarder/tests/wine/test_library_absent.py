"""DUDEVE32 absent: the forwarder loads all the same, traces the failure,
and every export gives its missing-entry result and line."""
from fwdrig import Forwarder, check_balanced, fail, run_test

MISSING = [
    ("startup 0x101 p", "startup", "61443",
     "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPIStartup32!"),
    ("cleanup", "cleanup", "0",
     "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPICleanup!"),
    ("cancel 1 4", "cancel", "61443",
     "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPICancelAsyncRequest32!"),
]


def main():
    fw = Forwarder(library=False)
    r = fw.run(["load", "call 1 A 1 0", "async 4 . 0 0"] +
               [m[0] for m in MISSING] + ["hooks", "stats", "wep"])
    if r["load"].words[1] != "1" or r["load"]["module"] != "0":
        fail("load: %s" % r["load"].line)
    if r["load"]["caps"] != "7f":
        fail("all kernel entries were there: %s" % r["load"].line)
    if r["call"]["rc"] != "9":
        fail("WINHLLAPI: %s" % r["call"].line)
    if r["async"]["rc"] != "9" or r["async"]["handle"] != "0":
        fail("WINHLLAPIASYNC: %s" % r["async"].line)
    for _, command, result, _ in MISSING:
        if r[command].words[1] != result:
            fail("%s: %s" % (command, r[command].line))
    if r["hooks"].words[1:] != ["0", "0", "0", "0"]:
        fail("blocking hooks: %s" % r["hooks"].line)
    if check_balanced(r) != 5:
        fail("one fix per forwarded call: %s" % r["stats"].line)

    lines = fw.forwarder_lines()
    data = r["call"]
    call = [l for l in lines if "(1) Call Connect PS" in l]
    expected = [
        "ZIZAZOD16 - Unable to load DUDEVE32.DLL",
        call[0] if call else "(Call line of Connect PS)",
        "ZIZAZOD16 - Unable to retrieve lpfnWHLLAPI!",
        call[0].replace("Call", "Exit").replace("PsPos 0", "Rc 9")
        if call else "(Exit line)",
    ]
    if lines[:4] != expected:
        fail("trace start:\n%s\nexpected\n%s" % ("\n".join(lines[:4]),
                                                  "\n".join(expected)))
    async_lines = lines[4:7]
    if not (async_lines[0].startswith("ZIZAZOD16 (1004) Call Async Wait,")
            and async_lines[1] ==
            "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPIAsync32!"
            and async_lines[2].startswith("ZIZAZOD16 (1004) Exit Async Wait,")
            and async_lines[2].endswith("Rc 9")):
        fail("async trace: %s" % async_lines)
    if lines[7:10] != [m[3] for m in MISSING]:
        fail("missing-entry lines: %s" % lines[7:10])
    if lines[10:] != ["ZIZAZOD16 - Unloading DLL"]:
        fail("unload: %s" % lines[10:])

    # Tracing off: the same results and no trace file at all.
    fw = Forwarder(library=False, trace=False)
    r = fw.run(["load", "call 1 A 1 0", "startup 0x101 p", "stats", "wep"])
    if r["call"]["rc"] != "9" or r["startup"].words[1] != "61443":
        fail("tracing off: %s" % r.lines)
    check_balanced(r)
    if fw.trace_lines():
        fail("trace written with tracing off: %s" % fw.trace_lines())

    # Data longer than the runner's usual 4096-byte block reaches the call
    # whole and comes back unchanged.
    text = "AB" * 2500
    r = Forwarder(library=False, trace=False).run(
        ["load", "call 1 %s %d 0" % (text, len(text)), "wep"])
    if r["call"]["rc"] != "9" or \
            bytes.fromhex(r["call"]["data"]).decode("latin-1") != text:
        fail("long data: %s" % r["call"].line[:80])


if __name__ == "__main__":
    run_test(main)

"""Each kernel thunk entry missing in turn, against the real DUDEVE32:
its capability bit stays clear, what needs it gives the missing-entry
results, no missing entry is ever called and every fix is released."""
from fwdrig import Forwarder, check_balanced, fail, run_test

SCRIPT = ["load", "startup 0x101 p", "call 21 . 0 0", "cleanup", "hooks",
          "wep", "stats"]

# omitted, capability word, DUDEVE32 loaded, calls forwarded
CASES = [
    (None, "7f", True, True),
    ("LoadLibraryEx32W", "7e", False, False),
    ("FreeLibrary32W", "7d", True, True),
    ("GetProcAddress32W", "7b", True, False),
    ("GetVDMPointer32W", "6f", True, True),
    ("CallProc32W", "77", True, False),
    ("KERNEL", "60", False, False),
]


def main():
    for omitted, caps, loaded, forwards in CASES:
        where = "without %s" % (omitted or "nothing")
        fw = Forwarder(library=True)
        r = fw.run((["omit " + omitted] if omitted else []) + SCRIPT)
        load = r["load"]
        if load["caps"] != caps or load["module"] != str(int(loaded)):
            fail("%s: %s" % (where, load.line))
        want = (("0", "0", "1") if forwards else ("61443", "9", "0"))
        got = (r["startup"].words[1], r["call"]["rc"], r["cleanup"].words[1])
        if got != want:
            fail("%s: startup, Reset System, cleanup gave %s, not %s"
                 % (where, got, want))
        if forwards and r["startup"]["desc"] != "WinHLLAPI - Version 1.1":
            fail("%s: HLLData not filled: %s" % (where, r["startup"].line))
        if r["hooks"].words[1:] != ["0", "0", "0", "0"]:
            fail("%s: hooks %s" % (where, r["hooks"].line))
        if check_balanced(r) != 3:
            fail("%s: %s" % (where, r["stats"].line))
        lines = fw.forwarder_lines()
        unable = [l for l in lines if "Unable to retrieve" in l]
        if len(unable) != (0 if forwards else 3):
            fail("%s: missing-entry lines %s" % (where, unable))
        if ("ZIZAZOD16 - Unable to load DUDEVE32.DLL" in lines) == loaded:
            fail("%s: load line %s" % (where, lines[:1]))
        if loaded and not lines[0].startswith(
                "ZIZAZOD16 - Loaded DUDEVE32.DLL - hInst32: "):
            fail("%s: load line %s" % (where, lines[:1]))
        if loaded and not lines[0].endswith("CapBits %s" % caps):
            fail("%s: load line %s" % (where, lines[0]))


if __name__ == "__main__":
    run_test(main)

"""VEXGRAF.DLL exports exactly its names at their ordinals, undecorated.
Usage: check_exports.py OBJDUMP DLL"""
import re
import subprocess
import sys

EXPECTED = {
    "LIBMAIN": 10, "WEP": 1, "GR_INIT_DLL": 2, "GR_EXIT_DLL": 3, "GR_GET_GIN_SF": 4,
    "GR_GET_AID_SF": 5, "GR_DISP_STRING": 6, "GR_GET_GIN_CURSOR_XY": 7, "GR_DFT_3179G": 8,
    "GR_PRINT_CHAR": 9,
}


def exports(objdump, dll):
    text = subprocess.run([objdump, "-p", dll], stdout=subprocess.PIPE, check=True,
                          universal_newlines=True).stdout
    base = int(re.search(r"Ordinal Base\s+(\d+)", text).group(1))
    table = text.split("[Ordinal/Name Pointer] Table", 1)[1]
    found = {}
    for m in re.finditer(r"^\s*\[\s*(\d+)\]\s+(\S+)\s*$", table, re.M):
        found[m.group(2)] = int(m.group(1)) + base
    return found


def main():
    found = exports(sys.argv[1], sys.argv[2])
    if found != EXPECTED:
        print("exports differ:\n  found    %s\n  expected %s" % (sorted(found.items()),
                                                            sorted(EXPECTED.items())))
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

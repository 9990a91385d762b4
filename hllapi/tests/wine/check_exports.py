"""Checks DUDEVE32.DLL's export table: every entry by name and ordinal.

Usage: check_exports.py OBJDUMP DLL
"""
import re
import subprocess
import sys

EXPECTED = {
    "WinHLLAPI": 1,
    "WinHLLAPIAsync32": 2,
    "WinHLLAPIAsync": 3,
    "WinHLLAPICancelAsyncRequest32": 4,
    "WinHLLAPICancelAsyncRequest": 5,
    "WinHLLAPICancelBlockingCall": 6,
    "WinHLLAPICleanup": 7,
    "WinHLLAPIIsBlocking": 8,
    "WinHLLAPISetBlockingHook": 9,
    "WinHLLAPIStartup32": 10,
    "WinHLLAPIStartup": 11,
    "WinHLLAPIUnhookBlockingHook": 12,
}


def exports(objdump, dll):
    text = subprocess.run([objdump, "-p", dll], check=True,
                          capture_output=True, text=True).stdout
    base = re.search(r"Ordinal Base\s+(\d+)", text)
    if not base:
        raise SystemExit("no export table in %s" % dll)
    base = int(base.group(1))
    table = text.split("[Ordinal/Name Pointer] Table", 1)[1]
    found = {}
    for line in table.splitlines()[1:]:
        m = re.match(r"\s+\[\s*(\d+)\]\s+(\S+)\s*$", line)
        if not m:
            break
        found[m.group(2)] = int(m.group(1)) + base
    return found


def main():
    objdump, dll = sys.argv[1], sys.argv[2]
    found = exports(objdump, dll)
    errors = []
    for name, ordinal in EXPECTED.items():
        if name not in found:
            errors.append("missing export %s" % name)
        elif found[name] != ordinal:
            errors.append("%s has ordinal %d, not %d" % (name, found[name], ordinal))
    for name in found:
        if name not in EXPECTED:
            errors.append("unexpected export %s" % name)
        if "@" in name or name.startswith("_"):
            errors.append("decorated name %s" % name)
    if errors:
        print("\n".join(errors))
        return 1
    print("%d exports by name and ordinal" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Runs the forwarder's exports under Wine through the test program
zzfwd_run (the forwarder's logic over the 32-bit test thunk services), with
or without DUDEVE32.DLL beside it.

    from fwdrig import Forwarder
    fw = Forwarder(library=True, settings={"Trace": "On"})
    out = fw.run(["load", "startup 0x101 p", "call 21 . 0 0", "stats"])
    out["startup"]        # first line of that command, split into fields
    fw.trace_lines()      # lines of the trace file, CR LF cut off

Script commands and their result lines: see the forwarder's README.
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tests", "wine"))
from hlrig import (BUILD, DLL, TOOLS, _run_to_file, drive_c,  # noqa: E402,F401
                   unmanaged, windows_dir, write_ini)

RUNNER = os.path.join(TOOLS, "zzfwd_run.exe")
TRACE_WIN = "C:\\zzfwd.trc"
TRACE_PATH = drive_c("zzfwd.trc")


def fail(text):
    raise AssertionError(text)


def write_corvan_ini(keys):
    """The forwarder's settings file in the Windows directory."""
    write_ini(os.path.join(windows_dir(), "CORVAN.INI"), keys,
              section="EHLLAPI.Settings")


class Result:
    """The result lines of one run: fields of each line, by command."""

    def __init__(self, lines):
        self.lines = lines

    def all(self, command):
        return [Fields(l) for l in self.lines if l.split()[0] == command]

    def __getitem__(self, command):
        found = self.all(command)
        if not found:
            fail("no %r line in %s" % (command, self.lines))
        return found[0]


class Fields(dict):
    """'call rc=0 len=5 data=41' -> {'rc': '0', ...}; words in .words."""

    def __init__(self, line):
        super().__init__()
        self.line = line
        self.words = line.split()
        if " desc=" in line:
            self["desc"] = line.split(" desc=", 1)[1]
            line = line.split(" desc=", 1)[0]
        for w in line.split()[1:]:
            if "=" in w:
                k, v = w.split("=", 1)
                self[k] = v

    def int(self, key, base=10):
        return int(self[key], base)


class Forwarder:
    def __init__(self, library=True, settings=None, trace=True):
        self.dir = tempfile.mkdtemp(prefix="zzfwd-", dir=drive_c())
        shutil.copy(RUNNER, self.dir)
        if library:
            if not os.path.exists(DLL):
                fail("DUDEVE32.DLL is not built: %s" % DLL)
            shutil.copy(DLL, os.path.join(self.dir, "DUDEVE32.DLL"))
        keys = {"Trace": "On" if trace else "Off",
                "Trace Filename": TRACE_WIN}
        keys.update(settings or {})
        write_corvan_ini(keys)
        self.trace_path = TRACE_PATH
        if os.path.exists(self.trace_path):
            os.remove(self.trace_path)
        unmanaged("zzfwd_run.exe")

    def run(self, script, timeout=120):
        with open(os.path.join(self.dir, "script.txt"), "w") as f:
            f.write("\n".join(script) + "\n")
        out = os.path.join(self.dir, "out.txt")
        if os.path.exists(out):
            os.remove(out)
        rc, text = _run_to_file(["wine", "zzfwd_run.exe", "script.txt",
                                 "out.txt"], timeout, cwd=self.dir)
        if rc != 0 or not os.path.exists(out):
            fail("zzfwd_run failed (%d): %s" % (rc, text))
        with open(out) as f:
            lines = [l.rstrip("\n") for l in f if l.strip()]
        if not lines or lines[-1] != "end":
            fail("zzfwd_run stopped early: %s" % lines)
        errors = [l for l in lines if l.startswith("error")]
        if errors:
            fail("script errors: %s" % errors)
        return Result(lines)

    def trace_lines(self):
        if not os.path.exists(self.trace_path):
            return []
        with open(self.trace_path, "rb") as f:
            data = f.read().decode("latin-1")
        if data and not data.endswith("\r\n"):
            fail("trace does not end in CR LF: %r" % data[-40:])
        return data.split("\r\n")[:-1]

    def forwarder_lines(self):
        """Trace lines of the forwarder without their time."""
        return [l[9:] for l in self.trace_lines() if l[9:18] == "ZIZAZOD16"]


def check_balanced(result):
    """Every fix released, the right handle fixed, nothing unconverted
    (the last stats line of the run)."""
    stats = result.all("stats")
    if not stats:
        fail("no stats line in %s" % result.lines)
    s = stats[-1]
    for key in ("depth", "badentry", "badfix", "nullconv", "badptr",
                "rawptr"):
        if s[key] != "0":
            fail("stats %s: %s" % (key, s.line))
    if s["fixes"] != s["unfixes"]:
        fail("fixes and unfixes differ: %s" % s.line)
    return s.int("fixes")


def run_test(main):
    """Runs a test's main: exit 0 on success, 1 with the reason on failure."""
    try:
        main()
    except AssertionError as e:
        print("FAIL:", e)
        sys.exit(1)
    print("ok")


def library_settings():
    """DUDEVE32's settings: the stand-in's system name, tracing into the
    forwarder's trace file, so both write their lines into one file."""
    write_ini(os.path.join(windows_dir(), "VELDOR.INI"),
              {"System Name": "VELTERM", "Trace": "On",
               "Trace Filename": TRACE_WIN}, section="EHLLAPI.Settings")


def trace_line(lines, prefix):
    """(index, text) of the first line (its time cut off) with the prefix."""
    for i, l in enumerate(lines):
        if l[9:].startswith(prefix):
            return i, l[9:]
    fail("no trace line %r in\n%s" % (prefix, "\n".join(lines)))


def trace_data(line):
    """The data pointer of a Call or Exit line, as its hex text."""
    return line.split("Data: ")[1].split(",")[0]

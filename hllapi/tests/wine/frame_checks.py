"""What the library frame's end-to-end tests share: the settings with a
trace file of the test's own, the trace's lines, a check with its detail,
and running a file's tests."""
import os

from hlrig import drive_c, read_text, write_settings


class Trace:
    """The settings file pointing the library at C:\\NAME, trace on, system
    VELTERM (the stand-in's default); the old trace file is removed."""

    def __init__(self, name):
        self.path = drive_c(name)
        self.name = name

    def settings(self, **more):
        keys = {"Trace": "On", "Trace Filename": "C:\\" + self.name,
                "System Name": "velterm"}
        keys.update(more)
        write_settings(keys)
        if os.path.exists(self.path):
            os.remove(self.path)

    def text(self):
        return read_text(self.path)

    def lines(self, text):
        return [line for line in self.text().splitlines() if text in line]

    def count(self, text):
        return len(self.lines(text))

    def expect(self, counts):
        """{text: how many lines hold it}; all mismatches in one failure."""
        got = {t: self.count(t) for t in counts}
        wrong = ["%r: %d lines, not %d" % (t, got[t], n)
                 for t, n in counts.items() if got[t] != n]
        check(not wrong, "trace lines: " + "; ".join(wrong), self.text())


def check(condition, what, detail=""):
    if not condition:
        raise AssertionError("%s\n%s" % (what, detail))


def run_tests(tests):
    """Runs each test, prints ok or FAIL; the exit code for sys.exit."""
    failed = 0
    for t in tests:
        try:
            t()
            print("ok", t.__name__)
        except Exception as e:  # noqa: BLE001
            failed += 1
            print("FAIL", t.__name__, e)
    return 1 if failed else 0

"""APIPRB32.EXE under Wine for the tester's end-to-end tests: start it
beside the emulator stand-in, read its log list, drive its menus and
dialogs as an operator does, photograph them.

    from tprig import Tester, Emulator, FIXTURE
    with Emulator(FIXTURE) as emu, Tester() as t:
        t.wait_log(1)
        t.menu(3040)                       # Query Sessions
        lines = t.wait_log(4)
        with t.dialog(3010, "Connect PS") as dlg:
            dlg.select_line(0); dlg.ok()

Environment: LX_BUILD (the windows build tree), WINEPREFIX, DISPLAY.  The
library comes from $LX_BUILD/hllapi (WINEPATH), the probe and tpeek.exe
from $LX_BUILD/tools.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "hllapi", "tests", "wine"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "printer", "tests", "wine"))
from hlrig import (BUILD, Emulator, remove_settings, unmanaged,  # noqa: E402,F401
                   write_settings)
from lxwine import message_boxes, probe, wait_for, winpath  # noqa: E402,F401
import operator_rig  # noqa: E402

# this folder first again: the other rigs' folders hold test files of
# the same names
sys.path.insert(0, HERE)

EXE = os.path.join(BUILD, "tester", "APIPRB32.EXE")
LIBRARY_DIR = os.path.join(BUILD, "hllapi")
TPEEK = os.path.join(BUILD, "tools", "tpeek.exe")
OUTPUT = os.path.join(BUILD, "test-output", "tester")
FIXTURE = os.path.join(HERE, "fixtures", "tester.txt")
MAIN = "class=WinHLLAPITrace"
os.makedirs(OUTPUT, exist_ok=True)

LB_SETSEL = 0x0185
LB_SELITEMRANGE = 0x019B
LB_SETCURSEL = 0x0186
WM_COMMAND = 0x0111
LBN_SELCHANGE, LBN_DBLCLK = 1, 2


def work_folder(name):
    """test-output/tester/NAME, emptied: the files one test writes."""
    import shutil
    path = os.path.join(OUTPUT, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def tpeek(*args, timeout=30):
    cmd = ["wine", TPEEK] + [str(a) for a in args]
    with tempfile.TemporaryFile() as f:
        p = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=f,
                           stderr=subprocess.DEVNULL, timeout=timeout)
        f.seek(0)
        return p.returncode, f.read()


def list_box(window):
    """(hwnd, count, extent, [(selected, text)]) of a window's list box."""
    rc, out = tpeek("list", window)
    if rc != 0:
        raise AssertionError("no list box in %s" % window)
    rows = out.decode("latin-1").split("\r\n" if b"\r\n" in out else "\n")
    head = rows[0].split("\t")
    items = []
    for row in rows[1:]:
        if not row:
            continue
        index, selected, text = row.split("\t", 2)
        items.append((selected == "1", text))
    return "#" + head[0], int(head[1]), int(head[2]), items


def clipboard():
    rc, out = tpeek("clipboard")
    return out if rc == 0 else None


def exit_code(line):
    """The return code of an "Exit:" line (its PsPos)."""
    m = re.search(r"PsPos (\d+), $", line)
    assert m, line
    return int(m.group(1))


def normalised(line):
    """A log line with its data buffer's address as "*"."""
    return re.sub(r"Data: [0-9a-f]+,", "Data: *,", line)


class Dialog(operator_rig.Dialog):
    """A function dialog of the tester (opened from its menu)."""

    def handle(self, control):
        rc, out = tpeek("item", self.w, control)
        if rc != 0:
            raise AssertionError("no control %d in %s" % (control, self.title))
        return "#" + out.decode().strip()

    def list_lines(self, control=101):
        hwnd = self.handle(control)
        return [text for _, text in list_box(hwnd)[3]]

    def _pick_line(self, index, control, notification):
        """LB_SETCURSEL on the list, then its notification to the dialog,
        as the mouse does."""
        hwnd = self.handle(control)
        probe("post", hwnd, LB_SETCURSEL, index, 0, check=True)
        probe("post", self.w, WM_COMMAND, (notification << 16) | control,
              int(hwnd[1:], 16), check=True)

    def select_line(self, index, control=101):
        """Select a line as a mouse click does (LBN_SELCHANGE)."""
        self._pick_line(index, control, LBN_SELCHANGE)

    def double_click_line(self, index, control=101):
        self._pick_line(index, control, LBN_DBLCLK)


class Tester:
    """One APIPRB32.EXE process under Wine."""

    def __init__(self):
        self.proc = None
        self.main_hwnd = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        unmanaged("APIPRB32.EXE")
        env = dict(os.environ)
        env["WINEPATH"] = winpath(LIBRARY_DIR)
        self.proc = subprocess.Popen(["wine", EXE], cwd=os.path.dirname(EXE), env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        rc, out = probe("wait", MAIN, 30, timeout=45)
        if rc != 0:
            raise AssertionError("the tester's window did not appear")
        self.main_hwnd = int(out.split()[0], 16)
        self.main = "#%x" % self.main_hwnd
        return self

    # ---- the log ----
    def log_items(self):
        return list_box(self.main)[3]

    def log(self):
        return [text for _, text in self.log_items()]

    def extent(self):
        return list_box(self.main)[2]

    def wait_log(self, count, seconds=20):
        """The log once it has at least count lines."""
        lines = wait_for(lambda: (lambda l: l if len(l) >= count else None)(self.log()),
                         seconds, 0.2)
        if not lines:
            raise AssertionError("the log has not %d lines: %r" % (count, self.log()))
        return lines

    def after(self, command, new_lines, seconds=20):
        """Posts a menu command and returns the new lines it logged."""
        before = len(self.log())
        self.menu(command)
        return self.wait_log(before + new_lines, seconds)[before:]

    def select(self, first, last=None, on=True):
        """Selects log lines first..last (as Shift+click does)."""
        last = first if last is None else last
        hwnd = list_box(self.main)[0]
        probe("post", hwnd, LB_SELITEMRANGE, 1 if on else 0,
              (last << 16) | first, check=True)

    # ---- menus, dialogs, pictures ----
    def menu(self, command, window=None):
        probe("menu", window or self.main, command, check=True)

    def menustate(self, command):
        rc, out = probe("menustate", self.main, command)
        return out.split()[0] if out.split() else None

    def enabled(self, commands):
        return {c: self.menustate(c) == "enabled" for c in commands}

    def dialog(self, command, title):
        return Dialog(self, command, title)

    def request(self, command, caption, inputs=None, new_lines=2, radios=(),
                checks=(), stays=False):
        """Opens a dialog from the menu, clicks radios, checks boxes, types
        inputs ({control: text}), presses button 1 and returns the
        new_lines lines it logged (addresses as "*"); waits for the dialog
        to close unless it stays open."""
        before = len(self.log())
        with self.dialog(command, caption) as dlg:
            for control in radios:
                dlg.click_radio(control)
            for control in checks:
                dlg.check(control, True)
            for control, text in (inputs or {}).items():
                dlg.set_text(control, text)
            dlg.ok()
            lines = self.wait_log(before + new_lines)[before:]
            if not stays:
                dlg.wait_closed()
        return [normalised(l) for l in lines]

    def connect(self, index=0, command=3010):
        """Connect PS (or, command 10010, Connect PM Services) with line
        index of the session list."""
        with self.dialog(command, "Connect PS") as dlg:
            dlg.select_line(index)
            dlg.ok()
            dlg.wait_closed()

    def shot(self, name, window=None):
        path = os.path.join(OUTPUT, name)
        probe("shot", window or self.main, winpath(path), check=True)
        return path

    def boxes(self):
        """(hwnd, title, text) of the message boxes the tester owns."""
        return [(b[0], b[1], b[2]) for b in message_boxes()
                if len(b) >= 4 and int(b[3], 16) == self.main_hwnd]

    def take_box(self, seconds=15):
        """(title, text) of the first message box that opens; closes it."""
        boxes = wait_for(lambda: self.boxes(), seconds)
        assert boxes, "no message box"
        hwnd, title, text = boxes[0]
        probe("close", "#" + hwnd)
        probe("waitgone", "#" + hwnd, 5, timeout=20)
        return title, text

    def close(self):
        probe("close", self.main)

    def wait_exit(self, seconds=20):
        try:
            return self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.proc and self.proc.poll() is None:
            for b in self.boxes():
                probe("close", "#" + b[0])
            self.close()
            if self.wait_exit(10) is None:
                self.proc.kill()
                self.proc.wait(10)

"""The Windows side of the end-to-end tests: LETRIX32.EXE under Wine, the
probe that drives its windows, and the files it reads and writes.

The environment comes from testenv/wine-up.sh (run.sh sources it before
ctest): LX_BUILD, WINEPREFIX, DISPLAY and the CUPS settings.

    from lxwine import Letrix, probe, write_global_ini, write_profile
    write_global_ini({"Trace Filename": trace_path_win})
    write_profile(path, {"Host Name": "127.0.0.1", "TCP Port": port})
    with Letrix(["-p", winpath(path), "-c"]) as lx:
        lx.wait_main()
        lx.text(1009)            # text of a control of the main window
        lx.menu(4007)            # post a menu command
        assert lx.wait_exit() == 0
"""
import os
import subprocess
import sys
import tempfile
import time

import one_cpu

BUILD = os.environ.get("LX_BUILD", os.path.join(os.path.dirname(__file__),
                                                "../../../build/win"))
if os.path.isdir(os.path.join(BUILD, "win")):
    BUILD = os.path.join(BUILD, "win")
PREFIX = os.environ.get("WINEPREFIX", "")
EXE = os.path.join(BUILD, "printer", "LETRIX32.EXE")
PROBE = os.path.join(BUILD, "tools", "probe.exe")
OUTPUT = os.path.join(BUILD, "test-output")
MAIN = "class=LXMainWindowClass"

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "host"))
os.makedirs(OUTPUT, exist_ok=True)


def winpath(path):
    """The Wine name (drive Z:) of a Linux path."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def drive_c(*parts):
    return os.path.join(PREFIX, "drive_c", *parts)


def windows_dir():
    return drive_c("windows")


def write_ini(path, keys, section="System.Settings"):
    lines = ["[%s]" % section] + ["%s=%s" % (k, v) for k, v in keys.items()]
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def write_global_ini(keys):
    """LETRIX.INI in the Windows directory, where the program reads it."""
    write_ini(os.path.join(windows_dir(), "LETRIX.INI"), keys)


def write_profile(path, keys):
    write_ini(path, keys)


def read_ini(path, section="System.Settings"):
    """Keys of one section, as written (Wine writes CRLF or LF)."""
    out, current = {}, None
    with open(path, "r", encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("["):
                current = line.strip("[]")
            elif current == section and "=" in line:
                k, v = line.split("=", 1)
                out[k] = v
    return out


def probe(*args, timeout=30, check=False):
    """Run the probe; returns (exit code, stdout)."""
    cmd = ["wine", PROBE] + [str(a) for a in args]
    # Output through a file: Wine system processes that the probe may
    # start must not hold a pipe of ours open.
    with tempfile.TemporaryFile() as f:
        p = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=f,
                           stderr=subprocess.DEVNULL, timeout=timeout)
        f.seek(0)
        out = f.read().decode("latin-1").replace("\r\n", "\n")
    if check and p.returncode != 0:
        raise AssertionError("probe %s failed (%d): %s" % (args, p.returncode, out))
    return p.returncode, out


def message_boxes():
    """[(hwnd, title, text, owner)] of the message boxes on the screen."""
    rc, out = probe("msgboxes")
    boxes = []
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) >= 3:
            boxes.append(tuple(parts))
    return boxes


def wait_for(predicate, seconds=20, step=0.25):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


class Letrix:
    """One LETRIX32.EXE process under Wine."""

    def __init__(self, args=(), cwd=None):
        self.args = [str(a) for a in args]
        self.cwd = cwd or os.path.dirname(EXE)
        self.proc = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        self.proc = subprocess.Popen(one_cpu.command(["wine", EXE] + self.args),
                                     cwd=self.cwd, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

    def wait_main(self, seconds=60):
        rc, out = probe("wait", MAIN, seconds, timeout=seconds + 15)
        if rc != 0:
            raise AssertionError("main window did not appear")
        return out.strip()

    def text(self, control, window=MAIN):
        rc, out = probe("text", window, control)
        return out.rstrip("\n") if rc == 0 else None

    def menu(self, command, window=MAIN):
        probe("menu", window, command, check=True)

    def click(self, control, window=MAIN):
        probe("click", window, control, check=True)

    def menustate(self, command, window=MAIN):
        rc, out = probe("menustate", window, command)
        return out.split()

    def shot(self, name, window=MAIN):
        path = os.path.join(OUTPUT, name)
        probe("shot", window, winpath(path), check=True)
        return path

    def wait_text(self, control, predicate, seconds=20, window=MAIN):
        """Wait until predicate(text of control) holds; returns the text."""
        last = [None]

        def check():
            last[0] = self.text(control, window)
            return last[0] is not None and predicate(last[0])
        wait_for(check, seconds)
        return last[0]

    def wait_exit(self, seconds=20):
        try:
            return self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.proc and self.proc.poll() is None:
            probe("close", MAIN)
            if self.wait_exit(5) is None:
                self.proc.kill()
                self.proc.wait(10)
        # close any message box the run left behind
        for box in message_boxes():
            probe("close", "#" + box[0])


def window_handle(window):
    """The hwnd (an int) of a window named as the probe takes it."""
    if window.startswith("#"):
        return int(window[1:], 16)
    rc, out = probe("wait", window, 5)
    if rc != 0:
        raise AssertionError("no window %s" % window)
    return int(out.split()[0], 16)


def control_handles(window):
    """{control id: "#hwnd"} of the controls of a window, so that messages
    can be posted to a control itself (BM_CLICK, WM_CHAR, WM_KEYDOWN).
    The handles come from the window list of Wine's debugger, which shows
    the children in the same order as the probe's "controls"."""
    hwnd = window_handle(window)
    rc, out = probe("controls", "#%x" % hwnd)
    controls = [line.split("\t")[:2] for line in out.splitlines() if line]
    p = subprocess.run(["wine", "winedbg", "--command", "info wnd"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                       timeout=60)
    children, depth = [], None
    for line in p.stdout.decode("latin-1").splitlines():
        fields = line.split()
        if not fields:
            continue
        try:
            handle = int(fields[0], 16)
        except ValueError:
            continue
        indent = len(line) - len(line.lstrip(" "))
        if depth is None:
            if handle == hwnd:
                depth = indent
        elif indent <= depth:
            break
        else:
            children.append((handle, fields[1]))
    if [c[1] for c in children] != [c[1] for c in controls]:
        raise AssertionError("the window lists disagree: %r / %r"
                             % (children, controls))
    return {int(c[0]): "#%x" % h for c, (h, _) in zip(controls, children)}


def language_strings():
    """The numbered strings of the language module, from its source (the
    table names them by the IDS_ numbers of lx_ids.h)."""
    import re
    folder = os.path.join(HERE, "..", "..", "lt32res")
    names = {}
    with open(os.path.join(folder, "lx_ids.h"), encoding="latin-1") as f:
        for line in f:
            m = re.match(r"\s*#\s*define\s+(IDS_\w+)\s+(\d+)\b", line)
            if m:
                names[m.group(1)] = int(m.group(2))
    strings = {}
    with open(os.path.join(folder, "lt32res.rc"), encoding="latin-1") as f:
        for line in f:
            m = re.match(r'\s*(\d+|IDS_\w+),\s*"((?:[^"]|"")*)"', line)
            if m:
                key = m.group(1)
                number = int(key) if key.isdigit() else names[key]
                text = m.group(2).replace('""', '"')
                strings[number] = text.replace("\\\\", "\\")
    return strings


def nls_string(number):
    """String `number` of the language module, as its source gives it."""
    return language_strings()[number]


# Under Xvfb no window manager runs.  Wine then leaves LETRIX32's captions
# undrawn and waits about a second at every hidden window for a manager
# that never answers; "Managed"=N for LETRIX32.EXE alone has Wine draw and
# hide its windows itself, as Windows does.
LETRIX_X11_KEY = r"HKCU\Software\Wine\AppDefaults\LETRIX32.EXE\X11 Driver"


def _reg(*args):
    return subprocess.run(["wine", "reg"] + list(args), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=60).returncode


def unmanaged_windows_on():
    """Set the value unless it is there.  Returns what to take back: the
    first key of the path that this call made, the value alone, or None."""
    if _reg("query", LETRIX_X11_KEY, "/v", "Managed") == 0:
        return None
    undo = ("value",)
    parts = LETRIX_X11_KEY.split("\\")
    for n in range(parts.index("Wine") + 1, len(parts) + 1):
        key = "\\".join(parts[:n])
        if _reg("query", key) != 0:
            undo = ("key", key)
            break
    _reg("add", LETRIX_X11_KEY, "/v", "Managed", "/d", "N", "/f")
    return undo


def unmanaged_windows_off(undo):
    """Take back what unmanaged_windows_on did."""
    if undo == ("value",):
        _reg("delete", LETRIX_X11_KEY, "/v", "Managed", "/f")
    elif undo:
        _reg("delete", undo[1], "/f")

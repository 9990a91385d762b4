"""The Windows side of the WinHLLAPI end-to-end tests: the emulator stand-in
(standin.exe) under Wine with its control channel, the call driver
(calldrv.exe) that runs scripts of WinHLLAPI calls against DUDEVE32.DLL,
and the library's settings file.

    from hlrig import Emulator, run_driver, write_settings
    write_settings({"System Name": "velterm", "Trace": "On",
                    "Trace Filename": "C:\\\\hl.trc"})
    with Emulator("screens_3270.txt", system="VELTERM") as emu:
        emu.cmd("text 0 2,15 HELLO")
        r = run_driver(['1 1 0 "A"', '7 0 0 "A"'])
        assert r.calls[0].rc == 0
        assert emu.field(0, "iConnected") == 1

Environment (testenv/wine-up.sh): LX_BUILD (the windows build tree: tools in
$LX_BUILD/tools, the library in $LX_BUILD/hllapi/DUDEVE32.DLL), WINEPREFIX,
DISPLAY.  The full API is in ../standin/README.md.
"""
import collections
import os
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "printer", "tests", "wine"))
from lxwine import (drive_c, probe, read_ini, wait_for, windows_dir,  # noqa: E402,F401
                    winpath, write_ini)

BUILD = os.environ.get("LX_BUILD", os.path.join(HERE, "../../../build/win"))
if os.path.isdir(os.path.join(BUILD, "win")):
    BUILD = os.path.join(BUILD, "win")
TOOLS = os.path.join(BUILD, "tools")
STANDIN = os.path.join(TOOLS, "standin.exe")
CALLDRV = os.path.join(TOOLS, "calldrv.exe")
DLL = os.path.join(BUILD, "hllapi", "DUDEVE32.DLL")
FIXTURES = os.path.join(HERE, "fixtures")
OUTPUT = os.path.join(BUILD, "test-output", "hllapi")
os.makedirs(OUTPUT, exist_ok=True)

SETTINGS_FILE = "VELDOR.INI"
SETTINGS_SECTION = "EHLLAPI.Settings"

# The 32-bit session control block: offset and width of each field, for
# tests that pick fields out of Emulator.block() themselves.
BLOCK_FIELDS = {
    "lMagic": (0, 4), "iSessionIndex": (8, 4), "hwndSession": (16, 4),
    "iExtStatus2": (40, 4), "iExtStatus1": (44, 4), "iExtStatus3": (72, 4),
    "iExtStatus4": (76, 4), "iXferBusy": (580, 4), "iXferQuiet": (588, 4),
    "iXferResult": (592, 4), "szXferPCFile": (648, 88),
    "szXferHostSpec": (736, 200), "iXferFlag1": (952, 4), "iXferFlag2": (956, 4),
    "bTwoColourMode": (2380, 4), "offCharPlane": (2416, 4),
    "offEABPlane": (2420, 4), "offFieldPlane": (2424, 4), "iPSSize": (2440, 4),
    "iCursorPos": (2448, 4), "iKeybLocked": (2464, 4), "iMsgWaiting": (2468, 4),
    "iReady1": (2472, 4), "iReady2": (2484, 4), "iFormatted": (2512, 4),
    "iEABSupport": (2544, 4), "iRows": (2552, 4), "iCols": (2556, 4),
    "iCfgPSSize": (2568, 4), "iTitleRows": (2572, 4), "iTitleCols": (2576, 4),
    "aKeyQueue": (2948, 512), "iKeyQueueHead": (3460, 4),
    "iKeyQueueTail": (3464, 4), "bTitleSystem": (4092, 4),
    "bTitleShortName": (4096, 4), "bTitleLongName": (4100, 4),
    "bTitleText": (4104, 4), "bTitleSize": (4108, 4), "bTitleDash": (4112, 4),
    "iBlockMode": (4216, 4), "bRepaintAfterWrite": (4452, 4),
    "iSessionType": (4628, 4), "iNotifyState": (6004, 4),
    "iSendingKeys": (6024, 4), "iNotifyMask": (6032, 4), "wPSWritten": (6036, 2),
    "wHostUpdate": (6038, 2), "iReserved": (6044, 4), "iCloseIntercept": (6048, 4),
    "iCloseRequested": (6052, 4), "iKeyIntercept": (6056, 4),
    "iConnected": (6060, 4), "cPSID": (6069, 8), "szLongName": (6077, 9),
    "szTitleText": (6445, 128), "iSessionAlive": (6776, 4),
    "n5250Fields": (6808, 4), "a5250Fields": (6812, 16 * 768),
    "b5250Flags": (19101, 1), "b5250Modified": (19108, 4),
}
CHAR_PLANE, EAB_PLANE, FIELD_PLANE = 19200, 19200 + 3564, 19200 + 2 * 3564

# Emulator key codes as the library sends them (256 and above).
KEY_ENTER = 281


class RigError(AssertionError):
    pass


def _run_to_file(cmd, timeout, cwd=None):
    """Runs a Wine program with its output through a file (no Wine process
    may hold a pipe of ours).  Returns (exit code, output text)."""
    with tempfile.TemporaryFile() as f:
        p = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=f,
                           stderr=subprocess.STDOUT, timeout=timeout, cwd=cwd)
        f.seek(0)
        return p.returncode, f.read().decode("latin-1").replace("\r\n", "\n")


def _reg(*args):
    return subprocess.run(["wine", "reg"] + list(args), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=60).returncode


_unmanaged = set()


def unmanaged(exe_name):
    """Under Xvfb no window manager answers; Wine then waits about a second
    at every window that is hidden or destroyed.  "Managed"=N for that
    program has Wine handle its windows itself (once per prefix)."""
    key = r"HKCU\Software\Wine\AppDefaults\%s\X11 Driver" % exe_name
    if (os.environ.get("WINEPREFIX"), exe_name) in _unmanaged:
        return
    if _reg("query", key, "/v", "Managed") != 0:
        _reg("add", key, "/v", "Managed", "/d", "N", "/f")
    _unmanaged.add((os.environ.get("WINEPREFIX"), exe_name))


def settings_path():
    return os.path.join(windows_dir(), SETTINGS_FILE)


def write_settings(keys, section=SETTINGS_SECTION, more=None):
    """VELDOR.INI in the prefix's Windows directory, where the library reads
    it: `keys` in `section`, and optionally more sections
    ({section: {key: value}}, e.g. session profiles)."""
    lines = ["[%s]" % section] + ["%s=%s" % (k, v) for k, v in keys.items()]
    for name, values in (more or {}).items():
        lines += ["", "[%s]" % name] + ["%s=%s" % (k, v) for k, v in values.items()]
    with open(settings_path(), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def remove_settings():
    if os.path.exists(settings_path()):
        os.remove(settings_path())


def read_text(path):
    """A file the Windows side wrote (a trace, say), as text; '' if absent."""
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as f:
        return f.read().decode("latin-1").replace("\r\n", "\n")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


Message = collections.namedtuple("Message", "seq session name wparam lparam state")


class Emulator:
    """One standin.exe under Wine and a connection to its control channel.

    fixture: a file name in fixtures/ or a path.  leave_out: parts not made
    at start ("translate", "timer", "atom"; emu.create(part) makes them).
    post: post the XM_ broadcasts instead of sending them."""

    def __init__(self, fixture, system="VELTERM", leave_out=(), post=False, port=None):
        self.fixture = fixture if os.path.isabs(fixture) else os.path.join(FIXTURES, fixture)
        self.system = system
        self.leave_out = list(leave_out)
        self.post = post
        self.port = port or free_port()
        self.proc = None
        self.sock = None
        self.reader = None
        self.log = os.path.join(OUTPUT, "standin-%d.log" % self.port)

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self, seconds=30):
        unmanaged("standin.exe")
        args = ["wine", STANDIN, "-s", self.system, "-f", winpath(self.fixture),
                "-c", str(self.port), "-l", winpath(self.log)]
        if self.leave_out:
            args += ["-x", ",".join(self.leave_out)]
        if self.post:
            args += ["-b", "post"]
        if os.path.exists(self.log):
            os.remove(self.log)
        self._out = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self._out,
                                     stderr=subprocess.STDOUT)
        end = time.time() + seconds
        while time.time() < end:
            if self.proc.poll() is not None:
                raise RigError("standin.exe ended with %s: %s"
                               % (self.proc.returncode, self.output()))
            try:
                self.sock = socket.create_connection(("127.0.0.1", self.port), timeout=2)
                break
            except OSError:
                time.sleep(0.2)
        else:
            self.stop()
            raise RigError("standin.exe did not listen on port %d" % self.port)
        self.sock.settimeout(60)
        self.reader = self.sock.makefile("rb")
        try:
            self.cmd("ping")   # answered once start-up is complete
        except (OSError, RigError):
            if self.wait_exit(10) is not None:
                raise RigError("standin.exe ended with %s: %s"
                               % (self.proc.returncode, self.output()))
            self.stop()
            raise
        return self

    def output(self):
        """What standin.exe wrote (its errors)."""
        text = read_text(self.log)
        if self._out:
            self._out.seek(0)
            text += self._out.read().decode("latin-1")
        return text

    def try_cmd(self, line):
        """(True, reply lines) or (False, error text)."""
        self.sock.sendall((line + "\n").encode("latin-1"))
        lines = []
        while True:
            raw = self.reader.readline()
            if not raw:
                raise RigError("control channel closed during %r" % line)
            text = raw.decode("latin-1").rstrip("\n")
            if text == "OK":
                return True, lines
            if text.startswith("ERR"):
                return False, text[4:]
            lines.append(text)

    def cmd(self, line):
        """Runs a control command; its reply lines (before "OK")."""
        ok, reply = self.try_cmd(line)
        if not ok:
            raise RigError("stand-in refused %r: %s" % (line, reply))
        return reply

    # --- the block ---------------------------------------------------------

    def block(self, session):
        """The whole session control block as bytes."""
        data = bytearray()
        for line in self.cmd("dump %d" % session):
            data += bytes.fromhex(line.split()[1]) if " " in line else b""
        return bytes(data)

    def bytes_at(self, session, offset, length):
        data = bytearray()
        for line in self.cmd("dump %d %d %d" % (session, offset, length)):
            if " " in line:
                data += bytes.fromhex(line.split()[1])
        return bytes(data)

    def field(self, session, name):
        """A named field: int for numbers, str for texts, bytes for tables."""
        value = self.cmd("get %d %s" % (session, name))[0]
        if name in ("aKeyQueue", "a5250Fields"):
            return bytes.fromhex(value)
        if name.startswith(("sz", "cPSID")):
            return value
        return int(value)

    def set(self, session, name, value):
        self.cmd("set %d %s %s" % (session, name, value))

    def text(self, session, position, count):
        """count cells from position (ROW,COL or cell number) as text;
        attribute cells read as blanks."""
        return self.cmd("read %d %s %d" % (session, position, count))[0]

    def settext(self, session, position, text):
        self.cmd("text %d %s %s" % (session, position, text))

    def lock(self, session, value=1, ms=None):
        self.cmd("lock %d %d%s" % (session, value, "" if ms is None else " %d" % ms))

    def unlock(self, session):
        self.cmd("unlock %d" % session)

    def key(self, session, *codes):
        self.cmd("key %d %s" % (session, " ".join(str(c) for c in codes)))

    def close(self, session):
        self.cmd("close %d" % session)

    def create(self, part):
        self.cmd("create %s" % part)

    def window(self, session):
        """{hwnd, visible, iconic, zoomed, rect (l, t, r, b), title}."""
        head, title = self.cmd("window %d" % session)
        v = [int(x) for x in head.split()]
        return {"hwnd": v[0], "visible": v[1], "iconic": v[2], "zoomed": v[3],
                "rect": tuple(v[4:8]), "title": title}

    def sessions(self):
        return self.cmd("sessions")

    def messages(self, clear=False):
        """[Message(seq, session, name, wparam, lparam, state)] received so
        far; session -1 is the timing window; state: iSendingKeys when an
        EMU_SENDKEY arrived, iXferResult when an EMU_STARTTRANSFER did.  XM_SESSIONCLOSE and
        XM_SYSTEMCLOSE entries are the stand-in's own broadcasts (lparam:
        the number of windows)."""
        out = []
        for line in self.cmd("messages"):
            seq, session, name, wparam, lparam, state = line.split()
            out.append(Message(int(seq), int(session), name, int(wparam), int(lparam),
                               int(state)))
        if clear:
            self.cmd("clear")
        return out

    # --- the end -----------------------------------------------------------

    def quit(self, seconds=20):
        """Ends the stand-in through the control channel (it broadcasts
        XM_SYSTEMCLOSE); returns its exit code."""
        self.cmd("quit")
        return self.wait_exit(seconds)

    def kill(self, seconds=20):
        """Kills the stand-in's process (no XM_SYSTEMCLOSE, no clean-up),
        as when the emulator crashes; returns once it has gone."""
        self.proc.kill()
        self.wait_exit(seconds)
        self._close_channel()

    def _close_channel(self):
        for f in (self.reader, self.sock):
            try:
                if f:
                    f.close()
            except OSError:
                pass
        self.reader = self.sock = None

    def wait_exit(self, seconds=20):
        try:
            return self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def args(self):
        """The stand-in's options as STANDIN_ARGS takes them, for a stand-in
        that the library starts itself (the automatic start)."""
        return "-s %s -f %s -c %d -l %s" % (self.system, winpath(self.fixture), self.port,
                                           winpath(self.log))

    def attach(self, seconds=30):
        """Connects to a stand-in that someone else started with args();
        False when none answers within the time."""
        end = time.time() + seconds
        while time.time() < end:
            try:
                self.sock = socket.create_connection(("127.0.0.1", self.port), timeout=2)
                self.sock.settimeout(60)
                self.reader = self.sock.makefile("rb")
                self.cmd("ping")
                return True
            except (OSError, RigError):
                self.sock = None
                time.sleep(0.2)
        return False

    def stop(self):
        if self.proc is None and self.sock:
            try:
                self.sock.sendall(b"quit\n")
                time.sleep(1)
            except OSError:
                pass
        if self.proc and self.proc.poll() is None:
            try:
                if self.sock:
                    self.sock.sendall(b"quit\n")
            except OSError:
                pass
            if self.wait_exit(15) is None:
                self.proc.kill()
                self.proc.wait(10)
        self._close_channel()


# --- the call driver ---------------------------------------------------------

Call = collections.namedtuple("Call", "thread seq fn fnout rc length data guard_ok")
Startup = collections.namedtuple("Startup", "thread rc version desc guard_ok")


def _fields(line):
    out = {}
    for word in line.split(" ")[1:]:
        if "=" in word:
            k, v = word.split("=", 1)
            out[k] = v
    return out


class DriverResult:
    """The parsed output of one calldrv.exe run.

    calls: [Call(thread, seq, fn, fnout, rc, length, data, guard_ok)], data
    bytes (None for a null pointer); startups: [Startup(thread, rc, version,
    desc, guard_ok)]; cleanups: [(thread, rc)]; echoes: [text]; xm: [(name,
    wparam)] heard by the listener window; windows: [hwnd] of findwindow;
    waits: ["ok"|"timeout"]; mappings: [bytes, or None when it could not be
    opened]; atoms: [found]; sends: [reply of send, or 1/0 of post];
    errors: script errors; rc: exit code; lines: all output lines."""

    def __init__(self, rc, text):
        self.rc = rc
        self.text = text
        self.lines = text.splitlines()
        self.calls, self.startups, self.cleanups = [], [], []
        self.echoes, self.xm, self.windows, self.waits, self.errors = [], [], [], [], []
        self.mappings, self.atoms, self.sends = [], [], []
        # asynchronous calls: asyncs [{t, seq, fn, handle, rc, len, data}],
        # posted completions [{kind, handle, fn, rc} or {kind, wparam,
        # letter, result}], cancels [rc], cpu [(cpu ms, tick ms)]
        self.asyncs, self.posted, self.cancels, self.cpu = [], [], [], []
        self.handles = []   # the process's handle counts of "handles"
        self.loaded = False
        for line in self.lines:
            kind = line[:2]
            f = _fields(line)
            if kind == "R ":
                data = None if f["data"] == "-" else bytes.fromhex(f["data"])
                self.calls.append(Call(int(f["t"]), int(f["seq"]), int(f["fn"]),
                                       int(f["fnout"]), int(f["rc"]), int(f["len"]),
                                       data, f["guard"] == "ok"))
            elif kind == "S ":
                desc = line.split(" desc=", 1)[1] if " desc=" in line else ""
                self.startups.append(Startup(int(f["t"]), int(f["rc"]),
                                             int(f["version"], 16), desc,
                                             f["guard"] == "ok"))
            elif kind == "C ":
                self.cleanups.append((int(f["t"]), int(f["rc"])))
            elif kind == "E ":
                self.echoes.append(line[2:])
            elif kind == "X ":
                self.xm.append((line.split()[2], int(f["wparam"])))
            elif kind == "F ":
                self.windows.append(int(f["hwnd"]))
            elif kind == "W ":
                self.waits.append(line[2:])
            elif kind == "M ":
                data = f.get("data")
                self.mappings.append(None if data is None else bytes.fromhex(data))
            elif kind == "A ":
                self.atoms.append(f["found"] == "1")
            elif kind == "P ":
                self.sends.append(int(f["result"]) if "result" in f else int(f["ok"]))
            elif kind == "Q ":
                self.asyncs.append({k: (v if k == "data" else int(v)) for k, v in f.items()})
            elif kind == "Y ":
                d = {k: (v if k == "letter" else int(v, 0)) for k, v in f.items()}
                d["kind"] = line.split()[1]
                self.posted.append(d)
            elif kind == "K ":
                self.cancels.append(int(f["rc"]))
            elif kind == "U ":
                self.cpu.append((int(f["ms"]), int(f["wall"])))
            elif kind == "H ":
                self.handles.append(int(f["count"]))
            elif kind == "L ":
                self.loaded = line.startswith("L ok")
            elif line.startswith("!"):
                self.errors.append(line)

    def call(self, seq, thread=0):
        for c in self.calls:
            if c.seq == seq and c.thread == thread:
                return c
        raise RigError("no call %d of thread %d in:\n%s" % (seq, thread, self.text))

    def rcs(self, thread=0):
        return [c.rc for c in self.calls if c.thread == thread]


def _driver_args(script, dll, startup):
    """dll: a path, default the build's DUDEVE32.DLL; "none": no library."""
    args = ["wine", CALLDRV, "-l", dll if dll == "none" else winpath(dll or DLL)]
    if not startup:
        args.append("-n")
    return args + [winpath(script)]


def _write_script(lines):
    fd, path = tempfile.mkstemp(prefix="calls-", suffix=".txt", dir=OUTPUT)
    with os.fdopen(fd, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    return path


def run_driver(lines, dll=None, startup=True, timeout=120):
    """Runs the script lines through calldrv.exe and waits for its end.
    startup=False: no WinHLLAPIStartup before the script."""
    script = _write_script(lines)
    try:
        rc, text = _run_to_file(_driver_args(script, dll, startup), timeout)
    finally:
        os.remove(script)
    result = DriverResult(rc, text)
    if result.errors:
        raise RigError("call script refused: %s" % result.errors)
    return result


class Driver:
    """calldrv.exe running in the background, for scripts that wait for the
    test halfway.  A script line "waitfile NAME" (a bare name) waits until
    the test calls go(NAME):

        d = Driver(['1 1 0 "A"', "waitfile closed", '7 0 0 "A"'])
        d.wait_output("R t=0 seq=1")      # the first call is done
        emu.close(0)
        d.go("closed")                    # the script goes on
        r = d.result()
    """

    def __init__(self, lines, dll=None, startup=True):
        self.dir = tempfile.mkdtemp(prefix="drv-", dir=OUTPUT)
        self.script = os.path.join(self.dir, "script.txt")
        out = []
        for line in lines:
            words = line.split()
            if len(words) in (2, 3) and words[0] == "waitfile" and \
                    not any(c in words[1] for c in "\\/:"):
                words[1] = winpath(self._signal(words[1]))
                line = " ".join(words)
            out.append(line)
        with open(self.script, "w", newline="") as f:
            f.write("\r\n".join(out) + "\r\n")
        self.out_path = os.path.join(self.dir, "out.txt")
        self._out = open(self.out_path, "wb")
        self.proc = subprocess.Popen(_driver_args(self.script, dll, startup),
                                     stdin=subprocess.DEVNULL, stdout=self._out,
                                     stderr=subprocess.STDOUT)

    def _signal(self, name):
        return os.path.join(self.dir, "signal-" + name)

    def go(self, name):
        open(self._signal(name), "w").close()

    def output(self):
        return read_text(self.out_path)

    def wait_output(self, text, seconds=30):
        """Waits until a line of the output starts with text."""
        def seen():
            return any(line.startswith(text) for line in self.output().splitlines())
        if not wait_for(seen, seconds, 0.1):
            raise RigError("no %r in the driver's output:\n%s" % (text, self.output()))

    def result(self, seconds=120):
        try:
            rc = self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(10)
            rc = None
        self._out.close()
        result = DriverResult(rc, self.output())
        if result.errors:
            raise RigError("call script refused: %s" % result.errors)
        return result

"""The graphics library under Wine, driven by grdriver.exe, which plays the
emulator: session windows of known client sizes, the exports called from a
script, pixels and screenshots read back.

    from grrig import Rig, C
    rig = Rig()
    rig.window(0, 640, 480)            # session 0's window, client 640 x 480
    rig.load(); init = rig.init()      # GR_INIT_DLL with the 26 handles
    rig.setup(0, 640, 480)             # window size + session set-up (active 0)
    rig.batch(0, "0A02 C1 08 0000 0000 0064 0032")   # GRC_DRAWING 0/1 around orders
    p = rig.pixel(0, 320, 240)         # answers are filled in by run()
    rig.screenshot(0, "line")          # $LX_BUILD/test-output/line.png
    rig.run()
    assert p.value == (255, 0, 0)

Every call queues one script line and returns an Answer whose .value is
set by run(): an int for results, an (r, g, b) tuple for a pixel, a list of
rows of such tuples for a rectangle, bytes for a GIN record, (x, y) for
ginxy, (gdi, user, library) counts for gdi(), (pen, brush, rop2, pen type,
brush type) for dcstate().  run() may be called again
for the next script (a new process: the library state starts afresh).
Order bytes and data are hex strings (spaces allowed) or bytes.
"""
import os
import struct
import subprocess
import tempfile
import zlib

BUILD = os.environ.get("LX_BUILD", "")
if os.path.isdir(os.path.join(BUILD, "win")):
    BUILD = os.path.join(BUILD, "win")
DRIVER = os.path.join(BUILD, "tools", "grdriver.exe")
DLL = os.path.join(BUILD, "graphics", "VEXGRAF.DLL")
OUTPUT = os.path.join(BUILD, "test-output")


class C:
    """Command codes of GR_DFT_3179G."""
    WINDOW_SIZE = 0x5709
    SESSION_SETUP = 0x5710
    CLEAR = 0x5714
    AREA_SIZE = 0x5719
    ORDERS = 0x5720
    GIN_SHOW = 0x5750
    GIN_HIDE = 0x5751
    GIN_SET = 0x5752
    GIN_TYPE = 0x5755
    GIN_STEP = 0x5756
    GIN_MOVE = 0x5757
    LOAD_SYMBOLS = 0x5764
    SCROLL = 0x5775
    SET_WINDOW = 0x5776
    DEFAULT_ATTRS = 0x5777
    GIN_VISIBLE = 0x5791
    DRAWING = 0x5792


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def hexof(data):
    if isinstance(data, (bytes, bytearray)):
        return data.hex()
    return "".join(str(data).split())


class DriverError(Exception):
    pass


class Answer:
    def __init__(self, kind):
        self.kind = kind
        self.value = None
        self.line = None

    def __repr__(self):
        return "Answer(%s=%r)" % (self.kind, self.value)


def _rgb(text):
    v = int(text, 16)
    return (v >> 16, (v >> 8) & 0xFF, v & 0xFF)


class Rig:
    def __init__(self, timeout=120):
        self.lines = []
        self.answers = []
        self.timeout = timeout
        self.output = ""
        os.makedirs(OUTPUT, exist_ok=True)

    # ---- the script ----
    def raw(self, line, kind="ok"):
        """Queue one driver line; returns its Answer."""
        a = Answer(kind)
        self.lines.append(line)
        self.answers.append(a)
        return a

    def window(self, session, width, height, x=None, y=None):
        """Session window with the given client size.  Windows are laid out
        side by side unless x, y are given."""
        if x is None:
            x, y = (session % 4) * 660, (session // 4) * 20
        return self.raw("window %d %d %d %d %d" % (session, width, height, x, y))

    def load(self, path=None):
        return self.raw("load" + (" " + path if path else ""))

    def init(self, flag=1):
        return self.raw("init %d" % flag, "result")

    def exit(self):
        return self.raw("exit", "result")

    def cmd(self, code, session, p1=0, p2=0, data=b"\0"):
        """GR_DFT_3179G.  p1/p2 may be 'win' or 'mem' (handles)."""
        return self.raw("cmd %d %d %s %s %s" % (code, session, p1, p2, hexof(data) or "00"),
                        "result")

    def setup(self, session, width, height, cells=1920, active=None):
        """GRC_WINDOW_SIZE then GRC_SESSION_SETUP (data[0] = active)."""
        self.cmd(C.WINDOW_SIZE, session, width, height)
        act = session if active is None else active
        return self.cmd(C.SESSION_SETUP, session, 0, cells, bytes([act & 0xFF]))

    def orders(self, session, data):
        return self.raw("orders %d %s" % (session, hexof(data)), "result")

    def batch(self, session, data):
        """GRC_DRAWING 0, GRC_ORDERS, GRC_DRAWING 1: on the window, or on
        the memory DC after memdc(session)."""
        return self.raw("batch %d %s" % (session, hexof(data)), "result")

    def memdc(self, session, on=True):
        return self.raw("memdc %d%s" % (session, "" if on else " off"))

    def fill(self, session, rgb):
        return self.raw("fill %d %02x%02x%02x" % ((session,) + tuple(rgb)))

    def pixel(self, session, x, y, mem=False):
        return self.raw("%s %d %d %d" % ("mempixel" if mem else "pixel", session, x, y), "pixel")

    def rect(self, session, x, y, w, h, mem=False):
        return self.raw("rect %d %d %d %d %d%s" % (session, x, y, w, h, " mem" if mem else ""),
                        "rect")

    def screenshot(self, session, name, mem=False):
        """A PNG of the client area in $LX_BUILD/test-output/NAME.png."""
        bmp = os.path.join(OUTPUT, name + ".bmp")
        a = self.raw("screenshot %d %s%s" % (session, winpath(bmp), " mem" if mem else ""),
                     "screenshot")
        a.path = os.path.join(OUTPUT, name + ".png")
        a.bmp = bmp
        return a

    def ginsf(self, session, code):
        return self.raw("ginsf %d %d" % (session, code), "record")

    def aidsf(self, code):
        return self.raw("aidsf %d" % code, "record")

    def ginxy(self, session=0):
        return self.raw("ginxy %d" % session, "ginxy")

    def dispstring(self, session, x, y, symbol_set, attribute, text, mem=False):
        return self.raw("dispstring %d %d %d %d %d %s%s" % (
            session, x, y, symbol_set, attribute, hexof(text) or "00", " mem" if mem else ""),
            "result")

    def printchar(self, session, x, y, ch, symbol_set, cell_w, cell_h, mem=False):
        return self.raw("printchar %d %d %d %d %d %d %d%s" % (
            session, x, y, ch, symbol_set, cell_w, cell_h, " mem" if mem else ""), "result")

    def gdi(self):
        return self.raw("gdi", "gdi")

    def dcown(self, session, rop2=None):
        """Selects a pen and a brush of the driver's own and a ROP2 (default
        R2_MASKPEN) into the session's memory DC."""
        return self.raw("dcown %d%s" % (session, "" if rop2 is None else " %d" % rop2))

    def dcstate(self, session):
        """(pen, brush, rop2, pen_type, brush_type) of the memory DC: pen and
        brush are 'own' while the driver's are selected, else 'other'; the
        types are GetObjectType of the driver's objects (0 once deleted)."""
        return self.raw("dcstate %d" % session, "dcstate")

    def pump(self):
        return self.raw("pump")

    def sleep(self, ms):
        return self.raw("sleep %d" % ms)

    # ---- running it ----
    def run(self):
        """Runs the queued script in one driver process and fills in the
        answers; raises DriverError on any error line."""
        if not os.path.exists(DRIVER):
            raise DriverError("no driver at %s (build grdriver)" % DRIVER)
        lines, answers = self.lines, self.answers
        self.lines, self.answers = [], []
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write("\n".join(lines) + "\n")
            script = f.name
        # The answers go through a file: Wine's system processes, which the
        # first program of a fresh prefix starts, would hold a pipe open.
        answers_file = script + ".out"
        try:
            with open(answers_file, "wb") as out_f:
                proc = subprocess.run(["wine", DRIVER, winpath(script)], stdin=subprocess.DEVNULL,
                                      stdout=out_f, stderr=subprocess.DEVNULL,
                                      timeout=self.timeout, cwd=os.path.dirname(DRIVER))
            with open(answers_file, "rb") as in_f:
                self.output = in_f.read().decode("latin-1")
        finally:
            os.unlink(script)
            if os.path.exists(answers_file):
                os.unlink(answers_file)
        out = [l.strip() for l in self.output.splitlines() if l.strip()]
        errors = [l for l in out if l.startswith("error ")]
        if errors:
            raise DriverError("; ".join(errors) + "\nscript:\n" + "\n".join(lines))
        if not out or out[-1] != "done":
            raise DriverError("driver ended early (rc %d): %s" % (proc.returncode,
                                                                 self.output[-2000:]))
        out = out[:-1]
        if len(out) != len(answers):
            raise DriverError("%d answers for %d lines:\n%s" % (len(out), len(answers), self.output))
        for a, line in zip(answers, out):
            a.line = line
            self._parse(a, line.split())
        return answers

    def _parse(self, a, w):
        if a.kind == "result":
            a.value = int(w[1])
        elif a.kind == "pixel":
            a.value = _rgb(w[4])
        elif a.kind == "rect":
            width, height = int(w[4]), int(w[5])
            px = [_rgb(t) for t in w[6:]]
            a.value = [px[r * width:(r + 1) * width] for r in range(height)]
        elif a.kind == "record":
            a.value = bytes.fromhex(w[1])
        elif a.kind == "ginxy":
            a.value = (int(w[1]), int(w[2]))
        elif a.kind == "gdi":
            a.value = tuple(int(t) for t in w[1:4])
        elif a.kind == "dcstate":
            a.value = (w[2], w[3], int(w[4]), int(w[5]), int(w[6]))
        elif a.kind == "screenshot":
            bmp_to_png(a.bmp, a.path)
            os.unlink(a.bmp)
            a.value = a.path
        else:
            a.value = w[0]


def bmp_to_png(bmp, png):
    """A 24-bit bottom-up BMP as a PNG file."""
    with open(bmp, "rb") as f:
        d = f.read()
    off = struct.unpack_from("<I", d, 10)[0]
    w, h = struct.unpack_from("<ii", d, 18)
    row_bytes = (w * 3 + 3) & ~3
    raw = bytearray()
    for y in range(h):
        start = off + (h - 1 - y) * row_bytes
        row = d[start:start + w * 3]
        raw.append(0)
        for i in range(0, w * 3, 3):
            raw += bytes((row[i + 2], row[i + 1], row[i]))

    def chunk(tag, body):
        return (struct.pack(">I", len(body)) + tag + body +
                struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def check(cond, text):
    """Fails the test file with a clear message."""
    if not cond:
        raise AssertionError(text)

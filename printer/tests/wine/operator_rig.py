"""What the main-window and settings-dialog tests share: the language
module's strings, a host that stays connected and does what the test asks
meanwhile, and an operator's view of a modal dialog (find it, read its
controls, click, type, scroll, take its picture).

    host = LiveHost(lu="PRT1")
    with host:
        ... LETRIX32 connects ...
        host.send_scs(scs.text("HELLO") + scs.nl())
        record = host.call(lambda s: s.expect_record())
    with Dialog(lx, 4103, "Layout") as dlg:
        dlg.values()             # {id: (text, enabled, checked)}
        dlg.click_radio(501)
"""
import os
import queue

from lxwine import (MAIN, control_handles, language_strings, message_boxes,
                    probe, wait_for, window_handle)
import tn3270_host as th


BM_CLICK = 0x00F5
WM_CHAR = 0x0102
WM_KEYDOWN = 0x0100
WM_NEXTDLGCTL = 0x0028
VK_NEXT, VK_END, VK_HOME, VK_DOWN, VK_UP = 0x22, 0x23, 0x24, 0x28, 0x26


S = language_strings()


def connected_text():
    """Text 1009 while connected with TN3270E in force."""
    return "%s (%s)" % (S[80], S[84])


def close_message_boxes():
    for box in message_boxes():
        probe("close", "#" + box[0])


class LiveHost:
    """A TN3270E host that negotiates, then runs the calls the test hands
    it (functions of the session) until the printer closes the connection
    or the test is done.  Use as a context manager."""

    def __init__(self, lu=None, delay=0.0, timeout=170):
        self.lu = lu
        self.delay = delay          # seconds before the negotiation starts
        self.calls = queue.Queue()
        self.answers = queue.Queue()
        self.negotiated = None
        self.closed = False
        self.host = th.Host(self.script, addr="127.0.0.1", port=0,
                            timeout=timeout)
        self.port = self.host.port

    def script(self, s):
        if self.delay:
            s.sleep(self.delay)
        self.negotiated = s.negotiate_tn3270e(lu=self.lu)
        while True:
            try:
                fn = self.calls.get_nowait()
            except queue.Empty:
                if s.eof:
                    self.closed = True
                    return
                s.sleep(0.1)
                continue
            if fn is None:
                return
            try:
                self.answers.put((True, fn(s)))
            except Exception as e:          # handed to call()
                self.answers.put((False, e))
                raise

    def call(self, fn, timeout=30):
        """Run fn(session) in the host's thread; returns its result."""
        self.calls.put(fn)
        try:
            ok, value = self.answers.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError("the host did not answer: %s"
                                 % (self.host.error_text or "no error"))
        if not ok:
            raise AssertionError("host: %s: %s" % (type(value).__name__, value))
        return value

    def send_scs(self, data):
        return self.call(lambda s: s.send_record(data, th.DT_SCS_DATA))

    def send_3270(self, data):
        return self.call(lambda s: s.send_record(data, th.DT_3270_DATA))

    def end_job(self):
        return self.call(lambda s: s.send_record(b"", th.DT_PRINT_EOJ))

    def wait_negotiated(self, seconds=15):
        """The result of the TN3270E negotiation, once it is over."""
        return wait_for(lambda: self.negotiated, seconds)

    def wait_closed(self, seconds=15):
        return wait_for(lambda: self.closed, seconds)

    def __enter__(self):
        self.host.start()
        return self

    def __exit__(self, *exc):
        self.calls.put(None)
        self.host.stop()
        return False


def visible_dialogs(title, owner):
    """hwnds of the visible dialogs of this title owned by owner."""
    rc, out = probe("list")
    found = []
    for line in out.splitlines():
        f = line.split("\t")
        if (len(f) >= 6 and f[1] == "#32770" and f[2] == title and f[3] == "1"
                and int(f[5], 16) == owner):
            found.append("#" + f[0])
    return found


class Dialog:
    """A modal dialog opened from a menu command of the main window."""

    def __init__(self, lx, command, title, owner=MAIN):
        self.lx = lx
        self.title = title
        if owner == MAIN:
            if getattr(lx, "main_hwnd", None) is None:
                lx.main_hwnd = window_handle(MAIN)
            self.owner = lx.main_hwnd
        else:
            self.owner = window_handle(owner)
        lx.menu(command)
        probe("wait", title, 15, timeout=30)    # polls without new processes
        found = wait_for(lambda: visible_dialogs(title, self.owner), 15, 0.1)
        if not found:
            raise AssertionError("dialog %r did not open" % title)
        self.w = found[0]
        self.hwnd = int(self.w[1:], 16)
        self._handles = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.is_open():
            close_message_boxes()
            self.cancel()

    def is_open(self):
        return probe("wait", self.w, 0)[0] == 0

    def controls(self):
        """[(id, class, text, enabled, checked)] in the template's order."""
        rc, out = probe("controls", self.w)
        rows = []
        for line in out.splitlines():
            f = line.split("\t")
            if len(f) >= 6:
                text = f[2].replace("\\t", "\t").replace("\\r", "\r") \
                           .replace("\\n", "\n")
                rows.append((int(f[0]), f[1], text, f[4] == "1", f[5]))
        return rows

    def values(self):
        """{id: (text, enabled, checked)} of the numbered controls."""
        return {c[0]: (c[2], c[3], c[4]) for c in self.controls() if c[0] > 0}

    def text(self, control):
        rc, out = probe("text", self.w, control)
        return out.rstrip("\n") if rc == 0 else None

    def texts(self, ids):
        values = self.values()
        return [values[i][0] for i in ids]

    def checked(self, ids):
        """The ids of the marked buttons among ids."""
        values = self.values()
        return [i for i in ids if values[i][2] == "1"]

    def enabled(self, ids):
        values = self.values()
        return {i: values[i][1] for i in ids}

    def handle(self, control):
        if self._handles is None:
            self._handles = control_handles(self.w)
        return self._handles[control]

    def set_text(self, control, text):
        probe("settext", self.w, control, text, check=True)

    def check(self, control, on):
        probe("check", self.w, control, 1 if on else 0, check=True)

    def click(self, control):
        """A push button: its command, as a mouse click sends it."""
        probe("click", self.w, control, check=True)

    def click_radio(self, control):
        """A real click on the button, so an automatic radio button
        clears the others of its group before its parent hears of it."""
        probe("post", self.handle(control), BM_CLICK, 0, 0, check=True)

    def focus(self):
        rc, out = probe("focus", self.w)
        return int(out) if rc == 0 and out.strip() else None

    def focus_on(self, control):
        """Put the focus on a control as Tab would (WM_NEXTDLGCTL)."""
        hwnd = int(self.handle(control)[1:], 16)
        probe("post", self.w, WM_NEXTDLGCTL, hwnd, 1, check=True)
        return wait_for(lambda: self.focus() == control, 5)

    def tab(self):
        probe("post", self.w, WM_NEXTDLGCTL, 0, 0, check=True)

    def type(self, control, characters):
        """Characters typed into a control (WM_CHAR each)."""
        for c in characters:
            probe("post", self.handle(control), WM_CHAR, ord(c), 1, check=True)

    def key(self, control, vk, times=1):
        """A key pressed on a control (a scroll bar, say)."""
        for _ in range(times):
            probe("post", self.handle(control), WM_KEYDOWN, vk, 1, check=True)

    def wait_for(self, predicate, seconds=10):
        return wait_for(predicate, seconds, 0.2)

    def shot(self, name):
        return self.lx.shot(name, window=self.w)

    def rect(self):
        rc, out = probe("rect", self.w)
        return tuple(int(v) for v in out.split())

    def message_boxes(self):
        """(hwnd, title, text) of the message boxes owned by the dialog."""
        return [(b[0], b[1], b[2]) for b in message_boxes()
                if len(b) >= 4 and int(b[3], 16) == self.hwnd]

    def close_box(self, hwnd):
        probe("close", "#" + hwnd, check=True)
        probe("waitgone", "#" + hwnd, 5, timeout=20)

    def ok(self):
        self.click(1)

    def cancel(self):
        if probe("click", self.w, 2)[0] != 0:
            probe("close", self.w)
        self.wait_closed()

    def wait_closed(self, seconds=10):
        gone = probe("waitgone", self.w, seconds, timeout=seconds + 15)[0] == 0
        if not gone:
            raise AssertionError("dialog %r stayed open" % self.title)
        return True

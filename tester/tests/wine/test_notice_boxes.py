"""Notices that come while a notice box is open: they wait and follow one
after another, each in a box of its own, in the order they came.  The
completions are posted to the main window as the library posts them
(registered message, wParam, lParam): 50 of the three kinds while the
first box is up; no box ever opens inside another."""
import sys
import time

from tprig import Tester, tpeek, wait_for


def notice_text(name, w):
    return "%s Received. wParam %04X, lParam %08X" % (name, w, (w << 16) | 0x17)


def post(t, name, first, count):
    rc, _ = tpeek("post", t.main, name, first, count)
    assert rc == 0, "tpeek post %s failed" % name


def main():
    with Tester() as t:
        t.wait_log(1)
        post(t, "WinHLLAPIAsync", 1, 1)
        assert wait_for(lambda: t.boxes(), 15), "no box for the first notice"
        post(t, "WinHLLAPIAsync", 2, 20)
        post(t, "WinHLLAPIAsyncFileTransfer", 22, 20)
        post(t, "XM_SYSTEMCLOSE", 42, 10)
        time.sleep(1.5)            # time enough for boxes to pile up
        assert len(t.boxes()) == 1, t.boxes()

        want = ([notice_text("WinHLLAPIAsync", w) for w in range(1, 22)] +
                [notice_text("WinHLLAPIAsyncFileTransfer", w) for w in range(22, 42)] +
                ["XM_SYSTEMCLOSE Received"] * 10)
        rc, out = tpeek("boxes", t.main, len(want), timeout=240)
        taken = [line.split("\t", 1) for line in out.decode("latin-1").splitlines()]
        assert rc == 0, "boxes missing after %d: %r" % (len(taken), taken[-3:])
        assert [text for _, text in taken] == want, taken
        assert max(int(open_) for open_, _ in taken) == 1, taken
        assert not wait_for(lambda: t.boxes(), 1), "a box more than notices"
        assert len(t.log()) == 1, "a notice wrote to the log"
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

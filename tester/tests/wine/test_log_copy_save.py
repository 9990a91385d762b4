"""The log itself: Edit / Copy puts the taken lines on the clipboard with
CR LF (all of them with no selection, with every line or only the last
one selected; else the selected ones); a new line clears the selection;
File / Save writes the taken lines through the Save dialog, each ending in
one CR LF; Save of an empty log writes no file, Save to a file that
cannot be created (in use elsewhere) writes nothing and reports nothing;
wide lines grow the
horizontal range and Clear leaves it.  No emulator is needed: the library
answers every request without one."""
import os
import subprocess
import sys

from tprig import (TPEEK, clipboard, message_boxes, probe, Tester, wait_for, winpath,
                   work_folder)

SAVE_TITLE = "Save WinHLLAPI Calls to File"


def crlf(lines):
    return "".join(l + "\r\n" for l in lines).encode("latin-1")


def copied(t):
    before = clipboard()
    t.menu(2010)
    return wait_for(lambda: (lambda c: c if c != before else None)(clipboard()), 10)


def save(t, path, replace=False):
    t.menu(1010)
    rc, _ = probe("wait", SAVE_TITLE, 15, timeout=30)
    assert rc == 0, "no Save dialog"
    probe("settext", SAVE_TITLE, 1148, winpath(path), check=True)
    probe("click", SAVE_TITLE, 1, check=True)
    if replace:                 # "File already exists ... replace it?": Yes
        box = wait_for(lambda: [b for b in message_boxes() if "exists" in b[2]], 15)
        assert box, "no question before replacing"
        probe("click", "#" + box[0][0], 6, check=True)
    probe("waitgone", SAVE_TITLE, 15, timeout=30)


def save_to_file_in_use(t, path):
    """Save over a file that another program holds open without sharing:
    the file stays as it was, no box, the tester runs on."""
    with open(path, "rb") as f:
        before = f.read()
    t.after(3030, 3)                # the log now differs from the file
    holder = subprocess.Popen(["wine", TPEEK, "hold", winpath(path), "60000"],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    try:
        assert holder.stdout.readline().strip() == b"held", "tpeek could not hold the file"
        save(t, path, replace=True)
        assert not wait_for(lambda: t.boxes(), 1), "Save reported the failure"
    finally:
        holder.kill()
        holder.wait(10)
    with open(path, "rb") as f:
        assert f.read() == before, "Save changed a file it could not create"
    assert len(t.after(3030, 3)) == 3


def main():
    folder = work_folder("log-copy-save")
    with Tester() as t:
        t.wait_log(1)
        t.after(3030, 3)          # Query System: Call, Exit, the result line
        t.after(3040, 3)          # Query Sessions: Call, Exit, no sessions
        log = t.log()
        assert len(log) == 7, log

        assert copied(t) == crlf(log), "Copy with nothing selected"
        t.select(1, 2)
        t.select(5)
        assert copied(t) == crlf(log[1:3] + log[5:6]), "Copy of lines 1, 2 and 5"
        t.select(0, 6)
        assert copied(t) == crlf(log), "Copy with every line selected"
        t.select(0, 6, on=False)
        t.select(6)               # only the last line: the whole log
        assert wait_for(lambda: [s for s, _ in t.log_items()] == [False] * 6 + [True], 5)
        t.select(0)               # another text on the clipboard first
        copied(t)
        t.select(0, on=False)
        assert copied(t) == crlf(log), "only the last line selected"

        t.select(2, 3)
        t.after(3030, 3)
        assert not any(s for s, _ in t.log_items()), "a new line left the selection"

        log = t.log()
        t.select(0)
        t.select(4)
        path = os.path.join(folder, "two.txt")
        save(t, path)
        assert wait_for(lambda: os.path.exists(path), 10), "Save wrote no file"
        with open(path, "rb") as f:
            assert f.read() == crlf([log[0], log[4]]), "saved selection"
        t.select(0, len(log) - 1, on=False)
        path = os.path.join(folder, "all.txt")
        save(t, path)
        with open(path, "rb") as f:
            assert f.read() == crlf(log), "saved log"
        save_to_file_in_use(t, path)

        extent = t.extent()
        t.menu(3050)              # a long Exit line: Query Session Status
        probe("wait", "Query Session Status", 10, timeout=20)
        probe("click", "Query Session Status", 1, check=True)
        wide = t.wait_log(len(log) + 2)
        assert t.extent() > extent, "the long line left the range as it was"
        assert wide[-1].startswith("Exit: Query Session Status"), wide[-1]
        assert copied(t) == crlf(wide), "Copy of the log with its long line"
        extent = t.extent()
        t.menu(2020)
        assert wait_for(lambda: t.log() == [], 5), "Clear left lines"
        assert t.extent() == extent, "Clear changed the horizontal range"
        path = os.path.join(folder, "empty.txt")
        save(t, path)
        assert not os.path.exists(path), "Save of an empty log wrote a file"
        t.shot("log-cleared.png")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

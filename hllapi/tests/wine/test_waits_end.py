"""Every wait ends when what it waits on is gone: Wait and Get Key at
XM_SESSIONCLOSE and XM_SYSTEMCLOSE, Get Key when its intercept is stopped
or the caller cleans up from inside the wait (another thread starting up
meanwhile gets a slot of its own), TWAIT by the wait clock, a transfer to
a session window that is no more and one whose busy flag sticks."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hlrig import Driver, Emulator, drive_c, read_text, wait_for, write_settings  # noqa: E402

SYSTEM = "VELDOR"
SCALE = 20          # the wait clock: TWAIT's 60 s in 3 s
ENDS_WITHIN = 10    # seconds, generous for a loaded machine
SEND = '90 * 0 "c:\\\\waits\\\\up.bin a:host"'

# (name, the call that waits, what the test does meanwhile, its code)
STEPS = [
    ("wait/session", "4 0 0", "close", 9),
    ("wait/system", "4 0 0", "systemclose", 9),
    ("key/session", '51 8 0 "A"', "close", 9),
    ("key/system", '51 8 0 "A"', "systemclose", 9),
    ("key/stop", '51 8 0 "A"', None, 8),        # Stop Intercept from inside
    ("twait", "4 0 0", None, 5),
    ("xfer/window", SEND, None, 9),             # hwndSession names no window
    ("xfer/busy", SEND, "stuck", 0),            # result there, iXferBusy stays
    ("key/cleanup", '51 8 0 "A"', None, 9),     # Cleanup from inside
]
BEFORE = {
    "key/stop": ['later 300 : 53 1 0 "A"'],
    "twait": ['9 5 0 "TWAIT"'],
    "key/cleanup": ["later 300 : cleanup ; threads 1 1 nocleanup : 20 0 0"],
}


def chosen():
    """The steps named on the command line (default all), in table order."""
    names = sys.argv[1:]
    return [step for step in STEPS if not names or step[0] in names]


def signal(name, when):
    return name.replace("/", "-") + "-" + when


def script():
    lines = ['9 5 0 "LWAIT"']
    for name, call, _, _ in chosen():
        # B mapped too: A's close leaves the emulator found
        lines += ['22 20 0 "B"', '1 1 0 "A"', '50 2 0 "AL"', "echo ready " + name,
                  "waitfile " + signal(name, "go")] + BEFORE.get(name, [])
        lines += ["echo at " + name, call, "echo after " + name,
                  "waitfile " + signal(name, "next")]
    return lines + ["7 0 0", "startup"]


def act(emu, what):
    if what == "close":
        emu.close(0)
    elif what == "systemclose":
        emu.cmd("systemclose")
    elif what == "stuck":
        wait_for(lambda: any(m.name == "STARTTRANSFER" for m in emu.messages()), 10, 0.1)
        emu.set(0, "iXferBusy", 1)
        emu.set(0, "iXferResult", 0)


def main():
    os.environ["HLLAPI_WAIT_CLOCK_SCALE"] = str(SCALE)
    trace = os.path.join(drive_c(), "waits.trc")
    if os.path.exists(trace):
        os.remove(trace)
    write_settings({"System Name": SYSTEM, "Trace": "On", "Trace Filename": "C:\\\\waits.trc"})
    folder = drive_c("waits")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "up.bin"), "wb") as f:
        f.write(b"data\r\n")
    with Emulator("screens_all.txt", system=SYSTEM) as emu:
        hwnd = emu.window(0)["hwnd"]
        d = Driver(script())
        try:
            took = {}
            for name, _, what, _ in chosen():
                d.wait_output("E ready " + name)
                emu.lock(0)
                if name == "xfer/window":
                    emu.set(0, "hwndSession", 0x5A5A)
                emu.messages(clear=True)
                d.go(signal(name, "go"))
                d.wait_output("E at " + name)
                time.sleep(0.5)             # inside the wait now
                started = time.time()
                act(emu, what)
                d.wait_output("E after " + name, ENDS_WITHIN)
                took[name] = time.time() - started
                emu.unlock(0)
                emu.set(0, "hwndSession", hwnd)
                emu.set(0, "iXferBusy", 0)
                if what == "close":
                    emu.cmd("start 0")
                    hwnd = emu.window(0)["hwnd"]
                d.go(signal(name, "next"))
            r = d.result()
        finally:
            if d.proc.poll() is None:
                d.proc.kill()
        ended = [c.rc for c in r.calls if c.fn in (4, 51, 90)]
        assert ended == [code for _, _, _, code in chosen()], (ended, r.text)
        stop = [c.rc for c in r.calls if c.fn == 53]
        assert stop == [0] * ("key/stop" in took), r.text
        if "key/cleanup" not in took:
            print("ok: " + ", ".join("%s %.1f s" % kv for kv in took.items()))
            return
        assert r.cleanups == [(0, 1)] and r.calls[-1].rc == 0xF003, r.text
        slots = re.findall(r"Context created for HLLWin\. Task ([0-9A-F]{4}), Index (\d)",
                           read_text(trace))
        # main thread, the thread started inside the wait, main again
        assert [s for _, s in slots] == ["0", "1", "0"], slots
        assert slots[0][0] == slots[2][0] != slots[1][0], slots
    print("ok: " + ", ".join("%s %.1f s" % kv for kv in took.items()))


if __name__ == "__main__":
    main()

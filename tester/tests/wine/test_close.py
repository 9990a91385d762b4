"""How the tester ends, seen in the library's trace: closing the window
while connected issues Disconnect PS first (also after Reset System, which
grays the items but keeps the letter); File / Exit ends without it; both
end with WinHLLAPICleanup."""
import os
import sys

from tprig import (FIXTURE, Emulator, remove_settings, Tester, wait_for, winpath,
                  work_folder, write_settings)


def trace_of(run, name):
    path = os.path.join(work_folder("close"), name)
    write_settings({"System Name": "VELDOR", "Trace": "On", "Trace Filename": winpath(path)})
    with Emulator(FIXTURE, system="VELDOR") as emu, Tester() as t:
        t.wait_log(1)
        t.connect()
        t.wait_log(9)
        assert emu.field(0, "iConnected") == 1
        run(t)
        assert t.wait_exit(20) == 0, "the tester did not end with 0"
        assert wait_for(lambda: emu.field(0, "iConnected") == 0, 10)
    with open(path, "rb") as f:
        return f.read().decode("latin-1").splitlines()


def disconnect_calls(trace):
    return [l for l in trace if "Call" in l and "Disconnect PS" in l]


def main():
    closed = trace_of(lambda t: t.close(), "close.trc")
    assert len(disconnect_calls(closed)) == 1, "\n".join(closed)

    def reset_then_close(t):
        t.after(4020, 2)
        assert t.menustate(3020) == "grayed"
        t.close()
    closed = trace_of(reset_then_close, "reset.trc")
    assert len(disconnect_calls(closed)) == 1, "\n".join(closed)

    exited = trace_of(lambda t: t.menu(1020), "exit.trc")
    assert disconnect_calls(exited) == [], "\n".join(exited)
    for trace in (closed, exited):
        assert any("WinHLLAPICleanup" in l or "Context deleted" in l for l in trace), trace
    remove_settings()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

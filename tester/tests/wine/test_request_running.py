"""While a request runs inside the library (a 15-second Pause, its wait
clock twice as fast), its dialog's Close, Esc and the main window's
close wait until it returns: the Pause's Exit line is logged, a menu
command posted meanwhile nests no request, and the close is done after."""
import os
import sys
import time

from tprig import (FIXTURE, Emulator, exit_code, probe, remove_settings, Tester,
                   wait_for, winpath, work_folder, write_settings)

os.environ["HLLAPI_WAIT_CLOCK_SCALE"] = "2"
VK_ESCAPE = 0x1B


def start_pause(t, dlg):
    """Pause of 30 half-seconds from the open dialog; the log's length
    before it."""
    dlg.set_text(120, "30")
    before = len(t.log())
    dlg.ok()
    t.wait_log(before + 1)
    return before


def close_during_pause(t, close):
    with t.dialog(8020, "Pause") as dlg:
        before = start_pause(t, dlg)
        close(dlg)
        t.menu(3020)                     # Disconnect PS from the menu
        time.sleep(0.5)
        assert dlg.is_open(), "the dialog closed while its Pause ran"
        assert len(t.log()) == before + 1, t.log()[before:]
        dlg.wait_closed(30)
    lines = t.log()[before:]
    assert len(lines) == 2, lines
    assert lines[0].startswith("Call: Pause  (18)"), lines
    assert lines[1].startswith("Exit: Pause  (18)") and exit_code(lines[1]) == 0, lines


def connected(t):
    t.wait_log(1)
    t.connect()
    t.wait_log(9)


def main():
    with Emulator(FIXTURE, system="VELDOR"), Tester() as t:
        connected(t)
        close_during_pause(t, lambda dlg: dlg.click(2))
        close_during_pause(t, lambda dlg: dlg.key(120, VK_ESCAPE))
        # still connected: the Disconnect PS of the menu did not run
        assert t.menustate(3020) == "enabled"

    # the main window's close: after the Pause, then Disconnect PS
    path = os.path.join(work_folder("request-running"), "close.trc")
    write_settings({"System Name": "VELDOR", "Trace": "On", "Trace Filename": winpath(path)})
    try:
        with Emulator(FIXTURE, system="VELDOR"), Tester() as t:
            connected(t)
            with t.dialog(8020, "Pause") as dlg:
                before = start_pause(t, dlg)
                t.close()
                time.sleep(0.5)
                assert dlg.is_open() and len(t.log()) == before + 1, t.log()[before:]
                assert t.wait_exit(30) == 0, "the tester did not end with 0"
    finally:
        remove_settings()
    with open(path, "rb") as f:
        calls = [l.split(" WinHLLAPI ", 1)[1] for l in f.read().decode("latin-1").splitlines()
                 if " WinHLLAPI (" in l]
    pause = [i for i, c in enumerate(calls) if c.startswith("(18) ")]
    assert len(pause) == 2, calls
    after = calls[pause[0]:]
    assert after[1].startswith("(18) Exit Pause") and after[1].endswith("Rc 0"), after
    assert after[2].startswith("(2) Call Disconnect PS"), after
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

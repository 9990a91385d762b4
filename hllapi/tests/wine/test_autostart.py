"""Automatic session start: through the command line of the emulator
program (its path holds a blank and is quoted), through DDE, and each
failing stage with its code (no profile, a profile name that would change
the command, no program, no emulator in time, letter never known, session
never ready).  The rig's fast wait clock (HLLAPI_WAIT_CLOCK_SCALE) turns
the 30- and 10-second stages into a few seconds."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hlrig  # noqa: E402
from hlrig import (Emulator, RigError, drive_c, read_text, run_driver, winpath,  # noqa: E402
                   write_settings)

SYSTEM = "VELDOR"
FIXTURE = """session C 2
name AUTOC
profile PROFC
session D 3
name NOTREADY
profile PROFD
set iReady1 0
"""


def settings(program, trace):
    keys = {"System Name": SYSTEM, "Auto Start Name": program, "Auto Start Delay": "0",
            "Trace": "On", "Trace Filename": winpath(trace),
            "C": "PROFC", "D": "PROFD", "E": "PROFE", "F": "NOGW", "G": "P(1"}
    more = {name: {"Gateway Name": "GW"} for name in ("PROFC", "PROFD", "PROFE", "P(1")}
    more["NOGW"] = {"Session Name": "X"}
    write_settings(keys, more=more)


def main():
    os.environ["HLLAPI_WAIT_CLOCK_SCALE"] = "10"
    fixture = os.path.join(hlrig.OUTPUT, "autostart-fixture.txt")
    with open(fixture, "w", newline="") as f:
        f.write(FIXTURE.replace("\n", "\r\n"))
    folder = drive_c("h9 auto start")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(hlrig.STANDIN, os.path.join(folder, "standin.exe"))
    hlrig.unmanaged("standin.exe")
    trace = os.path.join(hlrig.OUTPUT, "autostart.trc")
    if os.path.exists(trace):
        os.remove(trace)
    settings("C:\\h9 auto start\\standin.exe", trace)

    emu = Emulator(fixture, system=SYSTEM)
    os.environ["STANDIN_ARGS"] = emu.args()
    try:
        r = run_driver(['1 1 0 "F"', '1 1 0 "G"',    # no profile / unsafe name
                        '1 1 0 "C"',                  # the program is started
                        '1 1 0 "E"',                  # DDE; letter never known
                        '1 1 0 "D"',                  # DDE; never ready
                        '7 0 0'], timeout=150)
        assert emu.attach(10), "no stand-in was started"
        rcs = [c.rc for c in r.calls]
        assert rcs == [9, 9, 0, 9, 9, 0], (rcs, r.text)   # still on C
        text = read_text(trace)
        for stage in (2000, 2006, 2009):
            assert "WinHLLAPI Auto start failed at %d" % stage in text, (stage, text)
        assert text.count("Auto start failed at 2000") == 2, text
        state = {line.split()[1]: line.split()[-1] for line in emu.sessions()}
        assert state == {"C": "alive", "D": "alive"}, state
        assert emu.cmd("dde") == ["[Start Session(PROFE,,,I)]",
                                  "[Start Session(PROFD,,,I)]"], emu.cmd("dde")
        # the started session: C, minimized by the library after Connect
        assert emu.window(2)["iconic"] or not emu.window(2)["visible"], emu.window(2)
    finally:
        emu.stop()

    # No emulator comes: a program that is not one, then no program at all.
    for program, stage in ((winpath(hlrig.CALLDRV), 2004), ("C:\\no such\\emu.exe", 2002)):
        if os.path.exists(trace):
            os.remove(trace)
        settings(program, trace)
        r = run_driver(['1 1 0 "C"'], timeout=60)
        assert [c.rc for c in r.calls] == [9], r.text
        assert "Auto start failed at %d" % stage in read_text(trace), read_text(trace)
    print("ok")


if __name__ == "__main__":
    main()

"""The tester in a short scripted operator session against the emulator
stand-in: connects to a session from the Connect PS list, queries it,
copies part of its screen, sets session parameters, searches, looks at
a field attribute, moves the cursor, converts a position, reads a host
update and the keys the stand-in queued, pauses and disconnects.  Saves a
picture of the log and prints the log's lines."""
import sys

from tprig import FIXTURE, Emulator, Tester
from test_golden_session import session


def main():
    with Emulator(FIXTURE, system="VELDOR") as emu, Tester() as t:
        session(t, emu)
        shot = t.shot("demo-tester.png")
        lines = t.log()
    print("APIPRB32 log (%d lines):" % len(lines))
    for line in lines:
        print("  " + line)
    print("picture of the log: %s" % shot)
    return 0


if __name__ == "__main__":
    sys.exit(main())

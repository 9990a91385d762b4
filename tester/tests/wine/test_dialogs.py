"""The dialogs of the Connect, Set, Copy and Search menus (and the About
box) as the operator first sees them: caption, button 1's caption, the
initial texts and checked buttons, the text limits; a picture of each and
of the main window in test-output/tester.  test_dialogs_host.py does the
same for the other menus and checks the input that issues nothing."""
import sys

import tprig  # noqa: F401  (puts this folder first on the path)
from dialog_table import DIALOGS, run

if __name__ == "__main__":
    sys.exit(run([row for row in DIALOGS if row[0] < 7000]))

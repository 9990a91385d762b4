"""The dialogs of the Transfer, Wait, Misc and PM Window menus as the
operator first sees them (the table and the checks of test_dialogs.py),
with their pictures; then the input that issues nothing: a zero or
non-numeric number, an empty text or letter, in dialogs that stay open and
in ones that close."""
import sys
import time

from tprig import wait_for
from dialog_table import DIALOGS, run


def test_no_request_on_empty_input(t, failures):
    """Empty or zero input issues nothing; the dialogs that stay open stay
    open, the others close."""
    cases = [
        # command, caption, {control: text}, stays open
        (4030, "Set Cursor Location", {119: "0"}, False),
        (5020, "Copy PS to String", {122: "0"}, False),
        (5020, "Copy PS to String", {123: "65536"}, False),   # low 16 bits 0
        (6010, "Find Field Length", {104: ""}, False),
        (6020, "Find Field Position", {103: "x"}, False),
        (6030, "Search Field", {106: ""}, True),
        (6040, "Search PS", {106: "X", 107: "0"}, True),
        (6060, "Query Field Attribute", {126: "0"}, True),
        (5060, "Send Key", {105: ""}, True),
        (8020, "Pause", {120: "0"}, True),
        (9020, "Query Host Update", {121: ""}, False),
        (9110, "Convert Position or RowCol", {131: ""}, False),
        (10040, "PM Window Status", {121: ""}, False),
    ]
    for command, caption, inputs, stays in cases:
        before = len(t.log())
        with t.dialog(command, caption) as dlg:
            for control, text in inputs.items():
                dlg.set_text(control, text)
            dlg.ok()
            time.sleep(0.5)
            if stays:
                if not dlg.is_open():
                    failures.append("%d closed" % command)
            elif not wait_for(lambda: not dlg.is_open(), 5):
                failures.append("%d stayed open" % command)
        if len(t.log()) != before:
            failures.append("%d %r issued %r" % (command, inputs, t.log()[before:]))


if __name__ == "__main__":
    sys.exit(run([row for row in DIALOGS if row[0] >= 7000], test_no_request_on_empty_input,
                 pictures=False))

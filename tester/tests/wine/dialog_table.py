"""Every dialog of the tester as the operator first sees it, for the
dialog tests: its caption, button 1's caption, the initial texts and
checked buttons, the text limits (DIALOGS); check_dialog compares one and
takes its picture (test-output/tester/dialog-ID.png); run checks a set of
them with the tester connected to session A."""
import sys

from tprig import FIXTURE, Emulator, Tester, probe, tpeek, wait_for

# command, caption, button 1, {control: initial text}, checked buttons,
# {control: text limit}
DIALOGS = [
    (3010, "Connect PS", "Connect", {}, [], {}),
    (3050, "Query Session Status", "Query", {121: ""}, [], {121: 1}),
    (4010, "Set Session Parameters", "Set", {102: ""}, [], {102: 127}),
    (4030, "Set Cursor Location", "Set", {119: "1"}, [], {119: 4}),
    (5020, "Copy PS to String", "Copy PS to String", {122: "1", 123: "10"}, [],
     {122: 4, 123: 4}),
    (5030, "Copy String To Field", "Copy String To Field", {125: "", 122: "1"}, [],
     {125: 255, 122: 4}),
    (5040, "Copy String To PS", "Copy String To PS", {125: "", 122: "1"}, [],
     {125: 255, 122: 4}),
    (5060, "Send Key", "Send", {105: ""}, [], {105: 255}),
    (6010, "Find Field Length", "Find Field Length", {103: "1", 104: "  "}, [],
     {103: 4, 104: 2}),
    (6020, "Find Field Position", "Find Field Position", {103: "1", 104: "  "}, [],
     {103: 4, 104: 2}),
    (6030, "Search Field", "Search Field", {106: "", 107: "1"}, [108, 110], {107: 4}),
    (6040, "Search PS", "Search PS", {106: "", 107: "1"}, [108, 110], {107: 4}),
    (6060, "Query Field Attribute", "Query Field Attr", {126: "1"}, [], {126: 4}),
    (7010, "Send a File to the Host", "Send", {116: "", 115: "", 117: ""}, [],
     {116: 127, 115: 63, 117: 63}),
    (7020, "Receive a File from the Host", "Receive", {115: "", 116: "", 117: ""}, [],
     {116: 127, 115: 63, 117: 63}),
    (8010, "Wait", "Wait", {}, [112], {}),
    (8020, "Pause", "Pause", {120: "2"}, [], {120: 4}),
    (9010, "Start Host Notification", "Start Host Notification", {127: " "}, [128],
     {127: 1}),
    (9020, "Query Host Update", "Query Host Update", {121: " "}, [], {121: 1}),
    (9030, "Stop Host Notification", "Stop Host Notification", {121: " "}, [], {121: 1}),
    (9040, "Start Close Intercept", "Start Close Intercept", {127: " "}, [], {127: 1}),
    (9050, "Query Close Intercept", "Query Close Intercept", {121: " "}, [], {121: 1}),
    (9060, "Stop Close Intercept", "Stop Close Intercept", {121: " "}, [], {121: 1}),
    (9070, "Start Keystroke Intercept", "Start Intercept", {127: " "}, [128], {127: 1}),
    (9080, "Get Key", "Get Key", {121: " "}, [], {121: 1}),
    (9090, "Post Intercept Status", "Post Status", {127: " "}, [128], {127: 1}),
    (9100, "Stop Keystroke Intercept", "Stop Intercept", {121: " "}, [], {121: 1}),
    (9110, "Convert Position or RowCol", "Convert Pos/RowCol",
     {131: "AP", 132: "", 133: ""}, [], {131: 2, 132: 4, 133: 4}),
    (9120, "Close Window", "Close Window", {121: " "}, [], {121: 1}),
    (10010, "Connect PS", "Connect", {}, [], {}),
    (10020, "Disconnect PM Window Services", "Disconnect", {121: ""}, [], {121: 1}),
    (10030, "Query PM Window Coordinates", "Query", {121: ""}, [], {121: 1}),
    (10040, "PM Window Status", "PM Window Status",
     {121: "", 136: "", 137: "", 138: "", 139: ""}, [135, 143, 145, 149], {121: 1}),
    (10050, "Change PS Window Name", "Set", {121: "", 155: ""}, [153], {121: 1, 155: 60}),
]

# The check boxes that start unchecked, per dialog.
UNCHECKED = {7010: [118, 156], 7020: [118, 156], 8010: [156], 9010: [156],
             9040: [156], 9070: [156], 10040: [140, 147, 148, 151, 152]}


def limit(dlg, control):
    rc, out = tpeek("limit", dlg.w, control)
    return int(out) if rc == 0 else None


def check_dialog(t, row, failures):
    command, caption, button, texts, checked, limits = row
    with t.dialog(command, caption) as dlg:
        values = dlg.values()
        if values.get(1, ("",))[0] != button:
            failures.append("%d: button 1 %r" % (command, values.get(1)))
        if values.get(2, ("",))[0] not in ("Close", "Cancel"):
            failures.append("%d: button 2 %r" % (command, values.get(2)))
        for control, text in texts.items():
            if values.get(control, (None,))[0] != text:
                failures.append("%d: control %d holds %r, not %r"
                                % (command, control, values.get(control), text))
        radios = [c for c, v in values.items() if v[2] == "1"]
        if sorted(radios) != sorted(checked):
            failures.append("%d: checked %r, not %r" % (command, radios, checked))
        for control, most in limits.items():
            if limit(dlg, control) != most:
                failures.append("%d: control %d takes %r characters, not %d"
                                % (command, control, limit(dlg, control), most))
        for control in UNCHECKED.get(command, []):
            if values.get(control, (0, 0, "?"))[2] != "0":
                failures.append("%d: %d is not an unchecked box" % (command, control))
        if command in (3010, 10010):
            if values[1][1]:
                failures.append("%d: Connect starts enabled" % command)
            if len(dlg.list_lines()) != 2:
                failures.append("%d: list %r" % (command, dlg.list_lines()))
        dlg.shot("dialog-%d.png" % command)
        dlg.cancel()
    return values


def test_about_box(t):
    t.menu(12010)
    box = wait_for(lambda: probe("wait", "About WinHLLAPI Tester", 0)[0] == 0, 10)
    assert box, "no About box"
    rc, out = probe("controls", "About WinHLLAPI Tester")
    assert "WinHLLAPI Tester Application Ver 3.0" in out, out
    t.shot("dialog-about.png", window="About WinHLLAPI Tester")
    probe("click", "About WinHLLAPI Tester", 1, check=True)
    probe("waitgone", "About WinHLLAPI Tester", 10, timeout=20)


def run(rows, extra=None, pictures=True):
    """Checks the dialogs of rows with the tester connected to session A;
    extra(t, failures) runs after them.  Returns the exit code."""
    failures = []
    with Emulator(FIXTURE, system="VELDOR"), Tester() as t:
        t.wait_log(1)
        if pictures:
            t.shot("main-window.png")
            test_about_box(t)
        t.connect()
        t.wait_log(8)
        for row in rows:
            check_dialog(t, row, failures)
        if extra:
            extra(t, failures)
        if pictures:
            t.shot("main-window-connected.png")
    if failures:
        print("\n".join(failures))
        return 1
    print("ok: %d dialogs" % len(rows))
    return 0

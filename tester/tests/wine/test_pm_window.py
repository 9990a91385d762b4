"""The PM Window menu against a stand-in session window: Connect PS from
the same session list enables the window-service items; the coordinates
and the status are decoded; PM Window Status moves and sizes the window
(a checked size wins over a position); Change PS Window Name renames it
and Reset gives the emulator's title back; Disconnect leaves the items
enabled."""
import re
import sys

from tprig import FIXTURE, Emulator, Tester, normalised

PM_ITEMS = [10020, 10030, 10040, 10050]


def request(t, command, caption, letter, actions, new_lines):
    before = len(t.log())
    with t.dialog(command, caption) as dlg:
        dlg.set_text(121, letter)
        for action in actions:
            action(dlg)
        dlg.ok()
        dlg.wait_closed()
    return [normalised(l) for l in t.wait_log(before + new_lines)[before:]]


def window_of(emu, settle):
    """The session window once settle(window) holds."""
    import time
    end = time.time() + 10
    while True:
        w = emu.window(0)
        if settle(w) or time.time() > end:
            return w
        time.sleep(0.2)


def main():
    with Emulator(FIXTURE, system="VELDOR") as emu, Tester() as t:
        t.wait_log(1)
        before = len(t.log())
        with t.dialog(10010, "Connect PS") as dlg:
            assert len(dlg.list_lines()) == 2, dlg.list_lines()
            dlg.double_click_line(0)        # a double click acts as Connect
            dlg.wait_closed()
        lines = [normalised(l) for l in t.wait_log(before + 8)[before:]]
        assert [l.split(",")[0] for l in lines[:6]] == [
            "Call: Query Sessions  (10)", "Exit: Query Sessions  (10)",
            "Call: Query Session Status  (22)", "Exit: Query Session Status  (22)",
            "Call: Query Session Status  (22)", "Exit: Query Session Status  (22)"], lines
        assert lines[6:] == ["Call: Connect PM Services (101), Data: *, Len 1, PsPos 0, ",
                             "Exit: Connect PM Services (101), Data: *, Len 1, PsPos 0, "], lines
        assert all(t.enabled(PM_ITEMS).values()), t.enabled(PM_ITEMS)
        assert not t.enabled([3020])[3020], "Connect PM Services enabled the PS items"

        left, top, right, bottom = emu.window(0)["rect"]
        lines = request(t, 10030, "Query PM Window Coordinates", "A", [], 3)
        assert lines[2] == ("Query PM Window Coordinate Result: PS A, Top %d, Left %d, "
                            "Bottom %d, Right %d" % (top, left, bottom, right)), lines

        lines = request(t, 10040, "PM Window Status", "A", [], 3)
        m = re.match(r"PM Window Status: PS A, Window Status ([0-9A-F]{4}), XPos (\d+), "
                     r"YPos (\d+), XSize (\d+), YSize (\d+), Tile ([0-9A-F]{8})$", lines[2])
        assert m, lines
        assert (int(m.group(2)), int(m.group(3))) == (left, top), lines[2]

        # size and position both checked: only the size goes
        lines = request(t, 10040, "PM Window Status", "A", [
            lambda d: d.click_radio(134), lambda d: d.check(140, True),
            lambda d: d.set_text(138, "500"), lambda d: d.set_text(139, "300"),
            lambda d: d.check(152, True), lambda d: d.set_text(136, "90")], 3)
        assert lines[0] == ("PM Window Status: PS A, Window Status 0001, XPos 0, YPos 0, "
                            "XSize 500, YSize 300"), lines
        assert lines[2] == "Exit: PM Window Status (104), Data: *, Len 16, PsPos 0, ", lines
        w = window_of(emu, lambda w: w["rect"][2] - w["rect"][0] == 500)
        assert w["rect"] == (left, top, left + 500, top + 300), w

        lines = request(t, 10040, "PM Window Status", "A", [
            lambda d: d.click_radio(134), lambda d: d.check(152, True),
            lambda d: d.set_text(136, "40"), lambda d: d.set_text(137, "50")], 3)
        assert lines[0].startswith("PM Window Status: PS A, Window Status 0002, XPos 40, "
                                   "YPos 50,"), lines
        w = window_of(emu, lambda w: w["rect"][:2] == (40, 50))
        assert w["rect"] == (40, 50, 540, 350), w

        lines = request(t, 10050, "Change PS Window Name", "A",
                        [lambda d: d.set_text(155, "MY SESSION")], 2)
        assert lines[0] == "Call: Change PS Window Name (105), Data: *, Len 12, PsPos 0, "
        assert window_of(emu, lambda w: w["title"] == "MY SESSION")["title"] == "MY SESSION"
        lines = request(t, 10050, "Change PS Window Name", "A",
                        [lambda d: d.click_radio(154), lambda d: d.set_text(155, "IGNORED")], 2)
        assert lines[0] == "Call: Change PS Window Name (105), Data: *, Len 4, PsPos 0, "
        title = window_of(emu, lambda w: w["title"] != "MY SESSION")["title"]
        assert title not in ("MY SESSION", "IGNORED"), title

        lines = request(t, 10020, "Disconnect PM Window Services", "A", [], 2)
        assert lines == ["Call: Disconnect PM Services (102), Data: *, Len 0, PsPos 0, ",
                         "Exit: Disconnect PM Services (102), Data: *, Len 0, PsPos 0, "]
        assert all(t.enabled(PM_ITEMS).values()), "Disconnect PM grayed the items"
        # the claim is gone: the library refuses the next window request
        lines = request(t, 10030, "Query PM Window Coordinates", "A", [], 2)
        assert not lines[1].endswith("PsPos 0, "), lines
        t.shot("pm-window.png")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The settings dialogs as an operator meets them: each opens from its menu
command with the profile's values, centred; Cancel changes nothing, OK
changes the session (seen by reopening the dialog and by what the program
then does), Defaults restore the start values in the controls, refused
values are explained and keep the dialog open, the destination choice
enables its controls, the translation-table editor changes what prints,
and Help calls the help viewer with the file and the dialog's context.
A picture of every dialog lands in $LX_BUILD/test-output/dialog-*.png."""
import os
import shutil
import tempfile
import unittest

import lxwine
from lxwine import (EXE, MAIN, Letrix, message_boxes, probe, wait_for,
                    winpath, write_global_ini, write_profile)
from operator_rig import (S, VK_DOWN, VK_NEXT, Dialog, LiveHost,
                          close_message_boxes, connected_text)
import scs
import tn3270_host as th

LU1_BOXES = tuple(range(301, 311))
LU3_BOXES = tuple(range(401, 408))
LAYOUT_RADIOS = (501, 502, 513, 514)
MARGINS = (507, 508, 509, 510)
DESTINATIONS = (601, 602, 603, 604, 605)

# A profile whose every dialog value differs from the start values.
PROFILE = {
    "LU Name": "LUPRT7", "Connect Timeout": 45, "LU Mode": 1,
    "Minimize On Connect": "Off",
    "LU1 Double Spaced": "On", "LU1 Upper Case": "On",
    "LU1 Suppress Initial FF": "Off", "LU1 Append Blank Page": "On",
    "LU1 Discard Transparent": "Off", "LU1 Ignore VCS": "On",
    "LU1 Transparent Is Ascii": "Off", "LU1 Honor Format": 310,
    "LU3 Double Spaced": "Off", "LU3 Upper Case": "On",
    "LU3 Suppress Initial FF": "Off", "LU3 Append Blank Page": "On",
    "LU3 Reset Position on FF": "On", "LU3 Always Honor FF": "On",
    "LU3 Print Empty Lines": "Off",
    "Page Layout Mode": 501, "Columns Per Line": 80, "Lines Per Page": 60,
    "Left Margin": "0.5", "Right Margin": "0.75", "Top Margin": "1",
    "Bottom Margin": "1.25", "Orientation": 514,
    "Logfont": "-16,400,0,0,0,3,2,1,49,Courier New",
    "Destination": 2, "Print Filename Prefix": "C:\\LXDLG.TXT",
    "Page Init String": "\\e(s12H", "Page DeInit String": "^L",
    "Bypass GDI": "On", "Ebcdic to Ascii": " 80 91",
}
# Checked among LU1_BOXES and LU3_BOXES with that profile, and at the start
# values (Defaults).
LU1_PROFILE, LU1_DEFAULT = [301, 302, 304, 306, 310], [303, 309]
LU3_PROFILE, LU3_DEFAULT = [402, 404, 405, 406], [403, 407]
# 16 pixels high on a 96 dpi screen
FONT_501 = S[54].replace("%s", "Courier New").replace("%i", "12")


_unmanaged = None


def setUpModule():
    global _unmanaged
    _unmanaged = lxwine.unmanaged_windows_on()


def tearDownModule():
    lxwine.unmanaged_windows_off(_unmanaged)


class DialogTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lxdlg")
        self.trace = os.path.join(self.dir, "trace.trc")
        write_global_ini({"Trace Filename": winpath(self.trace)})
        self.lx = None

    def tearDown(self):
        if self.lx is not None:
            close_message_boxes()
            self.lx.stop()
        write_global_ini({})
        shutil.rmtree(self.dir, ignore_errors=True)

    # -- helpers ---------------------------------------------------------

    def start(self, host=None, args=(), base=PROFILE, **keys):
        """LETRIX32, with a profile (base, keys) of the host when given."""
        if host is not None:
            profile = {"Host Name": "127.0.0.1", "TCP Port": host.port}
            profile.update(base)
            profile.update(keys)
            path = os.path.join(self.dir, "session.lxp")
            write_profile(path, profile)
            args = ["-p", winpath(path)] + list(args)
        self.lx = Letrix(args)
        self.lx.start()
        self.lx.wait_main()
        if host is not None:
            self.assertEqual(self.lx.wait_text(
                1009, lambda t: t == connected_text(), 20), connected_text())
        return self.lx

    def disconnect(self, host):
        self.lx.menu(4002)
        self.assertEqual(self.lx.wait_text(1009, lambda t: t == S[81], 10), S[81])
        self.assertTrue(host.wait_closed())

    def exit_from_menu(self):
        lx, self.lx = self.lx, None
        self.assertEqual(message_boxes(), [])
        lx.menu(4007)
        self.assertEqual(lx.wait_exit(20), 0)

    def trace_text(self):
        if not os.path.exists(self.trace):
            return ""
        with open(self.trace, "rb") as f:
            return f.read().decode("latin-1")

    def assert_centred_like_main(self, dlg):
        """Both are centred on the screen: their middles coincide."""
        if not hasattr(self, "main_rect"):
            rc, out = probe("rect", MAIN)
            self.main_rect = tuple(int(v) for v in out.split())
        ml, mt, mr, mb = self.main_rect
        left, top, right, bottom = dlg.rect()
        self.assertEqual(left + (right - left) // 2, ml + (mr - ml) // 2)
        self.assertEqual(top + (bottom - top) // 2, mt + (mb - mt) // 2)

    def refused(self, dlg, string_number, field):
        """OK refuses: the message box owned by the dialog, then the focus
        on the field and the dialog still open."""
        dlg.ok()
        boxes = dlg.wait_for(dlg.message_boxes, 10)
        self.assertEqual([(b[1], b[2]) for b in boxes or []],
                         [("Error", S[string_number])])
        dlg.close_box(boxes[0][0])
        self.assertTrue(dlg.wait_for(lambda: dlg.focus() == field, 5),
                        "focus on %s, not %s" % (dlg.focus(), field))
        self.assertTrue(dlg.is_open())

    # -- what each dialog shows ------------------------------------------

    def connect_values(self, dlg, port):
        v = dlg.values()
        self.assertEqual([v[i][0] for i in (221, 222, 224, 223)],
                         ["127.0.0.1", "LUPRT7", str(port), "45"])
        self.assertEqual(dlg.checked([225, 226, 227]), [226])

    def layout_values(self, dlg, mode, columns, lines, margins, orientation,
                      font):
        v = dlg.values()
        self.assertEqual(dlg.checked(LAYOUT_RADIOS), [mode, orientation])
        self.assertEqual([v[504][0], v[506][0]], [columns, lines])
        self.assertEqual([v[i][0] for i in MARGINS], margins)
        dlg.wait_for(lambda: dlg.text(512) == font, 5)     # posted refresh
        self.assertEqual(dlg.text(512), font)
        fit = mode == 502
        self.assertEqual(dlg.enabled([503, 504, 505, 506]),
                         {i: fit for i in (503, 504, 505, 506)})

    def destination_values(self, dlg, checked, file_name, init, deinit,
                           bypass):
        v = dlg.values()
        self.assertEqual(dlg.checked(DESTINATIONS + (613,)),
                         [checked] + ([613] if bypass else []))
        self.assertEqual([v[606][0], v[608][0], v[609][0]],
                         [file_name, init, deinit])
        self.assertEqual(v[614][0], S[55].replace("%s", "LXPDF", 1)
                         .replace("%s", "CUPS:LXPDF", 1))
        self.assertRegex(v[615][0], r"^[^,]+, .+$")

    # -- cases -----------------------------------------------------------

    def test_each_dialog_shows_the_profile_and_cancel_keeps_it(self):
        with LiveHost(lu="LUPRT7") as host:
            lx = self.start(host, args=["-c"])
            self.disconnect(host)       # Connect is offered when idle

            def connect_check(dlg):
                self.connect_values(dlg, host.port)

            def connect_change(dlg):
                dlg.set_text(221, "10.1.2.3")
                dlg.set_text(224, "999")
                dlg.click_radio(225)
                dlg.check(227, True)

            def lu1_check(dlg):
                self.assertEqual(dlg.checked(LU1_BOXES), LU1_PROFILE)

            def lu1_change(dlg):
                for box in (301, 303, 305):
                    dlg.check(box, box != 301)
                dlg.click_radio(308)

            def lu3_check(dlg):
                self.assertEqual(dlg.checked(LU3_BOXES), LU3_PROFILE)

            def lu3_change(dlg):
                dlg.click(910)          # Defaults, then Cancel

            def layout_check(dlg):
                self.layout_values(dlg, 501, "80", "60",
                                   ["0.500", "0.750", "1.000", "1.250"], 514,
                                   FONT_501)

            def layout_change(dlg):
                dlg.click_radio(502)
                dlg.click_radio(513)
                dlg.set_text(504, "100")
                dlg.set_text(507, "2")

            def destination_check(dlg):
                self.destination_values(dlg, 603, "C:\\LXDLG.TXT",
                                        "\\e(s12H", "^L", True)

            def destination_change(dlg):
                dlg.click_radio(605)
                dlg.set_text(606, "C:\\OTHER.TXT")
                dlg.check(613, False)

            def xlat_check(dlg):
                self.assertEqual(dlg.text(718), "USEnglish")
                self.assertEqual(dlg.checked([715, 716]), [715])
                self.assertEqual(dlg.texts(range(701, 714)),
                                 ["", "000", "001", "", "000", "001", "",
                                  "", "000", "001", "", "000", "001"])
                # the profile's change: host code 80 prints as 91
                dlg.key(714, VK_NEXT, 5)
                self.assertTrue(dlg.wait_for(lambda: dlg.text(709) == "080", 5))
                self.assertEqual(dlg.texts([708, 709, 710, 712]),
                                 ["079", "080", "081", "091"])
                self.assertEqual(dlg.text(702), "091")     # the first follows

            def xlat_change(dlg):
                dlg.focus_on(712)
                dlg.type(712, "7")
                dlg.tab()

            def about_check(dlg):
                self.assertEqual(probe("title", dlg.w)[1].strip(), S[7])
                self.assertEqual(dlg.texts(range(200, 206)),
                                 [S[6], S[1], S[2], S[3], S[4], S[5]])

            cases = [
                # command, title, picture, check, change (then Cancel)
                (4001, "Connect", "connect", connect_check, connect_change),
                (4101, "LU1 Settings", "lu1", lu1_check, lu1_change),
                (4102, "LU3 Settings", "lu3", lu3_check, lu3_change),
                (4103, "Layout", "layout", layout_check, layout_change),
                (4104, "Destination", "destination", destination_check,
                 destination_change),
                (4105, "Translation Table", "xlate", xlat_check, xlat_change),
                (4202, S[7], "about", about_check, None),
            ]
            for command, title, picture, check, change in cases:
                with self.subTest(title):
                    with Dialog(lx, command, title) as dlg:
                        self.assert_centred_like_main(dlg)
                        check(dlg)
                        dlg.shot("dialog-%s.png" % picture)
                        if change:
                            change(dlg)
                        dlg.cancel()
                    if change:
                        with Dialog(lx, command, title) as dlg:
                            check(dlg)
                            dlg.cancel()
            # Cancel in Connect started nothing
            self.assertEqual(lx.text(1009), S[81])
            self.assertIn("Resolved 127.0.0.1", self.trace_text())
            self.assertNotIn("10.1.2.3", self.trace_text())
            self.exit_from_menu()

    def test_defaults_and_ok_change_the_session(self):
        with LiveHost(lu="LUPRT7") as first, LiveHost(lu="LUPRT9") as second:
            lx = self.start(first)
            self.assertEqual(lx.menustate(4006)[0], "grayed")    # mode 501
            cases = [
                # command, title, check of the defaults
                (4101, "LU1 Settings", lambda dlg: self.assertEqual(
                    dlg.checked(LU1_BOXES), LU1_DEFAULT)),
                (4102, "LU3 Settings", lambda dlg: self.assertEqual(
                    dlg.checked(LU3_BOXES), LU3_DEFAULT)),
                (4103, "Layout", lambda dlg: self.layout_values(
                    dlg, 502, "132", "66", ["0.25"] * 4, 513, "Courier New")),
                (4104, "Destination", lambda dlg: self.destination_values(
                    dlg, 601, "C:\\LXDLG.TXT", "\\e(s12H", "^L", False)),
            ]
            for command, title, defaults in cases:
                with self.subTest(title):
                    with Dialog(lx, command, title) as dlg:
                        dlg.click(910)
                        defaults(dlg)
                        dlg.ok()
                        dlg.wait_closed()
                    with Dialog(lx, command, title) as dlg:
                        if command == 4103:     # stored as numbers now
                            self.layout_values(dlg, 502, "132", "66",
                                               ["0.250"] * 4, 513,
                                               "Courier New")
                        else:
                            defaults(dlg)
                        dlg.cancel()
            self.assertEqual(lx.menustate(4006)[0], "enabled")   # mode 502

            # Connect: OK stores the fields and connects with them
            self.disconnect(first)
            with Dialog(lx, 4001, "Connect") as dlg:
                dlg.set_text(222, "LUPRT9")
                dlg.set_text(224, str(second.port))
                dlg.set_text(223, "7")
                dlg.click_radio(225)
                dlg.ok()
                dlg.wait_closed()
            self.assertEqual(lx.wait_text(1009, lambda t: t == connected_text(),
                                          20), connected_text())
            self.assertEqual(lx.text(1007), "127.0.0.1 (LUPRT9)")
            self.assertEqual(second.wait_negotiated().requested_lu, "LUPRT9")
            self.assertEqual(second.wait_negotiated().connect_byte, th.E_CONNECT)
            self.disconnect(second)
            with Dialog(lx, 4001, "Connect") as dlg:
                self.assertEqual(dlg.texts([221, 222, 224, 223]),
                                 ["127.0.0.1", "LUPRT9", str(second.port), "7"])
                self.assertEqual(dlg.checked([225, 226, 227]), [225])
                dlg.cancel()
            self.exit_from_menu()

    def test_refused_values_keep_the_dialog_open(self):
        lx = self.start(args=["-c"])
        with Dialog(lx, 4001, "Connect") as dlg:
            self.refused(dlg, 12, 221)                      # empty host
            dlg.set_text(221, "127.0.0.1")
            for port in ("70000", "0"):
                with self.subTest(port=port):
                    dlg.set_text(224, port)
                    self.refused(dlg, 87, 224)
            dlg.cancel()
        self.assertEqual(lx.text(1009), S[81])
        self.assertIn("WinSock Initialized", self.trace_text())   # tracing
        self.assertNotIn("Resolved", self.trace_text())
        with Dialog(lx, 4001, "Connect") as dlg:
            self.assertEqual(dlg.texts([221, 224]), ["", "23"])
            dlg.cancel()

        with Dialog(lx, 4103, "Layout") as dlg:
            dlg.click_radio(514)
            dlg.set_text(507, "1.5")
            for columns, lines, string_number, field in (
                    ("133", "66", 27, 504), ("0", "66", 27, 504),
                    ("132", "133", 28, 506), ("132", "", 28, 506)):
                with self.subTest(columns=columns, lines=lines):
                    dlg.set_text(504, columns)
                    dlg.set_text(506, lines)
                    self.refused(dlg, string_number, field)
            dlg.cancel()
        with Dialog(lx, 4103, "Layout") as dlg:
            self.layout_values(dlg, 502, "132", "66", ["0.250"] * 4, 513,
                               "Courier New")
            dlg.cancel()
        self.exit_from_menu()

    def test_destination_choice_enables_its_controls(self):
        lx = self.start()
        fields = (606, 607, 608, 609, 610, 611, 612, 613)
        cases = [
            # radio, enabled among fields
            (603, {608, 609, 610, 611}),                    # LPT2
            (605, {606, 607, 608, 609, 610, 611}),          # file
            (601, {612, 613}),                              # printer
            (602, {608, 609, 610, 611}),                    # LPT1
        ]
        with Dialog(lx, 4104, "Destination") as dlg:
            for radio, enabled in cases:
                with self.subTest(radio=radio):
                    dlg.click_radio(radio)
                    want = {i: i in enabled for i in fields}
                    self.assertTrue(dlg.wait_for(
                        lambda: dlg.enabled(fields) == want, 5),
                        dlg.enabled(fields))
                    self.assertEqual(dlg.checked(DESTINATIONS), [radio])
            dlg.click(910)                  # Defaults: the printer again
            want = {i: i in (612, 613) for i in fields}
            self.assertTrue(dlg.wait_for(lambda: dlg.enabled(fields) == want, 5))
            self.assertEqual(dlg.checked(DESTINATIONS), [601])
            dlg.cancel()
        self.exit_from_menu()

    def test_editor_change_prints_differently(self):
        out = os.path.join(self.dir, "out.txt")
        with LiveHost() as host:
            lx = self.start(host, base={"Minimize On Connect": "Off",
                                        "Destination": 2})
            with Dialog(lx, 4104, "Destination") as dlg:
                dlg.click_radio(605)
                dlg.set_text(606, winpath(out))
                dlg.ok()
                dlg.wait_closed()
            with Dialog(lx, 4105, "Translation Table") as dlg:
                dlg.click_radio(716)
                self.assertTrue(dlg.wait_for(lambda: dlg.text(702) == "00", 5))
                # PC code 0x41 ("A"), and the host code it becomes follows
                dlg.key(707, VK_NEXT, 4)
                dlg.key(707, VK_DOWN)
                self.assertTrue(dlg.wait_for(lambda: dlg.text(702) == "41", 5))
                self.assertEqual(dlg.texts(range(701, 714)),
                                 ["40", "41", "42", "7C", "C1", "C2", "",
                                  "C0", "C1", "C2", "7B", "41", "42"])
                # host code 0xC1 now prints as 0x5A; G is no hex digit
                self.assertTrue(dlg.focus_on(712))
                dlg.type(712, "G5a")
                dlg.tab()
                self.assertTrue(dlg.wait_for(lambda: dlg.text(712) == "5A", 5),
                                dlg.text(712))
                dlg.shot("dialog-xlate-hex.png")
                dlg.ok()
                dlg.wait_closed()
            host.send_scs(scs.text("A") + scs.nl())
            host.end_job()
            self.assertTrue(wait_for(lambda: os.path.exists(out) and
                                     os.path.getsize(out) >= 3, 15))
            with open(out, "rb") as f:
                self.assertEqual(f.read(), b"Z\r\n")
            self.exit_from_menu()

    def test_help_button_calls_the_viewer(self):
        help_file = winpath(os.path.join(os.path.dirname(EXE), "ENGLISH",
                                         "LETRIX.HLP"))
        lx = self.start(args=["-c"])
        cases = [
            # command, dialog title (None: the main window's Help menu), context
            (4001, "Connect", 110), (4101, "LU1 Settings", 120),
            (4102, "LU3 Settings", 130), (4103, "Layout", 140),
            (4104, "Destination", 150), (4105, "Translation Table", 160),
            (4201, None, 0),
        ]
        for command, title, context in cases:
            with self.subTest(title or "contents"):
                line = "Help %s, context %d" % (help_file, context)
                if title:
                    dlg = Dialog(lx, command, title)
                    dlg.click(911)
                else:
                    dlg = None
                    lx.menu(command)
                # no help file comes with the program: the viewer says so
                boxes = wait_for(lambda: [b for b in message_boxes()
                                          if help_file in b[2]], 20)
                self.assertTrue(boxes, message_boxes())
                probe("click", "#" + boxes[0][0], 7)        # No
                self.assertTrue(wait_for(lambda: line in self.trace_text(), 15),
                                self.trace_text()[-400:])
                if dlg:
                    self.assertTrue(dlg.is_open())
                    dlg.cancel()
        # whatever the viewer left on the screen goes
        rc, listing = probe("list")
        for row in listing.splitlines():
            f = row.split("\t")
            if len(f) > 1 and f[1] == "MS_WINHELP":
                probe("close", "#" + f[0])
        self.assertEqual(probe("waitgone", "class=MS_WINHELP", 10)[0], 0)
        self.exit_from_menu()


if __name__ == "__main__":
    unittest.main()

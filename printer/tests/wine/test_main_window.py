"""The main window as an operator meets it: started with a profile it
connects by itself and shows host, LU and mode; started without one it
stays idle; Hold and Release switch the job buttons; the status line
follows LU1 and LU3 jobs; PA1 and PA2 reach the host; Connect while held
releases first; Disconnect; Exit ends the program with 0; "Minimize On
Connect" and the test page menu follow the profile."""
import os
import shutil
import tempfile
import unittest

import lxwine
from lxwine import (MAIN, Letrix, message_boxes, probe, wait_for, winpath,
                    write_global_ini, write_profile)
from operator_rig import S, Dialog, LiveHost, connected_text
import scs
import tn3270_host as th

JOB_BUTTONS = (1002, 1005, 1006)      # cancel, form feed, new line
PA_BUTTONS = (1003, 1004)


_unmanaged = None


def setUpModule():
    global _unmanaged
    _unmanaged = lxwine.unmanaged_windows_on()


def tearDownModule():
    lxwine.unmanaged_windows_off(_unmanaged)


class MainWindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lxmain")
        self.print_file = os.path.join(self.dir, "print.txt")
        write_global_ini({})
        self.lx = None

    def tearDown(self):
        if self.lx is not None:
            self.lx.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    # -- helpers ---------------------------------------------------------

    def start(self, args_of, host=None, **keys):
        """LETRIX32 with a profile of host and keys; args_of(path) gives
        the command line; without a host no profile is named."""
        args = []
        if host is not None:
            profile = {"Host Name": "127.0.0.1", "TCP Port": host.port,
                       "Minimize On Connect": "Off", "Destination": 4,
                       "Print Filename Prefix": winpath(self.print_file)}
            profile.update(keys)
            path = os.path.join(self.dir, "session.lxp")
            write_profile(path, {k: v for k, v in profile.items()
                                 if v is not None})
            args = args_of(winpath(path))
        self.lx = Letrix(args)
        self.lx.start()
        self.lx.wait_main()
        return self.lx

    def wait_connected(self):
        got = self.lx.wait_text(1009, lambda t: t == connected_text(), 20)
        self.assertEqual(got, connected_text())

    def wait_status(self, want):
        got = self.lx.wait_text(1008, lambda t: t == want, 15)
        self.assertEqual(got, want)

    def enabled(self):
        """{control id: enabled} of the operator buttons."""
        rc, out = probe("controls", MAIN)
        states = {}
        for line in out.splitlines():
            f = line.split("\t")
            if len(f) >= 5 and f[0].isdigit():
                states[int(f[0])] = f[4] == "1"
        return states

    def assert_buttons(self, jobs, pa):
        states = self.enabled()
        self.assertEqual({i: states[i] for i in JOB_BUTTONS},
                         {i: jobs for i in JOB_BUTTONS})
        self.assertEqual({i: states[i] for i in PA_BUTTONS},
                         {i: pa for i in PA_BUTTONS})
        self.assertTrue(states[1001])

    def press_hold(self, want_text):
        self.lx.click(1001)
        self.assertEqual(self.lx.wait_text(1001, lambda t: t == want_text, 10),
                         want_text)

    def exit_from_menu(self):
        lx, self.lx = self.lx, None
        self.assertEqual(message_boxes(), [])
        lx.menu(4007)
        self.assertEqual(lx.wait_exit(20), 0)

    # -- cases -----------------------------------------------------------

    def test_started_with_a_profile_it_connects_by_itself(self):
        cases = [
            # profile named, LU name, Minimize On Connect, Page Layout Mode,
            # host text, minimised, test page menu
            ("first word", lambda p: [p], "LUPRT1", "Off", None,
             "127.0.0.1 (LUPRT1)", "0", "enabled"),
            ("-p", lambda p: ["-p", p], None, "On", 501,
             "127.0.0.1", "1", "grayed"),
        ]
        for name, args_of, lu, minimize, mode, host_text, minimized, \
                test_page in cases:
            # the host answers at once: the connection stands before the
            # window has first been idle
            with self.subTest(name), LiveHost(lu=lu) as host:
                lx = self.start(args_of, host, **{
                    "LU Name": lu, "Minimize On Connect": minimize,
                    "Page Layout Mode": mode})
                self.wait_connected()
                self.assertEqual(lx.text(1007), host_text)
                self.assertEqual(lx.text(1008), S[63])
                self.assertEqual(lx.text(1001), "Hold")
                self.assertEqual(host.wait_negotiated().requested_lu, lu)
                self.assertEqual(lx.menustate(4001)[0], "grayed")
                self.assertEqual(lx.menustate(4002)[0], "enabled")
                self.assertEqual(lx.menustate(4006)[0], test_page)
                wait_for(lambda: probe("minimized", MAIN)
                         [1].strip() == minimized, 5)
                self.assertEqual(probe("minimized", MAIN)
                                 [1].strip(), minimized)
                self.assert_buttons(jobs=False, pa=False)
                if minimized == "0":
                    lx.shot("main-connected.png")
                self.exit_from_menu()
                self.assertTrue(host.wait_closed(), "the connection stayed")

    def test_idle_hold_release_and_connect_while_held(self):
        with LiveHost(lu="LUPRT2") as host:
            lx = self.start(None)
            self.assertEqual(lx.text(1007), "")
            self.assertEqual(lx.text(1009), S[81])
            self.assertEqual(lx.text(1008), S[63])
            self.assertEqual(lx.menustate(4001)[0], "enabled")
            self.assertEqual(lx.menustate(4002)[0], "grayed")
            self.assertEqual(lx.menustate(4006)[0], "enabled")
            self.assert_buttons(jobs=False, pa=False)

            # held: the job buttons work, PA1/PA2 only in an LU3 job
            self.press_hold("Release")
            self.wait_status(S[66])
            self.assert_buttons(jobs=True, pa=False)
            self.press_hold("Hold")
            self.wait_status(S[63])
            self.assert_buttons(jobs=False, pa=False)

            # Connect while held: the hold is released first
            self.press_hold("Release")
            with Dialog(lx, 4001, "Connect") as dlg:
                dlg.set_text(221, "127.0.0.1")
                dlg.set_text(222, "LUPRT2")
                dlg.set_text(224, str(host.port))
                dlg.check(227, False)
                dlg.ok()
                dlg.wait_closed()
            self.wait_connected()
            self.assertEqual(lx.text(1001), "Hold")
            self.assertEqual(lx.text(1007), "127.0.0.1 (LUPRT2)")
            self.assertEqual(lx.text(1008), S[63])
            self.assert_buttons(jobs=False, pa=False)
            self.assertEqual(host.wait_negotiated().requested_lu, "LUPRT2")

            # Disconnect
            lx.menu(4002)
            self.assertEqual(lx.wait_text(1009, lambda t: t == S[81], 10), S[81])
            self.assertEqual(lx.text(1007), "")
            self.assertTrue(host.wait_closed(), "the connection stayed")
            self.assertTrue(wait_for(lambda: lx.menustate(4001)[0] == "enabled", 5))
            self.assertEqual(lx.menustate(4002)[0], "grayed")
            self.exit_from_menu()

    def test_lu1_job_status_hold_feeds_and_cancel(self):
        printing = "%s. LU 1" % S[64]
        with LiveHost() as host:
            lx = self.start(lambda p: [p], host)
            self.wait_connected()
            # the job stays open: no PRINT-EOJ yet
            host.send_scs(scs.text("HELLO") + scs.nl())
            self.wait_status(printing)
            self.assert_buttons(jobs=False, pa=False)

            self.press_hold("Release")
            self.wait_status("%s. LU 1" % S[66])
            self.assert_buttons(jobs=True, pa=False)
            lx.click(1006)                  # new line into the open job
            lx.click(1005)                  # form feed
            # PA keys belong to LU3 jobs: pressed now, nothing is sent
            lx.click(1003)
            host.call(lambda s: s.expect_nothing(1.0))
            lx.click(1002)                  # cancel: held still shows Held
            self.wait_status("%s. LU 1" % S[66])

            self.press_hold("Hold")
            self.wait_status("%s. LU 1" % S[65])
            self.assert_buttons(jobs=False, pa=False)
            # cancelled: the rest of the job is dropped
            host.send_scs(scs.text("DROPPED") + scs.nl())
            host.end_job()
            self.wait_status(S[63])
            with open(self.print_file, "rb") as f:
                self.assertEqual(f.read(), b"HELLO\r\n\r\n\r\x0c")
            self.exit_from_menu()

    def test_lu3_job_pa_keys_reach_the_host(self):
        printing = "%s. LU 3" % S[64]
        write = scs.w(scs.WCC_START_PRINT, scs.text("REPORT"))
        with LiveHost() as host:
            lx = self.start(lambda p: ["-p", p], host)
            self.wait_connected()
            host.send_3270(write)
            self.wait_status(printing)
            self.assert_buttons(jobs=False, pa=False)

            self.press_hold("Release")
            self.wait_status("%s. LU 3" % S[66])
            self.assert_buttons(jobs=True, pa=True)
            for button, aid in ((1003, b"\x6c"), (1004, b"\x6e")):
                lx.click(button)
                record = host.call(lambda s: s.expect_record(timeout=10))
                self.assertEqual((record.data_type, record.data),
                                 (th.DT_3270_DATA, aid), button)
            self.press_hold("Hold")
            self.wait_status(printing)
            self.assert_buttons(jobs=False, pa=False)

            host.end_job()
            self.wait_status(S[63])
            # no LU3 job open: a PA key sends nothing
            lx.click(1003)
            host.call(lambda s: s.expect_nothing(1.0))

            # a held LU3 job ends with the connection: PA1/PA2 go grey
            host.send_3270(write)
            self.wait_status(printing)
            self.press_hold("Release")
            self.assert_buttons(jobs=True, pa=True)
            lx.menu(4002)
            self.assertEqual(lx.wait_text(1009, lambda t: t == S[81], 10), S[81])
            self.wait_status(S[66])
            self.assert_buttons(jobs=True, pa=False)
            self.press_hold("Hold")
            self.wait_status(S[63])
            self.assert_buttons(jobs=False, pa=False)
            self.exit_from_menu()


if __name__ == "__main__":
    unittest.main()

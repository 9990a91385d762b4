"""Start-up and shutdown of LETRIX32 as an operator sees them."""
import os
import shutil
import tempfile
import time
import unittest

from lxwine import (EXE, Letrix, drive_c, message_boxes, probe, wait_for,
                    winpath, write_global_ini, write_profile)


class SpineTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lxspine")
        self.trace = os.path.join(self.dir, "trace.trc")
        write_global_ini({"Trace Filename": winpath(self.trace)})

    def tearDown(self):
        write_global_ini({})
        shutil.rmtree(self.dir, ignore_errors=True)

    def trace_text(self):
        if not os.path.exists(self.trace):
            return ""
        with open(self.trace, "rb") as f:
            return f.read().decode("latin-1")

    def test_missing_module_shows_only_the_built_in_message(self):
        write_global_ini({"NLS": "NOSUCH"})
        # a module planted in the current directory must not be loaded
        planted = os.path.join(self.dir, "NOSUCH")
        os.makedirs(planted)
        shutil.copy(os.path.join(os.path.dirname(EXE), "ENGLISH", "LT32RES.NLS"),
                    planted)
        with Letrix([], cwd=self.dir) as lx:
            boxes = wait_for(message_boxes, 20)
            self.assertEqual(len(boxes), 1, boxes)
            text = boxes[0][2]
            self.assertTrue(text.startswith(
                'Unable to load NLS file "NOSUCH\\LT32RES.NLS". Rc: '), text)
            self.assertTrue(text.endswith(". Program shutdown"), text)
            rc, out = probe("list")
            self.assertNotIn("LXMainWindowClass", out)
            probe("close", "#" + boxes[0][0])
            self.assertEqual(lx.wait_exit(20), 0)

    def test_start_idle_trace_and_exit(self):
        with Letrix(["-c"]) as lx:
            lx.wait_main()
            self.assertEqual(lx.text(1007), "")
            self.assertTrue(lx.text(1009))
            self.assertEqual(lx.menustate(4001)[0], "enabled")
            self.assertEqual(lx.menustate(4002)[0], "grayed")
            self.assertEqual(lx.menustate(4008)[1], "checked")
            self.assertEqual(lx.menustate(4006)[0], "enabled")
            lx.shot("main-idle.png")
            lx.menu(4007)
            self.assertEqual(lx.wait_exit(20), 0)
        lines = self.trace_text().splitlines()
        self.assertTrue(lines, "no trace written")
        last = lines[-1]
        # HH:MM:SS, a blank, then string 26 holding the ctime text
        self.assertRegex(last, r"^\d\d:\d\d:\d\d .*\w{3} \w{3} [ \d]\d "
                               r"\d\d:\d\d:\d\d \d{4}")

    def test_trace_switch_closes_and_reopens(self):
        with Letrix(["-c"]) as lx:
            lx.wait_main()
            lx.menu(4008)                  # off: the file is closed
            wait_for(lambda: lx.menustate(4008)[1] == "unchecked", 10)
            size_off = os.path.getsize(self.trace) if os.path.exists(self.trace) else 0
            lx.menu(4008)                  # on again, with dumps
            wait_for(lambda: lx.menustate(4008)[1] == "checked", 10)
            lx.menu(4007)
            self.assertEqual(lx.wait_exit(20), 0)
        self.assertGreater(os.path.getsize(self.trace), size_off)

    def test_dump_option_traces_the_data(self):
        import tn3270_host as th
        script = [th.negotiate_tn3270e(), th.sleep(1)]
        with th.Host(script, addr="127.0.0.1", port=0, timeout=30) as host:
            profile = drive_c("spine.lxp")
            write_profile(profile, {"Host Name": "127.0.0.1",
                                    "TCP Port": host.port,
                                    "Minimize On Connect": "Off"})
            with Letrix(["C:\\spine.lxp", "-d"]) as lx:
                lx.wait_main()
                host.wait()
                lx.menu(4002)
                lx.menu(4007)
                self.assertEqual(lx.wait_exit(20), 0)
        trace = self.trace_text()
        self.assertIn("Recv completed. Data follows:\r\nFF FD 28 \r\n", trace)
        self.assertIn("Send completed. Data follows:\r\nFF FB 28 \r\n", trace)
        self.assertIn("Session C:\\spine.lxp", trace)

    def test_overlong_first_word_is_cut(self):
        with Letrix(["x" * 300 + ".lxp"]) as lx:
            lx.wait_main()
            # the profile names no host: whatever it says about that
            # is closed before the exit
            time.sleep(3)
            for box in message_boxes():
                probe("close", "#" + box[0])
            lx.menu(4007)
            self.assertEqual(lx.wait_exit(30), 0)


if __name__ == "__main__":
    unittest.main()

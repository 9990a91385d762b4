"""Host print jobs on the byte destinations: a file in drive C, LPT1 to
LPT3 and the raw spooler queue; each compared byte for byte."""
import os
import unittest

import print_rig as rig
from lxwine import MAIN, drive_c, nls_string, probe, wait_for, write_global_ini
import scs

HELLO = [scs.text("HELLO") + scs.nl() + scs.text("WORLD") + scs.nl()]
HELLO_BYTES = b"HELLO\r\nWORLD\r\n"
# ESC ( s 1 2 H FF, the init string of a typical laser printer
INIT = "\\x1b(s12H^L"
INIT_BYTES = b"\x1b(s12H\x0c"
FORM_FEED, NEW_LINE = 1005, 1006


class FileDestinationTest(unittest.TestCase):
    def setUp(self):
        write_global_ini({})
        self.name = "lxjob.txt"
        self.path = drive_c(self.name)
        if os.path.exists(self.path):
            os.remove(self.path)

    def keys(self, **extra):
        keys = rig.profile_keys(4, **{"Print Filename Prefix": "C:\\" + self.name})
        keys.update(extra)
        return keys

    def test_file_jobs(self):
        ff_job = [scs.ff() + scs.text("PAGE") + scs.nl()]
        cases = [
            # name, profile keys, jobs, bytes in the file
            ("plain job", {}, [HELLO], HELLO_BYTES),
            # the host's FF comes as CR FF: the CR stays, the FF goes
            ("initial FF suppressed", {}, [ff_job], b"\rPAGE\r\n"),
            ("initial FF kept", {"LU1 Suppress Initial FF": "Off"}, [ff_job],
             b"\r\x0cPAGE\r\n"),
            # the init string counts as a write: the job's FF is printed
            ("init string, FF after it kept", {"Page Init String": INIT},
             [ff_job], INIT_BYTES + b"\r\x0cPAGE\r\n"),
            ("init and deinit strings", {"Page Init String": "^[E",
                                         "Page DeInit String": "\\e\\x00E"},
             [HELLO], b"\x1bE" + HELLO_BYTES + b"\x1b\x00E"),
            ("malformed init string yields nothing",
             {"Page Init String": "^a", "Page DeInit String": "\\q"},
             [HELLO], HELLO_BYTES),
            ("append blank page", {"LU1 Append Blank Page": "On"}, [HELLO],
             HELLO_BYTES + b"\x0c"),
            ("two jobs appended", {}, [HELLO, [scs.text("MORE") + scs.nl()]],
             HELLO_BYTES + b"MORE\r\n"),
        ]
        for name, extra, jobs, expected in cases:
            with self.subTest(name):
                if os.path.exists(self.path):
                    os.remove(self.path)
                rig.run_jobs(self.keys(**extra), jobs)
                self.assertEqual(rig.read_bytes(self.path), expected)

    def test_existing_file_is_appended_to(self):
        with open(self.path, "wb") as f:
            f.write(b"EARLIER JOB\r\n")
        rig.run_jobs(self.keys(), [HELLO])
        self.assertEqual(rig.read_bytes(self.path), b"EARLIER JOB\r\n" + HELLO_BYTES)

    def test_unopenable_file_prints_nothing_and_says_so_once(self):
        # a directory of that name can be neither opened nor created: the
        # host hears it of each record, the operator once
        os.makedirs(self.path)
        seen = []
        try:
            boxes = rig.run_jobs(self.keys(), [HELLO * 2], seen=seen,
                                 positive=False)
            self.assertTrue(os.path.isdir(self.path))
        finally:
            os.rmdir(self.path)
        texts = [b[1] for b in seen] + [b[2] for b in boxes]
        self.assertEqual(len(texts), 1, texts)
        self.assertTrue(texts[0].startswith(nls_string(90).split("%i")[0]))


class ManualFeedTest(unittest.TestCase):
    """The form feed (1005) and new line (1006) buttons."""

    def setUp(self):
        write_global_ini({})
        self.path = drive_c("lxfeed.txt")
        if os.path.exists(self.path):
            os.remove(self.path)

    def keys(self, destination=4, device="LXPDF", **extra):
        keys = rig.profile_keys(destination, device, **{
            "Print Filename Prefix": "C:\\lxfeed.txt",
            "Page Init String": "INIT", "LU1 Append Blank Page": "On"})
        keys.update(extra)
        return keys

    def test_without_a_job_each_press_is_a_job_of_its_own(self):
        def body(lx):
            lx.click(FORM_FEED)
            lx.click(NEW_LINE)
            # neither init string nor blank page: not a host job
            wait_for(lambda: os.path.exists(self.path) and
                     rig.read_bytes(self.path) == b"\r\x0c\r\n", 10)
        rig.connected_session(self.keys(), body)
        self.assertEqual(rig.read_bytes(self.path), b"\r\x0c\r\n")

    def test_into_the_open_job(self):
        def press(session):
            probe("click", MAIN, FORM_FEED)
            wait_for(lambda: rig.read_bytes(self.path).endswith(b"\r\x0c"), 10)
        rig.run_jobs(self.keys(), [[scs.text("A") + scs.nl(), press,
                                    scs.text("B") + scs.nl()]])
        self.assertEqual(rig.read_bytes(self.path),
                         b"INITA\r\n\r\x0cB\r\n\x0c")

    def test_nothing_on_a_printer_through_gdi(self):
        rig.clear_spool_output()

        def body(lx):
            lx.click(FORM_FEED)
            lx.click(NEW_LINE)
        rig.connected_session(self.keys(0), body)
        self.assertEqual(rig.wait_pdfs(0, 3), [])

    def test_raw_queue(self):
        rig.clear_spool_output()

        def body(lx):
            lx.click(FORM_FEED)
        rig.connected_session(self.keys(0, device="LXRAW", **{"Bypass GDI": "On"}), body)
        self.assertEqual(rig.wait_raw_jobs(1), [b"\r\x0c"])


class LptDestinationTest(unittest.TestCase):
    def test_each_port(self):
        for n in (1, 2, 3):
            with self.subTest(port=n):
                path = rig.empty_lpt(n)
                others = [rig.empty_lpt(m) for m in (1, 2, 3) if m != n]
                keys = rig.profile_keys(n, **{"Page Init String": INIT,
                                              "Page DeInit String": "\\f"})
                rig.run_jobs(keys, [HELLO])
                self.assertEqual(rig.read_bytes(path),
                                 INIT_BYTES + HELLO_BYTES + b"\x0c")
                for other in others:
                    self.assertEqual(rig.read_bytes(other), b"")


class RawQueueTest(unittest.TestCase):
    def setUp(self):
        rig.clear_spool_output()

    def test_raw_jobs(self):
        binary = scs.text("A") + bytes([scs.TRN, 5, 0x01, 0x1B, 0x7F, 0x0C, 0xFF]) + scs.nl()
        cases = [
            # name, profile keys, jobs, bytes of each spooled job
            ("plain job, no init or deinit string",
             {"Page Init String": INIT, "Page DeInit String": "END"},
             [HELLO], [HELLO_BYTES]),
            ("initial FF suppressed", {},
             [[scs.ff() + scs.text("X") + scs.nl()]], [b"\rX\r\n"]),
            ("transparent bytes pass unchanged", {"LU1 Transparent Is Ascii": "On"},
             [[binary]], [b"A\x01\x1b\x7f\x0c\xff\r\n"]),
            ("one spooler job per host job", {},
             [HELLO, [scs.text("TWO") + scs.nl()]], [HELLO_BYTES, b"TWO\r\n"]),
        ]
        for name, extra, jobs, expected in cases:
            with self.subTest(name):
                rig.clear_spool_output()
                keys = rig.profile_keys(0, "LXRAW", **{"Bypass GDI": "On"})
                keys.update(extra)
                rig.run_jobs(keys, jobs)
                self.assertEqual(rig.wait_raw_jobs(len(expected)), expected)
                self.assertEqual(rig.wait_pdfs(0, 1), [])


if __name__ == "__main__":
    unittest.main()

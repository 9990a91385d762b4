"""Print output that fails: a print file another program holds, an LPT
whose writes fail.  The job fails as a whole: its records are answered
negatively, the failure is shown once, and the next job starts clean."""
import os
import subprocess
import tempfile
import threading
import time
import unittest

import print_rig as rig
from lxwine import (BUILD, PREFIX, Letrix, drive_c, language_strings,
                    message_boxes, wait_for, winpath, write_global_ini,
                    write_profile)
import scs
import tn3270_host as th

S = language_strings()
HOLD_FILE = os.path.join(BUILD, "tools", "hold_file.exe")


def shown_as(number, text):
    """Whether a box text is string `number` formatted with an error code."""
    head = S[number].split("%i")[0]
    return text.startswith(head)


class OutputFailureTest(unittest.TestCase):

    def setUp(self):
        write_global_ini({})
        self.dir = tempfile.mkdtemp(prefix="lxfail")

    def run_two_jobs(self, keys, between):
        """Job 1 (two records) while the output fails, between() mends it,
        then job 2.  Returns ([positive of each record], box texts)."""
        failed_done, mended = threading.Event(), threading.Event()
        jobs = [[scs.text("FIRST") + scs.nl(), scs.text("AGAIN") + scs.nl()],
                [scs.text("SECOND") + scs.nl()]]

        def script(s):
            s.negotiate_tn3270e()
            answers = []
            for n, records in enumerate(jobs):
                for record in records:
                    seq = s.send_record(record, th.DT_SCS_DATA,
                                        response_flag=th.RF_ALWAYS_RESPONSE)
                    answers.append(s.expect_response(seq=seq, timeout=30).positive)
                s.send_record(b"", th.DT_PRINT_EOJ)
                if n == 0:
                    failed_done.set()
                    while not mended.is_set():
                        s.sleep(0.1)
            s.expect_closed(timeout=60)
            return answers

        boxes = []
        with th.Host(script, addr="127.0.0.1", port=0, timeout=120) as host:
            profile = os.path.join(self.dir, "job.lxp")
            all_keys = {"Host Name": "127.0.0.1", "TCP Port": host.port}
            all_keys.update(keys)
            write_profile(profile, all_keys)
            with Letrix([winpath(profile)]) as lx:
                lx.wait_main()
                # both records are answered while nobody answers the box
                self.assertTrue(failed_done.wait(60), "job 1 not answered")
                self.assertTrue(wait_for(lambda: message_boxes(), 15), "no box")
                time.sleep(1.0)
                boxes += rig.close_boxes()
                between()
                mended.set()
                rig.ready(lx)
                time.sleep(1.0)
                boxes += rig.close_boxes()
            (answers,), = [s.results for s in host.wait(30)]
        return answers, boxes

    def test_print_file_held_by_another_writer(self):
        name = "lxheld.txt"
        path = drive_c(name)
        if os.path.exists(path):
            os.remove(path)
        holder = subprocess.Popen(["wine", HOLD_FILE, "C:\\" + name],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
        try:
            self.assertEqual(holder.stdout.readline().strip(), b"held")

            def release():
                holder.stdin.close()
                holder.wait(30)

            answers, boxes = self.run_two_jobs(
                rig.profile_keys(4, **{"Print Filename Prefix": "C:\\" + name}),
                release)
        finally:
            if holder.poll() is None:
                holder.kill()
            holder.stdout.close()
        self.assertEqual(answers, [False, False, True])
        self.assertEqual(len(boxes), 1, boxes)
        self.assertTrue(shown_as(90, boxes[0]), boxes)
        # no headless rest of the failed job
        self.assertEqual(rig.read_bytes(path), b"SECOND\r\n")

    def test_failing_write(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        link = os.path.join(PREFIX, "dosdevices", "lpt1")
        if os.path.lexists(link):
            os.remove(link)
        os.symlink("/dev/full", link)         # every write fails: disk full
        good = os.path.join(self.dir, "lpt1.out")

        def mend():
            os.remove(link)
            open(good, "wb").close()
            os.symlink(good, link)

        try:
            answers, boxes = self.run_two_jobs(rig.profile_keys(1), mend)
        finally:
            if os.path.islink(link) and os.readlink(link) == "/dev/full":
                os.remove(link)
        self.assertEqual(answers, [False, False, True])
        self.assertEqual(len(boxes), 1, boxes)
        self.assertTrue(shown_as(89, boxes[0]), boxes)
        self.assertEqual(rig.read_bytes(good), b"SECOND\r\n")


if __name__ == "__main__":
    unittest.main()

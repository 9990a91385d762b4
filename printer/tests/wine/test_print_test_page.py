"""The test page of the main menu (command 4006) on a file and on the PDF
printer, and in the layout mode that prints none."""
import os
import tempfile
import threading
import unittest

import print_rig as rig
from lxwine import (Letrix, drive_c, message_boxes, nls_string, probe,
                    wait_for, winpath, write_global_ini, write_profile)
import tn3270_host as th

TEST_PAGE = 4006
RULER = "".join("....+....%d" % n if n < 10 else "....+...%d" % n
                for n in range(1, 21))
NOTICE = (nls_string(29), nls_string(86))


def font_line(points, margins):
    """String 59 as the program formats it."""
    return nls_string(59) % (("Courier New", points) + tuple(margins))


def expected_page(columns, lines, font_line):
    out = [RULER[:columns], font_line[:columns]]
    code = 33
    for n in range(3, lines + 1):
        if n % 5 == 0:
            prefix = "[%d]" % n
            out.append(prefix + RULER[len(prefix):min(columns, len(RULER))])
        else:
            run = ""
            for _ in range(columns):
                run += chr(code)
                code = 33 if code == 126 else code + 1
            out.append(run)
    return "".join(text + "\r\n" for text in out).encode("ascii")


def print_test_page(keys):
    """Choose the test page; the notice boxes that came up (closed)."""
    def body(lx):
        lx.menu(TEST_PAGE)
        boxes = wait_for(message_boxes, 15)
        for box in boxes or []:
            probe("close", "#" + box[0])
        # still there and answering
        assert lx.text(1008) is not None
        return [tuple(box[1:3]) for box in boxes or []]
    return rig.connected_session(keys, body)


class TestPageTest(unittest.TestCase):
    def setUp(self):
        write_global_ini({})
        self.path = drive_c("testpage.txt")
        if os.path.exists(self.path):
            os.remove(self.path)

    def file_keys(self, **extra):
        keys = rig.profile_keys(4, **{"Print Filename Prefix": "C:\\testpage.txt"})
        keys.update(extra)
        return keys

    def test_on_a_file(self):
        # the chosen font in screen pixels: 13 at 96 dpi is 10 points
        font = font_line(10, (0.25, 0.30, 0.50, 1.00))
        cases = [
            # columns, lines
            (40, 12),
            (132, 66),
            # wider than the ruler: ruler lines stop at its end
            (250, 11),
            # more than the buffer holds: the lines that fit
            (132, 200),
        ]
        for columns, lines in cases:
            with self.subTest(columns=columns, lines=lines):
                if os.path.exists(self.path):
                    os.remove(self.path)
                boxes = print_test_page(self.file_keys(**{
                    "Columns Per Line": columns, "Lines Per Page": lines,
                    "Left Margin": "0.25", "Right Margin": "0.3",
                    "Top Margin": "0.5", "Bottom Margin": "1"}))
                self.assertEqual(boxes, [NOTICE])
                page = rig.read_bytes(self.path)
                expected = expected_page(columns, lines, font)
                if len(expected) > 16000:
                    lines_that_fit = expected[:16000].count(b"\r\n")
                    expected = b"".join(
                        l + b"\r\n" for l in expected.split(b"\r\n")[:lines_that_fit])
                self.assertEqual(page, expected)

    def test_font_mode_prints_nothing(self):
        boxes = print_test_page(self.file_keys(**{"Page Layout Mode": 501}))
        self.assertEqual(boxes, [])
        self.assertFalse(os.path.exists(self.path))

    def test_file_that_cannot_be_opened_is_not_reported_printed(self):
        os.makedirs(self.path)
        try:
            boxes = print_test_page(self.file_keys())
        finally:
            os.rmdir(self.path)
        # the failure, not the notice
        self.assertEqual(len(boxes), 1, boxes)
        self.assertEqual(boxes[0][0], nls_string(73))
        self.assertTrue(boxes[0][1].startswith(nls_string(90).split("%i")[0]), boxes)

    def test_host_job_goes_on_under_the_notice(self):
        # Records that print nothing (an Erase/Write without start print)
        # keep coming while the notice waits for OK: each is answered.
        notice_up, answered = threading.Event(), threading.Event()
        record = b"\xf5\x00\xc8\xc9"

        def script(s):
            s.negotiate_tn3270e()
            while not notice_up.is_set():
                seq = s.send_record(record, th.DT_3270_DATA,
                                    response_flag=th.RF_ALWAYS_RESPONSE)
                s.expect_response(seq=seq, positive=True, timeout=30)
                s.sleep(0.05)
            for _ in range(20):
                seq = s.send_record(record, th.DT_3270_DATA,
                                    response_flag=th.RF_ALWAYS_RESPONSE)
                s.expect_response(seq=seq, positive=True, timeout=10)
            answered.set()
            s.expect_closed(timeout=60)

        def body(lx):
            lx.menu(TEST_PAGE)
            self.assertTrue(wait_for(lambda: [b for b in message_boxes()
                                              if b[2] == NOTICE[1]], 20))
            notice_up.set()
            self.assertTrue(answered.wait(30), "the host waited for the notice")
            self.assertEqual([b[2] for b in message_boxes()], [NOTICE[1]])
            rig.close_boxes()

        with th.Host(script, addr="127.0.0.1", port=0, timeout=120) as host:
            profile = os.path.join(tempfile.mkdtemp(prefix="lxpage"), "p.lxp")
            keys = {"Host Name": "127.0.0.1", "TCP Port": host.port}
            keys.update(self.file_keys())
            write_profile(profile, keys)
            with Letrix([winpath(profile)]) as lx:
                lx.wait_main()
                wait_for(lambda: "Connected" in (lx.text(1009) or ""), 20)
                body(lx)
            host.wait(30)
        self.assertTrue(rig.read_bytes(self.path).startswith(RULER[:132].encode()))

    def test_on_the_printer(self):
        rig.clear_spool_output()
        boxes = print_test_page(rig.profile_keys(0))
        self.assertEqual(boxes, [NOTICE])
        pdf, = rig.wait_pdfs(1)
        pages = rig.pdf_text(pdf)
        self.assertEqual(len(pages), 1)
        lines = [l.strip() for l in pages[0] if l.strip()]
        self.assertEqual(len(lines), 66)
        self.assertEqual(lines[0], RULER[:132])
        points = int(lines[1].split(",")[1].split()[0])
        self.assertEqual(lines[1], font_line(points, (0.25,) * 4).strip())
        self.assertEqual(lines[4], "[5]" + RULER[3:132])
        self.assertEqual(lines[64], "[65]" + RULER[4:132])

    def test_empty_grid_on_the_printer(self):
        # no columns and no lines: nothing to fit, nothing divides by 0
        rig.clear_spool_output()
        boxes = print_test_page(rig.profile_keys(0, **{
            "Columns Per Line": 0, "Lines Per Page": 0}))
        self.assertEqual(boxes, [NOTICE])
        pdf, = rig.wait_pdfs(1)
        self.assertEqual(rig.pdf_pages(pdf), 1)


if __name__ == "__main__":
    unittest.main()

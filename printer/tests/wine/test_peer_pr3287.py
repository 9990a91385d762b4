"""Self-test of peer_pr3287: pr3287 prints small SCS and LU3 jobs from the
test host, and text_lines() normalises printed output.  Needs no Wine.

LX_PEER_BENCH=1 also prints a 20 MB SCS job and reports pr3287's time."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "host"))
import peer_pr3287 as peer  # noqa: E402
import scs  # noqa: E402
import tn3270_host as th  # noqa: E402

T = scs.text
NL = scs.nl()
FF = scs.ff()
PB = peer.PAGE_BREAK
BENCH = os.environ.get("LX_PEER_BENCH") == "1"


class TextLinesTest(unittest.TestCase):
    CASES = [
        # (name, output, keywords, lines)
        ("CR LF and LF end lines", b"A\r\nB\nC\r\n", {}, ["A", "B", "C"]),
        ("blank lines kept, trailing blanks cut",
         b"A  \r\n\r\n   \r\n  B \r\n", {}, ["A", "", "", "  B"]),
        ("last line needs no line end", b"A\r\nB", {}, ["A", "B"]),
        ("a blank last piece is no line", b"A\r\n  ", {}, ["A"]),
        ("FF after a line end", b"A\r\n\x0cB\r\n", {}, ["A", PB, "B"]),
        ("FF ends a line with text", b"A\x0cB", {}, ["A", PB, "B"]),
        ("CR and margin blanks before FF make no line",
         b"A\r\n\r   \x0cB\r\n", {}, ["A", PB, "B"]),
        ("empty page", b"A\r\n\x0c\x0cB\r\n", {}, ["A", PB, PB, "B"]),
        ("initial FFs dropped", b"\x0c\x0cA\r\n\x0c", {}, ["A", PB]),
        ("initial FF kept on request", b"\x0cA\r\n",
         {"drop_initial_ff": False}, [PB, "A"]),
        ("CR overprints", b"ABC\r__\r\n", {}, ["__C"]),
        ("CR and blanks then a character (a backspace)",
         b"ABC\r  _\r\n", {}, ["AB_"]),
        ("overprint can lengthen a line", b"AB\rxyz\r\n", {}, ["xyz"]),
        ("bare LF is a line end by default", b"AB\nCD\r\n", {}, ["AB", "CD"]),
        ("bare LF keeps the column on request", b"AB\nCD\r\nE\r\n",
         {"lf_keeps_column": True}, ["AB", "  CD", "E"]),
        ("column after CR counts from the CR", b"ABCD\rX\nY\r\n",
         {"lf_keeps_column": True}, ["XBCD", " Y"]),
        ("UTF-8", "\u00a2A\r\n".encode("utf-8"), {}, ["\u00a2A"]),
        ("not UTF-8 reads as Latin-1", b"\xa2A\r\n", {}, ["\u00a2A"]),
        ("str input", "A\r\n\fB", {}, ["A", PB, "B"]),
        ("nothing", b"", {}, []),
    ]

    def test_cases(self):
        for name, output, kw, lines in self.CASES:
            with self.subTest(name):
                self.assertEqual(peer.text_lines(output, **kw), lines)


class BindImageTest(unittest.TestCase):
    def test_images(self):
        self.assertEqual(peer.BIND_IMAGE_LU1, th.BIND_IMAGE_LU1)
        lu3 = peer.BIND_IMAGE_LU3
        self.assertEqual(len(lu3), 27)
        self.assertEqual(lu3[:14], peer.BIND_IMAGE_LU1[:14])
        self.assertEqual((lu3[14], lu3[20], lu3[21], lu3[24]),
                         (3, 24, 80, 0x7E))
        alt = peer.bind_image(3, 24, 80, 43, 80)
        self.assertEqual(tuple(alt[20:25]), (24, 80, 43, 80, 0x7F))
        with self.assertRaises(ValueError):
            peer.bind_image(2)


@unittest.skipUnless(peer.available(), "pr3287 is not installed")
class Pr3287Test(unittest.TestCase):
    def check_done(self, res):
        self.assertTrue(res.complete, res.stderr)
        self.assertEqual(res.jobs, 1)
        self.assertEqual(res.negative, 0)
        self.assertEqual(len(res.responses), res.records)
        self.assertGreater(res.seconds, 0)
        self.assertLess(res.seconds, 10)
        # the output was all there when the job counted as complete
        self.assertEqual(res.size_at_done, len(res.output))

    def test_scs_job(self):
        job = [scs.shf(80, 1, 80, [11]) + T("FIRST LINE") + NL +
               T("A") + scs.ht() + T("TAB") + NL + NL +
               T("TRAILING   ") + NL + FF + T("PAGE TWO") + NL,
               T("SECOND ") + T("RECORD") + NL + FF]
        res = peer.run_pr3287(job, th.DT_SCS_DATA)
        self.check_done(res)
        self.assertEqual(peer.text_lines(res.output), [
            "FIRST LINE", "A         TAB", "", "TRAILING", PB, "PAGE TWO",
            "SECOND RECORD", PB])
        # -crlf: every line ends in CR LF
        self.assertEqual(res.output.count(b"\n"), res.output.count(b"\r\n"))
        self.assertTrue(res.output.startswith(b"FIRST LINE\r\n"))

    def test_lu3_jobs(self):
        cases = [
            ("formatted, line length 80",
             scs.ew(scs.WCC_START_PRINT | scs.WCC_LL_80, T("HELLO WORLD"),
                    scs.sba(80), T("LINE 2"), scs.sba(245), T("LINE 4")),
             ["HELLO WORLD", "LINE 2", "", "     LINE 4"]),
            ("formatted, line length 40, text wraps",
             scs.ew(scs.WCC_START_PRINT | scs.WCC_LL_40, T("X" * 50),
                    scs.sba(120), T("Y")),
             ["X" * 40, "X" * 10, "", "Y"]),
            ("unformatted, NL orders",
             scs.ew(scs.WCC_START_PRINT, T("ONE"), bytes([scs.NL]), T("TWO"),
                    bytes([scs.NL, scs.NL]), T("FOUR")),
             ["ONE", "TWO", "", "FOUR"]),
        ]
        for name, record, lines in cases:
            with self.subTest(name):
                res = peer.run_pr3287([record], th.DT_3270_DATA)
                self.check_done(res)
                self.assertEqual(peer.text_lines(res.output), lines)

    def test_lu_name_and_bytes_job(self):
        job = b"".join(T("LINE %04d" % k) + NL for k in range(1000))
        res = peer.run_pr3287(job, th.DT_SCS_DATA, lu="PRT01")
        self.check_done(res)
        self.assertEqual(res.requested_lu, "PRT01")
        self.assertGreater(res.records, 1)    # cut into 4000-byte records
        self.assertEqual(peer.text_lines(res.output),
                         ["LINE %04d" % k for k in range(1000)])

    def test_run_pr3287_job(self):
        out, seconds = peer.run_pr3287_job([T("OK") + NL])
        self.assertEqual(out, b"OK\r\n")
        self.assertGreater(seconds, 0)

    def test_nothing_printed_without_bind(self):
        for data_type, record in (
                (th.DT_SCS_DATA, T("LOST") + NL),
                (th.DT_3270_DATA, scs.ew(scs.WCC_START_PRINT, T("LOST")))):
            with self.subTest(data_type=data_type):
                res = peer.run_pr3287([record], data_type, bind=False,
                                      settle=0.4)
                self.assertEqual(res.output, b"")
                self.assertFalse(res.complete)
                self.assertIsNone(res.seconds)
                self.assertEqual(res.responses, [])

    def test_job_ends_with_the_connection(self):
        res = peer.run_pr3287([T("NO EOJ") + NL], th.DT_SCS_DATA, eoj=False)
        self.check_done(res)
        self.assertEqual(peer.text_lines(res.output), ["NO EOJ"])

    def test_big_scs_job(self):
        mb = 20.0 if BENCH else 0.3
        job, lines = peer.scs_bench_job(mb, line_length=100,
                                        lines_per_page=60)
        res = peer.run_pr3287(job, th.DT_SCS_DATA,
                              timeout=300 if BENCH else 30)
        out, seconds = res.output, res.seconds
        self.assertIsNotNone(seconds)
        self.assertEqual(res.size_at_done, len(out))
        self.assertEqual(res.negative, 0)
        got = peer.text_lines(out)
        pages = lines // 60
        self.assertEqual(got.count(PB), pages)
        self.assertEqual(len(got), lines + pages)
        # the job itself, read as text: NL (U+0085 in cp037) ends a line
        want = peer.text_lines(job.decode("cp037").replace("\x85", "\r\n"))
        self.assertEqual(got, want)
        if BENCH:
            print("\npr3287: %.1f MB SCS (%d lines, %d pages) in %.3f s, "
                  "%.1f MB/s" % (len(job) / 1e6, lines, pages, seconds,
                                 len(job) / 1e6 / seconds), file=sys.stderr)


if __name__ == "__main__":
    unittest.main()

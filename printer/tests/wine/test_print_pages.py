"""Host print jobs drawn through GDI on the PDF queue: pages, lines,
fitting, margins, cutting at the right edge and overprinting, each read
back from the PDF."""
import unittest

import print_rig as rig
from lxwine import write_global_ini
import scs
import tn3270_host as th

LETTER_WIDTH, LETTER_HEIGHT = 612.0, 792.0
QUARTER_INCH = 18.0
ALPHABET = "".join(chr(65 + i % 26) for i in range(132))


def line(text):
    return scs.text(text) + scs.nl()


def print_pdfs(keys, jobs, seen=None):
    """Print the jobs on LXPDF; the PDF of each job."""
    rig.clear_spool_output()
    all_keys = rig.profile_keys(0)
    all_keys.update(keys)
    rig.run_jobs(all_keys, jobs, seen=seen)
    return rig.wait_pdfs(len(jobs))


class PagesTest(unittest.TestCase):
    def setUp(self):
        write_global_ini({})

    def test_page_count_and_text(self):
        three_pages = [line("FIRST") + line("SECOND") + scs.ff() + line("PAGE TWO")
                       + scs.ff() + line("PAGE THREE")]
        starts_with_ff = [scs.ff() + line("TEXT")]
        cases = [
            # name, profile keys, job records, text of each page
            ("form feeds break pages; no init string on a printer",
             {"Page Init String": "INIT", "Page DeInit String": "DEINIT"},
             three_pages, [["FIRST", "SECOND"], ["PAGE TWO"], ["PAGE THREE"]]),
            ("initial FF suppressed", {}, starts_with_ff, [["TEXT"]]),
            ("initial FF printed", {"LU1 Suppress Initial FF": "Off"},
             starts_with_ff, [[], ["TEXT"]]),
            ("append blank page", {"LU1 Append Blank Page": "On"},
             [line("TEXT")], [["TEXT"], []]),
            # the last FF already ended the page: one blank page, not two
            ("append blank page after a final FF", {"LU1 Append Blank Page": "On"},
             [line("TEXT") + scs.ff()], [["TEXT"], []]),
            # a line left without its line end is drawn and its page ended
            ("last line without a line end", {}, [scs.text("TEXT")], [["TEXT"]]),
            ("last line without a line end, blank page appended",
             {"LU1 Append Blank Page": "On"}, [scs.text("TEXT")], [["TEXT"], []]),
            ("form feed on an empty page makes no page", {},
             [line("ONE") + scs.ff() + scs.ff() + line("TWO")], [["ONE"], ["TWO"]]),
            # LU1 flags do not apply to an LU3 job
            ("LU3 job with LU3 append blank page",
             {"LU3 Append Blank Page": "On", "LU1 Append Blank Page": "Off"},
             [(th.DT_3270_DATA, scs.ew(scs.WCC_START_PRINT | scs.WCC_LL_80,
                                       scs.text("LU3 TEXT")))],
             [["LU3 TEXT"], []]),
        ]
        for name, keys, records, pages in cases:
            with self.subTest(name):
                pdf, = print_pdfs(keys, [records])
                self.assertEqual(rig.pdf_pages(pdf), len(pages))
                text = [[l.strip() for l in page if l.strip()]
                        for page in rig.pdf_text(pdf)]
                self.assertEqual(text, pages)

    def test_font_height_0_prints_readable_text(self):
        # a hand-edited Logfont of height 0, and more columns than fit on
        # the page: the smallest readable height stands in
        cases = [
            ("Logfont height 0", {"Page Layout Mode": 501,
                                  "Logfont": "0,400,0,0,0,3,2,1,49,Courier New"}),
            ("5000 columns", {"Columns Per Line": 5000, "Lines Per Page": 66}),
        ]
        for name, keys in cases:
            with self.subTest(name):
                pdf, = print_pdfs(keys, [[line("READABLE")]])
                text = [l.strip() for page in rig.pdf_text(pdf) for l in page
                        if l.strip()]
                self.assertEqual(text, ["READABLE"])

    def test_document_names_carry_the_lu_type(self):
        lu1, lu3 = print_pdfs({}, [
            [line("ONE")],
            [(th.DT_3270_DATA, scs.ew(scs.WCC_START_PRINT, scs.text("THREE")))]])
        self.assertIn("LU1", rig.pdf_info(lu1).get("Title", "") + lu1)
        self.assertIn("LU3", rig.pdf_info(lu3).get("Title", "") + lu3)

    def test_fit_132_by_66_on_letter(self):
        # 140 lines: 66, 66 and 8 on three pages
        pdf, = print_pdfs({"Columns Per Line": 132, "Lines Per Page": 66},
                          [[line(ALPHABET) for _ in range(140)]])
        pages = rig.pdf_words(pdf)
        self.assertEqual([len(words) for _, _, words in pages], [66, 66, 8])
        width, height, words = pages[0]
        self.assertEqual((width, height), (LETTER_WIDTH, LETTER_HEIGHT))
        self.assertTrue(all(w[4] == ALPHABET for w in words))
        # inside the margins
        self.assertGreaterEqual(min(w[0] for w in words), QUARTER_INCH - 0.5)
        self.assertLessEqual(max(w[2] for w in words), width - QUARTER_INCH + 0.5)
        self.assertGreaterEqual(words[0][1], QUARTER_INCH - 0.5)
        self.assertLessEqual(words[-1][3], height - QUARTER_INCH + 0.5)
        # the largest font that fits: a pixel more would not (the font
        # grows by 1/600 inch steps, so the page is nearly filled one way)
        used_width = max(w[2] for w in words) - min(w[0] for w in words)
        pitch = (words[-1][1] - words[0][1]) / 65
        self.assertGreater(max(used_width / (width - 2 * QUARTER_INCH),
                               pitch * 66 / (height - 2 * QUARTER_INCH)), 0.95)
        # the height left over is spread: even line pitch, the page filled
        gaps = [b[1] - a[1] for a, b in zip(words, words[1:])]
        self.assertLess(max(gaps) - min(gaps), 0.2)
        self.assertGreater(pitch * 66, (height - 2 * QUARTER_INCH) * 0.98)

    def test_landscape(self):
        keys = rig.printer_keys("LXPDF", rig.LANDSCAPE)
        keys["Orientation"] = 514
        pdf, = print_pdfs(keys, [[line("WIDE")]])
        info = rig.pdf_info(pdf)
        size = [float(v) for v in info["Page size"].split()[0:3:2]]
        rotated = info.get("Page rot", "0") in ("90", "270")
        # a landscape page: wider than high, or a tall page turned
        self.assertTrue(rotated == (size[0] < size[1]), info)

    def test_margins(self):
        cases = [
            # name, Units, margin text, left edge of the text in points
            ("inches", 0, "1", 72.0),
            # millimetres are turned into inches: 5 mm, not 5 inches (which
            # would leave no room for a single character)
            ("millimetres", 1, "5", 5 / 25.4 * 72),
        ]
        for name, units, margin, left in cases:
            with self.subTest(name):
                keys = {"Units": units}
                for side in ("Left", "Right", "Top", "Bottom"):
                    keys[side + " Margin"] = margin
                pdf, = print_pdfs(keys, [[line("MARGIN")]])
                (width, height, words), = rig.pdf_words(pdf)
                self.assertEqual([w[4] for w in words], ["MARGIN"])
                self.assertAlmostEqual(words[0][0], left, delta=1.0)
                self.assertAlmostEqual(words[0][1], left, delta=3.0)

    def test_line_wider_than_the_page_is_cut(self):
        # font as chosen, large: about 30 characters fit on a line
        keys = {"Page Layout Mode": 501, "Logfont": "-32,400,0,0,0,3,2,1,49,Courier New"}
        digits = "0123456789" * 6
        pdf, = print_pdfs(keys, [[line(digits) + line("NEXT")]])
        (width, height, words), = rig.pdf_words(pdf)
        self.assertEqual(len(words), 2, words)
        first = words[0][4]
        self.assertTrue(digits.startswith(first), first)
        self.assertLess(len(first), len(digits))
        self.assertGreater(len(first), 20)
        # drawn no further than the right edge of the page
        self.assertLessEqual(words[0][2], width)
        self.assertEqual(words[1][4], "NEXT")

    def test_lf_continues_at_the_column(self):
        pdf, = print_pdfs({}, [[scs.text("LEFT") + scs.lf() + scs.text("RIGHT")
                                + scs.nl()]])
        (width, height, words), = rig.pdf_words(pdf)
        left, right = words
        self.assertEqual((left[4], right[4]), ("LEFT", "RIGHT"))
        self.assertGreater(right[1], left[1])               # one line lower
        self.assertAlmostEqual(right[0], left[2], delta=0.5)  # where LEFT ended

    def test_overprinting_keeps_what_was_printed(self):
        # blanks printed over text after a CR: the text stays visible
        pdf, = print_pdfs({}, [[scs.text("MMMMMMMM") + scs.cr() + scs.text(" " * 8)
                                + scs.nl()]])
        self.assertEqual(rig.pdf_text(pdf), [["MMMMMMMM"]])
        self.assertGreater(rig.dark_pixels(pdf, 1, 150), 100)

    def test_printer_that_cannot_be_opened(self):
        seen = []
        rig.clear_spool_output()
        keys = rig.profile_keys(0, "NOSUCHPRINTER")
        # the host hears of it, the operator is told once
        boxes = rig.run_jobs(keys, [[line("LOST"), line("LOST")]], seen=seen,
                             positive=False)
        seen += [tuple(b[1:3]) for b in boxes]
        self.assertEqual(seen, [("Print Job Error", "The printer could not be opened.")])
        self.assertEqual(rig.wait_pdfs(0, 2), [])


if __name__ == "__main__":
    unittest.main()

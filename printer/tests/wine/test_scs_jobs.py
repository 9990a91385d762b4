"""LU1 (SCS) jobs end to end: the test host sends SCS records to LETRIX32
under Wine, which prints them into a print file ("Destination" 4); the
file is read back byte for byte after every job.

The profiles set a page init string "<J>" and a page deinit string "</J>",
so that the file shows where each job was opened and where it was closed.
Each test class starts LETRIX32 once and plays all its cases as jobs of one
session (or of two sessions in a row on the same host), so that the whole
file takes a few program starts."""
import os
import queue
import shutil
import tempfile
import threading
import time
import unittest

from lxwine import (MAIN, Letrix, message_boxes, probe, wait_for, winpath,
                    write_global_ini, write_profile)
import scs
import tn3270_host as th

T = scs.text
NL = scs.nl()
OPEN, CLOSE = b"<J>", b"</J>"
COLUMNS = 80
HOST_SECONDS = 170          # bound of one host session


def job_bytes(body):
    """What one host job leaves in the file."""
    return OPEN + body + CLOSE


class HostLine:
    """The host end of one connection, driven from the test: run(fn) has
    fn(session) done on the host's thread and returns its result; start(fn)
    does the same without waiting (result() of the returned handle waits).
    """

    def __init__(self, tn3270e=True):
        self.tn3270e = tn3270e
        self.todo = queue.Queue()
        self.ready = threading.Event()
        self.session = None

    def script(self, session):
        self.session = session
        if self.tn3270e:
            session.negotiate_tn3270e()
        else:
            session.negotiate_tn3270()
        self.ready.set()
        while True:
            item = self.todo.get()
            if item is None:
                return True
            fn, box, done = item
            try:
                box.append((True, fn(session)))
            except BaseException as e:      # handed to the test, then raised
                box.append((False, e))
                done.set()
                raise
            done.set()

    def start(self, fn):
        box, done = [], threading.Event()
        self.todo.put((fn, box, done))

        class Pending:
            @staticmethod
            def result(timeout=60):
                if not done.wait(timeout):
                    raise AssertionError("the host did not finish a step")
                ok, value = box[0]
                if not ok:
                    raise value
                return value
        return Pending

    def run(self, fn, timeout=60):
        return self.start(fn).result(timeout)

    def finish(self):
        self.todo.put(None)


# ---- host steps ------------------------------------------------------------

def records_answered(records, data_type=th.DT_SCS_DATA, seqs=None):
    """Send the records one by one, each with ALWAYS-RESPONSE; each must be
    answered positively with its own sequence number before the next.
    seqs: the sequence numbers to use (default: the host's next ones)."""
    def step(s):
        for k, data in enumerate(records):
            seq = s.next_seq() if seqs is None else seqs[k]
            s.send_record(data, data_type, seq=seq,
                          response_flag=th.RF_ALWAYS_RESPONSE)
            s.expect_response(seq=seq, positive=True)
    return step


def end_by(how):
    """The host's end of a job: PRINT-EOJ, UNBIND or IAC AO."""
    def step(s):
        if how == "eoj":
            s.send_record(b"", th.DT_PRINT_EOJ)
        elif how == "unbind":
            s.send_record(b"", th.DT_UNBIND)
        elif how == "ao":
            s.send(bytes([th.IAC, th.AO]))
        else:
            raise ValueError(how)
    return step


def job(records, how="eoj"):
    def step(s):
        records_answered(records)(s)
        end_by(how)(s)
    return step


# The same two jobs under LU1 Honor Format 309 and 310: a format and a
# position set in one record, and what the next record does with them.
# Under 310 the margins of the second job stay set after it, so it comes
# last.
HONOR_FORMAT_RECORDS = [
    ("line count", [scs.vcs(1) + T("A") + NL, scs.vcs(2) + T("B") + NL]),
    ("margins", [scs.shf(30, 3) + T("A") + NL + T("B"),
                 T("C") + NL + T("D" * 30) + NL]),
]
HONOR_FORMAT_OUTPUT = {
    309: [b"\x0cA\r\n" + b"\n" * 4 + b"B\r\n",
          b"A\r\n  BC\r\n" + b"D" * 30 + b"\r\n"],
    310: [b"\x0cA\r\n" + b"\n" * 3 + b"B\r\n",
          b"A\r\n  BC\r\n  " + b"D" * 28 + b"\r\n  DD\r\n  "],
}
HONOR_FORMAT_CASES = {
    mode: [(name, records, body) for (name, records), body in
           zip(HONOR_FORMAT_RECORDS, HONOR_FORMAT_OUTPUT[mode])]
    for mode in HONOR_FORMAT_OUTPUT}


# ---- the printer -------------------------------------------------------------

class ScsJobTest(unittest.TestCase):
    """One LETRIX32 for the whole class, printing into a file of its own."""

    PROFILE = {}                 # the class's own profile keys
    SESSIONS = [True]            # one entry per host session: TN3270E or not

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="lxscs")
        cls.print_file = os.path.join(cls.dir, "print.txt")
        cls.trace = os.path.join(cls.dir, "trace.trc")
        write_global_ini({"Trace Filename": winpath(cls.trace)})
        cls.lines = [HostLine(tn3270e) for tn3270e in cls.SESSIONS]
        cls.host = th.Host(scripts=[line.script for line in cls.lines],
                           addr="127.0.0.1", port=0, timeout=HOST_SECONDS)
        cls.host.start()
        keys = {"Host Name": "127.0.0.1", "TCP Port": cls.host.port,
                "Minimize On Connect": "Off", "Destination": 4,
                "Print Filename Prefix": winpath(cls.print_file),
                "Columns Per Line": COLUMNS,
                "Page Init String": OPEN.decode(),
                "Page DeInit String": CLOSE.decode()}
        keys.update(cls.PROFILE)
        profile = os.path.join(cls.dir, "scs.lxp")
        write_profile(profile, keys)
        cls.lx = Letrix(["-p", winpath(profile), "-c"])
        cls.lx.start()
        cls.line = cls.lines[0]
        cls.seen = 0             # bytes of the file already looked at
        try:
            cls.lx.wait_main()
            if not cls.line.ready.wait(30):
                raise AssertionError("LETRIX32 did not negotiate with the host")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        for line in cls.lines:
            line.finish()
        boxes = message_boxes()
        for box in boxes:
            probe("close", "#" + box[0])
        if cls.lx.proc.poll() is None:
            probe("menu", MAIN, 4007)
            cls.lx.wait_exit(20)
        cls.lx.stop()
        cls.host.stop()
        write_global_ini({})
        shutil.rmtree(cls.dir, ignore_errors=True)
        # message boxes are no part of any case here
        assert not boxes, "message boxes were shown: %r" % (boxes,)

    # -- helpers ---------------------------------------------------------

    def content(self):
        try:
            with open(self.print_file, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def new_output(self, until, seconds=20):
        """The bytes added to the file since the last call, once
        until(those bytes) holds (or the time is up)."""
        def added():
            got = self.content()[self.seen:]
            return got if until(got) else None
        got = wait_for(added, seconds, 0.05)
        if got is None:                  # compared, and so reported, below
            got = self.content()[self.seen:]
        type(self).seen += len(got)
        return got

    def jobs_closed(self, count=1):
        return lambda b: b.count(CLOSE) >= count

    def print_job(self, records, how="eoj"):
        """One host job; returns what it added to the file once closed."""
        self.line.run(job(records, how))
        return self.new_output(self.jobs_closed())

    def status(self):
        return self.lx.text(1008)

    def wait_status(self, start, seconds=15):
        return self.lx.wait_text(1008, lambda t: t.startswith(start), seconds)

    def trace_text(self):
        try:
            with open(self.trace, "rb") as f:
                return f.read().decode("latin-1")
        except FileNotFoundError:
            return ""

    def quiet(self, seconds=1.0):
        """Nothing more comes into the file for a while."""
        before = len(self.content())
        time.sleep(seconds)
        return len(self.content()) == before

    def run_cases(self, cases):
        """Cases (name, records, body): each a job of its own, ended by
        PRINT-EOJ, that must leave exactly job_bytes(body)."""
        for name, records, body in cases:
            with self.subTest(name):
                self.assertEqual(self.print_job(records), job_bytes(body))


# ---- the default profile ---------------------------------------------------

class FormatTest(ScsJobTest):
    """Formatting with the default LU1 options: margins, tabs, channels,
    vertical format, transparent data, translation, LU1 Honor Format 309."""

    def test_horizontal_format(self):
        self.run_cases([
            # MPP 40, margins 5 and 36, stops at 10 and 20: the first line
            # starts at column 1, later ones after 4 margin blanks; past
            # the last stop HT gives one blank; text wraps at the MPP
            ("margins and tabs",
             [scs.shf(40, 5, 36, [10, 20]) + T("AB") + scs.ht() + T("C") +
              scs.ht() + T("D") + scs.ht() + T("E") + NL + T("X" * 40) + NL],
             b"AB" + b" " * 7 + b"C" + b" " * 9 + b"D E\r\n    " + b"X" * 36 +
             b"\r\n    XXXX\r\n    "),
            # CR also goes back to the margin; BS moves one column left
            # (not into the margin)
            ("CR and BS at the margin",
             [scs.shf(40, 3) + NL + T("ABC") + scs.cr() + T("x") +
              bytes([scs.BS]) + bytes([scs.BS]) + bytes([scs.BS]) + T("_") + NL],
             b"\r\n  ABC\r  x\r  _\r\n  "),
            # a tab stop past the MPP is never reached; HT at the MPP is a
            # new line
            ("stops beyond the MPP, HT at the MPP",
             [scs.shf(10, 1, 10, [5, 30]) + T("A") + scs.ht() + T("B") +
              scs.ht() + T("CCCC") + scs.ht() + T("D") + NL],
             b"A   B CCCC\r\nD\r\n"),
            # MPP 0 means "Columns Per Line"; a left margin past the MPP
            # means 1; an SHF without parameters sets the defaults
            ("MPP 0 and a margin past it",
             [scs.shf(0, 90) + T("Y" * (COLUMNS + 1)) + NL],
             b"Y" * COLUMNS + b"\r\nY\r\n"),
            ("SHF without parameters",
             [scs.shf(20, 4) + bytes([scs.CSP, scs.SHF_CODE, 1]) +
              T("Z" * (COLUMNS + 1)) + NL],
             b"Z" * COLUMNS + b"\r\nZ\r\n"),
        ])

    def test_format_reset_at_each_record(self):
        # LU1 Honor Format 309: margins, MPP and position start afresh with
        # every record (HonorFormatTest has the same jobs with 310)
        self.run_cases(HONOR_FORMAT_CASES[309])

    def test_vertical_format(self):
        self.run_cases([
            # channel 3 is line 10 (9 line feeds down); again at that line
            # it starts a new page first; channel 1 is always a new page;
            # channels 0 and 13 do nothing
            ("channels",
             [T("A") + scs.vcs(3) + T("B") + scs.vcs(3) + T("C") +
              scs.vcs(1) + T("D") + scs.vcs(0) + scs.vcs(13) + T("E") + NL],
             b"A" + b"\n" * 9 + b"B\x0c" + b"\n" * 9 + b"C\x0cDE\r\n"),
            # SVF with top margin 3 starts the page at line 3 without line
            # feeds; VT goes to the next stop (lines 6 and 10), then, past
            # the last stop, one line feed; channel 2 (line 5) after that
            # means a new page
            ("vertical format and tabs",
             [scs.svf(20, 3, 18, [6, 10]) + bytes([scs.VT]) + T("V1") +
              bytes([scs.VT]) + T("V2") + bytes([scs.VT]) + T("V3") +
              scs.vcs(2) + T("V4") + NL],
             b"\n" * 3 + b"V1" + b"\n" * 4 + b"V2\nV3\x0c" + b"\n" * 4 +
             b"V4\r\n"),
            ("SVF top margin, then a channel",
             [scs.svf(66, 3) + scs.vcs(2) + T("T") + NL],
             b"\n\nT\r\n"),
            # NL and LF count lines for the channels
            ("line count of NL and LF",
             [T("L") + NL + scs.lf() + T("M") + scs.vcs(2) + T("N") + NL],
             b"L\r\n\nM\n\nN\r\n"),
            ("FF is CR FF and starts the count again",
             [T("P") + NL + scs.ff() + T("Q") + scs.vcs(2) + T("R") + NL],
             b"P\r\n\r\x0cQ\n\n\n\nR\r\n"),
        ])

    def test_transparent_and_translation(self):
        self.run_cases([
            # by default TRN data are EBCDIC graphics: translated, 0x00 a
            # blank, a control code its table entry (0x15 -> 0x85)
            ("TRN translated",
             [T("A") + scs.trn(T("bc") + b"\x00\x15") + T("D") + NL],
             b"Abc \x85D\r\n"),
            ("TRN wraps at the MPP",
             [T("X" * (COLUMNS - 2)) + scs.trn(T("abcd")) + NL],
             b"X" * (COLUMNS - 2) + b"ab\r\ncd\r\n"),
            # a count past the end of the record takes what is there
            ("TRN cut off by the record end",
             [T("A") + bytes([scs.TRN, 9]) + T("xy"), T("B") + NL],
             b"AxyB\r\n"),
            # the base table: 0x4A is the cent sign, 0x5A "!"
            ("base translation",
             [bytes([0xC1, 0x4A, 0x5A, 0xC2]) + NL], b"A\xa2!B\r\n"),
            # 0xFF is doubled on the wire and prints as its table entry
            ("0xFF bytes", [bytes([0xC1, 0xFF, 0xFF, 0xC2]) + NL],
             b"A\x9f\x9fB\r\n"),
            # codes below 0x40 that are no control print as 0x60 ("-"),
            # GE prints the next byte as a graphic (below 0x40 as 0x60)
            ("unknown controls and GE",
             [T("A") + b"\x00\x01" + bytes([scs.GE, 0x4A, scs.GE, 0x15]) +
              T("B") + NL],
             b"A--\xa2-B\r\n"),
        ])


class JobControlTest(ScsJobTest):
    """Where jobs end and begin; cancel; Hold with the manual form feed."""

    def test_each_end_of_job_closes_and_the_next_job_opens_anew(self):
        # an end of job while none is open writes nothing
        self.line.run(lambda s: [end_by(h)(s) for h in ("eoj", "unbind", "ao")])
        self.assertTrue(self.quiet(1.0))
        self.assertEqual(self.new_output(lambda b: True), b"")
        for how in ("eoj", "unbind", "ao"):
            self.line.run(job([T("JOB " + how.upper()) + NL,
                               T("MORE") + NL], how))
            self.line.run(job([T("NEXT") + NL], "eoj"))
            with self.subTest(how):
                got = self.new_output(self.jobs_closed(2))
                self.assertEqual(got, job_bytes(b"JOB %s\r\nMORE\r\n" %
                                                how.upper().encode()) +
                                 job_bytes(b"NEXT\r\n"))
                self.assertTrue(self.wait_status("Ready"))
        trace = self.trace_text()
        for line in ("[0] End of Bracket.", "[0] Unbind message received.",
                     "[0] Implied End of Bracket.",
                     "[0] End of Bracket (AO Style)."):
            self.assertIn(line, trace)

    def test_sequence_numbers_with_0xff_bytes_are_echoed(self):
        # each 0xFF byte of a header is doubled on the wire both ways
        self.line.run(records_answered(
            [T("A") + NL, T("B") + NL, T("C") + NL], seqs=[0x00FF, 0x7FFF, 0x0100]))
        self.line.run(end_by("eoj"))
        self.assertEqual(self.new_output(self.jobs_closed()),
                         job_bytes(b"A\r\nB\r\nC\r\n"))

    def hold(self, on):
        self.lx.click(1001)
        want = "Release" if on else "Hold"
        self.assertEqual(self.lx.wait_text(1001, lambda t: t == want, 10), want)

    def test_cancel_drops_the_rest_of_the_job(self):
        self.line.run(records_answered([T("FIRST") + NL]))
        self.assertEqual(self.new_output(lambda b: b.endswith(b"FIRST\r\n")),
                         OPEN + b"FIRST\r\n")
        self.assertEqual(self.wait_status("Printing"), "Printing. LU 1")
        # the cancel button works while the printer is held
        self.hold(True)
        self.lx.click(1002)
        self.hold(False)
        self.assertEqual(self.wait_status("Cancelling"), "Cancelling. LU 1")
        # what follows is answered but not printed, up to the job's end
        self.line.run(job([T("SECOND") + NL, T("THIRD") + NL], "eoj"))
        self.assertEqual(self.new_output(self.jobs_closed()), CLOSE)
        self.assertTrue(self.wait_status("Ready"))
        self.assertEqual(self.print_job([T("NEXT") + NL]),
                         job_bytes(b"NEXT\r\n"))

    def test_hold_manual_feeds_and_release(self):
        # between jobs a manual form feed or new line is a little job of
        # its own, without init and deinit strings
        self.hold(True)
        self.assertEqual(self.wait_status("Held"), "Held")
        self.lx.click(1005)
        self.assertEqual(self.new_output(lambda b: b == b"\r\x0c"), b"\r\x0c")
        self.lx.click(1006)
        self.assertEqual(self.new_output(lambda b: b == b"\r\n"), b"\r\n")
        self.hold(False)

        self.line.run(records_answered([T("ONE") + NL]))
        self.assertEqual(self.new_output(lambda b: b.endswith(b"ONE\r\n")),
                         OPEN + b"ONE\r\n")
        self.hold(True)
        self.assertEqual(self.wait_status("Held"), "Held. LU 1")

        def held_record(s):
            seq = s.next_seq()
            s.send_record(T("TWO") + NL, th.DT_SCS_DATA, seq=seq,
                          response_flag=th.RF_ALWAYS_RESPONSE)
            s.expect_nothing(2.0)           # no response while held
            return seq
        pending = self.line.start(held_record)
        time.sleep(0.5)
        # into the open job, ahead of the data held back
        self.lx.click(1005)
        self.assertEqual(self.new_output(lambda b: b == b"\r\x0c"), b"\r\x0c")
        seq = pending.result()
        self.assertTrue(self.quiet(0.5))
        self.hold(False)
        self.line.run(lambda s: s.expect_response(seq=seq, positive=True))
        self.assertEqual(self.new_output(lambda b: b.endswith(b"TWO\r\n")),
                         b"TWO\r\n")
        self.line.run(end_by("eoj"))
        self.assertEqual(self.new_output(self.jobs_closed()), CLOSE)
        self.assertIn("[0] Unblocking Receive events...", self.trace_text())


# ---- other LU1 options -------------------------------------------------------

class ProfileOptionsTest(ScsJobTest):
    """LU1 Discard Transparent, a translation difference of the profile and
    LU1 Honor Format 310."""

    PROFILE = {"LU1 Discard Transparent": "On", "Ebcdic to Ascii": "74 91",
               "LU1 Honor Format": 310}

    def test_discard_transparent_and_translation_difference(self):
        self.run_cases([
            ("TRN discarded",
             [T("A") + scs.trn(T("bc") + b"\x00\x15") + T("D") + NL],
             b"AD\r\n"),
            ("TRN cut off by the record end, discarded",
             [T("A") + bytes([scs.TRN, 9]) + T("xy"), T("B") + NL],
             b"AB\r\n"),
            # 0x4A is "[" instead of the cent sign, for text and GE alike;
            # the rest of the table is the base
            ("translation difference",
             [bytes([0xC1, 0x4A, 0x5A, scs.GE, 0x4A, 0xC2]) + NL],
             b"A[![B\r\n"),
        ])

    def test_honor_format_310(self):
        self.run_cases(HONOR_FORMAT_CASES[310])


class PlainTn3270Test(ScsJobTest):
    """A plain TN3270 connection (no TN3270E): a record whose first byte is
    0x00 is SCS, printed without that byte; IAC AO ends the job.  With LU1
    Transparent Is Ascii."""

    PROFILE = {"LU1 Transparent Is Ascii": "On"}
    SESSIONS = [False]

    def plain_job(self, records):
        def step(s):
            for data in records:
                s.send_record(b"\x00" + data)
                self.assertTrue(s.expect_printer_status().ok)
            s.send(bytes([th.IAC, th.AO]))
        self.line.run(step)
        return self.new_output(self.jobs_closed())

    def test_scs_records_and_ascii_transparent_data(self):
        cases = [
            ("leading 0x00 is not printed", [T("PLAIN") + NL], b"PLAIN\r\n"),
            ("several records, one job",
             [T("ONE") + NL, T("TWO") + NL], b"ONE\r\nTWO\r\n"),
            # untranslated, NUL still a blank; the MPP still wraps
            ("TRN passes ASCII bytes",
             [T("A") + scs.trn(b"bc\x00\x1b\x0c\x85\x4a\xff") + T("D") + NL],
             b"Abc \x1b\x0c\x85J\xffD\r\n"),
            ("TRN as ASCII wraps at the MPP",
             [T("X" * (COLUMNS - 2)) + scs.trn(b"abcd") + NL],
             b"X" * (COLUMNS - 2) + b"ab\r\ncd\r\n"),
        ]
        for name, records, body in cases:
            with self.subTest(name):
                self.assertEqual(self.plain_job(records), job_bytes(body))


# ---- the host goes away ------------------------------------------------------

class HostDropTest(ScsJobTest):
    """The host drops the connection in the middle of a job, twice: what
    came before is printed once, and the job stays open until the operator
    disconnects (first session) or ends the program (second)."""

    SESSIONS = [True, True]

    def drop_mid_job(self, line, first):
        def step(s):
            records_answered([T(first) + NL])(s)
            s.send_record(T("UNANSWERED") + NL, th.DT_SCS_DATA)
            # a record without its IAC EOR is no record: never printed
            s.send_record(T("CUT OFF"), th.DT_SCS_DATA, eor=False)
            s.close()
        line.run(step)
        line.finish()
        want = OPEN + first.encode() + b"\r\nUNANSWERED\r\n"
        self.assertEqual(self.new_output(lambda b: b == want), want)
        self.assertEqual(self.lx.wait_text(1009, lambda t: t == "Not connected"),
                         "Not connected")
        self.assertEqual(self.status(), "Printing. LU 1")
        self.assertTrue(self.quiet(1.0))     # the job is still open

    def test_drop_then_disconnect_then_drop_then_exit(self):
        self.drop_mid_job(self.lines[0], "FIRST")
        self.lx.menu(4002)                   # Disconnect ends the job
        self.assertEqual(self.new_output(lambda b: CLOSE in b), CLOSE)
        self.assertTrue(self.wait_status("Ready"))
        self.assertIn("[0] Implied End of Bracket.", self.trace_text())

        # connect again from the menu; the dialog has the same host
        self.lx.menu(4001)
        rc, hwnd = probe("wait", "Connect", 20)
        self.assertEqual(rc, 0, "no Connect dialog")
        probe("click", "#" + hwnd.strip(), 1, check=True)
        self.assertTrue(self.lines[1].ready.wait(30), "no second session")
        self.drop_mid_job(self.lines[1], "SECOND")
        self.lx.menu(4007)                   # so does the end of the program
        self.assertEqual(self.lx.wait_exit(30), 0)
        self.assertEqual(self.new_output(lambda b: CLOSE in b), CLOSE)
        self.assertEqual(
            self.content(),
            job_bytes(b"FIRST\r\nUNANSWERED\r\n") +
            job_bytes(b"SECOND\r\nUNANSWERED\r\n"))


if __name__ == "__main__":
    unittest.main()

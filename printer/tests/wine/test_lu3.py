"""LU3 (3270 data stream) printing end to end: the test host sends 3270
records to LETRIX32 under Wine, which prints them into a file in the
prefix's drive C ("Destination" 4); the file is read back byte for byte
after every host job.  Also the decoder's errors as the host sees them
(TN3270E negative responses, plain TN3270 printer status records), the
query reply and read replies, and the same LU3 jobs printed by pr3287.

Each LETRIX32 start plays several host jobs, each ended by PRINT-EOJ; a
job's output is what it added to the file.  A job is complete when the
printer has answered an empty 3270-DATA record sent after its PRINT-EOJ
(records are taken in order, and an empty one prints nothing)."""
import itertools
import os
import shutil
import tempfile
import threading
import unittest

from lxwine import (Letrix, drive_c, message_boxes, probe, winpath,
                    write_global_ini, write_profile)
import peer_pr3287 as peer
import scs
import tn3270_host as th

T = scs.text
SP = scs.WCC_START_PRINT
LL40, LL64, LL80 = scs.WCC_LL_40, scs.WCC_LL_64, scs.WCC_LL_80
FF, CR, NL, EM = b"\x0c", b"\x0d", b"\x15", b"\x19"
LF = b"\x25"            # a control the formatter has no use for
CRLF = b"\r\n"
PB = peer.PAGE_BREAK

FILE_NAME = "lxlu3.txt"
PRINT_FILE = drive_c(FILE_NAME)
HOST_SECONDS = 120


def blanks(n):
    return b" " * n


# ---- host steps --------------------------------------------------------------

def sync(s):
    """Wait until the printer has taken everything sent so far."""
    seq = s.send_record(b"", th.DT_3270_DATA,
                        response_flag=th.RF_ALWAYS_RESPONSE)
    s.expect_response(seq=seq, positive=True)


def answered(s, records):
    """Send records (3270 data, or (data type, data)), each with
    ALWAYS-RESPONSE and answered positively before the next (any other
    record in between fails)."""
    for record in records:
        data_type, data = (record if isinstance(record, tuple)
                           else (th.DT_3270_DATA, record))
        seq = s.send_record(data, data_type,
                            response_flag=th.RF_ALWAYS_RESPONSE)
        s.expect_response(seq=seq, positive=True)


def file_bytes():
    try:
        with open(PRINT_FILE, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def file_size():
    data = file_bytes()
    return 0 if data is None else len(data)


def print_job(s, records):
    """One host job; returns the bytes it added to the print file."""
    before = file_size()
    answered(s, records)
    s.send_record(b"", th.DT_PRINT_EOJ)
    sync(s)
    return (file_bytes() or b"")[before:]


def remove_print_file():
    if os.path.exists(PRINT_FILE):
        os.remove(PRINT_FILE)


def run_printer(body, keys=None, tn3270e=True):
    """Start LETRIX32 with a file-destination profile (plus keys) against
    a host that negotiates TN3270E (or plain TN3270) and then runs
    body(session); returns body's result once LETRIX32 has been closed.
    Message boxes fail the run."""
    remove_print_file()
    result, done, boxes = {}, threading.Event(), []

    def script(session):
        try:
            if tn3270e:
                session.negotiate_tn3270e()
            else:
                session.negotiate_tn3270()
            result["value"] = body(session)
        finally:
            done.set()
        session.expect_closed()

    directory = tempfile.mkdtemp(prefix="lxlu3")
    try:
        with th.Host(script, addr="127.0.0.1", port=0,
                     timeout=HOST_SECONDS) as host:
            profile = os.path.join(directory, "lu3.lxp")
            all_keys = {"Host Name": "127.0.0.1", "TCP Port": host.port,
                        "Minimize On Connect": "Off", "Destination": 4,
                        "Print Filename Prefix": "C:\\" + FILE_NAME}
            all_keys.update(keys or {})
            write_profile(profile, all_keys)
            with Letrix([winpath(profile)]) as lx:
                lx.wait_main()
                while not done.wait(0.5) and host.running():
                    for box in message_boxes():
                        boxes.append(box[1:3])
                        probe("close", "#" + box[0])
                boxes += [box[1:3] for box in message_boxes()]
            host.wait()
    finally:
        shutil.rmtree(directory, ignore_errors=True)
        remove_print_file()
    if boxes:
        raise AssertionError("message boxes were shown: %r" % (boxes,))
    return result["value"]


def setUpModule():
    write_global_ini({})


def tearDownModule():
    remove_print_file()


# ---- jobs and what they print -------------------------------------------------

# 50 letters wrap at 40; the cells up to address 120 are NULs (an empty
# line of 40), then Y.
LINES_40 = [scs.ew(SP | LL40, T("A" * 50), scs.sba(120), T("Y"))]
LINES_40_OUT = (b"A" * 40 + CRLF + b"A" * 10 + blanks(30) + CRLF +
                blanks(40) + CRLF + b"Y" + CRLF)
# line length 64: Z at address 200 is column 8 of the fourth line
LINES_64 = [scs.ew(SP | LL64, T("B" * 70), scs.sba(200), T("Z"))]
LINES_80 = [scs.ew(SP | LL80, T("LINE 1"), scs.sba(80), T("LINE 2"),
                   scs.sba(245), T("LINE 4"))]
# text up to the last cell: the data wrap to 0, the whole buffer prints
WHOLE_BUFFER = [scs.ew(SP | LL80, T("HELLO"), scs.sba(1915), T("WORLD"))]
# the blanks of the table are text: the line is not empty
BLANKS_40 = [scs.ew(SP | LL40, T(" " * 40), scs.sba(120), T("Y"))]
# the first FF of a job goes (suppress initial FF), the FF cell is a blank
FIRST_FF = [scs.ew(SP | LL80, FF, T("TOP"), scs.sba(81), T("NEXT"))]
MIDLINE_FF = [scs.ew(SP | LL80, T("AB"), FF, T("CD"))]
TWO_PAGES = [scs.ew(SP | LL80, FF, T("ONE")), scs.ew(SP | LL80, FF, T("TWO"))]
MIXED_CASE = [scs.ew(SP | LL80, T("Mixed case, 42 x"))]
TWO_LINES = [scs.ew(SP | LL80, T("A"), scs.sba(80), T("B"))]
# Unformatted (line length bits 00): NL, CR, FF at the start of a line and
# in mid-line, a control that is ignored, and the EM that ends the data.
UNFORMATTED = [scs.ew(SP, T("ONE"), NL, T("TWO"), CR, T("__"), NL, FF,
                      T("PAGE"), FF, T("X"), LF, T("Y"), EM, T("GONE"))]
# without EM all 1920 cells print, in lines of "Columns Per Line" (132)
NO_EM = [scs.ew(SP, T("A"))]
NO_EM_OUT = (b"A" + blanks(131) + CRLF + (blanks(132) + CRLF) * 13 +
             blanks(72) + CRLF)
# a partial line of the first record, then a full one, then an
# unformatted NL
CARRY = [scs.ew(SP | LL80, T("ABC")), scs.ew(SP | LL80, T("D" * 80)),
         scs.ew(SP, NL, EM)]

ON = "On"
OPTION_CASES = [
    # (profile keys, name, records of one job, bytes it prints)
    ({}, "formatted, line length 40", LINES_40, LINES_40_OUT),
    ({}, "formatted, line length 64", LINES_64,
     b"B" * 64 + CRLF + b"B" * 6 + blanks(58) + CRLF + blanks(64) + CRLF +
     blanks(8) + b"Z" + CRLF),
    ({}, "formatted, line length 80", LINES_80,
     b"LINE 1" + blanks(74) + CRLF + b"LINE 2" + blanks(74) + CRLF +
     blanks(80) + CRLF + blanks(5) + b"LINE 4" + CRLF),
    ({}, "formatted, data wrapped to address 0", WHOLE_BUFFER,
     b"HELLO" + blanks(75) + CRLF + (blanks(80) + CRLF) * 22 + blanks(75) +
     b"WORLD" + CRLF),
    ({}, "blank characters make a line", BLANKS_40,
     (blanks(40) + CRLF) * 3 + b"Y" + CRLF),
    ({}, "unformatted FF, NL, CR, EM", UNFORMATTED,
     b"ONE\r\nTWO\r__\r\n\f PAGE XY\r\n"),
    ({}, "unformatted without EM", NO_EM, NO_EM_OUT),
    ({}, "initial FF of the job suppressed", FIRST_FF,
     b" TOP" + blanks(76) + CRLF + b" NEXT" + CRLF),
    ({}, "only the first FF of a job is initial", TWO_PAGES,
     b" ONE\r\n\f TWO\r\n"),
    ({}, "FF in mid-line is a blank", MIDLINE_FF, b"AB CD\r\n"),
    ({}, "a write without start print prints nothing",
     [scs.ew(LL80, T("QUIET")), scs.ew(SP | LL80, T("LOUD"))], b"LOUD\r\n"),
    ({}, "lower case kept", MIXED_CASE, b"Mixed case, 42 x\r\n"),
    # a write inside a Write Structured Field (Outbound 3270DS, partition 0)
    ({}, "write in an Outbound 3270DS field",
     [scs.wsf(scs.structured_field(
         0x40, b"\x00" + scs.ew(SP | LL80, T("OUTBOUND")))),
      scs.wsf(scs.structured_field(
          0x40, b"\x00" + scs.w(SP | LL80, scs.sba(80), T("MORE"))))],
     b"OUTBOUND\r\nOUTBOUND" + blanks(72) + CRLF + b"MORE" + CRLF),
    ({}, "each record starts a new line", CARRY,
     b"ABC\r\n" + b"D" * 80 + CRLF + CRLF),
    # orders: the cells they leave print; field attributes as blanks
    ({}, "SFE and SA",
     [scs.ew(SP | LL80, bytes([scs.ORDER_SFE, 2, 0xC0, 0x60, 0x41, 0xF2]),
             T("HEAD"), bytes([scs.ORDER_SA, 0x42, 0xF2]), T("RED"),
             bytes([scs.ORDER_SA, 0, 0]), T("PLAIN"))],
     b" HEADREDPLAIN\r\n"),
    ({}, "EUA erases the unprotected cells",
     [scs.ew(SP | LL80, scs.sf(0x40), T("A" * 10), scs.sf(0x60), T("PROT"),
             scs.sba(1), bytes([scs.ORDER_EUA]) + scs.address(8), T("X"),
             scs.sba(20))],
     b" " + blanks(7) + b"XAA PROT" + blanks(4) + CRLF),
    ({}, "PT after a character clears the rest of the field",
     [scs.ew(SP | LL80, scs.sf(0x40), T("ABCDEFGH"), scs.sf(0x40), T("IJKL"),
             scs.sba(3), T("z"), bytes([scs.ORDER_PT]), T("Q"), scs.sba(30))],
     b" ABz" + blanks(6) + b"QJKL" + blanks(16) + CRLF),
    # MF makes the field non-display: its text prints as blanks
    ({}, "MF at a field attribute",
     [scs.ew(SP | LL80, scs.sf(0x40), T("ONE"), scs.sba(0),
             bytes([scs.ORDER_MF, 1, 0xC0, 0x4C]), T("TWO"))],
     b"    \r\n"),
    # NVT mode and SSCP-LU mode in between: each 3270-DATA record goes
    # back to 3270 mode and prints
    ({}, "NVT-DATA and SSCP-LU-DATA records in between",
     [(th.DT_NVT_DATA, b"login:"), scs.ew(SP | LL80, T("ONE")),
      (th.DT_SSCP_LU_DATA, T("SSCP")), scs.ew(SP | LL80, T("TWO"))],
     b"ONE\r\nTWO\r\n"),

    ({"LU3 Double Spaced": ON}, "formatted", TWO_LINES,
     b"A" + blanks(79) + CRLF * 2 + b"B" + CRLF * 2),
    ({"LU3 Double Spaced": ON}, "unformatted", UNFORMATTED,
     b"ONE\r\n\r\nTWO\r__\r\n\r\n\f PAGE XY\r\n\r\n"),

    ({"LU3 Upper Case": ON}, "letters only", MIXED_CASE,
     b"MIXED CASE, 42 X\r\n"),

    ({"LU3 Suppress Initial FF": "Off"}, "initial FF kept", FIRST_FF,
     b"\f TOP" + blanks(76) + CRLF + b" NEXT" + CRLF),

    ({"LU3 Append Blank Page": ON}, "FF at the end of the job",
     TWO_LINES[:1] + MIXED_CASE,
     b"A" + blanks(79) + CRLF + b"B" + CRLF + b"Mixed case, 42 x\r\n\f"),

    # the FF cell takes no column: the line of 80 ends one cell later
    ({"LU3 Reset Position on FF": ON}, "formatted FF cell skipped", FIRST_FF,
     b"TOP" + blanks(77) + CRLF + b"NEXT" + CRLF),
    # an FF in mid-line is not honoured, and skipped all the same
    ({"LU3 Reset Position on FF": ON}, "mid-line FF skipped", MIDLINE_FF,
     b"ABCD\r\n"),
    ({"LU3 Reset Position on FF": ON}, "unformatted", UNFORMATTED,
     b"ONE\r\nTWO\r__\r\n\fPAGEXY\r\n"),

    ({"LU3 Always Honor FF": ON}, "formatted mid-line FF", MIDLINE_FF,
     b"AB\f CD\r\n"),
    ({"LU3 Always Honor FF": ON}, "unformatted", UNFORMATTED,
     b"ONE\r\nTWO\r__\r\n\f PAGE\f XY\r\n"),
    ({"LU3 Always Honor FF": ON}, "initial FF still suppressed", FIRST_FF,
     b" TOP" + blanks(76) + CRLF + b" NEXT" + CRLF),

    ({"LU3 Print Empty Lines": "Off"}, "line of NULs dropped", LINES_40,
     b"A" * 40 + CRLF + b"A" * 10 + blanks(30) + CRLF + b"Y" + CRLF),
    ({"LU3 Print Empty Lines": "Off"}, "line of blanks kept", BLANKS_40,
     blanks(40) + CRLF + b"Y" + CRLF),
    # the line the data end in is ended whatever it holds
    ({"LU3 Print Empty Lines": "Off"}, "last partial line kept",
     [scs.ew(SP | LL40, T("A"), scs.sba(50))],
     b"A" + blanks(39) + CRLF + blanks(10) + CRLF),

    # "Columns Per Line" is the line length of unformatted writes only
    ({"Columns Per Line": 40}, "unformatted lines of 40",
     [scs.ew(SP, T("X" * 50), EM)], b"X" * 40 + CRLF + b"X" * 10 + CRLF),
    ({"Columns Per Line": 40}, "formatted lines keep the WCC's length",
     [scs.ew(SP | LL80, T("X" * 50))], b"X" * 50 + CRLF),

    # the print position carries over: the second record goes on after ABC
    # and the third (unformatted) one ends the partial line
    ({"LU1 Honor Format": 310}, "print position shared by records", CARRY,
     b"ABC" + b"D" * 77 + CRLF + b"DDD" + CRLF),
]


class OptionTest(unittest.TestCase):
    def test_options(self):
        """One LETRIX32 start per profile; each case is a job of its own."""
        def profile_of(case):
            return tuple(sorted(case[0].items()))

        for keys, cases in itertools.groupby(OPTION_CASES, profile_of):
            cases = list(cases)

            def body(s):
                return [print_job(s, records) for _, _, records, _ in cases]

            printed = run_printer(body, dict(keys))
            self.assertEqual(len(printed), len(cases))
            for (_, name, _, expected), got in zip(cases, printed):
                with self.subTest(profile=dict(keys), case=name):
                    self.assertEqual(got, expected)


# ---- decoder errors ---------------------------------------------------------

KEPT = scs.w(SP | LL80, T("KEPT"), scs.sba(1920), T("LOST"))
BAD_SBA_14 = scs.w(SP | LL80, bytes([scs.ORDER_SBA, 0x07, 0x80]), T("LOST"))
BAD_COMMAND = bytes([0x42, SP | LL80]) + T("LOST")
# after the errors: written at 10, printed from 0, KEPT included
GOOD = scs.w(SP | LL80, scs.sba(10), T("OK"))
GOOD_OUT = b"KEPT" + blanks(6) + b"OK" + CRLF

ERROR_CASES = [
    # (name, record, response flag, data byte of the negative response or
    #  None for no response).  The W records write from address 0, so
    #  KEPT stays in the buffer and nothing after a bad address is decoded.
    ("SBA to 1920, 12-bit address", KEPT, th.RF_ALWAYS_RESPONSE, 0x02),
    ("SBA to 1920, 14-bit address", BAD_SBA_14, th.RF_ERROR_RESPONSE, 0x02),
    ("invalid command", BAD_COMMAND, th.RF_ALWAYS_RESPONSE, 0x00),
    ("invalid command, error responses", BAD_COMMAND, th.RF_ERROR_RESPONSE,
     0x00),
    ("invalid command, no responses", BAD_COMMAND, th.RF_NO_RESPONSE, None),
    ("good record, error responses", scs.w(LL80, scs.sba(1919)),
     th.RF_ERROR_RESPONSE, None),
]

PLAIN_ERROR_CASES = [
    # (name, record, status byte of the error status; None: no error)
    ("SBA to 1920", KEPT, 0x01),
    ("SBA to 1920, 14-bit address", BAD_SBA_14, 0x01),
    ("invalid command", BAD_COMMAND, 0x20),
    ("good record, no start print", scs.w(LL80, scs.sba(1919)), None),
]


class ErrorTest(unittest.TestCase):
    def test_tn3270e_negative_responses(self):
        def body(s):
            answers = []
            for k, (_, record, flag, _) in enumerate(ERROR_CASES):
                # sequence numbers with both bytes set, one of them 0xFF
                asked = s.send_record(record, th.DT_3270_DATA,
                                      seq=0x100 * (k + 1) + 0xFF,
                                      response_flag=flag)
                # what comes before the response to an empty record sent
                # after it
                seq = s.send_record(b"", th.DT_3270_DATA,
                                    response_flag=th.RF_ALWAYS_RESPONSE)
                got = []
                while True:
                    rec = s.expect_record()
                    if rec.is_response and rec.seq == seq:
                        break
                    got.append(rec)
                answers.append((asked, got, rec.positive))
            s.send_record(b"", th.DT_PRINT_EOJ)
            sync(s)
            nothing = file_bytes()
            return answers, nothing, print_job(s, [GOOD])

        answers, nothing, good = run_printer(body)
        self.assertEqual(len(answers), len(ERROR_CASES))
        for (name, _, _, code), (seq, got, synced) in zip(ERROR_CASES, answers):
            with self.subTest(name):
                self.assertTrue(synced)
                if code is None:
                    self.assertEqual(got, [])
                else:
                    self.assertEqual(len(got), 1, got)
                    self.assertTrue(got[0].is_response)
                    self.assertEqual(got[0].seq, seq)
                    self.assertFalse(got[0].positive)
                    self.assertEqual(got[0].data, bytes([code]))
        self.assertIsNone(nothing, "the bad records printed")
        self.assertEqual(good, GOOD_OUT)

    def test_plain_tn3270_printer_status(self):
        def body(s):
            statuses = []
            for _, record, _ in PLAIN_ERROR_CASES:
                s.send_record(record)
                statuses.append(s.expect_printer_status())
            s.send_record(b"")                  # a record that does nothing
            s.expect_printer_status()
            nothing = file_bytes()
            # a query: the reply (no header) and a status, in either order
            s.send_record(scs.wsf_read_partition_query())
            query = sorted((s.expect_record() for _ in range(2)),
                           key=lambda r: th.parse_printer_status(r.raw) is None)
            s.send_record(GOOD)
            good_status = s.expect_printer_status()
            s.send(bytes([th.IAC, th.AO]))      # the end of the job
            s.send_record(b"")
            s.expect_printer_status()
            return statuses, nothing, query, good_status, file_bytes()

        statuses, nothing, query, good_status, printed = run_printer(
            body, tn3270e=False)
        self.assertEqual(len(statuses), len(PLAIN_ERROR_CASES))
        for (name, _, status), got in zip(PLAIN_ERROR_CASES, statuses):
            with self.subTest(name):
                self.assertEqual(got.ok, status is None)
                self.assertEqual(got.status_byte, status)
        self.assertIsNone(nothing, "the bad records printed")
        self.assertTrue(th.parse_printer_status(query[0].raw).ok)
        self.assertEqual(query[1].raw, AID_STRUCTURED_FIELD + QUERY_REPLY)
        self.assertTrue(good_status.ok)
        self.assertEqual(printed, GOOD_OUT)


# ---- query and read replies --------------------------------------------------

def hexbytes(text):
    return bytes.fromhex(text)


QUERY_REPLY = hexbytes(
    # Usable Area: 12/14-bit addressing, 80 x 24, units, ratios 1/3 and
    # 4/9, cell 9 x 16, buffer 1920; the alternate area 80 x 24
    "00 2E 81 81 01 00 00 50 00 18 01 00 01 00 03 00 04 00 09 09 10 07 80"
    "00 00 00 00 13 02 00 01 00 50 00 18 01 00 01 00 03 00 04 00 09 09 10"
    # Alphanumeric Partitions, Color, Highlighting, Reply Modes
    "00 08 81 84 00 0A 00 04"
    "00 16 81 86 00 08 00 F4 F1 F1 F2 F2 F3 F3 F4 F4 F5 F5 F6 F6 F7 F7"
    "00 0D 81 87 04 00 F0 F1 F1 F2 F2 F4 F4"
    "00 07 81 88 00 01 02"
    # Implicit Partition: 80 x 24 both, cells 9 x 16 both
    "00 1C 81 A6 00 00 0B 01 00 00 50 00 18 00 50 00 18"
    "0B 02 00 00 09 00 10 00 09 00 10"
    # Summary
    "00 16 81 80 80 81 84 85 86 87 88 95 99 A6 96 A8 B0 B1 B2 B3 B4 B6")
COLOR = QUERY_REPLY[54:76]
SUMMARY = QUERY_REPLY[-22:]
FFS = b"\xff" * 3
AID_STRUCTURED_FIELD = b"\x88"
NO_AID = b"\x60"
CURSOR_0 = scs.address(0)
# The decoder takes the byte after any command as its WCC and ignores
# records of one byte, so the reads carry a second byte (no start print).
READ_BUFFER = bytes([scs.CMD_RB, 0x00])
READ_MODIFIED = bytes([scs.CMD_RM, 0x00])


def query_list(request, *codes):
    """WSF Read Partition (partition 0xFF) of type Query List."""
    return scs.wsf(scs.structured_field(
        0x01, bytes([0xFF, 0x03, request]) + bytes(codes)))


class ReplyTest(unittest.TestCase):
    def test_query_and_read_replies(self):
        def read(s, record):
            """The printer's reply record to a read (asked without a
            response, so the next record is the reply)."""
            s.send_record(record, th.DT_3270_DATA)
            return s.expect_record()

        def body(s):
            replies = []
            # Erase/Write with reset (no AID from now on), HI at 0, three
            # cells of 0xFF (doubled on the wire both ways) and an SBA to
            # 100 as the last order; no start print
            answered(s, [scs.ew(scs.WCC_RESET | LL80, T("HI"),
                                scs.ra(5, b"\xff"), scs.sba(100))])
            replies.append(read(s, scs.wsf_read_partition_query()))
            replies.append(read(s, READ_MODIFIED))
            replies.append(read(s, READ_BUFFER))
            replies.append(read(s, READ_MODIFIED))
            replies.append(read(s, scs.wsf_read_partition_query()))
            replies.append(read(s, query_list(0x00, 0x86, 0x80)))
            replies.append(read(s, query_list(0x00, 0x99)))
            replies.append(read(s, query_list(0x40, 0x86)))
            # a Write puts a modified field at 10 holding AB
            answered(s, [scs.w(LL80, scs.sba(10), scs.sf(0xC1), T("AB"))])
            replies.append(read(s, READ_MODIFIED))
            sync(s)
            nothing = file_bytes()
            # a query after a start-print write prints nothing again
            before = file_size()
            answered(s, [scs.ew(SP | LL80, T("AGAIN"))])
            replies.append(read(s, scs.wsf_read_partition_query()))
            s.send_record(b"", th.DT_PRINT_EOJ)
            sync(s)
            return replies, nothing, (file_bytes() or b"")[before:]

        replies, nothing, again = run_printer(body)
        query = AID_STRUCTURED_FIELD + QUERY_REPLY
        self.assertEqual(len(QUERY_REPLY), 146)
        expected = [
            ("query reply", query),
            ("Read Modified repeats the query reply", query),
            # from the SBA address 100 around the buffer, NULs included
            ("Read Buffer", NO_AID + CURSOR_0 + bytes(1820) + T("HI") +
             FFS + bytes(95)),
            # no field: every cell, NULs left out
            ("Read Modified after Read Buffer",
             NO_AID + CURSOR_0 + T("HI") + FFS),
            ("query reply again", query),
            ("Query List of Color and Summary",
             AID_STRUCTURED_FIELD + COLOR + SUMMARY),
            ("Query List of nothing known: Null reply",
             AID_STRUCTURED_FIELD + hexbytes("00 04 81 FF")),
            ("Query List, equivalent and list: the default set once", query),
            # the modified field: SBA to its first cell, then its cells
            # once around the buffer, NULs left out
            ("Read Modified after a write", NO_AID + CURSOR_0 +
             bytes([scs.ORDER_SBA]) + scs.address(11) + T("AB") + T("HI") +
             FFS),
            ("query reply after a start-print write", query),
        ]
        self.assertEqual(len(replies), len(expected))
        for (name, data), rec in zip(expected, replies):
            with self.subTest(name):
                self.assertEqual(rec.data_type, th.DT_3270_DATA)
                self.assertEqual(rec.response_flag, 0)
                self.assertEqual(rec.data, data)
        self.assertIsNone(nothing, "reads or writes without start print "
                                   "printed")
        self.assertEqual(again, b"AGAIN\r\n")


# ---- the same jobs printed by pr3287 -------------------------------------------

def after_each_page_break(lines, fn):
    return [fn(line) if k and lines[k - 1] == PB else line
            for k, line in enumerate(lines)]


def no_trailing_empty(lines):
    lines = list(lines)
    while lines and lines[-1] == "":
        lines.pop()
    return lines


PEER_CASES = [
    # (name, records, normalise(LETRIX32 lines, pr3287 lines) -> the two
    #  lists to compare, or None).  Start print in every write (pr3287
    #  prints every write), all within 24 x 80 and no FF in formatted
    #  mid-line (pr3287 honours it there).
    ("formatted, line length 80", LINES_80, None),
    ("formatted, line length 64", LINES_64, None),
    ("formatted, line length 40", LINES_40, None),
    ("fields and repeat to address",
     [scs.ew(SP | LL80, scs.sf(0x60), T("NAME"), scs.sf(0x40), T("value"),
             scs.ra(100, T("-")), scs.sba(161), scs.sf(0xE8), T("HI"))], None),
    ("initial FF, formatted", FIRST_FF, None),
    ("two erase/writes", [scs.ew(SP | LL80, T("FIRST")),
                          scs.ew(SP | LL80, T("SECOND"))], None),
    ("unformatted NL, CR and a line past 132",
     [scs.ew(SP, T("ONE"), NL, T("X" * 150), NL, T("ABC"), CR, T("__"), NL,
             T("END"), EM)], None),
    # LETRIX32 prints the FF cell of unformatted data as a blank ("LU3
    # Reset Position on FF" off); pr3287 leaves it out
    ("unformatted FF",
     [scs.ew(SP, T("ONE"), NL, FF, T("PAGE TWO"), EM)],
     lambda lx, pr: (after_each_page_break(lx, lambda l: l[1:]
                                           if l.startswith(" ") else l), pr)),
    # without an EM LETRIX32 prints all 1920 cells of unformatted data, so
    # blank lines follow the text; pr3287 stops where the data end
    ("unformatted without EM", [scs.ew(SP, T("ONE"), NL, T("TWO"))],
     lambda lx, pr: (no_trailing_empty(lx), pr)),
    # EM ends LETRIX32's data; pr3287 only ends the line there and prints
    # what follows
    ("unformatted EM", [scs.ew(SP, T("KEEP"), NL, T("MORE"), EM, T("GONE"))],
     lambda lx, pr: (lx, pr[:-1])),
    # a non-display field prints as blanks in both
    ("non-display field",
     [scs.ew(SP | LL80, scs.sf(0x4C), T("SECRET"), scs.sf(0x40), T("OPEN"))],
     lambda lx, pr: (lx, pr)),
    # in LETRIX32 every start-print write prints the buffer from address 0
    # up to where its data ended: AAAA prints for the Erase/Write and again
    # with B for the Write; pr3287 prints the buffer once.  Compare the
    # Write's print
    ("write after erase/write", [scs.ew(SP | LL80, T("AAAA")),
                                 scs.w(SP | LL80, scs.sba(80), T("B"))],
     lambda lx, pr: (lx[1:], pr)),
]


@unittest.skipUnless(peer.available(), "pr3287 is not installed")
class PeerTest(unittest.TestCase):
    def test_same_lines_as_pr3287(self):
        ours = run_printer(lambda s: [print_job(s, records)
                                      for _, records, _ in PEER_CASES])
        self.assertEqual(len(ours), len(PEER_CASES))
        for (name, records, normalise), printed in zip(PEER_CASES, ours):
            with self.subTest(name):
                res = peer.run_pr3287(records, th.DT_3270_DATA)
                self.assertTrue(res.complete, res.stderr)
                self.assertEqual(res.negative, 0)
                lx = peer.text_lines(printed)
                pr = peer.text_lines(res.output)
                self.assertTrue(lx, "LETRIX32 printed nothing")
                if normalise:
                    lx, pr = normalise(lx, pr)
                self.assertEqual(lx, pr)


if __name__ == "__main__":
    unittest.main()

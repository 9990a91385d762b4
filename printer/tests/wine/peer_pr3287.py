"""pr3287 as a peer printer: prints a host job through Debian's pr3287 on
loopback and hands back what it printed and how long it took, so that the
end-to-end tests can compare LETRIX32's output and speed with another
printer's on the same host stream.

    import peer_pr3287 as peer
    out, seconds = peer.run_pr3287_job([scs.text("HELLO") + scs.nl()],
                                       th.DT_SCS_DATA)
    peer.text_lines(out)                    # ['HELLO']

How a job is run: the test host (../host/tn3270_host.py) negotiates
TN3270E, sends a BIND-IMAGE (pr3287 drops every record, unanswered, until
it has seen one), the job's records and PRINT-EOJ.  pr3287 starts its
-command when the first data of a job arrive and closes the command's
input at PRINT-EOJ (or UNBIND, or the end of the connection).  The command
used here copies its input into a file and then adds a line to a marker
file, so a new marker line means the job is complete and all its output is
on disk.  The time of a job runs from just before the host sends the first
job byte to the moment the marker line appears (looked at every 2 ms).

What pr3287 does differently from LETRIX32 (seen on pr3287 4.1ga10 with
DEFAULT_OPTIONS; a comparison must steer clear of these or allow for them):

SCS (LU1)
- Trailing blanks of every line are dropped; blank lines are kept.
- A job that ends in the middle of a line gets a final line end.
- FF (with -ffthru) ends a line that has text and then goes out as an FF
  byte; an FF at the start of the job is kept (LETRIX32 drops it by
  default; text_lines() leaves initial page breaks out).
- The maximum print position is 132 until SHF sets one; longer lines wrap
  there.  SHF left margins apply after NL and CR, not to the first line.
- CR and BS overprint inside pr3287's line buffer: the later character
  replaces the earlier one, so only the last character of a column is
  printed.  LF keeps the column (the next line starts with blanks).
- Unknown controls and 0x00 print as a blank (LETRIX32 prints them as the
  character of 0x60, "-").
- TRN data are passed through untranslated (raw EBCDIC bytes).
- VCS is not carried out: it gives a line end and its channel byte prints
  as a character.
- The print position carries over from one record to the next.

3270 data stream (LU3)
- Every write is printed, with or without the WCC start-print bit (a write
  without it prints at the next erase or at the end of the job);
  LETRIX32 prints only writes with start print.
- Formatted (WCC line length 40/64/80): trailing blanks of each line are
  dropped; a line of nulls prints as an empty line only with -blanklines.
  Field attribute cells print as blanks, and so does the text of
  non-display fields.  FF in the first cell emits FF and prints as a blank;
  CR and other controls print as blanks.
- Unformatted (line length 00): lines of up to 132 characters (-mpp sets
  another length), nulls print as blanks and trailing blanks are kept.
  After an automatic line wrap the next line takes one character more
  than the line length (a line of 2 x 80 characters with -mpp 80 prints
  as 80 + 81).  FF is emitted wherever it stands, also in mid-line.  EM
  only flushes: the data after it print as well.
- The 3270 buffer does not wrap at 1920 cells whatever the BIND says:
  keep LU3 jobs within 24 x 80.

Output encoding: non-ASCII characters come out in UTF-8 (pr3287 runs with
LC_ALL=C.UTF-8; under LC_ALL=C it prints "?" for them).

Standard library only; needs /usr/bin/pr3287 (LX_PR3287 names another).
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from typing import List, Optional

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "host"))
import tn3270_host as th  # noqa: E402
import one_cpu  # noqa: E402

PR3287 = os.environ.get("LX_PR3287", "/usr/bin/pr3287")

# -crlf: lines end in CR LF, as LETRIX32's do (pr3287 then writes no bare
#   LF at all: an SCS LF becomes CR LF plus blanks up to the column).
# -blanklines: a formatted LU3 line of nulls prints as an empty line (the
#   default drops it; LETRIX32 prints empty lines by default).
# -ffthru: an SCS FF goes out as an FF byte (without it an FF is dropped
#   when no SVF set a page length, and with an SVF page length it may come
#   out as line ends to the end of the page).  Not -ffskip: it drops every
#   FF at the top of a page, so two FFs in a row would give one.
DEFAULT_OPTIONS = ("-crlf", "-blanklines", "-ffthru")

PAGE_BREAK = "\f"       # the item text_lines() puts where a page ends
POLL = 0.002            # seconds between looks at the marker file
LOCALE = "C.UTF-8"      # pr3287 writes non-ASCII characters in UTF-8


def available():
    """True when the pr3287 program is there to run."""
    return os.access(PR3287, os.X_OK)


# ---------------------------------------------------------------------------
# BIND images

def bind_image(lu_type, rows=24, cols=80, alt_rows=None, alt_cols=None):
    """A non-negotiable BIND request for a printer LU of type 1 (SCS) or
    3 (3270 data stream), 27 bytes:

    0      0x31 BIND
    1      format 0, non-negotiable
    2, 3   FM profile 3, TS profile 3
    4-7    primary / secondary / common LU protocols (B1 90 30 80)
    8, 9   secondary send / receive pacing (none)
    10, 11 maximum RU sizes sent by secondary and primary (0x85: 256)
    12, 13 primary send / receive pacing (none)
    14     PS profile: the LU type
    15-25  PS characteristics, all 0 for LU type 1; for LU type 3: 20/21
           default rows and columns, 22/23 alternate rows and columns, 24
           the screen size code (0x7E: the default size is the only one,
           0x7F: the alternate size in 22/23 as well)
    26     cryptography options (none)

    The LU type 1 image equals the test host's BIND_IMAGE_LU1."""
    if lu_type not in (1, 3):
        raise ValueError("printer BIND images are for LU type 1 or 3")
    ps = bytearray(11)
    if lu_type == 3:
        ps[5], ps[6] = rows, cols
        if alt_rows is None:
            ps[9] = 0x7E
        else:
            ps[7], ps[8], ps[9] = alt_rows, alt_cols, 0x7F
    return bytes([0x31, 0x01, 0x03, 0x03, 0xB1, 0x90, 0x30, 0x80,
                  0x00, 0x00, 0x85, 0x85, 0x00, 0x00, lu_type]) + \
        bytes(ps) + b"\x00"


BIND_IMAGE_LU1 = bind_image(1)
BIND_IMAGE_LU3 = bind_image(3)


def default_bind(data_type):
    """The BIND image for a job of this data type."""
    return BIND_IMAGE_LU1 if data_type == th.DT_SCS_DATA else BIND_IMAGE_LU3


# ---------------------------------------------------------------------------
# Running a job

@dataclass
class PeerResult:
    output: bytes = b""
    seconds: Optional[float] = None   # first job byte to job complete
    complete: bool = False            # the job's marker line came
    size_at_done: Optional[int] = None  # output bytes when the marker came
    jobs: int = 0                     # times pr3287 ran its print command
    records: int = 0                  # job records sent
    responses: List[th.Record] = field(default_factory=list)
    requested_lu: Optional[str] = None  # the LU name pr3287 asked for
    argv: List[str] = field(default_factory=list)
    exit_code: Optional[int] = None
    stderr: str = ""
    trace: Optional[str] = None       # pr3287's trace (run with trace=True)

    @property
    def negative(self):
        """Number of negative responses."""
        return sum(1 for r in self.responses if not r.positive)


def print_command(out_file, marker_file):
    """The shell command pr3287 runs per job: append the job to out_file,
    then a line to marker_file."""
    return "cat >> %s && echo done >> %s" % (shlex.quote(out_file),
                                            shlex.quote(marker_file))


def pr3287_argv(port, out_file, marker_file, lu=None, options=None,
                addr="127.0.0.1", trace_dir=None):
    """The pr3287 command line: print command, options, [LU@]host:port."""
    argv = [PR3287, "-command", print_command(out_file, marker_file)]
    argv += list(DEFAULT_OPTIONS if options is None else options)
    if trace_dir:
        argv += ["-trace", "-tracedir", trace_dir]
    argv.append("%s%s:%d" % (lu + "@" if lu else "", addr, port))
    return argv


def _as_records(records, data_type):
    if isinstance(records, (bytes, bytearray)):
        if data_type == th.DT_SCS_DATA:
            return th.cut_job(records)
        return [bytes(records)]
    return [bytes(r) for r in records]


def _marker_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().count(b"\n")
    except FileNotFoundError:
        return 0


def _read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def run_pr3287(records, data_type=th.DT_SCS_DATA, lu=None, bind=True,
               timeout=60.0, options=None,
               response_flag=th.RF_ALWAYS_RESPONSE, eoj=True, trace=False,
               settle=1.0, addr="127.0.0.1", lockstep=False):
    """Print one job through pr3287 and return a PeerResult.

    records: the job's record payloads (a list of bytes); a bytes object is
    cut into records of at most 4000 bytes (after an NL or FF) when it is
    SCS data and sent as one record otherwise.  data_type: DT_SCS_DATA
    (LU1) or DT_3270_DATA (LU3).  lu: the LU name pr3287 asks for (None:
    none; the host then connects it to LU000001).  bind: True sends the LU1
    or LU3 image that fits the data type, bytes send those, False none.
    options: pr3287 options in place of DEFAULT_OPTIONS.  response_flag:
    that of every job record; with 2 the host takes in all responses
    before it waits for the end of the job.  eoj: end the job with
    PRINT-EOJ (else, as also with -ignoreeoj, the job ends when the host
    closes the connection).  trace: keep pr3287's trace in .trace.
    lockstep: the host sends each record only once the response to the one
    before has come (with ALWAYS-RESPONSE, as a real host does).

    Everything is bounded by ``timeout``.  When pr3287 has not started its
    print command ``settle`` seconds after the job was sent (and its
    responses came, or stopped coming for ``settle`` seconds: without a
    BIND pr3287 answers nothing), the job printed nothing: the result has
    complete False and seconds None."""
    if not available():
        raise RuntimeError("%s is not installed" % PR3287)
    payloads = _as_records(records, data_type)
    if bind is True:
        bind_bytes = default_bind(data_type)
    else:
        bind_bytes = bytes(bind) if bind else None
    opts = list(DEFAULT_OPTIONS if options is None else options)
    ends_at_eoj = eoj and "-ignoreeoj" not in opts
    work = tempfile.mkdtemp(prefix="lx-pr3287-")
    out_file = os.path.join(work, "print.out")
    marker = os.path.join(work, "jobs.done")
    res = PeerResult(records=len(payloads))
    times = {}

    def marker_seen():
        if _marker_lines(marker) < 1:
            return None
        t = time.monotonic()
        res.size_at_done = len(_read(out_file))
        return t

    def wait_marker(session, until):
        while time.monotonic() < until:
            t = marker_seen()
            if t is not None:
                return t
            session.sleep(POLL)
        return None

    def script(session):
        neg = session.negotiate_tn3270e()
        res.requested_lu = neg.requested_lu
        if bind_bytes is not None:
            session.send_record(bind_bytes, th.DT_BIND_IMAGE)
            session._seq = 0        # the job's records count from 0 again
        # the wire bytes are built before the clock starts
        wire, seqs = th.job_wire(payloads, data_type, response_flag, 0)
        session._seq = len(seqs) % th.SEQ_MODULO
        times["start"] = time.monotonic()
        if lockstep:
            session._seq = 0
            for payload in payloads:
                session.send_record(payload, data_type,
                                    response_flag=response_flag)
                if response_flag == th.RF_ALWAYS_RESPONSE:
                    res.responses.append(session.expect_response())
        else:
            session.send(wire)
        if eoj:
            session.send_record(b"", th.DT_PRINT_EOJ)
        if response_flag == th.RF_ALWAYS_RESPONSE and not lockstep:
            wanted = set(seqs)
            while wanted:
                try:
                    rec = session.expect_response(
                        timeout=None if bind_bytes is not None else settle)
                except th.HostTimeout:
                    if bind_bytes is not None:
                        raise
                    break
                res.responses.append(rec)
                wanted.discard(rec.seq)
        if ends_at_eoj:
            # give the print command a moment to start; once it has, wait
            # for it to finish however long that takes
            t = wait_marker(session, time.monotonic() + settle)
            if t is None and os.path.exists(out_file):
                t = wait_marker(session, session.deadline - 0.5)
            times["done"] = t
        session.close(drain=2.0)

    host = th.Host(script, addr=addr, timeout=timeout)
    res.argv = pr3287_argv(host.port, out_file, marker, lu, opts, addr,
                           work if trace else None)
    err_path = os.path.join(work, "stderr.txt")
    env = dict(os.environ, LC_ALL=LOCALE)
    try:
        with open(err_path, "wb") as err:
            proc = subprocess.Popen(one_cpu.command(res.argv),
                                    stdin=subprocess.DEVNULL, stdout=err,
                                    stderr=err, cwd=work, env=env)
        try:
            host.start()
            host.wait(timeout + 5)
        finally:
            # without -reconnect pr3287 ends when the host has closed
            try:
                res.exit_code = proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.terminate()
                try:
                    res.exit_code = proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    res.exit_code = proc.wait()
        if not ends_at_eoj:
            until = time.monotonic() + settle
            while True:
                times["done"] = marker_seen()
                if times["done"] is not None or time.monotonic() >= until:
                    break
                time.sleep(POLL)
        res.jobs = _marker_lines(marker)
        res.complete = times.get("done") is not None
        if res.complete:
            res.seconds = times["done"] - times["start"]
        res.output = _read(out_file)
        res.stderr = _read(err_path).decode("utf-8", "replace")
        if trace:
            names = sorted(n for n in os.listdir(work)
                           if n.startswith("x3trc."))
            if names:
                res.trace = _read(os.path.join(work, names[0])).decode(
                    "utf-8", "replace")
    finally:
        host.stop()
        shutil.rmtree(work, ignore_errors=True)
    return res


def run_pr3287_job(records, data_type=th.DT_SCS_DATA, lu=None, bind=True,
                   timeout=60.0, **kw):
    """Print one job through pr3287; returns (output bytes, seconds from
    the first job byte sent to the job's output being complete, or None
    when nothing was printed).  Keywords as for run_pr3287."""
    res = run_pr3287(records, data_type, lu=lu, bind=bind, timeout=timeout,
                     **kw)
    return res.output, res.seconds


# ---------------------------------------------------------------------------
# Comparing output

_SEPARATORS = re.compile(r"(\r\n|\n|\f)")


def _decode(output, encoding):
    if isinstance(output, str):
        return output
    output = bytes(output)
    if encoding:
        return output.decode(encoding, "replace")
    try:
        return output.decode("utf-8")
    except UnicodeDecodeError:
        return output.decode("latin-1")


def _overprint(segments):
    """One line from its pieces between lone CRs: each piece starts again
    at column 0 and its non-blank characters replace what is below."""
    if len(segments) == 1:
        return segments[0]
    cells = []
    for seg in segments:
        for k, ch in enumerate(seg):
            if k >= len(cells):
                cells.append(ch)
            elif ch != " ":
                cells[k] = ch
    return "".join(cells)


def text_lines(output, drop_initial_ff=True, lf_keeps_column=False,
               encoding=None):
    """The printed text as a list of lines, for comparing two printers.

    CR LF and LF end a line.  A lone CR starts the line over: the later
    non-blank characters replace the earlier ones (what a printer shows
    of an overprint, and how pr3287 handles SCS CR and BS).  Trailing
    blanks are stripped.  An FF ends the current line when it has
    characters other than blanks and stands as one PAGE_BREAK item.  The
    last line needs no line end; one that holds only blanks is dropped.
    drop_initial_ff: leave out page breaks before the first line.
    lf_keeps_column: a bare LF (no CR before it) only moves down, so the
    next line starts with blanks up to the column (for output whose lines
    end in CR LF, where a bare LF is an SCS line feed).
    output: bytes (UTF-8, else Latin-1, unless encoding says) or str."""
    parts = _SEPARATORS.split(_decode(output, encoding))
    lines = []
    indent = ""
    for k in range(0, len(parts), 2):
        segments = (indent + parts[k]).split("\r")
        indent = ""
        sep = parts[k + 1] if k + 1 < len(parts) else None
        line = _overprint(segments).rstrip(" ")
        if sep == "\f" or sep is None:
            if line:
                lines.append(line)
            if sep == "\f":
                lines.append(PAGE_BREAK)
            continue
        lines.append(line)
        if sep == "\n" and lf_keeps_column:
            indent = " " * len(segments[-1])
    if drop_initial_ff:
        k = 0
        while k < len(lines) and lines[k] == PAGE_BREAK:
            k += 1
        del lines[:k]
    return lines


# ---------------------------------------------------------------------------
# Benchmark job

def scs_bench_job(megabytes=20.0, line_length=100, lines_per_page=60):
    """An SCS job of about ``megabytes`` MB (10**6 bytes): lines of
    ``line_length`` EBCDIC characters (a line number, then letters and
    digits), each ended by NL, and an FF after every ``lines_per_page``
    lines.  Returns (job bytes, number of lines)."""
    alphabet = ("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz "
                "0123456789 ")
    pattern = alphabet * (line_length // len(alphabet) + 2)
    target = int(megabytes * 1000 * 1000)
    chunks = []
    size = 0
    n = 0
    while size < target:
        k = n % len(alphabet)
        line = ("L%07d " % n + pattern[k:])[:line_length]
        data = line.encode("cp037") + b"\x15"
        n += 1
        if n % lines_per_page == 0:
            data += b"\x0c"
        chunks.append(data)
        size += len(data)
    return b"".join(chunks), n

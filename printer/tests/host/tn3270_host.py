#!/usr/bin/env python3
"""Scripted TN3270E / TN3270 test host.

The host listens on a loopback address, accepts one client (or several in
sequence) and plays a script against each connection.  A script is either a
list of steps built with the step constructors of this module
(``send``, ``send_record``, ``expect_record``, ``negotiate_tn3270e``, ...) or a
callable that receives the ``Session`` and calls the same methods directly.

Everything the client sends is kept: the raw bytes with time stamps
(``Session.raw_log``) and, parsed, the option negotiations, subnegotiations,
records (split at IAC EOR, doubled IACs undone, TN3270E header decoded) and
other telnet commands, in arrival order (``Session.events``).

Every blocking wait of a script is bounded by the script's global time-out
(default 20 s), so a client that hangs fails the test instead of hanging it.

Standard library only.  See README.md for a short guide.
"""

import argparse
import select
import socket
import sys
import threading
import time
import traceback
from collections import deque
from dataclasses import dataclass, field
from typing import List, Optional

# ---------------------------------------------------------------------------
# Telnet (RFC 854/855/856/885/1091) and TN3270E (RFC 1647/2355) constants

IAC = 0xFF
DONT = 0xFE
DO = 0xFD
WONT = 0xFC
WILL = 0xFB
SB = 0xFA
GA = 0xF9
EL = 0xF8
EC = 0xF7
AYT = 0xF6
AO = 0xF5
IP = 0xF4
BRK = 0xF3
DM = 0xF2
NOP = 0xF1
SE = 0xF0
EOR = 0xEF

VERB_NAMES = {WILL: "WILL", WONT: "WONT", DO: "DO", DONT: "DONT"}
OPPOSITE_VERB = {WILL: WONT, WONT: WILL, DO: DONT, DONT: DO}

OPT_BINARY = 0
OPT_ECHO = 1
OPT_SGA = 3
OPT_TIMING_MARK = 6
OPT_TERMINAL_TYPE = 24
OPT_EOR = 25
OPT_TN3270E = 40

TTYPE_IS = 0
TTYPE_SEND = 1

# TN3270E subnegotiation words
E_ASSOCIATE = 0x00
E_CONNECT = 0x01
E_DEVICE_TYPE = 0x02
E_FUNCTIONS = 0x03
E_IS = 0x04
E_REASON = 0x05
E_REJECT = 0x06
E_REQUEST = 0x07
E_SEND = 0x08

# DEVICE-TYPE REJECT reason codes
REASON_CONN_PARTNER = 0
REASON_DEVICE_IN_USE = 1
REASON_INV_ASSOCIATE = 2
REASON_INV_NAME = 3
REASON_INV_DEVICE_TYPE = 4
REASON_TYPE_NAME_ERROR = 5
REASON_UNKNOWN_ERROR = 6
REASON_UNSUPPORTED_REQ = 7

# TN3270E functions
FN_BIND_IMAGE = 0
FN_DATA_STREAM_CTL = 1
FN_RESPONSES = 2
FN_SCS_CTL_CODES = 3
FN_SYSREQ = 4

# TN3270E header data types
DT_3270_DATA = 0
DT_SCS_DATA = 1
DT_RESPONSE = 2
DT_BIND_IMAGE = 3
DT_UNBIND = 4
DT_NVT_DATA = 5
DT_REQUEST = 6
DT_SSCP_LU_DATA = 7
DT_PRINT_EOJ = 8

# Header response flag: in data records ...
RF_NO_RESPONSE = 0
RF_ERROR_RESPONSE = 1
RF_ALWAYS_RESPONSE = 2
# ... and in RESPONSE records
RF_POSITIVE = 0
RF_NEGATIVE = 1

# Status byte of a printer status record for each error code of the client
STATUS_BYTE_FOR_CODE = {0: 0x20, 1: 0x10, 2: 0x01, 3: 0x08}
CODE_FOR_STATUS_BYTE = {v: k for k, v in STATUS_BYTE_FOR_CODE.items()}

# A BIND image for an LU type 1 (SCS) printer session: non-negotiable,
# FM and TS profile 3, RU sizes 256, PS profile (LU type) 1.  Only hosts and
# clients that want to see a BIND before printing look at it.
BIND_IMAGE_LU1 = bytes([
    0x31, 0x01, 0x03, 0x03, 0xB1, 0x90, 0x30, 0x80, 0x00, 0x00, 0x85, 0x85,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00])

SEQ_MODULO = 0x8000        # sequence numbers run 0 to 32767 and wrap
SEND_BLOCK = 1 << 20       # bytes handed to the kernel per send call
DEFAULT_TIMEOUT = 20.0
DEFAULT_PAUSE = 0.05


# ---------------------------------------------------------------------------
# Errors

class HostError(Exception):
    """A script failed; raised by Host.wait() with the details."""


class ScriptError(Exception):
    """Something the client sent did not match the script."""


class HostTimeout(ScriptError):
    """A wait ran out (its own time-out or the script's global time-out)."""


class ConnectionClosed(ScriptError):
    """The client closed the connection while the script still waited."""


class NegotiationRefused(ScriptError):
    """The client answered the opposite verb (WONT for WILL, DONT for DO)."""


# ---------------------------------------------------------------------------
# Wire building

def double_iac(data):
    """Double every 0xFF byte (telnet data transparency)."""
    return bytes(data).replace(b"\xff", b"\xff\xff")


def negotiation(verb, option):
    """IAC verb option."""
    return bytes([IAC, verb, option])


def subnegotiation(option, payload=b""):
    """IAC SB option payload IAC SE, 0xFF bytes of the payload doubled."""
    return bytes([IAC, SB, option]) + double_iac(payload) + bytes([IAC, SE])


def tn3270e_header(data_type, request_flag=0, response_flag=0, seq=0):
    """The 5-byte TN3270E header (not yet IAC-doubled)."""
    return bytes([data_type & 0xFF, request_flag & 0xFF, response_flag & 0xFF,
                  (seq >> 8) & 0xFF, seq & 0xFF])


def record_wire(data, header=None, double=True, eor=True):
    """Wire bytes of one record: optional header, data, IAC EOR."""
    body = (header or b"") + bytes(data)
    if double:
        body = double_iac(body)
    return body + (bytes([IAC, EOR]) if eor else b"")


def job_wire(payloads, data_type=DT_SCS_DATA, response_flag=0, first_seq=0,
             tn3270e=True):
    """Wire bytes of many records at once (fast path for large jobs).

    Returns (wire bytes, list of sequence numbers used)."""
    pieces = []
    seqs = []
    seq = first_seq
    end = bytes([IAC, EOR])
    for data in payloads:
        if tn3270e:
            pieces.append(double_iac(tn3270e_header(data_type, 0,
                                                    response_flag, seq)))
            seqs.append(seq)
            seq = (seq + 1) % SEQ_MODULO
        pieces.append(bytes(data).replace(b"\xff", b"\xff\xff"))
        pieces.append(end)
    return b"".join(pieces), seqs


def cut_job(job, records=None, record_size=None):
    """Cut an SCS job into records.

    With ``records`` the job is cut into that many parts (fewer only when
    it has fewer bytes), with ``record_size`` into parts of at most that
    size.  A cut is moved back to
    just after the last NL (0x15) or FF (0x0C) in the part when there is one,
    so that control sequences are rarely split between records."""
    job = bytes(job)
    if not job:
        return [b""]
    parts = []
    pos = 0
    while pos < len(job):
        if records:
            left = records - len(parts)
            size = -(-(len(job) - pos) // left) if left > 1 else len(job)
        else:
            size = max(1, record_size or 4000)
        end = min(len(job), pos + size)
        if end < len(job):
            cut = max(job.rfind(b"\x15", pos, end), job.rfind(b"\x0c", pos, end))
            if cut >= pos:
                end = cut + 1
        parts.append(job[pos:end])
        pos = end
    return parts


# ---------------------------------------------------------------------------
# Parsed client data

@dataclass
class Event:
    """One parsed item of the client stream.

    kind: 'neg' (verb, option), 'sb' (option, payload), 'record' (data),
    'cmd' (command: any other IAC command byte)."""
    kind: str
    time: float
    verb: Optional[int] = None
    option: Optional[int] = None
    data: bytes = b""
    command: Optional[int] = None


@dataclass
class Record:
    """A record from the client: ``raw`` is the record with doubled IACs
    undone; with a TN3270E header the header fields are filled and ``data``
    is what follows the header."""
    raw: bytes
    time: float
    header: bool = False
    data_type: Optional[int] = None
    request_flag: Optional[int] = None
    response_flag: Optional[int] = None
    seq: Optional[int] = None
    data: bytes = b""

    @property
    def is_response(self):
        return self.header and self.data_type == DT_RESPONSE

    @property
    def positive(self):
        """For a RESPONSE record: True positive, False negative."""
        return self.is_response and self.response_flag == RF_POSITIVE

    @property
    def response_data(self):
        """For a RESPONSE record: the data byte (None when absent)."""
        return self.data[0] if self.data else None


def parse_record(raw, t=0.0, header=True):
    raw = bytes(raw)
    if header and len(raw) >= 5:
        return Record(raw=raw, time=t, header=True, data_type=raw[0],
                      request_flag=raw[1], response_flag=raw[2],
                      seq=(raw[3] << 8) | raw[4], data=raw[5:])
    return Record(raw=raw, time=t, data=raw)


@dataclass
class PrinterStatus:
    """A plain TN3270 printer status record (0x01 0x6C 0xD9 ...)."""
    ok: bool
    status_byte: Optional[int]
    error_code: Optional[int]


def parse_printer_status(data):
    """PrinterStatus for 01 6C D9 02 00 (no error) or 01 6C D9 04 <status>
    (error), else None."""
    data = bytes(data)
    if data == b"\x01\x6c\xd9\x02\x00":
        return PrinterStatus(True, None, None)
    if len(data) == 5 and data[:4] == b"\x01\x6c\xd9\x04":
        return PrinterStatus(False, data[4], CODE_FOR_STATUS_BYTE.get(data[4]))
    return None


class TelnetParser:
    """Incremental parser of the client's byte stream."""

    _DATA, _IAC, _VERB, _SB, _SB_IAC = range(5)

    def __init__(self):
        self.state = self._DATA
        self.buf = bytearray()      # record bytes since the last IAC EOR
        self.sb = bytearray()
        self.verb = None

    def feed(self, data, t):
        out = []
        i = 0
        n = len(data)
        while i < n:
            st = self.state
            if st == self._DATA:
                j = data.find(b"\xff", i)
                if j < 0:
                    self.buf += data[i:]
                    break
                self.buf += data[i:j]
                i = j + 1
                self.state = self._IAC
                continue
            b = data[i]
            i += 1
            if st == self._IAC:
                self.state = self._DATA
                if b == IAC:
                    self.buf.append(IAC)
                elif b == EOR:
                    out.append(Event("record", t, data=bytes(self.buf)))
                    self.buf.clear()
                elif b in VERB_NAMES:
                    self.verb = b
                    self.state = self._VERB
                elif b == SB:
                    self.sb = bytearray()
                    self.state = self._SB
                else:
                    out.append(Event("cmd", t, command=b))
            elif st == self._VERB:
                out.append(Event("neg", t, verb=self.verb, option=b))
                self.state = self._DATA
            elif st == self._SB:
                if b == IAC:
                    self.state = self._SB_IAC
                else:
                    self.sb.append(b)
            else:  # after IAC inside SB
                if b == SE:
                    sb = bytes(self.sb)
                    out.append(Event("sb", t, option=sb[0] if sb else None,
                                     data=sb[1:]))
                    self.state = self._DATA
                elif b == IAC:
                    self.sb.append(IAC)
                    self.state = self._SB
                else:  # not valid telnet; keep both bytes for inspection
                    self.sb += bytes([IAC, b])
                    self.state = self._SB
        return out


# ---------------------------------------------------------------------------
# Negotiation results

@dataclass
class Tn3270eResult:
    requested_type: str = ""
    connect_byte: Optional[int] = None      # E_CONNECT, E_ASSOCIATE or None
    requested_lu: Optional[str] = None
    accepted: bool = False
    device_type: str = ""                   # what the host answered
    lu: Optional[str] = None
    requested_functions: List[int] = field(default_factory=list)
    client_functions: List[int] = field(default_factory=list)  # final IS
    functions: List[int] = field(default_factory=list)         # agreed


def _chunk_plan(length, chunks=None, split_at=None):
    """Offsets at which a send of ``length`` bytes is cut."""
    if chunks is not None and split_at is not None:
        raise ValueError("give chunks or split_at, not both")
    cuts = []
    if isinstance(chunks, int):
        cuts = list(range(chunks, length, chunks)) if chunks > 0 else []
    elif chunks:
        pos = 0
        for size in chunks:
            pos += size
            if pos >= length:
                break
            cuts.append(pos)
    elif split_at:
        cuts = sorted(p for p in set(split_at) if 0 < p < length)
    return cuts


# ---------------------------------------------------------------------------
# One connection

class Session:
    """One accepted client connection and the script's view of it."""

    def __init__(self, sock, host, index, deadline):
        self.sock = sock
        self.host = host
        self.index = index
        self.deadline = deadline
        self.peer = sock.getpeername()
        self.started = time.monotonic()
        self.raw_log = []          # (monotonic time, bytes) as received
        self.sent_log = []         # (monotonic time, bytes) as sent
        self.received = bytearray()
        self.events = []           # every parsed Event in arrival order
        self.results = []          # return value of each script step
        self.tn3270e = False       # set by negotiate_tn3270e
        self.functions = []        # agreed TN3270E functions
        self.terminal_type = None  # set by negotiate_tn3270
        self.eof = False
        self.chunks = host.chunks if host else None
        self.pause = host.pause if host else DEFAULT_PAUSE
        self._seq = 0
        self._raw_pos = 0
        self._parser = TelnetParser()
        self._negs = []
        self._sbs = deque()
        self._records = deque()
        self._cmds = deque()
        sock.setblocking(False)
        try:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        except OSError:
            pass

    # -- receiving -------------------------------------------------------

    def _remaining(self, until=None):
        end = self.deadline if until is None else min(until, self.deadline)
        return end - time.monotonic()

    def _stopping(self):
        return self.host is not None and self.host._stop.is_set()

    def _take_input(self):
        """Read what is available without waiting; False at end of stream."""
        try:
            data = self.sock.recv(65536)
        except (BlockingIOError, InterruptedError):
            return True
        except ConnectionResetError:
            data = b""
        if not data:
            self.eof = True
            return False
        t = time.monotonic()
        self.raw_log.append((t, data))
        self.received += data
        for ev in self._parser.feed(data, t):
            self.events.append(ev)
            if ev.kind == "neg":
                self._negs.append(ev)
            elif ev.kind == "sb":
                self._sbs.append(ev)
            elif ev.kind == "record":
                self._records.append(ev)
            else:
                self._cmds.append(ev)
        return True

    def _pump(self, timeout):
        """Wait up to ``timeout`` for client data and take it in."""
        if self.eof:
            time.sleep(max(0.0, min(timeout, 0.05)))
            return
        r, _, _ = select.select([self.sock], [], [], max(0.0, min(timeout, 0.2)))
        if r:
            self._take_input()

    def _wait(self, found, timeout, what):
        """Pump until ``found()`` returns something other than None."""
        until = None if timeout is None else time.monotonic() + timeout
        while True:
            res = found()
            if res is not None:
                return res
            if self._stopping():
                raise ScriptError("host stopped while waiting for " + what)
            if self.eof:
                raise ConnectionClosed("client closed the connection while "
                                       "waiting for " + what)
            left = self._remaining(until)
            if left <= 0:
                scope = "script time-out" if (until is None or
                                              until > self.deadline) else \
                    "time-out"
                raise HostTimeout("%s waiting for %s" % (scope, what))
            self._pump(left)

    def _idle(self, seconds):
        """Let time pass while still taking in client data."""
        until = time.monotonic() + seconds
        while True:
            left = self._remaining(until)
            if left <= 0:
                if until > self.deadline:
                    raise HostTimeout("script time-out while sleeping")
                return
            if self._stopping():
                raise ScriptError("host stopped")
            self._pump(left)

    # -- sending -----------------------------------------------------------

    def _send_wire(self, data):
        view = memoryview(data)
        pos = 0
        while pos < len(view):
            if self._stopping():
                raise ScriptError("host stopped while sending")
            left = self._remaining()
            if left <= 0:
                raise HostTimeout("script time-out while sending (%d of %d "
                                  "bytes sent)" % (pos, len(view)))
            rl = [] if self.eof else [self.sock]
            r, w, _ = select.select(rl, [self.sock], [], min(left, 0.2))
            if r:
                self._take_input()
            if w:
                try:
                    pos += self.sock.send(view[pos:pos + SEND_BLOCK])
                except (BlockingIOError, InterruptedError):
                    pass
                except (BrokenPipeError, ConnectionResetError) as e:
                    raise ConnectionClosed("client went away while sending: %s"
                                           % e)

    def send(self, data, chunks=None, split_at=None, pause=None):
        """Send bytes as they are (no IAC doubling).

        chunks: a chunk size (int) or a list of chunk sizes (the rest goes
        as one last chunk); split_at: offsets at which to cut.  Between
        chunks the host pauses (default 50 ms) so that they arrive as
        separate TCP segments."""
        data = bytes(data)
        if chunks is None and split_at is None:
            chunks = self.chunks
        pause = self.pause if pause is None else pause
        cuts = _chunk_plan(len(data), chunks, split_at)
        start = 0
        for end in cuts + [len(data)]:
            if start > 0:
                self._idle(pause)
            self.sent_log.append((time.monotonic(), data[start:end]))
            self._send_wire(data[start:end])
            start = end
        return len(data)

    def next_seq(self):
        seq = self._seq
        self._seq = (self._seq + 1) % SEQ_MODULO
        return seq

    def send_record(self, data, data_type=None, seq=None, response_flag=0,
                    request_flag=0, header=None, double_iac=True, eor=True,
                    chunks=None, split_at=None, pause=None):
        """Send one record: the TN3270E header when TN3270E was negotiated
        (or header=True; header=False leaves it out), the data, IAC EOR.
        0xFF bytes are doubled unless double_iac=False.  data_type None
        means 3270-DATA; seq None takes the next of the host's sequence
        numbers.  Returns the sequence number used (None without header)."""
        use_header = self.tn3270e if header is None else header
        hdr = None
        if use_header:
            if seq is None:
                seq = self.next_seq()
            hdr = tn3270e_header(DT_3270_DATA if data_type is None else data_type,
                                 request_flag, response_flag, seq)
        self.send(record_wire(data, hdr, double_iac, eor), chunks, split_at,
                  pause)
        return seq if use_header else None

    def send_negotiation(self, verb, option, **kw):
        self.send(negotiation(verb, option), **kw)

    def send_sb(self, option, payload=b"", **kw):
        self.send(subnegotiation(option, payload), **kw)

    def send_job(self, payloads, data_type=DT_SCS_DATA, response_flag=0,
                 wait_responses=False, timeout=None):
        """Send many records fast: the wire bytes are built once and sent in
        big blocks.  With wait_responses each record waits for the client's
        response before the next is sent.  Returns the sequence numbers."""
        if not wait_responses:
            wire, seqs = job_wire(payloads, data_type, response_flag, self._seq,
                                  self.tn3270e)
            if seqs:
                self._seq = (seqs[-1] + 1) % SEQ_MODULO
            self.sent_log.append((time.monotonic(), wire))
            self._send_wire(wire)
            return seqs
        seqs = []
        for data in payloads:
            seq = self.send_record(data, data_type, response_flag=response_flag)
            seqs.append(seq)
            self.expect_response(seq=seq, timeout=timeout)
        return seqs

    # -- expecting -------------------------------------------------------

    def expect(self, pattern, timeout=None):
        """Wait until the raw client bytes after the last expect() contain
        ``pattern`` (bytes), or until ``pattern(received_bytes)`` is true.
        The raw cursor moves past the match (to the end for a predicate).
        Returns the bytes up to and including the match.  This view of the
        stream is independent of the parsed queues."""
        def found():
            buf = bytes(self.received[self._raw_pos:])
            if callable(pattern):
                if pattern(buf):
                    self._raw_pos = len(self.received)
                    return buf
                return None
            k = buf.find(bytes(pattern))
            if k < 0:
                return None
            self._raw_pos += k + len(pattern)
            return buf[:k + len(pattern)]
        what = "a matching byte sequence" if callable(pattern) else \
            bytes(pattern).hex(" ")
        return self._wait(found, timeout, what)

    def expect_negotiation(self, verb, option, timeout=None):
        """Wait for IAC verb option from the client, in any order relative to
        other negotiations (the matching one is taken out of the queue).
        The opposite answer (WONT for WILL, DONT for DO) fails at once."""
        def found():
            for k, ev in enumerate(self._negs):
                if ev.option == option and ev.verb == verb:
                    return self._negs.pop(k)
                if ev.option == option and ev.verb == OPPOSITE_VERB[verb]:
                    raise NegotiationRefused(
                        "client sent %s %d where %s %d was expected" %
                        (VERB_NAMES[ev.verb], option, VERB_NAMES[verb], option))
            return None
        return self._wait(found, timeout,
                          "%s %d" % (VERB_NAMES.get(verb, verb), option))

    def expect_sb(self, option=None, timeout=None):
        """Wait for the next subnegotiation (of ``option`` when given; others
        before it are skipped).  Returns its payload after the option byte."""
        def found():
            while self._sbs:
                ev = self._sbs.popleft()
                if option is None or ev.option == option:
                    return ev.data
            return None
        return self._wait(found, timeout, "SB %s" % option)

    def expect_record(self, timeout=None, header=None):
        """Wait for the next record; returns a Record.  header None parses
        a TN3270E header when TN3270E was negotiated."""
        use_header = self.tn3270e if header is None else header

        def found():
            if self._records:
                ev = self._records.popleft()
                return parse_record(ev.data, ev.time, use_header)
            return None
        return self._wait(found, timeout, "a record")

    def expect_response(self, seq=None, positive=None, timeout=None):
        """Next record must be a TN3270E RESPONSE (with ``seq`` and the
        given polarity when those are given)."""
        rec = self.expect_record(timeout, header=True)
        if not rec.is_response:
            raise ScriptError("expected a RESPONSE record, got %s" %
                              rec.raw.hex(" "))
        if seq is not None and rec.seq != seq:
            raise ScriptError("response for sequence %d, expected %d" %
                              (rec.seq, seq))
        if positive is not None and rec.positive != positive:
            raise ScriptError("response %s, expected %s" %
                              (rec.raw.hex(" "),
                               "positive" if positive else "negative"))
        return rec

    def expect_printer_status(self, timeout=None):
        """Next record must be a plain TN3270 printer status record."""
        rec = self.expect_record(timeout, header=False)
        st = parse_printer_status(rec.raw)
        if st is None:
            raise ScriptError("expected a printer status record, got %s" %
                              rec.raw.hex(" "))
        return st

    def expect_command(self, command, timeout=None):
        """Wait for IAC <command> (a command other than verbs, SB, EOR)."""
        def found():
            while self._cmds:
                ev = self._cmds.popleft()
                if ev.command == command:
                    return ev
            return None
        return self._wait(found, timeout, "IAC %d" % command)

    def expect_nothing(self, duration):
        """Fail if the client sends any byte within ``duration`` seconds."""
        before = len(self.received)
        self._idle(duration)
        if len(self.received) != before:
            raise ScriptError("client sent %s while silence was expected" %
                              bytes(self.received[before:]).hex(" "))

    def expect_closed(self, timeout=None):
        """Wait until the client closes the connection."""
        until = None if timeout is None else time.monotonic() + timeout
        while not self.eof:
            left = self._remaining(until)
            if left <= 0:
                raise HostTimeout("client did not close the connection")
            if self._stopping():
                raise ScriptError("host stopped")
            self._pump(left)
        return True

    def sleep(self, seconds):
        self._idle(seconds)

    def close(self, drain=1.0):
        """Close the connection: FIN first, then take in what the client
        still sends for up to ``drain`` seconds (so no reset is sent while
        its data are unread), then close."""
        if self.sock is None:
            return
        try:
            self.sock.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        until = time.monotonic() + drain
        while not self.eof and self._remaining(until) > 0:
            self._pump(self._remaining(until))
        self.sock.close()
        self.sock = None

    # -- high-level roads ------------------------------------------------

    def negotiate_tn3270e(self, device_type=None, lu=None, reject_reason=None,
                          functions=None, counter_request=None, connect=True,
                          timeout=None):
        """Negotiate TN3270E as the host side.

        device_type: the type answered in DEVICE-TYPE IS (None: the one the
        client asked for).  lu: the LU name answered after CONNECT (None: the
        one the client asked for, else "LU000001"); connect=False leaves
        CONNECT and name out.  reject_reason: answer DEVICE-TYPE REJECT with
        this reason and stop (TN3270E stays off).  functions: the list
        answered in FUNCTIONS IS (None: the client's list).  counter_request:
        answer with FUNCTIONS REQUEST of this list instead and expect the
        client's FUNCTIONS IS (should the client counter again, its list is
        accepted).  Returns a Tn3270eResult."""
        res = Tn3270eResult()
        self.send_negotiation(DO, OPT_TN3270E)
        self.expect_negotiation(WILL, OPT_TN3270E, timeout)
        self.send_sb(OPT_TN3270E, bytes([E_SEND, E_DEVICE_TYPE]))
        p = self._expect_e_sb(E_DEVICE_TYPE, E_REQUEST, timeout)
        body = p[2:]
        k = next((i for i, b in enumerate(body) if b in (E_CONNECT, E_ASSOCIATE)),
                 len(body))
        res.requested_type = body[:k].decode("latin-1")
        if k < len(body):
            res.connect_byte = body[k]
            res.requested_lu = body[k + 1:].decode("latin-1")
        if reject_reason is not None:
            self.send_sb(OPT_TN3270E, bytes([E_DEVICE_TYPE, E_REJECT, E_REASON,
                                             reject_reason]))
            self.tn3270e = False
            return res
        res.device_type = res.requested_type if device_type is None else device_type
        answer = bytes([E_DEVICE_TYPE, E_IS]) + res.device_type.encode("latin-1")
        if connect:
            res.lu = lu if lu is not None else (res.requested_lu or "LU000001")
            answer += bytes([E_CONNECT]) + res.lu.encode("latin-1")
        self.send_sb(OPT_TN3270E, answer)
        p = self._expect_e_sb(E_FUNCTIONS, E_REQUEST, timeout)
        res.requested_functions = list(p[2:])
        if counter_request is not None:
            self.send_sb(OPT_TN3270E, bytes([E_FUNCTIONS, E_REQUEST]) +
                         bytes(counter_request))
            p = self._expect_e_sb(E_FUNCTIONS, None, timeout)
            res.client_functions = list(p[2:])
            if p[1] == E_REQUEST:
                self.send_sb(OPT_TN3270E, bytes([E_FUNCTIONS, E_IS]) + p[2:])
            elif p[1] != E_IS:
                raise ScriptError("unexpected FUNCTIONS reply %s" % p.hex(" "))
            res.functions = list(res.client_functions)
        else:
            res.functions = list(res.requested_functions if functions is None
                                 else functions)
            self.send_sb(OPT_TN3270E, bytes([E_FUNCTIONS, E_IS]) +
                         bytes(res.functions))
        res.accepted = True
        self.tn3270e = True
        self.functions = list(res.functions)
        self._seq = 0
        return res

    def _expect_e_sb(self, what, verb, timeout):
        p = self.expect_sb(OPT_TN3270E, timeout)
        if len(p) < 2 or p[0] != what or (verb is not None and p[1] != verb):
            raise ScriptError("unexpected TN3270E subnegotiation %s" % p.hex(" "))
        return p

    def negotiate_tn3270(self, timeout=None):
        """Negotiate plain TN3270: terminal type, then end of record and
        binary in both directions (the client's four agreements are taken
        in any order).  Returns the terminal type text."""
        self.send_negotiation(DO, OPT_TERMINAL_TYPE)
        self.expect_negotiation(WILL, OPT_TERMINAL_TYPE, timeout)
        self.send_sb(OPT_TERMINAL_TYPE, bytes([TTYPE_SEND]))
        p = self.expect_sb(OPT_TERMINAL_TYPE, timeout)
        if not p or p[0] != TTYPE_IS:
            raise ScriptError("unexpected TERMINAL-TYPE reply %s" % p.hex(" "))
        self.terminal_type = p[1:].decode("latin-1")
        self.send(negotiation(DO, OPT_EOR) + negotiation(WILL, OPT_EOR) +
                  negotiation(DO, OPT_BINARY) + negotiation(WILL, OPT_BINARY))
        for verb, opt in ((WILL, OPT_EOR), (DO, OPT_EOR), (WILL, OPT_BINARY),
                          (DO, OPT_BINARY)):
            self.expect_negotiation(verb, opt, timeout)
        self.tn3270e = False
        return self.terminal_type


# ---------------------------------------------------------------------------
# Script steps

class Step:
    """A deferred call of a Session method, for list scripts."""

    def __init__(self, name, args, kwargs):
        self.name, self.args, self.kwargs = name, args, kwargs

    def __call__(self, session):
        return getattr(session, self.name)(*self.args, **self.kwargs)

    def __repr__(self):
        parts = [repr(a) if not isinstance(a, (bytes, bytearray)) or len(a) < 40
                 else "<%d bytes>" % len(a) for a in self.args]
        parts += ["%s=%r" % kv for kv in self.kwargs.items()]
        return "%s(%s)" % (self.name, ", ".join(parts))


def _step(name):
    def make(*args, **kwargs):
        return Step(name, args, kwargs)
    make.__name__ = name
    make.__doc__ = "Script step: Session.%s(...)" % name
    return make


send = _step("send")
send_record = _step("send_record")
send_negotiation = _step("send_negotiation")
send_sb = _step("send_sb")
send_job = _step("send_job")
expect = _step("expect")
expect_negotiation = _step("expect_negotiation")
expect_sb = _step("expect_sb")
expect_record = _step("expect_record")
expect_response = _step("expect_response")
expect_printer_status = _step("expect_printer_status")
expect_command = _step("expect_command")
expect_nothing = _step("expect_nothing")
expect_closed = _step("expect_closed")
sleep = _step("sleep")
close = _step("close")
negotiate_tn3270e = _step("negotiate_tn3270e")
negotiate_tn3270 = _step("negotiate_tn3270")


def call(fn):
    """Script step that calls fn(session) (for checks inside list scripts)."""
    return _CallStep(fn)


class _CallStep(Step):
    def __init__(self, fn):
        super().__init__("call", (fn,), {})

    def __call__(self, session):
        return self.args[0](session)


# ---------------------------------------------------------------------------
# The host

class Host:
    """Listen on ``addr``:``port`` (port 0 picks a free one, see .port) and
    play ``script`` against ``clients`` connections in sequence, or each of
    ``scripts`` against one connection.  ``timeout`` bounds each script,
    counted from when the host starts waiting for its client.  ``chunks``
    and ``pause`` are the default split of every send."""

    def __init__(self, script=None, *, scripts=None, clients=1,
                 addr="127.0.0.1", port=0, timeout=DEFAULT_TIMEOUT,
                 chunks=None, pause=DEFAULT_PAUSE):
        if scripts is None:
            scripts = [script] * clients
        self.scripts = list(scripts)
        self.timeout = timeout
        self.chunks = chunks
        self.pause = pause
        self.sessions = []
        self.error = None
        self.error_text = None
        self._stop = threading.Event()
        self._thread = None
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((addr, port))
        self.listener.listen(5)
        self.address = self.listener.getsockname()
        self.port = self.address[1]

    def start(self):
        self._thread = threading.Thread(target=self._run, daemon=True,
                                        name="tn3270-host:%d" % self.port)
        self._thread.start()
        return self

    def __enter__(self):
        return self.start() if self._thread is None else self

    def __exit__(self, *exc):
        self.stop()
        return False

    def _accept(self, deadline):
        while True:
            if self._stop.is_set():
                raise ScriptError("host stopped before a client connected")
            left = deadline - time.monotonic()
            if left <= 0:
                raise HostTimeout("no client connected")
            r, _, _ = select.select([self.listener], [], [], min(left, 0.2))
            if r:
                sock, _ = self.listener.accept()
                return sock

    def _run(self):
        session = None
        step_text = "waiting for a client"
        try:
            for index, script in enumerate(self.scripts):
                deadline = time.monotonic() + self.timeout
                step_text = "waiting for client %d" % index
                sock = self._accept(deadline)
                session = Session(sock, self, index, deadline)
                self.sessions.append(session)
                if callable(script):
                    step_text = "script function"
                    session.results.append(script(session))
                else:
                    for k, step in enumerate(script or []):
                        step_text = "step %d %r" % (k, step)
                        session.results.append(step(session))
                step_text = "closing"
                session.close()
                session = None
        except BaseException as e:  # reported by wait()
            self.error = e
            tail = b""
            if session is not None:
                tail = bytes(session.received[-64:])
            self.error_text = ("%s: %s: %s\nlast bytes from client: %s\n%s" %
                               (step_text, type(e).__name__, e,
                                tail.hex(" ") or "(none)",
                                traceback.format_exc()))
            if session is not None and session.sock is not None:
                session.sock.close()
                session.sock = None
        finally:
            self.listener.close()

    def wait(self, timeout=None):
        """Wait for the scripts to finish; raise HostError if one failed.
        Returns the sessions."""
        if self._thread is not None:
            limit = timeout if timeout is not None else \
                self.timeout * max(1, len(self.scripts)) + 5
            self._thread.join(limit)
            if self._thread.is_alive():
                self.stop()
                raise HostError("host thread did not finish")
        if self.error is not None:
            raise HostError(self.error_text) from self.error
        return self.sessions

    def stop(self):
        self._stop.set()
        if self._thread is not None and self._thread is not threading.current_thread():
            self._thread.join(5)
        try:
            self.listener.close()
        except OSError:
            pass

    def running(self):
        return self._thread is not None and self._thread.is_alive()


def run_host(script, **kw):
    """Start a Host in a background thread and return it."""
    return Host(script, **kw).start()


# ---------------------------------------------------------------------------
# Addresses that do not answer

def closed_port(addr="127.0.0.1"):
    """A port on ``addr`` where nothing listens (connects are refused).
    The port was free a moment ago; nothing else on this machine is
    expected to take it meanwhile."""
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind((addr, 0))
    port = s.getsockname()[1]
    s.close()
    return port


class SilentListener:
    """A listening socket whose accept queue is full, so that a new connect
    to it stays pending (SYN sent, no answer) until the client gives up.

    How it works on Linux: the socket listens with backlog 0, which lets the
    accept queue hold one connection.  Filler connections are made until
    one of them no longer completes; from then on the kernel drops every
    new SYN for this socket (the accept queue is full and nothing accepts),
    and the client retransmits its SYN with backoff (about 127 s with the
    default six retries).  The kernel may still answer one SYN with a
    SYN-ACK while the queue is filling (older kernels also while young
    half-open requests are few), which is why the fillers are probed until
    one stays pending instead of assuming a count.  Close it to release
    everything."""

    def __init__(self, addr="127.0.0.1", port=0, probe=0.3, max_fillers=16):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind((addr, port))
        self.listener.listen(0)
        self.address = self.listener.getsockname()
        self.port = self.address[1]
        self.fillers = []
        for _ in range(max_fillers):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.setblocking(False)
            s.connect_ex(self.address)
            self.fillers.append(s)
            _, w, _ = select.select([], [s], [], probe)
            if not w:
                return          # this connect stays pending: queue is full
        self.close()
        raise OSError("could not fill the accept queue of %s:%d" % self.address)

    def close(self):
        for s in self.fillers:
            s.close()
        self.fillers = []
        self.listener.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def silent_listener(addr="127.0.0.1", port=0):
    """A SilentListener on ``addr`` (see there); use .port and .close()."""
    return SilentListener(addr, port)


# ---------------------------------------------------------------------------
# Command line: print one SCS job to a client

def _print_job(session, args, job):
    out = sys.stderr
    neg = session.negotiate_tn3270e(lu=args.lu)
    print("client %d: %s, LU %s, functions %s" % (
        session.index, neg.requested_type, neg.lu, neg.functions), file=out)
    if args.bind:
        if FN_BIND_IMAGE not in neg.functions:
            print("warning: BIND-IMAGE sent although not agreed", file=out)
        session.send_record(args.bind_image, DT_BIND_IMAGE)
        session._seq = 0
    payloads = cut_job(job, args.records, args.record_size)
    t0 = time.monotonic()
    seqs = session.send_job(payloads, DT_SCS_DATA, args.response_flag,
                            args.wait_responses)
    if not args.no_eoj:
        session.send_record(b"", DT_PRINT_EOJ)
    t1 = time.monotonic()
    positive = negative = 0
    if args.response_flag == RF_ALWAYS_RESPONSE and not args.wait_responses:
        wanted = set(seqs)
        while wanted:
            rec = session.expect_response()
            wanted.discard(rec.seq)
            positive += rec.positive
            negative += not rec.positive
    elif args.wait_responses:
        positive = len(seqs)
    t2 = time.monotonic()
    print("client %d: sent %d bytes in %d records in %.3f s; responses: %d "
          "positive, %d negative, all in after %.3f s" % (
              session.index, len(job), len(payloads), t1 - t0, positive,
              negative, t2 - t0), file=out)
    if args.hold:
        session.sleep(args.hold)
    session.close(drain=args.linger)
    return negative == 0


def main(argv=None):
    ap = argparse.ArgumentParser(
        description="TN3270E test host: negotiates TN3270E and prints one SCS "
                    "job as SCS-DATA records, then PRINT-EOJ.")
    ap.add_argument("--listen", default="127.0.0.1:2323",
                    help="address:port to listen on (port 0 picks one)")
    ap.add_argument("--scs-file", required=True, help="the SCS job")
    cut = ap.add_mutually_exclusive_group()
    cut.add_argument("--records", type=int, help="cut the job into N records")
    cut.add_argument("--record-size", type=int, default=4000,
                     help="cut the job into records of at most this size "
                          "(default 4000)")
    ap.add_argument("--bind", action="store_true",
                    help="send a BIND-IMAGE before the job")
    ap.add_argument("--bind-file", help="BIND image to send (implies --bind)")
    ap.add_argument("--lu", help="LU name to answer after CONNECT")
    ap.add_argument("--response-flag", type=int, choices=(0, 1, 2), default=0,
                    help="response flag of the SCS-DATA records")
    ap.add_argument("--wait-responses", action="store_true",
                    help="wait for each record's response before the next")
    ap.add_argument("--no-eoj", action="store_true", help="omit PRINT-EOJ")
    ap.add_argument("--clients", type=int, default=1,
                    help="serve this many clients in sequence")
    ap.add_argument("--timeout", type=float, default=120.0,
                    help="seconds per client, connect included (default 120)")
    ap.add_argument("--hold", type=float, default=0.0,
                    help="seconds to keep the connection after the job")
    ap.add_argument("--linger", type=float, default=5.0,
                    help="seconds to wait for the client to close after the "
                         "host's FIN (default 5)")
    args = ap.parse_args(argv)
    if args.wait_responses and args.response_flag != RF_ALWAYS_RESPONSE:
        ap.error("--wait-responses needs --response-flag 2")
    addr, _, port = args.listen.rpartition(":")
    with open(args.scs_file, "rb") as f:
        job = f.read()
    args.bind_image = BIND_IMAGE_LU1
    if args.bind_file:
        args.bind = True
        with open(args.bind_file, "rb") as f:
            args.bind_image = f.read()
    if args.records is not None and args.records < 1:
        ap.error("--records must be at least 1")
    ok = []
    host = Host(lambda s: ok.append(_print_job(s, args, job)),
                clients=args.clients, addr=addr or "127.0.0.1", port=int(port),
                timeout=args.timeout)
    print("listening on %s:%d" % host.address, flush=True)
    host.start()
    try:
        host.wait()
    except HostError as e:
        print("host failed: %s" % e, file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        host.stop()
        return 130
    return 0 if all(ok) else 2


if __name__ == "__main__":
    sys.exit(main())

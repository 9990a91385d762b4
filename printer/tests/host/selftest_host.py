#!/usr/bin/env python3
"""Self-test of the TN3270E test host against a tiny scripted client that
checks the exact bytes on the wire."""

import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scs  # noqa: E402
import tn3270_host as th  # noqa: E402
from tn3270_host import IAC, SB, SE, EOR, WILL, WONT, DO, DONT  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEVICE = b"IBM-3287-1"


def neg(verb, opt):
    return bytes([IAC, verb, opt])


def sb(*parts):
    return bytes([IAC, SB]) + b"".join(
        bytes([p]) if isinstance(p, int) else p for p in parts) + bytes([IAC, SE])


class Client:
    """A minimal client: sends what it is told, checks what arrives."""

    def __init__(self, port, addr="127.0.0.1"):
        self.sock = socket.create_connection((addr, port), timeout=5)
        self.buf = b""
        self.recv_sizes = []

    def _fill(self):
        data = self.sock.recv(65536)
        if not data:
            raise EOFError("host closed")
        self.recv_sizes.append(len(data))
        self.buf += data

    def expect(self, wanted):
        while len(self.buf) < len(wanted):
            self._fill()
        got, self.buf = self.buf[:len(wanted)], self.buf[len(wanted):]
        if got != wanted:
            raise AssertionError("client got %s, wanted %s" %
                                 (got.hex(" "), wanted.hex(" ")))

    def read_record(self):
        """Wire bytes of one record up to IAC EOR (doubling kept)."""
        while True:
            i = 0
            while True:
                k = self.buf.find(b"\xff", i)
                if k < 0 or k + 1 >= len(self.buf):
                    break
                if self.buf[k + 1] == EOR:
                    rec, self.buf = self.buf[:k], self.buf[k + 2:]
                    return rec
                i = k + 2
            self._fill()

    def read_to_eof(self):
        try:
            while True:
                self._fill()
        except EOFError:
            return self.buf

    def send(self, data):
        self.sock.sendall(data)

    def close(self):
        self.sock.close()


def tn3270e_client(port, lu=b"", functions=bytes([0, 1, 2, 3, 4])):
    """Client side of the TN3270E negotiation, checking each host line."""
    c = Client(port)
    c.expect(neg(DO, 40))
    c.send(neg(WILL, 40))
    c.expect(sb(40, 8, 2))
    c.send(sb(40, 2, 7, DEVICE, (b"\x01" + lu) if lu else b""))
    return c


class RunClient:
    """Run ``fn(port)`` in a thread; join() re-raises its failure."""

    def __init__(self, fn, port):
        self.error = None
        self.result = None

        def body():
            try:
                self.result = fn(port)
            except BaseException as e:
                self.error = e
        self.thread = threading.Thread(target=body, daemon=True)
        self.thread.start()

    def join(self):
        self.thread.join(15)
        if self.error:
            raise self.error
        return self.result


def run(script, client_fn, **host_kw):
    """Play ``script`` against ``client_fn``; return (host, client result)."""
    host = th.Host(script, **host_kw).start()
    client = RunClient(client_fn, host.port)
    try:
        host.wait(15)
    finally:
        host.stop()
    return host, client.join()


class Tn3270eNegotiation(unittest.TestCase):

    def test_accept_with_lu_then_records_and_responses(self):
        res = {}

        def script(s):
            res["neg"] = s.negotiate_tn3270e()
            # sequence 0x00FF and 0xFF data: both doubled on the wire
            res["seq"] = s.send_record(b"\xc1\xff\xc2", th.DT_SCS_DATA,
                                       seq=0x00FF, response_flag=2)
            res["resp"] = s.expect_response(seq=0x00FF)
            res["auto"] = s.send_record(b"\x00", th.DT_SCS_DATA)
            res["neg_resp"] = s.expect_response(positive=False)

        def client(port):
            c = tn3270e_client(port, lu=b"PRT1")
            c.expect(sb(40, 2, 4, DEVICE, 1, b"PRT1"))
            c.send(sb(40, 3, 7, bytes([0, 2, 4])))
            c.expect(sb(40, 3, 4, bytes([0, 2, 4])))
            c.expect(b"\x01\x00\x02\x00\xff\xff\xc1\xff\xff\xc2\xff\xef")
            c.send(b"\x02\x00\x00\x00\xff\xff\x00\xff\xef")
            c.expect(b"\x01\x00\x00\x00\x00\x00\xff\xef")   # auto seq from 0
            c.send(b"\x02\x00\x01\x00\x00\x20\xff\xef")
            c.close()

        run(script, client)
        n = res["neg"]
        self.assertTrue(n.accepted)
        self.assertEqual((n.requested_type, n.connect_byte, n.requested_lu),
                         ("IBM-3287-1", th.E_CONNECT, "PRT1"))
        self.assertEqual((n.lu, n.requested_functions, n.functions),
                         ("PRT1", [0, 2, 4], [0, 2, 4]))
        r = res["resp"]
        self.assertEqual((r.positive, r.seq, r.response_data), (True, 0xFF, 0))
        r = res["neg_resp"]
        self.assertEqual((r.positive, r.seq, r.response_data), (False, 0, 0x20))
        self.assertEqual(res["auto"], 0)

    def test_device_type_and_function_answers(self):
        # (host keyword arguments, what the host must send after the REQUEST,
        #  what the client sends back to it or None, expected result fields)
        cases = [
            ("reject", dict(reject_reason=th.REASON_DEVICE_IN_USE),
             [sb(40, 2, 6, 5, 1)], None,
             dict(accepted=False)),
            ("own type, no lu", dict(device_type="IBM-3287-1", lu="LU9"),
             [sb(40, 2, 4, DEVICE, 1, b"LU9")], [sb(40, 3, 7, b"\x00\x02")],
             dict(accepted=True, functions=[0, 2])),
            ("no connect", dict(connect=False),
             [sb(40, 2, 4, DEVICE)], [sb(40, 3, 7, b"\x02")],
             dict(accepted=True, functions=[2])),
            ("counter accepted", dict(counter_request=[2, 0]),
             [sb(40, 2, 4, DEVICE, 1, b"LU000001"), sb(40, 3, 7, b"\x02\x00")],
             [sb(40, 3, 7, b"\x00\x01\x02\x03\x04"), sb(40, 3, 4, b"\x02\x00")],
             dict(accepted=True, functions=[2, 0], client_functions=[2, 0])),
            ("counter countered", dict(counter_request=[2, 5]),
             [sb(40, 2, 4, DEVICE, 1, b"LU000001"), sb(40, 3, 7, b"\x02\x05"),
              sb(40, 3, 4, b"\x02")],
             [sb(40, 3, 7, b"\x02\x03"), sb(40, 3, 7, b"\x02")],
             dict(accepted=True, functions=[2])),
        ]
        for name, kw, host_lines, client_lines, fields in cases:
            with self.subTest(name):
                res = {}

                def script(s):
                    res["neg"] = s.negotiate_tn3270e(**kw)
                    res["tn3270e"] = s.tn3270e

                def client(port):
                    c = tn3270e_client(port)
                    c.expect(host_lines[0])
                    for k, line in enumerate(client_lines or []):
                        c.send(line)
                        if k + 1 < len(host_lines):
                            c.expect(host_lines[k + 1])
                    c.close()

                run(script, client)
                for key, value in fields.items():
                    self.assertEqual(getattr(res["neg"], key), value, key)
                self.assertEqual(res["tn3270e"], fields["accepted"])

    def test_refused_tn3270e_fails_fast(self):
        def client(port):
            c = Client(port)
            c.expect(neg(DO, 40))
            c.send(neg(WONT, 40))
            time.sleep(0.5)
            c.close()

        t0 = time.monotonic()
        with self.assertRaises(th.HostError) as ctx:
            run([th.negotiate_tn3270e()], client)
        self.assertIsInstance(ctx.exception.__cause__, th.NegotiationRefused)
        self.assertLess(time.monotonic() - t0, 3)


class PlainTn3270(unittest.TestCase):

    def test_negotiation_any_order_and_printer_status(self):
        script = [th.negotiate_tn3270(),
                  th.send_record(b"\x00" + scs.text("HI") + scs.nl()),
                  th.expect_printer_status(),
                  th.send_record(b"\xf5\xc8"),
                  th.expect_printer_status()]

        def client(port):
            c = Client(port)
            c.expect(neg(DO, 24))
            c.send(neg(WILL, 24))
            c.expect(sb(24, 1))
            c.send(sb(24, 0, b"IBM-3287-1@LU1"))
            c.expect(neg(DO, 25) + neg(WILL, 25) + neg(DO, 0) + neg(WILL, 0))
            # agreements scrambled, with an unrelated negotiation between
            c.send(neg(DO, 0) + neg(WILL, 3) + neg(WILL, 0) + neg(DO, 25) +
                   neg(WILL, 25))
            c.expect(b"\x00\xc8\xc9\x15\xff\xef")   # no header, no doubling
            c.send(b"\x01\x6c\xd9\x02\x00\xff\xef")
            c.expect(b"\xf5\xc8\xff\xef")
            c.send(b"\x01\x6c\xd9\x04\x01\xff\xef")
            c.close()

        host, _ = run(script, client)
        res = host.sessions[0].results
        self.assertEqual(res[0], "IBM-3287-1@LU1")
        self.assertEqual(res[2], th.PrinterStatus(True, None, None))
        self.assertEqual(res[4], th.PrinterStatus(False, 0x01, 2))
        self.assertEqual([(e.verb, e.option) for e in host.sessions[0]._negs],
                         [(WILL, 3)])

    def test_printer_status_recognition(self):
        cases = [(b"\x01\x6c\xd9\x02\x00", th.PrinterStatus(True, None, None)),
                 (b"\x01\x6c\xd9\x04\x20", th.PrinterStatus(False, 0x20, 0)),
                 (b"\x01\x6c\xd9\x04\x77", th.PrinterStatus(False, 0x77, None)),
                 (b"\x01\x6c\xd9\x02", None),
                 (b"\x02\x00\x00\x00\x01\x00", None)]
        for data, want in cases:
            self.assertEqual(th.parse_printer_status(data), want, data.hex())


class Wire(unittest.TestCase):

    def test_split_sends_arrive_separately(self):
        data = bytes(range(1, 11))
        script = [th.send(data, chunks=[1, 2, 3]),
                  th.send(data, split_at=[5]),
                  th.send(data, chunks=4),
                  th.send(b"\xff\x01"),                      # raw: not doubled
                  th.send_record(b"\xff", header=False, split_at=[1])]

        def client(port):
            c = Client(port)
            c.expect(data * 3 + b"\xff\x01" + b"\xff\xff\xff\xef")
            c.close()
            return c.recv_sizes

        host, sizes = run(script, client)
        times = [t for t, _ in host.sessions[0].sent_log[:4]]
        self.assertGreaterEqual(min(b - a for a, b in zip(times, times[1:])),
                                0.045)
        # what arrived in one read never spans a split of the host
        sent_cuts = {1, 3, 6, 10, 15, 20, 24, 28, 30, 32, 33}
        got_cuts, pos = set(), 0
        for n in sizes:
            pos += n
            got_cuts.add(pos)
        self.assertTrue(got_cuts - {36} <= sent_cuts, (sizes, got_cuts))
        self.assertGreaterEqual(len(sizes), 8)

    def test_client_records_parsed_whatever_the_split(self):
        wire = (b"\x01\x00\x00\x00\x01" + b"A\xff\xffB" + b"\xff\xef" +
                b"\xff\xf1" + neg(DO, 1) + sb(40, 3, 4, b"\x02\xff\xff") +
                b"\x02\x00\x01\x00\x07\x00\xff\xef")

        def script(s):
            s.tn3270e = True
            return (s.expect_record(), s.expect_command(th.NOP),
                    s.expect_negotiation(DO, 1), s.expect_sb(40),
                    s.expect_record(), s.expect(b"\xf1"))

        def client(port):
            c = Client(port)
            for b in wire:          # one byte per segment
                c.send(bytes([b]))
                time.sleep(0.002)
            c.close()

        host, _ = run(script, client)
        sess = host.sessions[0]
        rec, cmd, n, sbp, resp, raw = sess.results[0]
        self.assertEqual((rec.data_type, rec.seq, rec.data), (1, 1, b"A\xffB"))
        self.assertEqual(sbp, b"\x03\x04\x02\xff")
        self.assertEqual((resp.is_response, resp.positive, resp.seq), (True, False, 7))
        self.assertEqual(raw, b"\x01\x00\x00\x00\x01A\xff\xffB\xff\xef\xff\xf1")
        self.assertEqual(b"".join(d for _, d in sess.raw_log), wire)
        self.assertEqual([e.kind for e in sess.events],
                         ["record", "cmd", "neg", "sb", "record"])

    def test_expect_nothing_and_closed(self):
        script = [th.expect_nothing(0.3), th.expect_closed()]

        def quiet(port):
            c = Client(port)
            time.sleep(0.5)
            c.close()
        run(script, quiet)

        def chatty(port):
            c = Client(port)
            c.send(b"\x00")
            time.sleep(0.5)
            c.close()
        with self.assertRaisesRegex(th.HostError, "silence"):
            run(script, chatty)


class TimeOuts(unittest.TestCase):

    def test_hung_client_fails_within_global_timeout(self):
        def client(port):
            c = Client(port)
            time.sleep(1.5)
            c.close()
        t0 = time.monotonic()
        with self.assertRaisesRegex(th.HostError, "script time-out"):
            run([th.expect_record()], client, timeout=0.5)
        self.assertLess(time.monotonic() - t0, 2.5)

    def test_step_timeout_and_no_client(self):
        def late(port):
            time.sleep(0.3)
            c = Client(port)
            time.sleep(0.5)
            c.close()
        with self.assertRaisesRegex(th.HostError, "time-out waiting for a record"):
            run([th.expect_record(timeout=0.2)], late)
        host = th.Host([], timeout=0.3).start()
        with self.assertRaisesRegex(th.HostError, "no client connected"):
            host.wait(3)

    def test_closed_connection_reported(self):
        with self.assertRaises(th.HostError) as ctx:
            run([th.expect_record()], lambda p: Client(p).close())
        self.assertIsInstance(ctx.exception.__cause__, th.ConnectionClosed)


class Addresses(unittest.TestCase):

    def test_closed_port_refuses(self):
        port = th.closed_port("127.0.0.1")
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", port), timeout=2)

    def test_silent_listener_leaves_connect_pending(self):
        with th.silent_listener("127.0.0.3") as silent:
            s = socket.socket()
            s.settimeout(0.8)
            t0 = time.monotonic()
            with self.assertRaises(socket.timeout):
                s.connect(("127.0.0.3", silent.port))
            self.assertGreaterEqual(time.monotonic() - t0, 0.7)
            s.close()

    def test_other_loopback_address_and_clients_in_sequence(self):
        scripts = [[th.send(b"one")], [th.send(b"two")]]
        host = th.Host(scripts=scripts, addr="127.0.0.2").start()
        got = []
        for _ in scripts:
            c = Client(host.port, "127.0.0.2")
            got.append(c.read_to_eof())
            c.close()
        host.wait(5)
        self.assertEqual(got, [b"one", b"two"])


class Jobs(unittest.TestCase):

    def test_large_job_without_waiting_for_responses(self):
        payloads = [bytes([0x40 + (i % 100)]) * 4000 for i in range(5000)]  # 20 MB

        def script(s):
            s.negotiate_tn3270e(connect=False)
            t0 = time.monotonic()
            seqs = s.send_job(payloads, response_flag=2)
            s.send_record(b"", th.DT_PRINT_EOJ)
            sent = time.monotonic() - t0
            for seq in seqs:
                s.expect_response(seq=seq)
            return sent, seqs

        def client(port):
            c = tn3270e_client(port)
            c.expect(sb(40, 2, 4, DEVICE))
            c.send(sb(40, 3, 7, b"\x02"))
            c.expect(sb(40, 3, 4, b"\x02"))
            # the payload holds no 0xFF, so records end at each IAC EOR
            buf, pos, replies = bytearray(c.buf), 0, []
            while True:
                end = buf.find(b"\xff\xef", pos)
                if end < 0:
                    buf += c.sock.recv(1 << 20)
                    continue
                wire = bytes(buf[pos:pos + 7])
                hdr = wire.replace(b"\xff\xff", b"\xff")[:5]
                if hdr[0] == th.DT_PRINT_EOJ:
                    break
                assert end - pos == 4005 + hdr.count(b"\xff") and \
                    hdr[2] == 2, hdr
                replies.append(b"\x02\x00\x00" +
                               hdr[3:].replace(b"\xff", b"\xff\xff") +
                               b"\x00\xff\xef")
                pos = end + 2
            count = len(replies)
            c.send(b"".join(replies))
            c.close()
            return count

        t0 = time.monotonic()
        host, count = run(script, client, timeout=30)
        sent, seqs = host.sessions[0].results[0]
        self.assertEqual(count, 5000)
        self.assertEqual(seqs[:2] + seqs[-1:], [0, 1, 4999])
        self.assertLess(time.monotonic() - t0, 10)

    def test_wait_responses_sends_one_record_at_a_time(self):
        def script(s):
            s.negotiate_tn3270e(connect=False, functions=[2])
            return s.send_job([b"\xc1", b"\xc2"], response_flag=2,
                              wait_responses=True)

        def client(port):
            c = tn3270e_client(port)
            c.expect(sb(40, 2, 4, DEVICE))
            c.send(sb(40, 3, 7, b"\x02"))
            c.expect(sb(40, 3, 4, b"\x02"))
            c.expect(b"\x01\x00\x02\x00\x00\xc1\xff\xef")
            time.sleep(0.3)             # nothing more may come meanwhile
            c.sock.setblocking(False)
            try:
                early = c.sock.recv(100)
            except BlockingIOError:
                early = b""
            c.sock.setblocking(True)
            c.send(b"\x02\x00\x00\x00\x00\x00\xff\xef")
            c.expect(b"\x01\x00\x02\x00\x01\xc2\xff\xef")
            c.send(b"\x02\x00\x00\x00\x01\x00\xff\xef")
            c.close()
            return early

        host, early = run(script, client)
        self.assertEqual(early, b"")
        self.assertEqual(host.sessions[0].results[0], [0, 1])

    def test_command_line_with_bind(self):
        job = scs.text("LINE 1") + scs.nl() + scs.text("LINE 2") + scs.nl() + \
            scs.trn(b"\xff") + scs.ff()
        with tempfile.NamedTemporaryFile(suffix=".scs", delete=False) as f:
            f.write(job)
        try:
            p = subprocess.Popen(
                [sys.executable, os.path.join(HERE, "tn3270_host.py"),
                 "--listen", "127.0.0.1:0", "--scs-file", f.name,
                 "--records", "2", "--bind", "--timeout", "10", "--linger", "2"],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            line = p.stdout.readline().decode()
            port = int(line.rsplit(":", 1)[1])
            c = tn3270e_client(port)
            c.expect(sb(40, 2, 4, DEVICE, 1, b"LU000001"))
            c.send(sb(40, 3, 7, b"\x00\x02"))
            c.expect(sb(40, 3, 4, b"\x00\x02"))
            recs = []
            while True:
                rec = c.read_record().replace(b"\xff\xff", b"\xff")
                recs.append(rec)
                if rec[0] == th.DT_PRINT_EOJ:
                    break
            c.close()
            _, err = p.communicate(timeout=10)
            self.assertEqual(p.returncode, 0, err.decode())
        finally:
            os.unlink(f.name)
        self.assertEqual(recs[0], b"\x03\x00\x00\x00\x00" + th.BIND_IMAGE_LU1)
        self.assertEqual([r[:5] for r in recs[1:]],
                         [b"\x01\x00\x00\x00\x00", b"\x01\x00\x00\x00\x01",
                          b"\x08\x00\x00\x00\x02"])
        self.assertEqual(b"".join(r[5:] for r in recs[1:]), job)
        # the cut falls after the NL inside the first half
        self.assertEqual(recs[1][5:], scs.text("LINE 1") + scs.nl())


class Builders(unittest.TestCase):

    def test_scs_and_3270_builders(self):
        cases = [
            (scs.shf(80, 11, 70, [20]), "2b c1 05 50 0b 46 14"),
            (scs.svf(66), "2b c2 02 42"),
            (scs.svf(66, None, 60), "2b c2 04 42 00 3c"),
            (scs.trn(b"\x01\x02"), "35 02 01 02"),
            (scs.vcs(3), "04 43"),
            (scs.text("A1 ") + scs.nl() + scs.ff() + scs.ht(), "c1 f1 40 15 0c 05"),
            (scs.ew(0xC8, scs.sba(0), scs.sf(0x60), scs.ra(1919, b"\xc1")),
             "f5 c8 11 40 40 1d 60 3c 5d 7f c1"),
            (scs.w(0x01, scs.sba(81)), "f1 01 11 c1 d1"),
            (scs.wsf_read_partition_query(), "f3 00 05 01 ff 02"),
            (scs.address14(0x1234), "12 34"),
        ]
        for got, want in cases:
            self.assertEqual(got.hex(" "), want)
        for a in (0, 63, 64, 1919, 3563, 4095):
            self.assertEqual(scs.decode_address(*scs.address(a)), a)


if __name__ == "__main__":
    unittest.main()

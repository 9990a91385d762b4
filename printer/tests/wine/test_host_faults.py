"""What a demanding host meets end to end: records at and past the receive
buffer's size, several receives per read event, profile ports outside
1-65535, and a host that stops reading its replies for a while."""
import os
import re
import socket
import threading
import time
import unittest

from lxwine import wait_for
import test_connection as tc
import tn3270_host as th

S = tc.S
BUFFER = 20000                      # the longest record the printer keeps


def scs_record(length):
    """SCS data of `length` bytes: letters with a new line every 100."""
    body = bytearray()
    while len(body) < length:
        body += b"\xc1" * 99 + b"\x15"
    return bytes(body[:length])


class RecordSizeTest(tc.ConnectionTest):
    """A record of the buffer's size prints; a longer one is answered
    negatively (command reject), shown once, and receiving goes on."""

    def test_buffer_sized_record_fits_longer_ones_are_answered(self):
        def script(s):
            s.negotiate_tn3270e()
            answers = []
            # header (5 bytes) and data: exactly the buffer, then one more
            for size, flag in ((BUFFER - 5, th.RF_ALWAYS_RESPONSE),
                               (BUFFER - 4, th.RF_ALWAYS_RESPONSE),
                               (BUFFER + 5000, th.RF_ERROR_RESPONSE),
                               (10, th.RF_ALWAYS_RESPONSE)):
                seq = s.send_record(scs_record(size), th.DT_SCS_DATA,
                                    response_flag=flag)
                rec = s.expect_response(seq=seq, timeout=30)
                answers.append((rec.positive, rec.response_data))
            s.send_record(b"", th.DT_PRINT_EOJ)
            s.expect_closed(timeout=60)
            return answers

        host = self.host(script, timeout=120)
        self.start({"Host Name": "127.0.0.1", "TCP Port": host.port})
        self.wait_connected(tn3270e=True)
        # the loss is shown once, for two lost records
        boxes = self.wait_boxes(1, 60)
        self.assertEqual(boxes, [S[88].replace("%i", str(BUFFER))])
        time.sleep(1.0)
        self.assertEqual(len(tc.box_texts()), 1)
        self.lx.wait_text(1008, lambda t: t.startswith("Ready"), 30)
        self.stop_letrix()
        (answers,), = [s.results for s in host.wait(30)]
        self.assertEqual([a[0] for a in answers], [True, False, False, True])
        self.assertEqual([a[1] for a in answers[1:3]], [0, 0])   # command reject
        with open(os.path.join(self.dir, "job.txt"), "rb") as f:
            printed = f.read()
        self.assertEqual(printed.count(b"A"),
                         scs_record(BUFFER - 5).count(b"\xc1") + 10)
        self.assertIn("Record longer than 20000 bytes dropped.", self.trace_text())


class ReceivesPerReadEventTest(tc.ConnectionTest):
    """Data that is there is taken in up to 16 receives per read event."""

    def test_held_data_is_taken_in_one_event(self):
        held, sent, checked = (threading.Event() for _ in range(3))
        # four records, 10 full receives of 4096 and one short one
        data = b"".join(th.record_wire(b"\x00" + scs_record(10262))
                        for _ in range(4))
        self.assertEqual(len(data), 10 * 4096 + 100)

        def script(s):
            s.negotiate_tn3270()
            tc.wait_event(s, held)
            s.send(data, chunks=len(data))
            sent.set()
            sts = [s.expect_printer_status(timeout=30) for _ in range(4)]
            tc.wait_event(s, checked)
            return sts

        host = self.host(script)
        lx = self.start({"Host Name": "127.0.0.1", "TCP Port": host.port})
        self.wait_connected()
        lx.click(1001)                                  # Hold
        self.assertEqual(lx.wait_text(1001, lambda t: t == "Release", 10), "Release")
        held.set()
        self.assertTrue(sent.wait(20))
        time.sleep(1.0)                                 # all of it arrives
        lx.click(1001)                                  # Release: one event
        self.wait_trace("Unblocking Receive events", 10)
        wait_for(lambda: "Rc: 100," in self.trace_text(), 20)
        checked.set()
        (sts,), = [s.results for s in host.wait(30)]
        self.assertTrue(all(st.ok for st in sts))
        trace = self.trace_text()
        after = trace[trace.index("Unblocking Receive events"):]
        recvs = re.findall(r"(WinSock event completed|Socket Recv\.[^\r]*Rc: (-?\d+))",
                           after)
        # the first event after the release takes all 11 receives
        first = [m for m in recvs]
        while first and not first[0][0].startswith("WinSock"):
            first.pop(0)
        self.assertTrue(first, after[:2000])
        got = []
        for text, rc in first[1:]:
            if text.startswith("WinSock"):
                break
            got.append(int(rc))
        self.assertEqual(got, [4096] * 10 + [100])


class ProfilePortTest(tc.ConnectionTest):
    """A profile port outside 1-65535 is refused with the dialog's message
    and nothing is connected."""

    def test_ports_out_of_range(self):
        for port in ("0", "65536", "-1"):
            with self.subTest(port=port):
                self.start({"Host Name": "127.0.0.1", "TCP Port": port})
                boxes = self.wait_boxes(1, 20)
                self.assertEqual(boxes, [S[87]])
                time.sleep(1.0)
                self.assertEqual(tc.box_texts(), [S[87]])
                self.assertNotIn("Resolved", self.trace_text())
                self.assertEqual(self.lx.text(1009), S[81])
                self.stop_letrix()


def letrix_pid():
    """The pid of the LETRIX32.EXE process of this prefix (the loader that
    started it has the same command line: the larger of them)."""
    prefix = os.environ.get("WINEPREFIX", "")
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd = f.read()
            if b"LETRIX32.EXE" not in cmd.upper():
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
            if ("WINEPREFIX=" + prefix).encode() in env:
                found.append((cpu_and_memory(int(pid))[1], int(pid)))
        except (OSError, AttributeError):
            continue
    return max(found)[1] if found else None


def cpu_and_memory(pid):
    """(CPU seconds used, resident kB) of a process."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    cpu = (int(fields[11]) + int(fields[12])) / ticks
    with open("/proc/%d/status" % pid) as f:
        rss = int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))
    return cpu, rss


class StalledHostTest(tc.ConnectionTest):
    """A host that does not read its replies for 30 s costs the printer no
    CPU and no memory, and gets every reply once it reads again."""

    RECORDS = 40000

    def test_host_stops_reading(self):
        go, stalled, measured = (threading.Event() for _ in range(3))

        def script(s):
            s.negotiate_tn3270e()
            # send without reading: the replies pile up behind the socket
            wire, ends = bytearray(), []
            for seq in range(self.RECORDS):
                header = th.tn3270e_header(th.DT_SCS_DATA,
                                           response_flag=th.RF_ALWAYS_RESPONSE,
                                           seq=seq % th.SEQ_MODULO)
                wire += th.record_wire(b"\x40", header)
                ends.append(len(wire))
            go.wait(60)
            s.sock.setblocking(False)
            pos, idle_since = 0, None
            while pos < len(wire):
                try:
                    pos += s.sock.send(wire[pos:pos + 65536])
                    idle_since = None
                except BlockingIOError:
                    idle_since = idle_since or time.monotonic()
                    if time.monotonic() - idle_since > 3.0:
                        break                   # the printer stopped taking
                    time.sleep(0.05)
            stalled.set()
            measured.wait(90)                   # not reading meanwhile
            s.sock.setblocking(True)
            # the record cut by the stall goes whole
            complete = next(n for n, end in enumerate(ends) if end >= pos) + 1
            s.sock.sendall(wire[pos:ends[complete - 1]])
            s.sock.setblocking(False)
            # every record sent is answered, once, in order
            seqs = [s.expect_response(timeout=60).seq for _ in range(complete)]
            s.expect_nothing(1.0)
            s.send_record(b"", th.DT_PRINT_EOJ)
            return complete, seqs

        host = self.host(script, timeout=240)
        # small socket buffers on the host's side, so that its replies
        # soon wait in the printer
        host.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.start({"Host Name": "127.0.0.1", "TCP Port": host.port}, args=())
        self.wait_connected(tn3270e=True)
        pid = letrix_pid()
        self.assertIsNotNone(pid, "LETRIX32.EXE not found")
        start_cpu, _ = cpu_and_memory(pid)
        go.set()
        self.assertTrue(stalled.wait(60))
        time.sleep(2.0)
        cpu0, rss0 = cpu_and_memory(pid)
        time.sleep(30.0)
        cpu1, rss1 = cpu_and_memory(pid)
        measured.set()
        (sent, seqs), = [s.results[0] for s in host.wait(180)]
        # taking in what the host sent costs little; the stall nothing
        self.assertLess(cpu0 - start_cpu, 5.0, "CPU used to take in the records")
        self.assertLess(cpu1 - cpu0, 1.5, "CPU used while the host stalled")
        self.assertLess(rss1 - rss0, 8 * 1024, "memory grew while the host stalled")
        print("stalled host: %d records sent, CPU %.2f s taking them in, %.2f s "
              "in 30 s of stall, memory %+d kB" % (sent, cpu0 - start_cpu,
                                                  cpu1 - cpu0, rss1 - rss0))
        self.assertGreater(sent, 1000)
        self.assertEqual(seqs, [n % th.SEQ_MODULO for n in range(sent)])


if __name__ == "__main__":
    unittest.main()

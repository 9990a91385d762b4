"""The printer's host connection end to end: LETRIX32 under Wine against the
scripted test host (TN3270E and plain TN3270 roads, receiving in pieces,
Hold, the host closing, failed and slow connects, the progress popup, and
a host name with several addresses)."""
import os
import re
import select
import shlex
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from lxwine import (EXE, MAIN, Letrix, language_strings, message_boxes, probe,
                    wait_for, winpath, write_global_ini, write_profile)
import tn3270_host as th

POPUP_CLASS = "RU3287_CONNECT"
POPUP = "class=" + POPUP_CLASS


S = language_strings()
FAILED = S[20]                      # connection failed or cancelled


def wait_event(session, event, seconds=20):
    """Let the host session idle (taking in client data) until event."""
    end = time.monotonic() + seconds
    while not event.is_set():
        if time.monotonic() > end:
            raise th.HostTimeout("the test did not go on")
        session.sleep(0.1)


def popups():
    """[(hwnd, visible)] of the connect progress popups."""
    rc, out = probe("list")
    found = []
    for line in out.splitlines():
        f = line.split("\t")
        if len(f) >= 4 and f[1] == POPUP_CLASS:
            found.append((f[0], f[3] == "1"))
    return found


def main_window_exists():
    rc, out = probe("list")
    return any(line.split("\t")[1:2] == ["LXMainWindowClass"]
               for line in out.splitlines())


def receives_per_event(trace):
    """[[Rc of each receive] for each socket notification] of a trace."""
    events = []
    for line in trace.splitlines():
        if "WinSock event completed" in line:
            events.append([])
        m = re.search(r"Socket Recv\. .*?Rc: (-?\d+)", line)
        if m and events:
            events[-1].append(int(m.group(1)))
    return events


def box_texts():
    return [b[2] for b in message_boxes()]


class ConnectionTest(unittest.TestCase):
    """One LETRIX32 per test (or per case) against hosts made by the test."""

    def setUp(self):
        # the profile's path goes on the command line, where a '-' would
        # start an option
        base = tempfile.gettempdir()
        self.dir = tempfile.mkdtemp(prefix="lxconn",
                                    dir=base if "-" not in base else "/tmp")
        self.trace = os.path.join(self.dir, "trace.trc")
        self.write_globals({})
        self.lx = None
        self.closers = []

    def write_globals(self, keys):
        all_keys = {"Trace Filename": winpath(self.trace)}
        all_keys.update(keys)
        write_global_ini(all_keys)

    def tearDown(self):
        self.stop_letrix(check=False)
        for close in reversed(self.closers):
            close()
        write_global_ini({})
        shutil.rmtree(self.dir, ignore_errors=True)

    # -- helpers ---------------------------------------------------------

    def host(self, script, **kw):
        h = th.Host(script, **kw).start()
        self.closers.append(h.stop)
        return h

    def start(self, profile_keys, args=("-d",), letrix=Letrix):
        # jobs go to a file of the test, so that a job can always be opened
        keys = {"Minimize On Connect": "Off", "Destination": "4",
                "Print Filename Prefix": winpath(os.path.join(self.dir, "job.txt"))}
        keys.update({k: str(v) for k, v in profile_keys.items()})
        path = os.path.join(self.dir, "session.lxp")
        write_profile(path, keys)
        if os.path.exists(self.trace):
            os.remove(self.trace)
        self.lx = letrix(["-p", winpath(path)] + list(args))
        self.lx.start()
        # A connect that fails at once shows its message before the main
        # window first shows itself: wait for the window to exist.
        self.assertTrue(wait_for(main_window_exists, 60), "no main window")
        return self.lx

    def stop_letrix(self, check=True):
        """Close what it shows, end it from its menu; it must exit with 0."""
        if self.lx is None:
            return
        lx, self.lx = self.lx, None
        for box in message_boxes():
            probe("close", "#" + box[0])
        if lx.proc.poll() is None:
            probe("menu", MAIN, 4007)
            rc = lx.wait_exit(20)
        else:
            rc = lx.proc.returncode
        lx.stop()
        if check:
            self.assertEqual(rc, 0, "LETRIX32 did not end cleanly")

    def trace_text(self):
        if not os.path.exists(self.trace):
            return ""
        with open(self.trace, "rb") as f:
            return f.read().decode("latin-1")

    def wait_trace(self, needle, seconds=15):
        found = wait_for(lambda: needle in self.trace_text(), seconds)
        self.assertTrue(found, "trace never showed %r" % needle)

    def wait_boxes(self, count, seconds=15):
        boxes = wait_for(lambda: len(box_texts()) >= count and box_texts(), seconds)
        return boxes or box_texts()

    def connected_text(self, tn3270e=False, nvt=False):
        text = S[80]
        if tn3270e:
            text += " (%s)" % S[84]
        if nvt:
            text += " (%s)" % S[85]
        return text

    def wait_connected(self, **notes):
        want = self.connected_text(**notes)
        got = self.lx.wait_text(1009, lambda t: t == want, 20)
        self.assertEqual(got, want)


class Tn3270eRoadTest(ConnectionTest):
    """DEVICE-TYPE REQUEST with and without an LU, CONNECT or ASSOCIATE."""

    CASES = [  # LU Name, LU Mode, what the request carries after the type
        ("", 0, None),
        ("LUPRT1", 0, th.E_CONNECT),
        ("LUPRT1", 1, th.E_ASSOCIATE),
    ]

    def test_device_type_request_and_a_response(self):
        for lu, mode, connect_byte in self.CASES:
            with self.subTest(lu=lu, mode=mode):
                checked = threading.Event()

                def script(s):
                    res = s.negotiate_tn3270e()
                    seq = s.send_record(b"\xc8\xc9\x15", th.DT_SCS_DATA,
                                        response_flag=th.RF_ALWAYS_RESPONSE)
                    rec = s.expect_response(seq=seq, positive=True)
                    wait_event(s, checked)
                    return res, rec

                host = self.host(script)
                lx = self.start({"Host Name": "127.0.0.1", "TCP Port": host.port,
                                 "LU Name": lu, "LU Mode": mode})
                self.wait_connected(tn3270e=True)
                self.assertEqual(lx.text(1007),
                                 "127.0.0.1 (%s)" % lu if lu else "127.0.0.1")
                self.assertEqual(lx.menustate(4001)[0], "grayed")
                self.assertEqual(lx.menustate(4002)[0], "enabled")
                # the connect took less than a tick: its popup is gone
                self.assertEqual(popups(), [])
                checked.set()
                (res, rec), = [s.results[0] for s in host.wait(30)]
                self.assertEqual(res.requested_type, "IBM-3287-1")
                self.assertEqual(res.connect_byte, connect_byte)
                self.assertEqual(res.requested_lu, lu if lu else None)
                self.assertEqual(rec.data, b"\x00")
                self.assertEqual(box_texts(), [])
                trace = self.trace_text()
                self.assertIn("[0] Resolved 127.0.0.1 to: 127.0.0.1, Port %d"
                              % host.port, trace)
                self.assertIn("[0] WinSock connection complete. Session ", trace)
                self.assertIn("Rc: 0 or 0000", trace)
                self.assertIn("[0] NVT terminal type mode", trace)
                self.stop_letrix()
                self.assertIn("[0] Terminating session ", self.trace_text())
                self.assertIn("De-initializing IP. WSACleanup Rc: 0",
                              self.trace_text())


class PlainTn3270Test(ConnectionTest):
    """Plain TN3270: a printer status after every record."""

    RECORDS = [  # record, expected (ok, error code)
        (b"\x00\xc8\xc9\x15", (True, None)),          # SCS
        (b"\xf1\x00\xc8\xc9", (True, None)),          # 3270 Write
        (b"\x99\x00\xc8", (False, 0)),                # unknown command
        (b"\xf1\x00\x11\x7f\x7f\xc8", (False, 2)),    # address past the buffer
        (b"\x00\xff\xc8\xff", (True, None)),          # 0xFF data bytes
    ]

    def run_records(self, lu, records, **send):
        checked = threading.Event()

        def script(s):
            ttype = s.negotiate_tn3270()
            statuses = []
            for data, _ in records:
                s.send_record(data, **send)
                statuses.append(s.expect_printer_status())
            s.expect_nothing(1.0)           # one status per record, no more
            wait_event(s, checked)
            return ttype, statuses

        host = self.host(script)
        self.start({"Host Name": "127.0.0.1", "TCP Port": host.port, "LU Name": lu})
        self.wait_connected()
        checked.set()
        (ttype, statuses), = [s.results[0] for s in host.wait(40)]
        return ttype, statuses

    def test_status_after_every_record(self):
        ttype, statuses = self.run_records("", self.RECORDS)
        self.assertEqual(ttype, "IBM-3287-1")
        self.assertEqual([(st.ok, st.error_code) for st in statuses],
                         [want for _, want in self.RECORDS])
        self.assertEqual(box_texts(), [])

    def test_terminal_type_names_the_lu(self):
        ttype, statuses = self.run_records("LUPRT2", self.RECORDS[:1])
        self.assertEqual(ttype, "IBM-3287-1@LUPRT2")
        self.assertTrue(statuses[0].ok)

    def test_record_split_across_receives(self):
        # cut inside the data, between doubled 0xFF bytes, and between the
        # closing IAC and EOR: each record is decoded once, at its end
        record = b"\x00" + b"\xc8\xff\xc9" * 10 + b"\x15"
        wire_length = len(th.record_wire(record))
        cuts = [3, 5, 6, wire_length - 1]
        ttype, statuses = self.run_records("", [(record, (True, None))] * 2,
                                           split_at=cuts, pause=0.3)
        self.assertEqual([st.ok for st in statuses], [True, True])
        # one receive for each piece of each record (after the
        # negotiation's receives)
        pieces = [b - a for a, b in zip([0] + cuts, cuts + [wire_length])]
        taken = [n for event in receives_per_event(self.trace_text())
                 for n in event if n > 0]
        self.assertEqual(taken[-2 * len(pieces):], pieces * 2, taken)


class ReceiveSizeTest(ConnectionTest):
    """ "Max Winsock Receive Size": bytes asked of each receive."""

    def receive_sizes(self):
        return set(int(n) for n in re.findall(r"Input Size (\d+)", self.trace_text()))

    def negotiate(self, records):
        checked = threading.Event()

        def script(s):
            s.negotiate_tn3270()
            for data in records:
                s.send_record(data)
                s.expect_printer_status()
            wait_event(s, checked)

        host = self.host(script)
        self.start({"Host Name": "127.0.0.1", "TCP Port": host.port})
        self.wait_connected()
        checked.set()
        host.wait(30)

    def test_small_size_assembles_a_long_record(self):
        # a 180-byte record taken in 7-byte receives gets one status
        self.write_globals({"Max Winsock Receive Size": "7"})
        self.negotiate([b"\x00" + bytes(range(0x40, 0xF0)) + b"\x15"] * 2)
        self.assertEqual(self.receive_sizes(), {7})
        # each 180-byte record is there at once: 25 full receives and one
        # of 5 bytes, taken 16 to a read event
        events = receives_per_event(self.trace_text())
        taken = [n for event in events for n in event if n > 0]
        self.assertEqual(taken[-52:], ([7] * 25 + [5]) * 2, taken)
        self.assertEqual(max(len([n for n in e if n > 0]) for e in events), 16)

    def test_size_is_clamped(self):
        for value, want in (("100000", 20000), ("0", 4096), ("-5", 4096)):
            with self.subTest(value=value):
                self.write_globals({"Max Winsock Receive Size": value})
                self.negotiate([])
                self.assertEqual(self.receive_sizes(), {want})
                self.stop_letrix()


class HoldTest(ConnectionTest):
    """Hold keeps received data back; Release takes it in once."""

    def test_nothing_answered_while_held_one_response_after(self):
        held = threading.Event()
        released = threading.Event()
        checked = threading.Event()

        def script(s):
            s.negotiate_tn3270e()
            wait_event(s, held)
            seq = s.send_record(b"\xc8\xc9\x15", th.DT_SCS_DATA,
                                response_flag=th.RF_ALWAYS_RESPONSE)
            s.expect_nothing(2.0)
            checked.set()
            wait_event(s, released)
            rec = s.expect_response(seq=seq, positive=True)
            s.expect_nothing(1.5)           # exactly one response
            return rec

        host = self.host(script)
        lx = self.start({"Host Name": "127.0.0.1", "TCP Port": host.port})
        self.wait_connected(tn3270e=True)
        lx.click(1001)
        self.assertEqual(lx.wait_text(1001, lambda t: t == "Release", 10), "Release")
        held.set()
        self.assertTrue(checked.wait(20))
        self.assertIn("[0] WinSock event delayed for processing", self.trace_text())
        lx.click(1001)
        self.assertEqual(lx.wait_text(1001, lambda t: t == "Hold", 10), "Hold")
        released.set()
        rec, = [s.results[0] for s in host.wait(30)]
        self.assertTrue(rec.positive)
        trace = self.trace_text()
        self.assertIn("[0] Blocking Receive events...", trace)
        self.assertIn("[0] Unblocking Receive events...", trace)
        self.assertLess(trace.index("Blocking Receive"),
                        trace.index("delayed for processing"))
        self.assertLess(trace.index("delayed for processing"),
                        trace.index("Unblocking Receive"))


class HostCloseTest(ConnectionTest):
    """The host ends the connection while the session stands."""

    def test_display_disconnected_connect_grayed_until_disconnect(self):
        def script(s):
            s.negotiate_tn3270e()
            s.send_record(b"\xc8\xc9", th.DT_SCS_DATA)   # a job begins
            s.close()

        host = self.host(script)
        lx = self.start({"Host Name": "127.0.0.1", "TCP Port": host.port})
        host.wait(30)
        self.assertEqual(lx.wait_text(1009, lambda t: t == S[81], 15), S[81])
        self.assertEqual(lx.text(1007), "")
        self.wait_trace("down from host. Socket Rc ")
        self.assertEqual(lx.menustate(4001)[0], "grayed")
        self.assertEqual(lx.menustate(4002)[0], "enabled")
        lx.menu(4002)
        self.wait_trace("[0] Socket Close. Session ")
        self.assertTrue(wait_for(lambda: lx.menustate(4001)[0] == "enabled", 10))
        self.assertEqual(lx.menustate(4002)[0], "grayed")
        trace = self.trace_text()
        self.assertIn("[0] Implied End of Bracket.", trace)
        self.assertRegex(trace, r"\[0\] Terminating session .*, Lsn 1")
        self.assertEqual(box_texts(), [])

    def test_data_held_when_the_host_closes_is_still_taken_in(self):
        held = threading.Event()
        closed = threading.Event()

        def script(s):
            s.negotiate_tn3270e()
            wait_event(s, held)
            seq = s.send_record(b"\xc8\xc9\x15", th.DT_SCS_DATA,
                                response_flag=th.RF_ALWAYS_RESPONSE)
            s.sock.shutdown(socket.SHUT_WR)   # the host's end; it still reads
            closed.set()
            return s.expect_response(seq=seq, positive=True, timeout=20)

        host = self.host(script)
        lx = self.start({"Host Name": "127.0.0.1", "TCP Port": host.port})
        self.wait_connected(tn3270e=True)
        lx.click(1001)
        lx.wait_text(1001, lambda t: t == "Release", 10)
        held.set()
        self.assertTrue(closed.wait(20))
        time.sleep(1.0)
        lx.click(1001)                          # Release
        rec, = [s.results[0] for s in host.wait(30)]
        self.assertTrue(rec.positive)
        self.assertEqual(lx.wait_text(1009, lambda t: t == S[81], 15), S[81])


class ConnectFailureTest(ConnectionTest):
    """Connects that fail, time out or are cancelled."""

    def test_refused_address_shows_failure_once(self):
        port = th.closed_port()
        self.start({"Host Name": "127.0.0.1", "TCP Port": port})
        self.assertEqual(self.wait_boxes(1), [FAILED])
        time.sleep(1.0)
        self.assertEqual(box_texts(), [FAILED])
        self.assertEqual(popups(), [])
        self.assertEqual(self.lx.menustate(4001)[0], "enabled")
        self.assertEqual(self.lx.menustate(4002)[0], "grayed")

    def test_unreachable_address_shows_the_connect_error_only(self):
        # a TCP connect to a multicast address fails at once
        self.start({"Host Name": "224.0.0.1", "TCP Port": 23})
        boxes = self.wait_boxes(1)
        time.sleep(1.0)
        boxes = box_texts()
        self.assertEqual(len(boxes), 1, boxes)
        m = re.fullmatch(re.escape(S[39]).replace("%i", r"(\d+)"), boxes[0])
        self.assertTrue(m, boxes)
        self.assertNotIn(m.group(1), ("0", "10035", "10036", "10061"))
        self.assertEqual(popups(), [])

    def test_empty_host_name_is_not_looked_up(self):
        self.start({"Host Name": "", "TCP Port": 23})
        self.assertEqual(self.wait_boxes(1), [S[36].replace("%s", "")])
        time.sleep(1.0)
        self.assertEqual(len(box_texts()), 1)
        self.assertNotIn("Resolved", self.trace_text())
        self.assertEqual(popups(), [])

    def popup_geometry_ok(self, hwnd):
        rc, out = probe("rect", "#" + hwnd)
        left, top, right, bottom = (int(v) for v in out.split())
        cx = left // 22
        self.assertEqual(left, 22 * cx)
        self.assertEqual(right - left, 50 * cx + 2)
        cys = [cy for cy in range(8, 64) if 44 * cy // 8 == top]
        self.assertTrue(any(bottom - top == 70 * cy // 8 + 2 for cy in cys),
                        (left, top, right, bottom))

    def test_silent_address_times_out(self):
        silent = th.silent_listener()
        self.closers.append(silent.close)
        self.start({"Host Name": "127.0.0.1", "TCP Port": silent.port,
                    "Connect Timeout": 3})
        started = time.monotonic()
        first = wait_for(popups, 5)
        self.assertTrue(first, "no progress popup")
        hidden_at_first = not first[0][1]
        shown = wait_for(lambda: [p for p in popups() if p[1]], 5)
        self.assertTrue(shown, "the popup never showed itself")
        self.assertTrue(hidden_at_first, "the popup showed before its first tick")
        hwnd = shown[0][0]
        self.assertEqual(probe("title", "#" + hwnd)[1].strip(), S[41])
        controls = [l.split("\t") for l in probe("controls", "#" + hwnd)[1].splitlines()]
        self.assertEqual([(c[0], c[2]) for c in controls], [("2", "&Cancel")])
        self.popup_geometry_ok(hwnd)
        self.assertEqual(self.wait_boxes(1, 10), [FAILED])
        elapsed = time.monotonic() - started
        self.assertGreater(elapsed, 2.0)
        self.assertLess(elapsed, 7.0)
        self.assertEqual(popups(), [])
        time.sleep(1.0)
        self.assertEqual(box_texts(), [FAILED])

    def test_cancel_shows_failure_once_and_a_late_accept_connects(self):
        silent = th.silent_listener()
        self.closers.append(silent.close)
        # Connect Timeout 0: nothing but Cancel or the socket ends the attempt
        self.start({"Host Name": "127.0.0.1", "TCP Port": silent.port,
                    "Connect Timeout": 0})
        shown = wait_for(lambda: [p for p in popups() if p[1]], 6)
        self.assertTrue(shown)
        time.sleep(3.5)                     # well past a few ticks
        self.assertEqual([p[1] for p in popups()], [True])
        self.assertEqual(box_texts(), [])
        probe("click", "#" + shown[0][0], 2, check=True)
        self.assertEqual(self.wait_boxes(1), [FAILED])
        self.assertEqual(popups(), [])
        probe("close", "#" + message_boxes()[0][0])

        # the attempt is still pending: let the listener take it
        filler_ports = {f.getsockname()[1] for f in silent.fillers}
        for f in silent.fillers:
            f.close()
        silent.fillers = []
        client = None
        end = time.monotonic() + 20
        while client is None and time.monotonic() < end:
            r, _, _ = select.select([silent.listener], [], [], 0.5)
            if r:
                sock, peer = silent.listener.accept()
                if peer[1] in filler_ports:
                    sock.close()
                else:
                    client = sock
        self.assertIsNotNone(client, "the pending attempt never arrived")
        self.closers.append(client.close)
        self.wait_connected(nvt=True)
        time.sleep(1.0)
        self.assertEqual(box_texts(), [])

    def test_cancel_then_a_refusal_shows_failure_once(self):
        silent = th.silent_listener()
        self.closers.append(silent.close)
        self.start({"Host Name": "127.0.0.1", "TCP Port": silent.port,
                    "Connect Timeout": 0})
        shown = wait_for(lambda: [p for p in popups() if p[1]], 6)
        self.assertTrue(shown)
        probe("click", "#" + shown[0][0], 2, check=True)
        self.assertEqual(self.wait_boxes(1), [FAILED])
        probe("close", "#" + message_boxes()[0][0])
        silent.close()                      # the pending attempt is refused
        self.wait_trace("Rc: 10061 or 274D", 20)
        time.sleep(1.5)
        self.assertEqual(box_texts(), [])
        self.assertEqual(popups(), [])


class PrintMessageBoxTest(ConnectionTest):
    """A job whose printer cannot be opened shows that once, from the
    message loop: the host's records are answered (negatively) while the
    box waits for OK, and a Disconnect chosen under the box is done."""

    RECORD = b"\xc8\xc9\x15"

    def test_records_answered_and_disconnect_done_under_the_box(self):
        import print_rig
        box_up = threading.Event()
        second_answered = threading.Event()

        def script(s):
            s.negotiate_tn3270e()
            seqs = [s.send_record(self.RECORD, th.DT_SCS_DATA,
                                  response_flag=th.RF_ALWAYS_RESPONSE)]
            responses = [s.expect_response(timeout=30)]
            wait_event(s, box_up)
            seqs.append(s.send_record(self.RECORD, th.DT_SCS_DATA,
                                      response_flag=th.RF_ALWAYS_RESPONSE))
            responses.append(s.expect_response(timeout=30))   # under the box
            second_answered.set()
            s.expect_closed(timeout=30)
            return seqs, responses

        host = self.host(script, timeout=90)
        keys = print_rig.printer_keys("LXNOSUCH")   # a printer that is not there
        keys.update({"Host Name": "127.0.0.1", "TCP Port": host.port,
                     "Destination": 0})
        lx = self.start(keys, args=("-c",))
        self.assertEqual(self.wait_boxes(1, 20), [S[74]])
        box_up.set()
        self.assertTrue(second_answered.wait(30), "the record waited for the box")
        lx.menu(4002)                        # Disconnect, under the box
        (seqs, responses), = [s.results[0] for s in host.wait(30)]
        self.assertEqual([r.seq for r in responses], seqs)   # in order
        self.assertFalse(any(r.positive for r in responses))
        self.assertEqual(lx.wait_text(1009, lambda t: t == S[81], 10), S[81])
        self.assertEqual(box_texts(), [S[74]])   # once for the job


def namespace_tools_work():
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        return False
    rc = subprocess.run(["unshare", "-m", "true"], stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode
    return rc == 0


class ResolverLetrix(Letrix):
    """LETRIX32 in a private mount namespace with its own resolver files."""

    def __init__(self, args, mounts):
        super().__init__(args)
        self.mounts = mounts

    def start(self):
        binds = " && ".join("mount --bind %s %s" % (shlex.quote(src), dst)
                            for src, dst in self.mounts)
        self.proc = subprocess.Popen(
            ["unshare", "-m", "sh", "-c", binds + ' && exec wine "$0" "$@"', EXE]
            + self.args, cwd=self.cwd, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)


@unittest.skipUnless(namespace_tools_work(), "needs root and unshare -m")
class HostNameTest(ConnectionTest):
    """Names resolved through a private hosts file (files only, no DNS)."""

    def start_resolving(self, hosts_lines, profile_keys):
        hosts = os.path.join(self.dir, "hosts")
        with open(hosts, "w") as f:
            f.write("127.0.0.1 localhost\n" + "".join(l + "\n" for l in hosts_lines))
        nsswitch = os.path.join(self.dir, "nsswitch.conf")
        with open(nsswitch, "w") as f:
            f.write("hosts: files\n")
        hostconf = os.path.join(self.dir, "host.conf")
        with open(hostconf, "w") as f:
            f.write("multi on\n")
        mounts = [(hosts, "/etc/hosts"), (nsswitch, "/etc/nsswitch.conf"),
                  (hostconf, "/etc/host.conf")]
        return self.start(profile_keys,
                          letrix=lambda args: ResolverLetrix(args, mounts))

    def test_three_addresses_tried_in_order(self):
        # refused, never answering, the host: the second is given up after
        # the Connect Timeout and the third connects
        checked = threading.Event()

        def script(s):
            res = s.negotiate_tn3270e()
            wait_event(s, checked)
            return res

        host = self.host(script, addr="127.0.0.4")
        silent = th.SilentListener("127.0.0.3", host.port)
        self.closers.append(silent.close)
        self.start_resolving(["127.0.0.5 lxmulti", "127.0.0.3 lxmulti",
                              "127.0.0.4 lxmulti"],
                             {"Host Name": "lxmulti", "TCP Port": host.port,
                              "Connect Timeout": 3})
        self.wait_connected(tn3270e=True)
        self.assertEqual(self.lx.text(1007), "lxmulti")
        checked.set()
        host.wait(30)
        trace = self.trace_text()
        tried = re.findall(r"(\d\d):(\d\d):(\d\d) \[0\] Resolved lxmulti to: "
                           r"([\d.]+), Port %d" % host.port, trace)
        self.assertEqual([t[3] for t in tried],
                         ["127.0.0.5", "127.0.0.3", "127.0.0.4"])
        # the first was refused through the connect notification
        first, second = (trace.index("to: 127.0.0.%d," % n) for n in (5, 3))
        self.assertIn("Rc: 10061 or 274D", trace[first:second])
        seconds = [int(h) * 3600 + int(m) * 60 + int(s) for h, m, s, _ in tried]
        waited = (seconds[2] - seconds[1]) % 86400   # the trace's clock may pass midnight
        self.assertGreaterEqual(waited, 2)
        self.assertLessEqual(waited, 6)
        self.assertEqual(box_texts(), [])
        self.assertEqual(popups(), [])

    def test_unknown_name_shows_the_name_error_only(self):
        self.start_resolving([], {"Host Name": "lxnosuchhost", "TCP Port": 23})
        self.assertEqual(self.wait_boxes(1), [S[36].replace("%s", "lxnosuchhost")])
        time.sleep(1.0)
        self.assertEqual(len(box_texts()), 1)
        self.assertNotIn("Resolved", self.trace_text())


if __name__ == "__main__":
    unittest.main()

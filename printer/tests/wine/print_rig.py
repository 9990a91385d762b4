"""Print jobs end to end: SCS jobs from the test host printed by LETRIX32
under Wine, and what came out on each destination: the private CUPS's
PDF queue LXPDF and raw queue LXRAW (testenv/cups-up.sh), LPT1 to LPT3
(Wine dosdevices links to files, made by testenv/wine-up.sh) and files
in the prefix's drive C.

    keys = profile_keys(destination=4, **{"Print Filename Prefix": "C:\\\\a.txt"})
    run_jobs(keys, [[scs.text("HELLO") + scs.nl()]])
"""
import glob
import os
import re
import subprocess
import tempfile
import threading
import time

from lxwine import (BUILD, PREFIX, Letrix, message_boxes, probe, wait_for,
                    winpath, write_profile)
import tn3270_host as th

# The rig lives beside the Wine prefix (testenv/wine-up.sh BUILD_DIR makes
# BUILD_DIR/wineprefix, BUILD_DIR/cups and BUILD_DIR/lpt).
RIG = os.path.dirname(os.path.abspath(PREFIX)) if PREFIX else BUILD
CUPS_DIR = os.environ.get("LX_CUPS_DIR", os.path.join(RIG, "cups"))


def _cups_env():
    """The scheduler's settings from cups-up.sh, when not in the environment."""
    path = os.path.join(CUPS_DIR, "env")
    if "CUPS_SERVER" in os.environ or not os.path.exists(path):
        return
    with open(path) as f:
        for text in f:
            m = re.match(r"export (\w+)=(.*)$", text.strip())
            if m:
                os.environ.setdefault(m.group(1), m.group(2))


_cups_env()
PDF_DIR = os.environ.get("LX_CUPS_PDF_DIR", os.path.join(CUPS_DIR, "pdf"))
RAW_DIR = os.environ.get("LX_CUPS_RAW_DIR", os.path.join(CUPS_DIR, "raw"))
LPT_DIR = os.path.join(RIG, "lpt")

PORTRAIT, LANDSCAPE = 1, 2


def devmode_text(device, orientation=PORTRAIT, paper=1, form="Letter"):
    """A "DevMode" value naming the device, with orientation and paper size
    (1 letter) in use."""
    fields = 0x1 | 0x2                  # DM_ORIENTATION, DM_PAPERSIZE
    numbers = [0x401, 0, 156, 0, fields, orientation, paper, 0, 0, 100, 1,
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
    return ",".join(str(n) for n in numbers) + ",%s,%s" % (device, form)


def printer_keys(device="LXPDF", orientation=PORTRAIT):
    return {"Driver": "winspool", "Device": device, "Output": "CUPS:" + device,
            "DevMode": devmode_text(device, orientation)}


def profile_keys(destination=0, device="LXPDF", **keys):
    """Profile keys of a job: destination, the printer, then the rest."""
    out = {"Destination": destination, "Minimize On Connect": "Off"}
    out.update(printer_keys(device))
    out.update(keys)
    return out


def job_script(jobs, sent, positive=True):
    """Negotiate TN3270E, then each job (a list of records, each answered:
    SCS data, or (data type, data); a callable is called with the session
    instead) followed by PRINT-EOJ; then set the event sent and stay
    connected until the printer goes.  Every response must be positive,
    or negative when not `positive`."""
    def script(session):
        session.negotiate_tn3270e()
        for records in jobs:
            for record in records:
                if callable(record):        # a pause of the test's own
                    record(session)
                    continue
                data_type, data = (record if isinstance(record, tuple)
                                   else (th.DT_SCS_DATA, record))
                seq = session.next_seq()
                session.send_record(data, data_type, seq=seq,
                                    response_flag=th.RF_ALWAYS_RESPONSE)
                session.expect_response(seq=seq, positive=positive)
            session.send_record(b"", th.DT_PRINT_EOJ)
        sent.set()
        session.expect_closed()
    return script


def ready(lx):
    """The status line says no job is open."""
    return lx.wait_text(1008, lambda t: t.startswith("Ready"), 20)


def run_jobs(keys, jobs, during=None, timeout=90, seen=None, positive=True):
    """One LETRIX32 session with a profile of keys that prints the jobs;
    during(lx) runs once they are done, while it is still connected.
    Message boxes shown while the jobs are sent are closed and their
    (caption, text) added to seen.  Returns the message boxes that were up
    at the end (closed)."""
    if seen is None:
        seen = []
    directory = tempfile.mkdtemp(prefix="lxprint")
    profile = os.path.join(directory, "job.lxp")
    sent = threading.Event()
    boxes = []
    with th.Host(job_script(jobs, sent, positive), addr="127.0.0.1", port=0,
                 timeout=timeout) as host:
        all_keys = {"Host Name": "127.0.0.1", "TCP Port": host.port}
        all_keys.update(keys)
        write_profile(profile, all_keys)
        with Letrix([winpath(profile)]) as lx:
            lx.wait_main()
            # message boxes shown meanwhile are noted and closed
            end = time.time() + timeout
            while not sent.wait(0.5):
                if time.time() > end:
                    raise AssertionError("the jobs were not all taken")
                for box in message_boxes():
                    seen.append(box[1:3])
                    probe("close", "#" + box[0])
            ready(lx)
            if during:
                during(lx)
            boxes = message_boxes()
        host.wait()
    return boxes


def connected_session(keys, body, timeout=60):
    """LETRIX32 connected to a host that does nothing after negotiation;
    body(lx) runs meanwhile (menu commands, say)."""
    directory = tempfile.mkdtemp(prefix="lxprint")
    profile = os.path.join(directory, "idle.lxp")

    def script(session):
        session.negotiate_tn3270e()
        session.expect_closed(timeout=timeout)

    with th.Host(script, addr="127.0.0.1", port=0, timeout=timeout) as host:
        all_keys = {"Host Name": "127.0.0.1", "TCP Port": host.port}
        all_keys.update(keys)
        write_profile(profile, all_keys)
        with Letrix([winpath(profile)]) as lx:
            lx.wait_main()
            wait_for(lambda: "Connected" in (lx.text(1009) or ""), 20)
            return body(lx)


def close_boxes():
    """Close the message boxes that are up; returns their texts."""
    texts = []
    for box in message_boxes():
        texts.append(box[2])
        probe("close", "#" + box[0])
    return texts


# ---- files ---------------------------------------------------------------

def lpt_path(n):
    return os.path.join(LPT_DIR, "lpt%d" % n)


def empty_lpt(n):
    """LPTn as an empty file behind the prefix's dosdevices link (made
    here when the rig has not)."""
    link = os.path.join(PREFIX, "dosdevices", "lpt%d" % n)
    if os.path.islink(link) and os.path.isfile(os.path.realpath(link)):
        path = os.path.realpath(link)
    else:
        path = lpt_path(n)
        os.makedirs(LPT_DIR, exist_ok=True)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(path, link)
    with open(path, "wb"):
        pass
    return path


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


# ---- the spooler ---------------------------------------------------------

def clear_spool_output():
    for f in glob.glob(os.path.join(PDF_DIR, "*")) + \
            glob.glob(os.path.join(RAW_DIR, "*")):
        os.remove(f)


def spooler_idle():
    p = subprocess.run(["lpstat", "-o"], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL)
    return p.returncode == 0 and not p.stdout.strip()


def _wait_files(pattern, count, seconds):
    def ready():
        files = glob.glob(pattern)
        return len(files) >= count and spooler_idle()
    wait_for(ready, seconds, 0.5)
    time.sleep(0.5)
    return sorted(glob.glob(pattern), key=_job_number)


def _job_number(path):
    m = re.search(r"job[-_](\d+)", os.path.basename(path))
    return int(m.group(1)) if m else 0


def wait_pdfs(count, seconds=40):
    """The PDFs of the LXPDF queue, in job order, once count are there."""
    return _wait_files(os.path.join(PDF_DIR, "*.pdf"), count, seconds)


def wait_raw_jobs(count, seconds=40):
    """The bytes of each job of the LXRAW queue, in job order."""
    return [read_bytes(f) for f in
            _wait_files(os.path.join(RAW_DIR, "job-*.bin"), count, seconds)]


# ---- PDF contents --------------------------------------------------------

def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], stdout=subprocess.PIPE,
                         check=True).stdout.decode("latin-1")
    return int(re.search(r"^Pages:\s+(\d+)", out, re.M).group(1))


def pdf_info(path):
    out = subprocess.run(["pdfinfo", path], stdout=subprocess.PIPE,
                         check=True).stdout.decode("latin-1")
    info = {}
    for line in out.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            info[k.strip()] = v.strip()
    return info


def pdf_text(path):
    """Text of each page (pdftotext -layout), as lists of lines without
    trailing blanks or empty lines at the page's end."""
    out = subprocess.run(["pdftotext", "-layout", path, "-"],
                         stdout=subprocess.PIPE, check=True).stdout
    pages = out.decode("utf-8", "replace").split("\f")
    if pages and pages[-1] == "":
        pages.pop()
    result = []
    for page in pages:
        lines = [line.rstrip() for line in page.split("\n")]
        while lines and not lines[-1]:
            lines.pop()
        result.append(lines)
    return result


WORD = re.compile(r'<page width="([\d.]+)" height="([\d.]+)">|'
                  r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                  r'yMax="([\d.]+)">([^<]*)</word>')


def pdf_words(path):
    """[(page width, height, [(xMin, yMin, xMax, yMax, text)])] per page."""
    out = subprocess.run(["pdftotext", "-bbox", path, "-"],
                         stdout=subprocess.PIPE, check=True).stdout
    pages = []
    for m in WORD.finditer(out.decode("utf-8", "replace")):
        if m.group(1):
            pages.append((float(m.group(1)), float(m.group(2)), []))
        else:
            pages[-1][2].append(tuple(float(m.group(i)) for i in range(3, 7))
                                + (m.group(7),))
    return pages


def dark_pixels(path, page=1, dpi=72):
    """Pixels darker than mid-grey on a page rendered in grey."""
    out = subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), "-f", str(page),
                          "-l", str(page), path], stdout=subprocess.PIPE,
                         check=True).stdout
    # P5 header: magic, width, height, maximum, one blank, the pixels
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", out)
    pixels = out[m.end():]
    return sum(1 for b in pixels if b < 128)

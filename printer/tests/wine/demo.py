"""The main job, end to end: the bundled test host sends a sample LU1 report
to LETRIX32 under Wine, which prints it once to the default printer (the
private CUPS PDF queue) and once to a print file.  Says where both landed."""
import glob
import os
import subprocess
import sys
import time

from lxwine import (BUILD, OUTPUT, Letrix, drive_c, message_boxes, probe,
                    wait_for, winpath, write_global_ini, write_profile)
import scs
import tn3270_host as th


def sample_job():
    """A two-page report: a header with tabs, detail lines, a form feed."""
    rec = [scs.shf(mpp=80, left=1, right=80, tabs=(20, 40, 60)),
           scs.text("TN3270E PRINTER DEMONSTRATION"), scs.nl(2),
           scs.text("ACCOUNT"), scs.ht(), scs.text("NAME"), scs.ht(),
           scs.text("BALANCE"), scs.nl()]
    for i in range(1, 41):
        rec += [scs.text("%07d" % (1000 + i)), scs.ht(),
                scs.text("CUSTOMER %02d" % i), scs.ht(),
                scs.text("%10.2f" % (i * 137.25)), scs.nl()]
    page2 = [scs.ff(), scs.text("PAGE 2: END OF REPORT"), scs.nl()]
    return [b"".join(rec), b"".join(page2)]


def run_once(name, profile_keys, wait_done):
    records = sample_job()
    # a pause after the negotiation, to photograph the connected window
    script = [th.negotiate_tn3270e(lu="DEMOPRT"), th.sleep(3)]
    for r in records:
        script.append(th.send_record(r, th.DT_SCS_DATA, response_flag=2))
        script.append(th.expect_response(positive=True))
    script += [th.send_record(b"", th.DT_PRINT_EOJ), th.sleep(2)]
    with th.Host(script, addr="127.0.0.1", port=0, timeout=60) as host:
        # a profile path for -p holds no '-': it would end the argument
        os.makedirs(drive_c("DEMO"), exist_ok=True)
        profile = drive_c("DEMO", "%s.lxp" % name)
        keys = {"Host Name": "127.0.0.1", "TCP Port": host.port,
                "LU Name": "DEMOPRT", "Minimize On Connect": "Off"}
        keys.update(profile_keys)
        write_profile(profile, keys)
        with Letrix(["-p", "C:\\DEMO\\%s.lxp" % name]) as lx:
            lx.wait_main()
            lx.wait_text(1009, lambda t: t.startswith("Connected"), 20)
            shot = lx.shot("demo-%s.png" % name)
            host.wait()
            done = wait_for(wait_done, 60, 0.5)
            lx.menu(4007)
            lx.wait_exit(20)
        return done, shot


def main():
    write_global_ini({})
    print_file = drive_c("DEMO.TXT")
    if os.path.exists(print_file):
        os.remove(print_file)
    pdf_dir = os.path.join(os.environ.get("LX_BUILD", BUILD), "cups", "pdf")
    before = set(glob.glob(os.path.join(pdf_dir, "*.pdf")))

    def new_pdf():
        found = [p for p in glob.glob(os.path.join(pdf_dir, "*.pdf"))
                 if p not in before and os.path.getsize(p) > 0]
        return found[0] if found else None

    pdf, shot1 = run_once("printer", {"Destination": 0}, new_pdf)
    txt, shot2 = run_once("file", {"Destination": 4,
                                   "Print Filename Prefix": "C:\\DEMO.TXT"},
                          lambda: os.path.exists(print_file) and print_file)
    print("main window while connected: %s" % shot1)
    if pdf:
        print("printed to the CUPS PDF queue: %s" % pdf)
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"],
                              stdout=subprocess.PIPE).stdout.decode()
        print("\n".join(text.splitlines()[:8]))
    else:
        print("no PDF arrived from the CUPS queue in %s" % pdf_dir)
    if txt:
        print("printed to the print file: %s (C:\\DEMO.TXT in the Wine prefix)"
              % print_file)
    else:
        print("the print file did not appear")
    return 0 if pdf and txt else 1


if __name__ == "__main__":
    sys.exit(main())

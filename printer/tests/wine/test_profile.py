"""Session profiles as an operator meets them: LETRIX32 loads the profile
named with -p at start, the Save command (menu 4005) writes every key
back through the common Save dialog, and Open (4004) loads another one.

Each run starts LETRIX32 against a loopback socket that listens and never
answers, so the connection that follows the load stands and shows the host
name; the profile is then saved under a new name and compared key by key.

Uses the rig of lxwine.py (testenv/wine-up.sh: LX_BUILD, WINEPREFIX,
DISPLAY and the private print scheduler with its default printer).
"""
import os
import shutil
import socket
import tempfile
import unittest

from lxwine import (MAIN, Letrix, message_boxes, probe, read_ini, wait_for,
                    winpath, write_global_ini, write_profile)

SAVE_TITLE = "Save Session Profile"     # string 35
OPEN_TITLE = "Open Session Profile"     # string 34
FILE_NAME_IDS = (1148, 1152)            # file name box of the common dialogs
WM_SYSCOMMAND, SC_RESTORE = 0x0112, 0xF120

DEFAULT_LOGFONT = "-13,400,0,0,0,3,2,1,49,Courier New"

# Every key of a profile, in the order the program writes them.
KEY_ORDER = [
    "Host Name", "TCP Port", "Language", "Lines Per Page", "Columns Per Line",
    "Destination", "Units", "Page Layout Mode", "Page Init String",
    "Page DeInit String", "Print Filename Prefix", "Minimize On Connect",
    "Window Position", "Left Margin", "Right Margin", "Top Margin",
    "Bottom Margin", "Connect Timeout", "LU1 Double Spaced", "LU1 Upper Case",
    "LU1 Suppress Initial FF", "LU1 Append Blank Page",
    "LU1 Discard Transparent", "LU1 Ignore VCS", "LU1 Transparent Is Ascii",
    "LU1 Honor Format", "LU3 Double Spaced", "LU3 Upper Case",
    "LU3 Suppress Initial FF", "LU3 Append Blank Page",
    "LU3 Reset Position on FF", "LU3 Always Honor FF", "LU3 Print Empty Lines",
    "Bypass GDI", "LU Mode", "Orientation", "LU Name", "Logfont", "DevMode",
    "Driver", "Device", "Output",
]

# What a profile that names only the host reads as ("missing" values).
MISSING = {
    "Language": "USEnglish", "Lines Per Page": "66", "Columns Per Line": "132",
    "Destination": "0", "Units": "0", "Page Layout Mode": "502",
    "Page Init String": "", "Page DeInit String": "",
    "Print Filename Prefix": "C:\\PRINT.TXT", "Minimize On Connect": "On",
    "Left Margin": "0.250000", "Right Margin": "0.250000",
    "Top Margin": "0.250000", "Bottom Margin": "0.250000",
    "Connect Timeout": "30", "LU1 Double Spaced": "Off",
    "LU1 Upper Case": "Off", "LU1 Suppress Initial FF": "On",
    "LU1 Append Blank Page": "Off", "LU1 Discard Transparent": "Off",
    "LU1 Ignore VCS": "Off", "LU1 Transparent Is Ascii": "Off",
    "LU1 Honor Format": "309", "LU3 Double Spaced": "Off",
    "LU3 Upper Case": "Off", "LU3 Suppress Initial FF": "On",
    "LU3 Append Blank Page": "Off", "LU3 Reset Position on FF": "Off",
    "LU3 Always Honor FF": "Off", "LU3 Print Empty Lines": "On",
    "Bypass GDI": "Off", "LU Mode": "0", "Orientation": "513", "LU Name": "",
    "Logfont": DEFAULT_LOGFONT,
}

# DevMode field positions (24 numbers, then device and form name).
DM_SIZE, DM_EXTRA, DM_ORIENTATION, DM_COPIES, DM_QUALITY, DM_COLLATE = 2, 3, 5, 10, 12, 17
DM_DEVICE, DM_FORM = 24, 25


def devmode_fields(text):
    """The 24 numbers and the two names of a 32-bit DevMode text."""
    parts = text.split(",")
    return parts[:24] + [",".join(parts[24:-1]), parts[-1]]


class ProfileTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lxprofile")
        write_global_ini({})
        # A host that takes the connection and never says a word.
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]

    def tearDown(self):
        self.listener.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def profile(self, name, keys):
        path = self.path(name)
        write_profile(path, keys)
        return path

    def host_keys(self, **more):
        keys = {"Host Name": "127.0.0.1", "TCP Port": self.port}
        keys.update(more)
        return keys

    # ---- driving the program ---------------------------------------------

    def start(self, lx):
        """Wait until the profile given with -p is loaded and connected."""
        lx.wait_main()
        shown = lx.wait_text(1007, lambda t: t.startswith("127.0.0.1"), 30)
        self.assertTrue(shown and shown.startswith("127.0.0.1"),
                        "not connected; host text %r, boxes %r"
                        % (shown, message_boxes()))

    def restore(self):
        rc, out = probe("minimized", MAIN)
        if out.strip() == "1":
            probe("post", MAIN, WM_SYSCOMMAND, SC_RESTORE, 0, check=True)
            wait_for(lambda: probe("minimized", MAIN)[1].strip() == "0", 10)

    def choose_file(self, lx, command, title, path):
        """Run a profile command's file dialog and choose path in it."""
        self.restore()
        lx.menu(command)
        rc, out = probe("wait", title, 20, timeout=40)
        self.assertEqual(rc, 0, "no %r dialog; boxes %r" % (title, message_boxes()))
        dialog = "#" + out.strip()
        rc, out = probe("controls", dialog, check=True)
        ids = [int(line.split("\t")[0]) for line in out.splitlines() if line]
        name_box = next((i for i in FILE_NAME_IDS if i in ids), None)
        self.assertIsNotNone(name_box, out)
        probe("settext", dialog, name_box, winpath(path), check=True)
        probe("click", dialog, 1, check=True)
        rc, _ = probe("waitgone", dialog, 20, timeout=40)
        self.assertEqual(rc, 0, "dialog stayed; boxes %r" % (message_boxes(),))
        # A sent message returns once the program has finished the command.
        self.assertIsNotNone(lx.text(1009))
        self.assertEqual(message_boxes(), [])

    def save(self, lx, name):
        path = self.path(name)
        self.choose_file(lx, 4005, SAVE_TITLE, path)
        self.assertTrue(os.path.exists(path), "profile not written")
        return read_ini(path)

    def load_and_save(self, keys, extra=None):
        """Start with a profile of keys, save it; the keys saved."""
        self.runs = getattr(self, "runs", 0) + 1
        source = self.profile("in%d.lxp" % self.runs, keys)
        with Letrix(["-p", winpath(source)]) as lx:
            self.start(lx)
            if extra:
                extra(lx)
            saved = self.save(lx, "out%d.lxp" % self.runs)
            lx.menu(4007)
            self.assertEqual(lx.wait_exit(20), 0)
        return saved

    def assertKeys(self, saved, expected):
        for key, value in expected.items():
            self.assertEqual(saved.get(key), value, "key %r" % key)

    # ---- the keys ----------------------------------------------------------

    def test_missing_keys_read_as_their_defaults(self):
        saved = self.load_and_save(self.host_keys())
        self.assertKeys(saved, MISSING)
        self.assertEqual(saved["Host Name"], "127.0.0.1")
        self.assertEqual(saved["TCP Port"], str(self.port))
        # every key, in the order of the key table
        order = [k for k in saved if k in KEY_ORDER]
        self.assertEqual(order, KEY_ORDER)

    def test_written_values_come_back_as_the_program_writes_them(self):
        keys = self.host_keys(**{
            "Language": "usenglish", "Lines Per Page": "-5",
            "Columns Per Line": "100", "Destination": "4", "Units": "0",
            "Page Layout Mode": "501", "Page Init String": "\\x1b(s12H^L",
            "Page DeInit String": "^L",
            "Print Filename Prefix": "C:\\LX\\JOB OUT.TXT",
            "Minimize On Connect": "ON", "Window Position": "40 30",
            "Left Margin": "0.5", "Right Margin": "1", "Top Margin": "abc",
            "Bottom Margin": "1.125", "Connect Timeout": "45",
            "LU1 Double Spaced": "on", "LU1 Upper Case": "Yes",
            "LU1 Suppress Initial FF": "off", "LU1 Append Blank Page": "On",
            "LU1 Discard Transparent": "oN", "LU1 Ignore VCS": "1",
            "LU1 Transparent Is Ascii": "ON", "LU1 Honor Format": "308",
            "LU3 Double Spaced": "On", "LU3 Upper Case": "true",
            "LU3 Suppress Initial FF": "Off", "LU3 Append Blank Page": "On",
            "LU3 Reset Position on FF": "On", "LU3 Always Honor FF": "ON",
            "LU3 Print Empty Lines": "OFF", "Bypass GDI": "On",
            "LU Mode": "abc", "Orientation": "514", "LU Name": "PRT01",
            "Logfont": "-20,700,1,0,0,3,2,1,49,Lucida Console",
        })
        position = []

        def where(lx):
            self.restore()
            position.append(probe("rect", MAIN)[1].split()[:2])

        saved = self.load_and_save(keys, where)
        self.assertEqual(position, [["40", "30"]])
        self.assertKeys(saved, {
            "Host Name": "127.0.0.1", "TCP Port": str(self.port),
            "Language": "usenglish", "Lines Per Page": "-5",
            "Columns Per Line": "100", "Destination": "4", "Units": "0",
            "Page Layout Mode": "501", "Page Init String": "\\x1b(s12H^L",
            "Page DeInit String": "^L",
            "Print Filename Prefix": "C:\\LX\\JOB OUT.TXT",
            "Minimize On Connect": "On", "Window Position": "40 30",
            "Left Margin": "0.500000", "Right Margin": "1.000000",
            "Top Margin": "0.250000",          # did not parse: kept
            "Bottom Margin": "1.125000", "Connect Timeout": "45",
            "LU1 Double Spaced": "On", "LU1 Upper Case": "Off",
            "LU1 Suppress Initial FF": "Off", "LU1 Append Blank Page": "On",
            "LU1 Discard Transparent": "On", "LU1 Ignore VCS": "Off",
            "LU1 Transparent Is Ascii": "On", "LU1 Honor Format": "308",
            "LU3 Double Spaced": "On", "LU3 Upper Case": "Off",
            "LU3 Suppress Initial FF": "Off", "LU3 Append Blank Page": "On",
            "LU3 Reset Position on FF": "On", "LU3 Always Honor FF": "On",
            "LU3 Print Empty Lines": "Off", "Bypass GDI": "On",
            "LU Mode": "0", "Orientation": "514", "LU Name": "PRT01",
            "Logfont": "-20,700,1,0,0,3,2,1,49,Lucida Console",
        })

    def test_yes_is_not_on(self):
        saved = self.load_and_save(
            self.host_keys(**{"Minimize On Connect": "Yes"}))
        self.assertEqual(saved["Minimize On Connect"], "Off")

    def test_overlong_texts_are_cut_to_their_fields(self):
        face = "F" * 200
        saved = self.load_and_save(self.host_keys(**{
            "LU Name": "L" * 300,
            "Logfont": "-13,400,0,0,0,3,2,1,49," + face,
            "Page Init String": "x" * 600,
        }))
        self.assertEqual(saved["LU Name"], "L" * 15)
        self.assertEqual(saved["Logfont"], "-13,400,0,0,0,3,2,1,49," + "F" * 31)
        self.assertEqual(saved["Page Init String"], "x" * 255)

    def test_open_keeps_what_the_new_profile_lacks(self):
        first = self.profile("first.lxp", self.host_keys(**{
            "Language": "usenglish", "Top Margin": "0.75", "LU Name": "PRT01"}))
        # no host, no language; millimetres without margins; a margin that
        # does not parse keeps the previous one
        second = self.profile("second.lxp", {
            "Units": "1", "Top Margin": "abc", "Lines Per Page": "50"})
        with Letrix(["-p", winpath(first)]) as lx:
            self.start(lx)
            self.choose_file(lx, 4004, OPEN_TITLE, second)
            saved = self.save(lx, "third.lxp")
            lx.menu(4007)
            self.assertEqual(lx.wait_exit(20), 0)
        self.assertKeys(saved, {
            "Host Name": "127.0.0.1", "Language": "usenglish",
            "Units": "1", "Lines Per Page": "50",
            "Left Margin": "5.000000", "Right Margin": "5.000000",
            "Bottom Margin": "5.000000", "Top Margin": "0.750000",
            "LU Name": "",                     # missing reads as empty
        })

    # ---- the printer setup -------------------------------------------------

    def default_printer_setup(self):
        """The printer keys the program saves for the default printer."""
        saved = self.load_and_save(self.host_keys())
        if not saved.get("Device"):
            self.skipTest("no default printer in this prefix")
        return saved

    def test_missing_printer_keys_take_the_default_printer(self):
        saved = self.default_printer_setup()
        self.assertTrue(saved["Driver"] and saved["Output"], saved)
        fields = devmode_fields(saved["DevMode"])
        self.assertEqual(len(saved["DevMode"].split(",")), 26, saved["DevMode"])
        for number in fields[:24]:
            self.assertRegex(number, r"^\d+$")
        self.assertEqual(fields[DM_DEVICE], saved["Device"][:31])

    def test_stored_settings_apply_but_never_size_the_record(self):
        live = self.default_printer_setup()
        fields = devmode_fields(live["DevMode"])
        stored = list(fields)
        stored[DM_SIZE] = "9999"               # sizes from the file are not used
        stored[DM_EXTRA] = "60000"
        stored[DM_ORIENTATION] = "4294967295"  # -1
        stored[DM_COPIES] = "3"
        keys = self.host_keys(DevMode=",".join(stored), Driver=live["Driver"],
                              Device=live["Device"], Output=live["Output"])
        saved = self.load_and_save(keys)
        back = devmode_fields(saved["DevMode"])
        self.assertEqual(back[DM_SIZE], fields[DM_SIZE])
        self.assertEqual(back[DM_EXTRA], fields[DM_EXTRA])
        self.assertEqual(back[DM_ORIENTATION], "4294967295")
        self.assertEqual(back[DM_COPIES], "3")
        self.assertEqual(back[DM_DEVICE], fields[DM_DEVICE])
        self.assertEqual(back[DM_FORM], fields[DM_FORM])
        self.assertEqual([saved[k] for k in ("Driver", "Device", "Output")],
                         [live[k] for k in ("Driver", "Device", "Output")])

    def test_settings_of_another_printer_take_that_drivers_record(self):
        if not os.environ.get("LX_CUPS_RAW_DIR"):
            self.skipTest("the rig's raw queue LXRAW is not up")
        live = self.default_printer_setup()
        if live["Device"] == "LXRAW":
            self.skipTest("LXRAW is the default printer")
        stored = devmode_fields(live["DevMode"])
        stored[DM_SIZE] = "9999"
        stored[DM_EXTRA] = "60000"
        stored[DM_COPIES] = "4"
        stored[DM_DEVICE] = "LXRAW"
        output = live["Output"].replace(live["Device"], "LXRAW")
        keys = self.host_keys(DevMode=",".join(stored), Driver=live["Driver"],
                              Device="LXRAW", Output=output)
        saved = self.load_and_save(keys)
        back = devmode_fields(saved["DevMode"])
        self.assertEqual([saved["Device"], saved["Output"]], ["LXRAW", output])
        self.assertEqual(back[DM_DEVICE], "LXRAW")
        self.assertEqual(back[DM_COPIES], "4")
        self.assertNotEqual(back[DM_SIZE], "9999")
        self.assertLess(int(back[DM_EXTRA]), 60000)

    def test_sixteen_bit_settings_keep_their_names(self):
        live = self.default_printer_setup()
        fields = devmode_fields(live["DevMode"])
        device = live["Device"][:31]
        # "%u,%u,%u,%u,%lu,%i x12,%s": orientation 2, copies 2, quality -1
        old = "778,256,68,0,%s,2,9,0,0,100,2,7,-1,1,1,-4,2,%s" % (
            fields[4], device)
        keys = self.host_keys(DevMode=old, Driver=live["Driver"],
                              Device=live["Device"], Output=live["Output"])
        saved = self.load_and_save(keys)
        back = devmode_fields(saved["DevMode"])
        self.assertEqual(back[DM_DEVICE], device)
        self.assertEqual(back[DM_FORM], fields[DM_FORM])       # not in the old form
        self.assertEqual(back[DM_COLLATE], fields[DM_COLLATE])
        self.assertEqual(back[DM_ORIENTATION], "2")
        self.assertEqual(back[DM_COPIES], "2")
        self.assertEqual(back[DM_QUALITY], "4294967295")
        self.assertEqual(back[DM_SIZE], fields[DM_SIZE])


if __name__ == "__main__":
    unittest.main()

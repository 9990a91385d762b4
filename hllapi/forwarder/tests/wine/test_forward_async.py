"""The asynchronous entry forwarded end to end: the 16-bit window handle
passes widened (0xFFFF:handle, capability bit 0x40), the request handle
comes back, the completion reaches the test window, and the trace shows
function + 1000.  Cancel is forwarded with its real results."""
from fwdrig import (Forwarder, check_balanced, fail, library_settings,
                    run_test, trace_data, trace_line)
from hlrig import Emulator

SCRIPT = [
    "load",
    "startup 0x101 p",
    "call 1 A 1 0",            # Connect PS
    "async 4 . 0 0",           # asynchronous Wait
    "lastcall",
    "waitmsg 15000",
    "async 23 AB 2 0",         # Start Host Notify: the freed slot again
    "cancel 1 23",
    "cancel 1 23",
    "cleanup",
    "hooks",
    "stats",
    "wep",
]


def main():
    library_settings()
    with Emulator("screens_3270.txt", system="VELTERM"):
        fw = Forwarder(library=True)
        r = fw.run(SCRIPT)

    if r["call"]["rc"] != "0":
        fail("Connect PS: %s" % r["call"].line)
    wait, notify = r.all("async")
    last = r["lastcall"]
    params = last["params"].rstrip(",").split(",")
    if last["mask"] != "f" or params[0] != "ffff%04x" % int(wait["hwnd16"], 16):
        fail("async Wait passed %s (window %s)" % (last.line, wait["hwnd16"]))
    if wait["rc"] != "0" or wait["handle"] != "1":
        fail("async Wait: %s" % wait.line)
    msg = r["msg"]
    if msg.words[1] != "async" or int(msg["wparam"], 16) != 1 or \
            int(msg["lparam"], 16) != 4 or msg["hwnd"] != params[0]:
        fail("Wait completion: %s" % msg.line)
    cancels = [c.words[1] for c in r.all("cancel")]
    if notify["rc"] != "0" or notify["handle"] != "1" or \
            cancels != ["0", str(0xF000)]:
        fail("notify and cancel: %s %s" % (notify.line, cancels))
    if r["hooks"].words[1:] != ["0", "0", "0", "0"]:
        fail("hooks: %s" % r["hooks"].line)
    if check_balanced(r) != 7:
        fail("one fix per forwarded call: %s" % r["stats"].line)

    lines = fw.trace_lines()
    _, call = trace_line(lines, "ZIZAZOD16 (1004) Call Async Wait, Data: ")
    _, done = trace_line(lines, "ZIZAZOD16 (1004) Exit Async Wait, Data: ")
    if trace_data(call) != trace_data(done) or not done.endswith("Rc 0"):
        fail("async Wait lines:\n%s\n%s" % (call, done))
    trace_line(lines, "ZIZAZOD16 (1023) Call Async Start Host Notify, ")
    trace_line(lines, "(0) WinHLLAPI (1004) Call Async Wait, ")


if __name__ == "__main__":
    run_test(main)

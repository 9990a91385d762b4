"""One whole operator session, compared line by line with the golden log
golden_session.txt (the data buffers' addresses written as "*").  Run
with --write to make the golden file from this run (then read it!)."""
import os
import sys

from tprig import FIXTURE, Emulator, Tester, normalised

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden_session.txt")


def session(t, emu):
    t.wait_log(1)
    t.connect(1)
    t.wait_log(9)
    t.request(3050, "Query Session Status", {121: "A"})
    t.request(4010, "Set Session Parameters", {102: "NOATTRB,ESC=#,WHATEVER"})
    t.request(5020, "Copy PS to String", {122: "130", 123: "6"})
    t.request(6040, "Search PS", {106: "SCREEN"}, stays=True, radios=[111])
    t.request(6060, "Query Field Attribute", {126: "1"}, stays=True)
    t.request(5040, "Copy String To PS", {125: "HELLO", 122: "300"})
    t.request(6020, "Find Field Position", {103: "135"})
    t.request(4030, "Set Cursor Location", {119: "133"})
    n = len(t.log())
    t.menu(6050)
    t.wait_log(n + 3)
    t.request(9110, "Convert Position or RowCol", {131: "BP", 133: "265"})
    # the stand-in updates the PS and queues a character and PF3 (258)
    t.request(9010, "Start Host Notification", {127: "B"})
    emu.set(1, "wHostUpdate", 1)
    t.request(9020, "Query Host Update", {121: "B"})
    t.request(9070, "Start Keystroke Intercept", {127: "B"})
    emu.key(1, 0x61, 258)
    t.request(9080, "Get Key", {121: "B"}, 3)
    t.request(9080, "Get Key", {121: "B"}, 3)
    t.request(9090, "Post Intercept Status", {127: "B"})
    t.request(9100, "Stop Keystroke Intercept", {121: "B"})
    t.request(9030, "Stop Host Notification", {121: "B"})
    t.request(8020, "Pause", {120: "1"}, stays=True)
    n = len(t.log())
    t.menu(3020)
    t.wait_log(n + 2)
    return [normalised(l) for l in t.log()]


def main():
    with Emulator(FIXTURE, system="VELDOR") as emu, Tester() as t:
        lines = session(t, emu)
        t.shot("golden-session.png")
    if "--write" in sys.argv:
        with open(GOLDEN, "w") as f:
            f.write("\n".join(lines) + "\n")
        print("wrote %s" % GOLDEN)
        return 0
    with open(GOLDEN) as f:
        golden = f.read().splitlines()
    for i, (got, want) in enumerate(zip(lines, golden)):
        if got != want:
            print("line %d:\n got  %r\n want %r" % (i + 1, got, want))
            return 1
    if len(lines) != len(golden):
        print("%d lines, the golden log has %d" % (len(lines), len(golden)))
        return 1
    print("ok: %d lines" % len(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())

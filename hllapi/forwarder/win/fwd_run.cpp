// zzfwd_run SCRIPT OUTPUT: runs the forwarder's exports over the test
// thunk services and the real DUDEVE32, one script line at a time, and
// writes one result line per command (see README.md).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forwarder.h"
#include "test_thunks.h"

namespace {

const uint16_t kInstance = 0x1237;
FILE* out = nullptr;
HWND window = nullptr;
UINT asyncMessage = 0, transferMessage = 0;
// Keeps the memory behind the mapped far pointers for the whole run, as blocks are added and not
// removed. Each one is held by unique_ptr so that the pointer NewBlock hands out stays valid when
// the outer vector grows.
std::vector<std::unique_ptr<std::vector<uint8_t>>> blocks;

zz::FarPtr NewBlock(size_t size, std::vector<uint8_t>** bytes = nullptr) {
    blocks.push_back(std::make_unique<std::vector<uint8_t>>(size, 0));
    if (bytes) *bytes = blocks.back().get();
    return zztest::memory.Map(blocks.back()->data(),
                             static_cast<uint32_t>(size));
}

// A word argument: "-" is a null pointer, else a number.
zz::FarPtr NewWord(const std::string& token) {
    if (token == "-") return 0;
    std::vector<uint8_t>* b;
    zz::FarPtr p = NewBlock(2, &b);
    // Base 0 accepts decimal, 0x hex and octal. The low 16 bits are stored low byte first, so
    // 0x12345 becomes 45 23.
    unsigned long v = std::strtoul(token.c_str(), nullptr, 0);
    (*b)[0] = v & 0xFF;
    (*b)[1] = (v >> 8) & 0xFF;
    return p;
}

// A null pointer reads as 0, so a result line shows 0 for an argument given as "-".
unsigned WordOf(zz::FarPtr p) {
    uint16_t v = 0;
    if (p) zz::ReadFarWord(p, &v);
    return v;
}

std::string Hex(const uint8_t* data, size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}

// One call block: function, data ("-" null, "." empty, "x:HEX" bytes, else
// text), length, position.
struct CallBlock {
    zz::FarPtr function = 0, data = 0, length = 0, rc = 0;
    std::vector<uint8_t>* bytes = nullptr;
    size_t shown = 0;
};

CallBlock MakeCall(std::istringstream& in) {
    // Tokens end at white space, so data with spaces needs the x: form. Tokens left out stay
    // empty: the function word is then 0, the data block is all zeros, and length and position
    // become null pointers.
    std::string fn, data, len, pos;
    in >> fn >> data >> len >> pos;
    CallBlock c;
    c.function = NewWord(fn);
    if (data != "-") {
        std::string text = data == "." ? "" : data;
        if (text.rfind("x:", 0) == 0) {
            std::string hex = text.substr(2);
            text.clear();
            // Goes by pairs of digits and drops an odd last one: x:414 gives the single byte 41.
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                text += static_cast<char>(
                    std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
        }
        // At least 4096 bytes, and room for data longer than that.
        c.data = NewBlock(std::max<size_t>(4096, text.size()), &c.bytes);
        std::memcpy(c.bytes->data(), text.data(), text.size());
    }
    c.length = NewWord(len.empty() ? "-" : len);
    c.rc = NewWord(pos.empty() ? "-" : pos);
    // Taken before the call, since the library may change the length word; the dump then covers
    // the length the script gave. The limit below keeps it inside the block: 5000 with short data
    // shows 4096 bytes.
    c.shown = c.length ? WordOf(c.length) : 0;
    if (c.bytes && c.shown > c.bytes->size()) c.shown = c.bytes->size();
    return c;
}

// Leaves the line open, because the async command adds the handle to it. The two words are read
// after the call, while data is cut to the length from before it.
void PrintCall(const char* verb, const CallBlock& c) {
    std::fprintf(out, "%s rc=%u len=%u data=%s", verb, WordOf(c.rc),
                 WordOf(c.length),
                 c.bytes ? Hex(c.bytes->data(), c.shown).c_str() : "-");
}

void WaitMessage(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        MSG msg;
        // Empties the queue before the time is checked, so a wait of 0 still finds a message
        // already posted.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message posted to the widened handle carries that handle.
            uintptr_t to = reinterpret_cast<uintptr_t>(msg.hwnd);
            uintptr_t own = reinterpret_cast<uintptr_t>(window);
            if ((to & 0xFFFF) == (own & 0xFFFF) &&
                (msg.message == asyncMessage ||
                 msg.message == transferMessage)) {
                std::fprintf(out, "msg %s hwnd=%lx wparam=%x lparam=%lx\n",
                             msg.message == asyncMessage ? "async" : "transfer",
                             static_cast<unsigned long>(to),
                             static_cast<unsigned>(msg.wParam),
                             static_cast<unsigned long>(msg.lParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The signed difference stays right when the tick count wraps: with end at 0x10 and the
        // count at 0xFFFFFFF0 it is -32, so the wait goes on.
        if (static_cast<LONG>(GetTickCount() - end) >= 0) break;
        // Sleeps until input comes, for 20 ms at most, so the end time is checked regularly
        // without a busy loop.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    std::fprintf(out, "msg none\n");
}

void Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty() || cmd[0] == '#') return;
    // omit and nolib print nothing and belong before load, where the forwarder looks up its kernel
    // entries and loads the library.
    if (cmd == "omit") {
        std::string name;
        in >> name;
        if (name == "KERNEL")
            zzwin::setup.kernelAbsent = true;
        else
            zzwin::setup.missingKernelEntries.insert(name);
        return;
    }
    if (cmd == "nolib") { zzwin::setup.libraryAbsent = true; return; }
    if (cmd == "load") {
        // Set before the load so that GlobalFix16 and GlobalUnfix16 compare handles with the value
        // given to LIBMAIN.
        zzwin::instance = kInstance;
        unsigned r = zz::LIBMAIN(kInstance, 0x1236, 0x400, 0);
        std::fprintf(out, "load %u caps=%lx module=%d\n", r,
                     static_cast<unsigned long>(zz::forwarder.capabilities),
                     zz::forwarder.module32 != 0);
    } else if (cmd == "startup") {
        std::string version, pointer;
        in >> version >> pointer;
        std::vector<uint8_t>* b = nullptr;
        zz::FarPtr data = pointer == "-" ? 0 : NewBlock(2 + 128, &b);
        unsigned r = zz::WINHLLAPISTARTUP(static_cast<uint16_t>(
            std::strtoul(version.c_str(), nullptr, 0)), data);
        std::string desc;
        if (b)
            for (size_t i = 2; i < b->size() && (*b)[i]; ++i)
                desc += static_cast<char>((*b)[i]);
        std::fprintf(out, "startup %u version=%x desc=%s\n", r,
                     b ? (*b)[0] | ((*b)[1] << 8) : 0, desc.c_str());
    } else if (cmd == "call") {
        CallBlock c = MakeCall(in);
        zz::WINHLLAPI(c.function, c.data, c.length, c.rc);
        PrintCall("call", c);
        std::fprintf(out, "\n");
    } else if (cmd == "async") {
        CallBlock c = MakeCall(in);
        // The export takes just the low word of the handle. A window 0x000A02C4 is passed as
        // 0x02C4 and widened to 0xFFFF02C4, which is why WaitMessage compares low words.
        uint16_t hwnd16 = static_cast<uint16_t>(
            reinterpret_cast<uintptr_t>(window) & 0xFFFF);
        unsigned handle =
            zz::WINHLLAPIASYNC(hwnd16, c.function, c.data, c.length, c.rc);
        PrintCall("async", c);
        std::fprintf(out, " handle=%u hwnd16=%x\n", handle, hwnd16);
    } else if (cmd == "waitmsg") {
        // Stays at 5000 when the line has no number, as reading at its end leaves ms alone.
        unsigned ms = 5000;
        in >> ms;
        WaitMessage(ms);
    } else if (cmd == "cancel") {
        unsigned h = 0, fn = 0;
        in >> h >> fn;
        unsigned r = zz::WINHLLAPICANCELASYNCREQUEST(
            static_cast<uint16_t>(h), static_cast<uint16_t>(fn));
        std::fprintf(out, "cancel %u\n", r);
    } else if (cmd == "cleanup") {
        std::fprintf(out, "cleanup %u\n", zz::WINHLLAPICLEANUP());
    } else if (cmd == "hooks") {
        std::fprintf(out, "hooks %u %lx %u %u\n", zz::WINHLLAPIISBLOCKING(),
                     static_cast<unsigned long>(
                         zz::WINHLLAPISETBLOCKINGHOOK(NewBlock(4))),
                     zz::WINHLLAPIUNHOOKBLOCKINGHOOK(),
                     zz::WINHLLAPICANCELBLOCKINGCALL());
    } else if (cmd == "wep") {
        std::fprintf(out, "wep %u\n", zz::WEP(0));
    } else if (cmd == "lastcall") {
        // Shows the parameters before conversion: a startup with version 0x0101 and a null pointer
        // gives mask=0 params=101,0, with the last comma included.
        std::fprintf(out, "lastcall mask=%lx params=",
                     static_cast<unsigned long>(zzwin::record.lastMask));
        for (uint32_t p : zzwin::record.lastRaw)
            std::fprintf(out, "%lx,", static_cast<unsigned long>(p));
        std::fprintf(out, "\n");
    } else if (cmd == "sleep") {
        // Messages are not taken from the queue during this sleep, so a later waitmsg can still
        // find them.
        unsigned ms = 0;
        in >> ms;
        Sleep(ms);
        std::fprintf(out, "sleep\n");
    } else if (cmd == "stats") {
        const zzwin::Record& r = zzwin::record;
        std::fprintf(out,
                     "stats fixes=%d unfixes=%d depth=%d maxdepth=%d "
                     "badentry=%d badfix=%d nullconv=%d badptr=%d rawptr=%d\n",
                     r.fixes, r.unfixes, r.depth, r.maxDepth, r.badKernelEntry,
                     r.badFixHandle, r.conversion.nullConverted,
                     r.conversion.badPointer, r.conversion.rawFarPointer);
    } else {
        std::fprintf(out, "error unknown command %s\n", cmd.c_str());
    }
    // Flushed after each command that prints, so the results so far are in the file if a later
    // call brings the process down.
    std::fflush(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zzfwd_run SCRIPT OUTPUT\n");
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    WNDCLASSA wc = {};
    // The default procedure is enough, because WaitMessage picks the messages of interest off the
    // queue before they are dispatched.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZZForwarderTestWindow";
    RegisterClassA(&wc);
    window = CreateWindowA(wc.lpszClassName, "forwarder test", WS_OVERLAPPED,
                           0, 0, 100, 100, nullptr, nullptr, wc.hInstance,
                           nullptr);
    // Windows gives the same number for the same name, so these match the messages of a library
    // that registers these names.
    asyncMessage = RegisterWindowMessageA("WinHLLAPIAsync");
    transferMessage = RegisterWindowMessageA("WinHLLAPIAsyncFileTransfer");
    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Run(line);
    }
    // Marks a run that reached the end of its script.
    std::fprintf(out, "end\n");
    std::fclose(out);
    DestroyWindow(window);
    return 0;
}

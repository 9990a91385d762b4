// A recording stand-in for the library's platform layer, for the native
// tests and the fuzz targets: settings, trace file, atoms, windows, named
// mappings and messages are all kept in memory here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hl_platform.h"

namespace hlfake {

struct Message {
    hl::WindowHandle window;
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
};

// The "emulator's" memory of one named mapping.
using Memory = std::shared_ptr<std::vector<uint8_t>>;

extern uint32_t threadId;                 // PlatformThreadId
extern uint32_t tick;                     // PlatformTickCount
extern int clockHours, clockMinutes, clockSeconds;   // time of day
// Settings: "section|key" -> value, for any file name.
extern std::map<std::string, std::string> profile;
extern std::string trace;                 // all bytes appended
extern std::string tracePath;             // the path of the last append
extern bool traceFails;                   // appends are dropped
extern std::vector<std::string> atoms;
extern std::map<std::string, hl::WindowHandle> windows;  // "class|title"
extern std::map<std::string, Memory> mappings;           // by name
extern int viewsOpen;                     // views mapped now
extern int viewsOpened;                   // views mapped in all
extern std::vector<Message> sent, posted;
// Windows that no longer exist (sends to them fail); any other non-zero
// handle exists.
extern std::set<hl::WindowHandle> goneWindows;
// The timing window of InstallEmulator and the hwndSession of MakeBlock.
constexpr hl::WindowHandle kTimingWindow = 0x7000, kSessionWindow = 0x7100;
// Answers a sent message; the default answers EMU_FINDSESSION from
// sessionIndex (letter -> index, -1 when missing) and 0 otherwise.
extern std::function<intptr_t(const Message&)> onSend;
extern std::map<char, int> sessionIndex;
// Called for each PlatformPumpMessages; its result is the pump's.
extern std::function<int()> onPump;
extern int pumps;
extern std::vector<uint32_t> waits;       // PlatformWaitForMessage times
extern int transportResult;               // PlatformCreateTransportWindow
extern int transportCreated, transportDestroyed;
extern std::map<unsigned, unsigned> timers;   // id -> period
extern std::string fatalText;             // PlatformFatalExit's text

// Thrown by PlatformFatalExit (it must not return).
struct FatalExit {
    std::string text;
};

// Clears every record and the library's state (settings loaded from the
// empty profile, no contexts, emulator absent, trace off).
void Reset();
// The registered message numbers the fake hands out.
constexpr unsigned kSessionStart = 0xC101, kSessionClose = 0xC102,
                   kSystemClose = 0xC103, kAsync = 0xC104,
                   kAsyncTransfer = 0xC105;
// Atom, timing window and translation tables of a running emulator
// (the tables map every code to itself).
void InstallEmulator();
void RemoveEmulator();
// A well-formed block: 3270 (type 1) with three planes, or another type
// with a character plane only, the screen blank (0x40 host, or 0x20),
// cursor 0, the session alive and in block mode.
std::vector<uint8_t> MakeBlock(int rows = 24, int cols = 80, int type = 1);
// Maps "VELDOR-Session-<index>" and answers the letter with the index.
Memory AddSession(char letter, int index, std::vector<uint8_t> block);
// The Call/Exit/any lines of the trace, without CR LF.
std::vector<std::string> TraceLines();

}  // namespace hlfake

// The recording platform of the native tests and fuzz targets.
#include "fake_platform.h"

#include <cstring>

#include "emulator_link.h"
#include "hl_context.h"
#include "settings.h"
#include "trace.h"

namespace hlfake {

// Replaces the operating system for the library with plain variables, so a test can set what the
// Platform functions answer and read back what they were asked to do. Tests fill inputs such as
// profile, atoms, windows, mappings and onSend. Calls leave their marks in records such as sent,
// posted, waits and timers. All of it is global and outlives a single test, so Reset has to run
// before each one, with InstallEmulator and then AddSession after it, because both build names
// from the settings that Reset loads.
uint32_t threadId = 0x1234;
uint32_t tick = 0;
int clockHours = 12, clockMinutes = 34, clockSeconds = 56;
std::map<std::string, std::string> profile;
std::string trace;
std::string tracePath;
bool traceFails = false;
std::vector<std::string> atoms;
std::map<std::string, hl::WindowHandle> windows;
std::map<std::string, Memory> mappings;
int viewsOpen = 0;
int viewsOpened = 0;
std::vector<Message> sent, posted;
std::set<hl::WindowHandle> goneWindows;
std::function<intptr_t(const Message&)> onSend;
std::map<char, int> sessionIndex;
std::function<int()> onPump;
int pumps = 0;
std::vector<uint32_t> waits;
int transportResult = 0;
int transportCreated = 0, transportDestroyed = 0;
std::map<unsigned, unsigned> timers;
std::string fatalText;

// The session letter travels in wParam. With sessionIndex holding A -> 0, a query for 'A' replies
// 0 and one for 'B' replies -1, so index 0 stays distinct from a missing session.
static intptr_t DefaultSend(const Message& m) {
    if (m.message == hl::EMU_FINDSESSION) {
        auto it = sessionIndex.find(static_cast<char>(m.wParam));
        return it == sessionIndex.end() ? -1 : it->second;
    }
    return 0;
}

static void FixedClock(int* h, int* m, int* s) {
    *h = clockHours;
    *m = clockMinutes;
    *s = clockSeconds;
}

void Reset() {
    threadId = 0x1234;
    tick = 0;
    clockHours = 12, clockMinutes = 34, clockSeconds = 56;
    profile.clear();
    trace.clear();
    tracePath.clear();
    traceFails = false;
    atoms.clear();
    windows.clear();
    // Views go before the counters are zeroed below: one closed later would take viewsOpen to -1.
    hl::UnmapAllBlocks();
    mappings.clear();
    viewsOpen = viewsOpened = 0;
    sent.clear();
    goneWindows.clear();
    posted.clear();
    // Until this assignment onSend is empty and PlatformSendMessage replies 0 to everything, which
    // for EMU_FINDSESSION would mean session index 0.
    onSend = DefaultSend;
    sessionIndex.clear();
    onPump = nullptr;
    pumps = 0;
    waits.clear();
    transportResult = 0;
    transportCreated = transportDestroyed = 0;
    timers.clear();
    fatalText.clear();
    std::memset(hl::contexts, 0, sizeof hl::contexts);
    std::memset(hl::sessionEntries, 0, sizeof hl::sessionEntries);
    hl::emulator = hl::EmulatorLink();
    hl::traceClock = FixedClock;
    hl::traceFatalExit = hl::PlatformFatalExit;
    // Must follow profile.clear(), so that no value set by an earlier test is loaded again.
    hl::LoadSettings();
}

void InstallEmulator() {
    atoms.push_back(hl::settings.installedAtom);
    windows[std::string(hl::kTimingClass) + "|" + hl::kTimingTitle] = kTimingWindow;
    // Two 256-byte tables back to back. The cast drops the high bits, so entries 0x41 and 256 +
    // 0x41 both hold 0x41.
    auto tables = std::make_shared<std::vector<uint8_t>>(512);
    for (int i = 0; i < 512; ++i) (*tables)[i] = static_cast<uint8_t>(i);
    mappings[std::string(hl::settings.systemName) + "-Translate"] = tables;
}

// Session mappings go too, but sessionIndex keeps its letters and views already open keep their
// memory. The timing window can no longer be found by name, yet its handle still counts as
// existing until it is put into goneWindows.
void RemoveEmulator() {
    atoms.clear();
    windows.clear();
    mappings.clear();
}

std::vector<uint8_t> MakeBlock(int rows, int cols, int type) {
    using hl::ScbField;
    int cells = rows * cols;
    size_t planes = hl::kScbMinimumSize;
    // The full size is allocated at once, since the view below points into this buffer. For 24x80
    // the planes start 0, 1920 and 3840 bytes after the header; the second and third stay zero.
    std::vector<uint8_t> bytes(planes + 3 * static_cast<size_t>(cells));
    hl::SessionBlockView v(bytes.data(), bytes.size());
    v.Set(ScbField::lMagic, 0x3342);
    v.Set(ScbField::iSessionType, type);
    v.Set(ScbField::iBlockMode, type == 1 || type == 4);
    v.Set(ScbField::offCharPlane, static_cast<int32_t>(planes));
    v.Set(ScbField::offEABPlane, static_cast<int32_t>(planes + cells));
    v.Set(ScbField::offFieldPlane, static_cast<int32_t>(planes + 2 * cells));
    v.Set(ScbField::iPSSize, cells);
    v.Set(ScbField::iRows, rows);
    v.Set(ScbField::iCols, cols);
    v.Set(ScbField::iSessionAlive, 1);
    v.Set(ScbField::hwndSession, static_cast<int32_t>(kSessionWindow));
    std::memset(bytes.data() + planes, type == 1 ? 0x40 : 0x20, cells);
    return bytes;
}

// The returned memory is the same object the mapping serves, so a test that writes to it changes
// what an open view sees. Adding an index again replaces the mapping, while older views keep the
// former block.
Memory AddSession(char letter, int index, std::vector<uint8_t> block) {
    hl::SessionBlockView v(block.data(), block.size());
    v.Set(hl::ScbField::iSessionIndex, index);
    char id[2] = {letter, 0};
    v.SetText(hl::ScbField::cPSID, id);
    auto memory = std::make_shared<std::vector<uint8_t>>(std::move(block));
    mappings[std::string(hl::settings.systemName) + "-Session-" +
             std::to_string(index)] = memory;
    sessionIndex[letter] = index;
    return memory;
}

std::vector<std::string> TraceLines() {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < trace.size()) {
        size_t end = trace.find("\r\n", at);
        // Text after the last CR LF still counts as a line: "a\r\nb" gives "a" and "b", while
        // "a\r\n" gives only "a".
        if (end == std::string::npos) end = trace.size();
        lines.push_back(trace.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace hlfake

namespace hl {

uint32_t PlatformThreadId() { return hlfake::threadId; }
uint32_t PlatformTickCount() { return hlfake::tick; }

void PlatformTimeOfDay(int* h, int* m, int* s) {
    *h = hlfake::clockHours;
    *m = hlfake::clockMinutes;
    *s = hlfake::clockSeconds;
}

// The throw keeps control from returning to the caller, and the text is stored first so it can be
// checked even if the exception is swallowed.
void PlatformFatalExit(const char* text) {
    hlfake::fatalText = text;
    throw hlfake::FatalExit{text};
}

int PlatformProfileString(const char* section, const char* key,
                          const char* fallback, char* out, int size,
                          const char*) {
    if (!out || size <= 0) return 0;
    auto it = hlfake::profile.find(std::string(section) + "|" + key);
    // A key stored with an empty value yields the empty string; the fallback serves missing keys
    // only.
    std::string value = it == hlfake::profile.end() ? fallback : it->second;
    // Leaves room for the terminating NUL: "ABCDEF" with size 4 becomes "ABC" and the result is 3.
    if (value.size() > static_cast<size_t>(size - 1)) value.resize(size - 1);
    std::memcpy(out, value.c_str(), value.size() + 1);
    return static_cast<int>(value.size());
}

int PlatformAppendFile(const char* path, const char* bytes, int length) {
    // A failed append leaves both trace and tracePath as they were.
    if (hlfake::traceFails) return -1;
    hlfake::tracePath = path;
    hlfake::trace.append(bytes, length);
    return length;
}

bool PlatformAtomExists(const char* name) {
    for (const std::string& a : hlfake::atoms)
        if (a == name) return true;
    return false;
}

WindowHandle PlatformFindWindow(const char* className, const char* title) {
    auto it = hlfake::windows.find(std::string(className) + "|" + title);
    return it == hlfake::windows.end() || hlfake::goneWindows.count(it->second) ? 0
                                                                               : it->second;
}

// Each view holds a reference to the memory, so the memory outlives
// every view even when a test drops the mapping's name.
static std::map<uint8_t*, hlfake::Memory> liveViews;

bool PlatformOpenMapping(const char* name, SharedMapping* out) {
    auto it = hlfake::mappings.find(name);
    if (it == hlfake::mappings.end()) return false;
    out->view = it->second->data();
    out->size = it->second->size();
    out->handle = reinterpret_cast<uintptr_t>(out->view);
    liveViews[out->view] = it->second;
    ++hlfake::viewsOpen;
    ++hlfake::viewsOpened;
    return true;
}

void PlatformCloseMapping(SharedMapping* mapping) {
    // A mapping that is already closed has a null view, so closing it again does not lower the
    // count twice.
    if (mapping->view) {
        liveViews.erase(mapping->view);
        --hlfake::viewsOpen;
    }
    *mapping = SharedMapping();
}

bool PlatformSendMessage(WindowHandle window, unsigned message, uintptr_t wParam,
                         intptr_t lParam, intptr_t* reply) {
    hlfake::Message m{window, message, wParam, lParam};
    // Recorded before the window check, so sent also lists messages that failed; for those, reply
    // is left untouched.
    hlfake::sent.push_back(m);
    if (!PlatformWindowExists(window)) return false;
    *reply = hlfake::onSend ? hlfake::onSend(m) : 0;
    return true;
}

bool PlatformWindowExists(WindowHandle window) {
    return window != 0 && !hlfake::goneWindows.count(window);
}

bool PlatformPostMessage(WindowHandle window, unsigned message,
                         uintptr_t wParam, intptr_t lParam) {
    hlfake::posted.push_back({window, message, wParam, lParam});
    return true;
}

int PlatformCallBlockingHook(void* hook) {
    return reinterpret_cast<int (*)()>(hook)();
}

int PlatformPumpMessages() {
    // Counted before the callback, so onPump sees 1 on the first call and can act on a chosen
    // round.
    ++hlfake::pumps;
    return hlfake::onPump ? hlfake::onPump() : 0;
}

void PlatformWaitForMessage(uint32_t milliseconds) {
    hlfake::waits.push_back(milliseconds);
    // Time moves here instead of sleeping: three waits of 100 advance tick by 300, so timeouts run
    // out without delay.
    hlfake::tick += milliseconds;
}

int PlatformCreateTransportWindow(RegisteredMessages* messages) {
    ++hlfake::transportCreated;
    // Results 1 and 2 leave messages unfilled. Result 3 fills them with systemClose as 0, and
    // other values fill them all.
    if (hlfake::transportResult == 1 || hlfake::transportResult == 2)
        return hlfake::transportResult;
    messages->sessionStart = hlfake::kSessionStart;
    messages->sessionClose = hlfake::kSessionClose;
    messages->systemClose = hlfake::transportResult == 3 ? 0 : hlfake::kSystemClose;
    messages->async = hlfake::kAsync;
    messages->asyncTransfer = hlfake::kAsyncTransfer;
    return hlfake::transportResult;
}

void PlatformDestroyTransportWindow() { ++hlfake::transportDestroyed; }

bool PlatformSetTimer(unsigned id, unsigned milliseconds) {
    // Setting an id again replaces its period, and killing it removes the entry, so timers holds
    // just those still running.
    hlfake::timers[id] = milliseconds;
    return true;
}

void PlatformKillTimer(unsigned id) { hlfake::timers.erase(id); }

}  // namespace hl

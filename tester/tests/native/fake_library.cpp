/*
 * Implements the platform functions for native tests by recording what the core does in global
 * variables. Each library call is stored and then passed to the scripted handler, whose changes to
 * the arguments become the answer. State carries over between tests, so each must start with
 * Reset, which also resets the tester's own state.
 */
#include "fake_library.h"

#include <stdexcept>

#include "tester.h"
#include "tester_platform.h"

namespace fake {

std::vector<Call> calls;
std::vector<std::string> log;
std::map<int, int> menu;
Handler library;
uint32_t asyncHandle = 1;
std::vector<uint32_t> ticks;
int bytesRecorded = 16;
static size_t nextTick = 0;

void Reset() {
    calls.clear();
    log.clear();
    menu.clear();
    // A handler must be in place, as calling an empty std::function throws.
    library = [](uint16_t, uint8_t*, uint16_t*, uint16_t* rc) { *rc = 0; };
    asyncHandle = 1;
    ticks.clear();
    nextTick = 0;
    bytesRecorded = 16;
    tester::ResetTesterState();
}

std::vector<std::string> ResultLines() {
    std::vector<std::string> out;
    for (const auto& l : log)
        if (l.rfind("Call: ", 0) != 0 && l.rfind("Exit: ", 0) != 0) out.push_back(l);
    return out;
}

std::vector<std::string> NormalisedLog() {
    std::vector<std::string> out;
    for (std::string l : log) {
        size_t at = l.find(", Data: ");
        if (at != std::string::npos) {
            // The address starts 8 characters on, after the marker text. It differs between runs,
            // so it must be masked before lines are compared.
            size_t end = l.find(',', at + 8);
            l.replace(at + 8, end - (at + 8), "*");
        }
        out.push_back(l);
    }
    return out;
}

static void Record(uint16_t* f, uint8_t* d, uint16_t* l, uint16_t* p, bool async) {
    // Recorded before the handler can overwrite the arguments. The copy reads bytesRecorded bytes
    // whatever the length word says, so the data buffer must be at least that big.
    calls.push_back({*f, std::string(reinterpret_cast<char*>(d), bytesRecorded), *l, *p,
                     async});
    library(*f, d, l, p);
}

}  // namespace fake

namespace tester {

void PlatformWinHLLAPI(uint16_t* f, uint8_t* d, uint16_t* l, uint16_t* p) {
    fake::Record(f, d, l, p, false);
}

uint32_t PlatformWinHLLAPIAsync(uint16_t* f, uint8_t* d, uint16_t* l, uint16_t* p) {
    fake::Record(f, d, l, p, true);
    return fake::asyncHandle;
}

void LogAppendLine(const char* text) { fake::log.push_back(text); }
void EnableMenuId(int id, int enable) { fake::menu[id] = enable; }
// The declaration is noreturn, so this must not return; throwing lets a test catch the exit.
void FatalProgramExit(const char* text) { throw std::runtime_error(text); }

uint32_t TickCount() {
    // Scripted ticks are used up in order, then the clock reads 0.
    if (fake::nextTick < fake::ticks.size()) return fake::ticks[fake::nextTick++];
    return 0;
}

}  // namespace tester

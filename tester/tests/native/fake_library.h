// A recording stand-in for the platform under the tester core: the
// library answers as each test scripts it, log lines and menu states are
// kept.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fake {

struct Call {
    uint16_t function;
    std::string data;        // the first bytes of the data buffer as sent
    uint16_t length;
    uint16_t position;
    bool async;
};

// What the library does with one call: may write into data, the length
// and the position (the return code).
using Handler = std::function<void(uint16_t function, uint8_t* data,
                                   uint16_t* length, uint16_t* position)>;

extern std::vector<Call> calls;
extern std::vector<std::string> log;
extern std::map<int, int> menu;     // id: 1 enabled, 0 grayed
extern Handler library;             // default: every call answers rc 0
extern uint32_t asyncHandle;
extern std::vector<uint32_t> ticks; // TickCount answers, in turn
extern int bytesRecorded;           // how many data bytes a Call keeps

void Reset();
// The log lines that are not "Call:" or "Exit:" lines.
std::vector<std::string> ResultLines();
// The log with every "Data: <hex>" address replaced by "Data: *".
std::vector<std::string> NormalisedLog();

}  // namespace fake

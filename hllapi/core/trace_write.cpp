// The trace writer: tprintf, the trace file and the function-name table.
// It needs nothing of the emulator link, so the forwarder uses it too.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "hl_platform.h"
#include "settings.h"
#include "trace.h"

namespace hl {

// Formats trace text and appends it to the trace file. tprintf builds the time prefix and the
// message in one buffer and passes it to TraceWrite, which lets one thread at a time append. The
// remaining functions supply pieces of a line: the time, a function's name and bytes as hex.
void (*traceClock)(int*, int*, int*) = PlatformTimeOfDay;
void (*traceFatalExit)(const char*) = PlatformFatalExit;

// The table is searched from the top, so the rows need no numeric order, but the sentinel must
// stay last because it ends the search.
const FunctionNameRow HLLFunctionNameTable[] = {
    {0, "OEM Function"},
    {1, "Connect PS"},
    {2, "Disconnect PS"},
    {3, "Send Key"},
    {4, "Wait"},
    {5, "Copy PS"},
    {6, "Search PS"},
    {7, "Query Cursor"},
    {8, "Copy PS to String"},
    {9, "Set Session"},
    {10, "Query Sessions"},
    {11, "Reserve"},
    {12, "Release"},
    {13, "Copy OIA"},
    {14, "Query Field Attribute"},
    {15, "Copy String to PS"},
    {18, "Pause"},
    {20, "Query System"},
    {21, "Reset System"},
    {22, "Query Session Status"},
    {23, "Start Host Notify"},
    {24, "Query Host Update"},
    {25, "Stop Host Notify"},
    {30, "Search Field"},
    {31, "Find Field Position"},
    {32, "Find Field Length"},
    {33, "Copy String to Field"},
    {34, "Copy Field to String"},
    {40, "Set Cursor"},
    {50, "Start Key Intercept"},
    {51, "Get Key"},
    {53, "Stop Intercept"},
    {90, "Send File"},
    {91, "Receive File"},
    {99, "Convert Position"},
    {41, "Start Close Intercept"},
    {42, "Query Close Intercept"},
    {43, "Stop Close Intercept"},
    {101, "Connect PM Services"},
    {102, "Disconnect PM Services"},
    {103, "Query PM Window Coordinates"},
    {104, "PM Window Status"},
    {105, "Change PS Window Name"},
    {1004, "Async Wait"},
    {1023, "Async Start Host Notify"},
    {1050, "Async Start Key Intercept"},
    {1041, "Async Start Close Intercept"},
    {1090, "Async Send File"},
    {1091, "Async Receive File"},
    {kFunctionNameSentinel, "Unknown HLLAPI Function"},
};

const char* FunctionName(int number) {
    // An unlisted number such as 16 stops at the sentinel, whose name is the fallback text, so the
    // result is never null.
    const FunctionNameRow* row = HLLFunctionNameTable;
    while (row->number != kFunctionNameSentinel && row->number != number) ++row;
    return row->name;
}

// "HH:MM:SS" and a NUL into out (9 bytes).
void TraceTimeText(char* out) {
    int h = 0, m = 0, s = 0;
    traceClock(&h, &m, &s);
    // The unsigned remainder keeps each field at two digits whatever the clock returns, so the
    // text is exactly 8 characters and the NUL.
    std::snprintf(out, 9, "%02u:%02u:%02u", static_cast<unsigned>(h) % 100u,
                  static_cast<unsigned>(m) % 100u, static_cast<unsigned>(s) % 100u);
}

// The threads of this process take turns, so their lines keep the order in
// which they were written.
static std::mutex traceLock;

int TraceWrite(const char* buffer, int length) {
    // Nothing to write counts as 0 bytes, and the lock is not taken.
    if (!buffer || length <= 0) return 0;
    std::lock_guard<std::mutex> hold(traceLock);
    return PlatformAppendFile(settings.traceFile, buffer, length);
}

void tprintf(const char* format, ...) {
    char line[kTraceLineLimit + 2];
    TraceTimeText(line);
    // Replaces the NUL that TraceTimeText left at index 8, so the prefix runs on into the text at
    // index 9.
    line[8] = ' ';
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line + 9, sizeof line - 9, format, args);
    va_end(args);
    // vsnprintf returns the length it needed even when it cut the text, so an overlong message is
    // noticed here. 500 characters pass (509 in all); 501 reach the limit of 510.
    if (n < 0 || 9 + n >= kTraceLineLimit) {
        traceFatalExit("String passed to tprintf is longer than 510 bytes!");
        return;   // only a test's replacement returns
    }
    TraceWrite(line, 9 + n);
}

char* TraceHex(const uint8_t* bytes, int count, char* out) {
    static const char kDigits[] = "0123456789ABCDEF";
    char* p = out;
    // A null pointer gives an empty string. The caller's buffer needs 2 * count + 1 bytes, so 18
    // bytes need 37.
    for (int i = 0; bytes && i < count; ++i) {
        *p++ = kDigits[bytes[i] >> 4];
        *p++ = kDigits[bytes[i] & 15];
    }
    *p = 0;
    return out;
}

}  // namespace hl

// The library's trace: one line per write, appended to the trace file.
// Callers test settings.trace first; tprintf itself does not.
#pragma once

#include <cstdint>

namespace hl {

struct HLLContext;

// Time prefix plus text reaching this many bytes ends the process.
constexpr int kTraceLineLimit = 510;
// Call and Exit lines with caller data are cut to this, CR LF not counted.
constexpr int kTraceCallLineMax = 254;

// "HH:MM:SS " and the formatted text; longer than the limit: fatal exit.
void tprintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// "HH:MM:SS" and a NUL into out (9 bytes), from traceClock.
void TraceTimeText(char* out);
// Appends the bytes to the trace file (the line is lost when it cannot be).
int TraceWrite(const char* buffer, int length);
// Two upper-case hex digits per byte, no separators, NUL; returns out.
char* TraceHex(const uint8_t* bytes, int count, char* out);
// The Call and Exit lines of one call.  The pointers are the caller's and
// may be null (their word counts as 0; a null data pointer is never read).
void TraceCall(const HLLContext* context, int function, const uint8_t* data,
               const uint16_t* lpLength, const uint16_t* lpPosition);
void TraceExit(const HLLContext* context, int function, const uint8_t* data,
               const uint16_t* lpLength, const uint16_t* lpReturnCode);

// The function-name table, ended by the row 12345.
struct FunctionNameRow {
    uint16_t number;
    const char* name;
};
extern const FunctionNameRow HLLFunctionNameTable[];
constexpr uint16_t kFunctionNameSentinel = 12345;
// The first row's name for the number, or "Unknown HLLAPI Function".
const char* FunctionName(int number);

// Replaceable for tests: the clock of the line prefix and the fatal exit.
extern void (*traceClock)(int* hours, int* minutes, int* seconds);
extern void (*traceFatalExit)(const char* text);

}  // namespace hl

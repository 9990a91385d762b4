// Trace lines and dumps.  Formatting is here; the file itself is the
// platform's TraceWrite.
#pragma once

#include <cstdint>

namespace lx {

// Format one trace line ("HH:MM:SS " and the text) and append it.
int tprintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Title line (when given) and rows of up to 32 bytes "XX " ended by CRLF.
void TraceHexDump(const char* title, const uint8_t* data, int length);
// count bytes as hex pairs, a blank after every fourth byte; NUL ended.
char* TraceHex(const uint8_t* data, int count, char* textOut);
// Current local date and time in ctime form, 24 characters, no newline.
const char* DateTimeText();

// The clock used for the line prefix; tests may replace it.
extern void (*traceClock)(int* hours, int* minutes, int* seconds);

}  // namespace lx

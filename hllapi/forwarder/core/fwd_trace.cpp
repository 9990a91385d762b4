// The forwarder's Call and Exit lines (tprintf, the trace file and the
// function names are the library's own).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "forwarder.h"
#include "hl_platform.h"
#include "settings.h"
#include "trace.h"

namespace zz {

namespace {

// Both words are read from the caller's memory as the line is built, so an Exit line shows what
// the call left there. The exports pass the same pointer both times: its word is labelled as the
// position before the call and as the return code after it.
void TraceCallLine(const char* verb, const char* last, int function,
                   FarPtr data, FarPtr lpLength, FarPtr lpWord) {
    if (!hl::settings.trace) return;
    char time[9];
    hl::TraceTimeText(time);
    char line[160];
    int n = std::snprintf(line, sizeof line,
                          "%s ZIZAZOD16 (%i) %s %s, Data: %lx, "
                          "Len %u, %s %u\r\n",
                          time, function, verb,
                          FunctionName(function),
                          static_cast<unsigned long>(data),
                          unsigned{WordAtOrZero(lpLength)},
                          last, unsigned{WordAtOrZero(lpWord)});
    if (n < 0) return;
    // snprintf returns the length the full text needed: 200 is cut to 159, the characters really
    // in the buffer, so TraceWrite is not given a length past its end. A line cut this way loses
    // its closing line break.
    if (n >= static_cast<int>(sizeof line)) n = sizeof line - 1;
    TraceWrite(line, n);
}

}  // namespace

uint16_t WordAtOrZero(FarPtr p) {
    uint16_t value = 0;
    if (p == 0 || !ReadFarWord(p, &value)) return 0;
    return value;
}

void ThunkTraceCall(int function, FarPtr data, FarPtr lpLength,
                    FarPtr lpPosition) {
    TraceCallLine("Call", "PsPos", function, data, lpLength, lpPosition);
}

void ThunkTraceExit(int function, FarPtr data, FarPtr lpLength,
                    FarPtr lpReturnCode) {
    TraceCallLine("Exit", "Rc", function, data, lpLength, lpReturnCode);
}

}  // namespace zz

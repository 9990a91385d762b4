// The Call and Exit lines of a call (tprintf, the trace file and the
// function-name table are in trace_write.cpp).
#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "emulator_link.h"
#include "hl_codes.h"
#include "hl_context.h"
#include "hl_platform.h"
#include "settings.h"

namespace hl {

namespace {

// A Call or Exit line under construction, never longer than its limit.
struct Line {
    char text[kTraceCallLineMax + 3];
    int used = 0;
    int limit = kTraceCallLineMax;

    void Add(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
    {
        if (used >= limit) return;
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(text + used, limit + 1 - used, format, args);
        va_end(args);
        if (n < 0) return;
        used += n;
        if (used > limit) used = limit;
    }
    void AddChar(char c) {
        if (used < limit) text[used++] = c;
    }
    bool Full() const { return used >= limit; }
    void End() {
        text[used++] = '\r';
        text[used++] = '\n';
        TraceWrite(text, used);
    }
};

// The field attribute byte governing a cell of a 3270 screen, or -1 on an
// unformatted screen.
int FieldAttributeOf(const BlockGeometry& g, int cell) {
    for (int i = 0; i < g.psSize; ++i) {
        int at = ((cell - i) % g.psSize + g.psSize) % g.psSize;
        if (g.fieldPlane[at] & 0x80) return g.fieldPlane[at];
    }
    return -1;
}

bool NonDisplay(int attribute) {
    return attribute >= 0 && (attribute & 0x0C) == 0x0C;
}

bool AnyNonDisplayField(const BlockGeometry& g) {
    for (int i = 0; i < g.psSize; ++i)
        if ((g.fieldPlane[i] & 0x80) && NonDisplay(g.fieldPlane[i])) return true;
    return false;
}

// Follows where typed characters land so that those typed into a
// non-display field are traced as '*'.  After a mnemonic that may move the
// cursor the field is no longer known, and typed characters are hidden
// whenever the screen has a non-display field at all.
class KeyMask {
public:
    explicit KeyMask(const HLLContext* context) {
        if (!context->bConnected) return;
        SessionBlockView view;
        if (!GetCheckedBlock(context->iSession, &view, &g_) || !g_.fieldPlane)
            return;
        active_ = true;
        cell_ = g_.cursor;
        anyHidden_ = AnyNonDisplayField(g_);
    }
    // A typed character: whether it is shown, then the cursor moves on.
    bool Shown() {
        if (!active_) return true;
        bool hidden = known_ ? NonDisplay(FieldAttributeOf(g_, cell_)) : anyHidden_;
        if (known_) {
            cell_ = (cell_ + 1) % g_.psSize;
            if (g_.fieldPlane[cell_] & 0x80) SkipToNextInputField();
        }
        return !hidden;
    }
    void CursorMoved() { known_ = false; }

private:
    // Typing past a field's end goes on after the next unprotected field's
    // attribute (0x20 clear); without one the position is no longer known.
    void SkipToNextInputField() {
        for (int i = 0; i < g_.psSize; ++i) {
            int at = (cell_ + i) % g_.psSize;
            if ((g_.fieldPlane[at] & 0x80) && !(g_.fieldPlane[at] & 0x20)) {
                cell_ = (at + 1) % g_.psSize;
                if (!(g_.fieldPlane[cell_] & 0x80)) return;
            }
        }
        known_ = false;
    }

    bool active_ = false;
    bool known_ = true;
    bool anyHidden_ = false;
    int cell_ = 0;
    BlockGeometry g_;
};

void AddKeyString(Line& line, const HLLContext* context, const uint8_t* data,
                  uint16_t length) {
    line.Add(", KeyString: ");
    if (!data) return;
    bool strEot = context->dwParmFlags & kParmStrEot;
    KeyMask mask(context);
    bool escape = false;
    // The caller's string ends at its length; under STREOT the EOT may end
    // it sooner.  Nothing past the length is read.
    for (int i = 0; i < length && !line.Full(); ++i) {
        if (strEot && data[i] == static_cast<uint8_t>(context->cEOT)) break;
        char c = static_cast<char>(data[i]);
        if (escape) {
            escape = false;
            if (c == context->cESC) {
                line.AddChar(mask.Shown() ? c : '*');   // the escape typed
            } else {
                mask.CursorMoved();
                line.AddChar(c);
            }
        } else if (c == context->cESC) {
            escape = true;
            line.AddChar(c);
        } else {
            line.AddChar(mask.Shown() ? c : '*');
        }
    }
}

void AddDetail(Line& line, const HLLContext* context, int function,
               const uint8_t* data, uint16_t length) {
    switch (function) {
    case HLL_CONNECT_PS:
        if (data) {
            char letter = data[0] >= 0x20 ? static_cast<char>(data[0]) : ' ';
            line.Add(", PS: %c", letter);
        }
        break;
    case HLL_SEND_KEY:
        AddKeyString(line, context, data, length);
        break;
    case HLL_WAIT:
        line.Add(context->iWaitMode == kWaitLong    ? ", Long Wait"
                 : context->iWaitMode == kWaitTimed ? ", Timed Wait"
                                                    : ", No Wait");
        break;
    case HLL_SET_SESSION:
        line.Add(", SetParms: ");
        for (int i = 0; data && i < length && !line.Full(); ++i)
            line.AddChar(static_cast<char>(data[i]));
        break;
    case HLL_PAUSE:
        line.Add(", %s Pause",
                 context->dwParmFlags & kParmIPause ? "Interruptible" : "Full");
        break;
    default:
        break;
    }
}

void LineHead(Line& line, const HLLContext* context, int function,
              const char* what, const uint8_t* data, const uint16_t* lpLength,
              const char* lastName, const uint16_t* lpLast) {
    char time[9];
    TraceTimeText(time);
    line.Add("%s (%i) WinHLLAPI (%i) %s %s, Data: %lx, Len %i, %s %i", time,
             context ? context->iIndex : -1, function, what,
             FunctionName(function),
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(data)),
             lpLength ? *lpLength : 0, lastName, lpLast ? *lpLast : 0);
}

}  // namespace

void TraceCall(const HLLContext* context, int function, const uint8_t* data,
               const uint16_t* lpLength, const uint16_t* lpPosition) {
    if (!settings.trace) return;
    Line line;
    LineHead(line, context, function, "Call", data, lpLength, "PsPos",
             lpPosition);
    if (context) AddDetail(line, context, function, data, lpLength ? *lpLength : 0);
    line.End();
}

void TraceExit(const HLLContext* context, int function, const uint8_t* data,
               const uint16_t* lpLength, const uint16_t* lpReturnCode) {
    if (!settings.trace) return;
    Line line;
    LineHead(line, context, function, "Exit", data, lpLength, "Rc",
             lpReturnCode);
    if (context && function == HLL_QUERY_SESSION_STATUS && data) {
        // Never more bytes than the caller said its string holds.
        int count = lpLength && *lpLength < 18 ? *lpLength : 18;
        char hex[2 * 18 + 1];
        line.Add(", Status: %s", TraceHex(data, count, hex));
    }
    line.End();
}

}  // namespace hl

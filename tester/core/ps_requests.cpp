// Copying the presentation space and its OIA, writing strings into it,
// Send Key, and finding, searching and describing fields.
#include <cstdio>
#include <cstring>

#include "requests.h"

namespace tester {

namespace {

// Sends the presentation-space requests through CallBlock or IssueText and turns their answers
// into log lines. The two copy requests share ScreenBuffer; after an accepted copy (return code 0,
// 4, 5 or 101) they call QueryScreenSize, a second library call, because the copied bytes carry no
// row breaks. Hex dumps and the field description are built in the shared scratchText, so each
// must be logged before the next is built. Searches set their session options first and then send
// the text.
bool CopyAccepted(uint16_t rc) { return rc == 0 || rc == 4 || rc == 5 || rc == 101; }

// One "Line %i: %s" of a dump: count bytes of ScreenBuffer at offset,
// never past its end and never more than one log line holds.
void DumpLine(int row, int offset, int count) {
    if (count > kScreenBufferSize - offset) count = kScreenBufferSize - offset;
    if (count > kDumpLineBytes) count = kDumpLineBytes;
    tprintf("Line %i: %s", row, TraceHex(ScreenBuffer + offset, count, hexText));
}

}  // namespace

void DoCopyPS() {
    CallBlock call{5, ScreenBuffer, 0, 0};
    if (!CopyAccepted(call.Issue())) return;
    int rows, columns;
    if (!QueryScreenSize(&rows, &columns)) return;
    for (int i = 1; i <= rows; ++i) {
        int offset = (i - 1) * columns;
        // Rows and columns come from the reply and may name more than the buffer holds: at 255 by
        // 255, row 29 would start at 7140, past 7128.
        if (offset >= kScreenBufferSize) break;
        DumpLine(i, offset, columns);
    }
}

void DoCopyPSToString(uint16_t position, uint16_t length) {
    CallBlock call{8, ScreenBuffer, length, position};
    if (!CopyAccepted(call.Issue())) return;
    int rows, columns;
    // A status reply can succeed and still give 0 columns, which would divide by zero below.
    if (!QueryScreenSize(&rows, &columns) || columns == 0) return;
    // Positions count from 1, and 0 is taken as 1. The parameter is used because call.position now
    // holds the return code.
    int k = position ? position - 1 : 0;
    // The length word after the call, not the length asked for, decides how much is shown.
    int n = call.length;
    int o = 0;
    int piece = columns - k % columns;
    // The returned length may be as high as 65535, so the buffer's size ends the loop too.
    while (n > 0 && o < kScreenBufferSize) {
        if (piece > n) piece = n;
        DumpLine(k / columns + 1, o, piece);
        n -= piece;
        o += piece;
        k += piece;
        piece = columns;
    }
}

void DoCopyStringToField(const char* text, uint16_t position, uint16_t length) {
    IssueText(33, text, length, position);
}

void DoCopyStringToPS(const char* text, uint16_t position, uint16_t length) {
    IssueText(15, text, length, position);
}

void DoCopyOIA() {
    uint8_t data[103] = {0};
    CallBlock call{13, data, sizeof data, 0};
    call.Issue();
    tprintf("Copy OIA Result: %s", TraceHex(data, sizeof data, hexText));
}

void DoSendKey(const char* text) {
    IssueText(3, text, TextLength(text), 0);
}

void DoFindFieldLength(const char* parms, uint16_t position) {
    IssueText(32, parms, 0, position);
}

void DoFindFieldPosition(const char* parms, uint16_t position) {
    IssueText(31, parms, 0, position);
}

namespace {

void Search(uint16_t function, const char* text, uint16_t position,
            uint16_t length, int typeId, int directionId) {
    char parms[32];
    std::snprintf(parms, sizeof parms, "%s,%s",
                  typeId == IDC_SEARCHALL ? "SRCHALL" : "SRCHFROM",
                  directionId == IDC_FORWARD ? "SRCHFRWD" : "SRCHBKWD");
    DoSetSessionParameters(parms);
    IssueText(function, text, length, position);
}

}  // namespace

void DoSearchField(const char* text, uint16_t position, uint16_t length,
                   int typeId, int directionId) {
    Search(30, text, position, length, typeId, directionId);
}

void DoSearchPS(const char* text, uint16_t position, uint16_t length,
                int typeId, int directionId) {
    Search(6, text, position, length, typeId, directionId);
}

const char* FieldAttributeText(unsigned a, char* out) {
    static const char* const display[4] = {
        ",Display, Non-Detectable", ",Display, Detectable",
        ",Bright, Detectable", ",Non-Display, Non-Detectable"};
    std::snprintf(out, kAttributeTextSize, "%s%s%s%s",
                  (a & 0x20) ? "Protected" : "Unprotected",
                  (a & 0x10) ? ",Numeric" : ",Alphanumeric",
                  display[(a & 0x0C) >> 2],
                  ((a & 0x30) == 0x30) ? ",Auto-Skip" : "");
    return out;
}

void DoQueryFieldAttribute(uint16_t position) {
    uint8_t data[16] = {0};
    CallBlock call{14, data, 0, position};
    if (call.Issue() != 0) return;
    unsigned a = call.length;
    char text[kAttributeTextSize];
    tprintf("Query Field Attribute Result: %u or 0x%2.2X, %s", a, a,
            FieldAttributeText(a, text));
}

}  // namespace tester

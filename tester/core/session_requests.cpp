// Connect, Disconnect, the system, session and session-status queries,
// Set Session Parameters, Reset System and the cursor requests.
#include <cstdio>
#include <cstring>

#include "requests.h"

namespace tester {

namespace {
// Builds the connection, session, status and cursor requests, and defines IssueLetter and
// IssueText, which the other request builders use as well. Connecting and disconnecting keep
// ConnectedPS and the session menu items in step, and QueryScreenSize later uses that letter to
// ask for the screen's size. The session list combines two requests: one Query Sessions call gives
// the entries, then a status call for each entry fills in its type and size.
constexpr int kEntrySize = 12;         // one Query Sessions entry
constexpr int kEntriesAsked = 7;       // length 84
constexpr int kStatusSize = 18;
}  // namespace

uint16_t IssueLetter(uint16_t function, uint8_t letter, uint16_t length,
                     int async) {
    uint8_t data[16] = {letter};
    CallBlock call{function, data, length, 0};
    return call.Issue(async);
}

uint16_t IssueText(uint16_t function, const char* text, uint16_t length,
                   uint16_t position, int async, uint16_t* lengthOut) {
    uint8_t data[kLongestText + 1] = {0};
    std::memcpy(data, text, TextLength(text));
    CallBlock call{function, data, length, position};
    uint16_t rc = call.Issue(async);
    if (lengthOut) *lengthOut = call.length;
    return rc;
}

void DoConnectPS(uint8_t letter) {
    uint16_t rc = IssueLetter(1, letter, 1);
    // Codes 4 and 5 also keep the letter and enable the menu. A refused connect clears both, even
    // if an earlier connection was recorded.
    if (ConnectAccepted(rc)) {
        EnableSessionMenuItems(1);
        ConnectedPS = letter;
    } else {
        EnableSessionMenuItems(0);
        ConnectedPS = 0;
    }
}

void DoDisconnectPS() {
    // The letter is forgotten whatever the disconnect returns.
    ConnectedPS = 0;
    IssueLetter(2, 0, 0);
    EnableSessionMenuItems(0);
}

void DoQuerySystem() {
    uint8_t data[35] = {0};
    CallBlock call{20, data, sizeof data, 0};
    call.Issue();
    tprintf("Query Systems Result: %s", TraceHex(data, sizeof data, hexText));
}

namespace {

// The number of entries a returned count may name: never more than the
// length sent left room for.
int EntriesReturned(uint16_t count) {
    // Entries are read at i * 12 in a buffer of 84 bytes, so a returned count of 65535 still gives
    // 7.
    return count < kEntriesAsked ? count : kEntriesAsked;
}

// Query Session Status for one letter into status (cleared first).
uint16_t QueryStatus(uint8_t letter, uint8_t* status) {
    // Status must have room for 18 bytes. Clearing it first means that fields the library leaves
    // alone read as zero.
    std::memset(status, 0, kStatusSize);
    status[0] = letter;
    CallBlock call{22, status, kStatusSize, 0};
    return call.Issue();
}

}  // namespace

void DoQuerySessions() {
    uint8_t data[kEntriesAsked * kEntrySize] = {0};
    CallBlock call{10, data, sizeof data, 0};
    if (call.Issue() != 0) return;
    tprintf("Query Sessions Result: %i host sessions configured", call.length);
    for (int i = 0; i < EntriesReturned(call.length); ++i) {
        const uint8_t* entry = data + i * kEntrySize;
        tprintf("    %c - %s", LetterOf(entry[0]),
                TraceHex(entry, kEntrySize, hexText));
    }
}

// Passes one line for each session to addLine. The line is a local buffer, so addLine must copy
// the text if it keeps it.
void FillSessionList(void (*addLine)(void* context, const char* line),
                     void* context) {
    uint8_t data[128] = {0};
    CallBlock call{10, data, kEntriesAsked * kEntrySize, 0};
    if (call.Issue() != 0) return;
    int entries = EntriesReturned(call.length);
    for (int i = 0; i < entries; ++i) {
        const uint8_t* entry = data + i * kEntrySize;
        uint8_t status[kStatusSize];
        // A session whose status query fails is still listed, only without its details.
        if (QueryStatus(entry[0], status) != 0)
            std::memset(status, 0, sizeof status);   // shows blank, NOEAB, NOPS
        char line[96];
        // The name is eight bytes with no terminator of its own, hence %.8s. With every number at
        // its largest the line has 51 characters, well within 96.
        std::snprintf(line, sizeof line, "%c - %.8s Type: %c, %s, %s (%ix%i) (%u)",
                      LetterOf(entry[0]), reinterpret_cast<const char*>(entry + 1),
                      LetterOf(status[9]), (status[10] & 0x80) ? "EAB" : "NOEAB",
                      (status[10] & 0x40) ? "PS" : "NOPS", status[11], status[13],
                      Word(entry + 10));
        addLine(context, line);
    }
}

// Byte 9 is the type, bits 0x80 and 0x40 of byte 10 are EAB and PS, and bytes 11 and 13 are rows
// and columns, so neither can show more than 255.
void DoQuerySessionStatus(uint8_t letter) {
    uint8_t status[kStatusSize];
    if (QueryStatus(letter, status) != 0) return;
    tprintf("Query Session Status Result: PS %c, Name %.8s, Type %c, %s, %s, "
            "Rows %i, Cols %i",
            LetterOf(status[0]), reinterpret_cast<const char*>(status + 1),
            LetterOf(status[9]), (status[10] & 0x80) ? "EAB" : "NOEAB",
            (status[10] & 0x40) ? "PS" : "NOPS", status[11], status[13]);
}

// Returns 1 on success and 0 on failure, with both sizes zeroed before the call. Success does not
// promise non-zero sizes, so a caller that divides by columns must check.
int QueryScreenSize(int* rows, int* columns) {
    uint8_t status[kStatusSize];
    *rows = *columns = 0;
    if (QueryStatus(ConnectedPS, status) != 0) return 0;
    *rows = status[11];
    *columns = status[13];
    return 1;
}

void DoSetSessionParameters(const char* text) {
    uint16_t length = 0;
    IssueText(9, text, TextLength(text), 0, 0, &length);
    tprintf("Set Result: %i paramater(s) recognized", length);
}

void DoResetSystem() {
    IssueLetter(21, 0, 0);
    EnableSessionMenuItems(0);
}

void DoSetCursor(uint16_t position) {
    uint8_t data[16] = {0};
    CallBlock call{40, data, 0, position};
    call.Issue();
}

void DoQueryCursor() {
    uint8_t data[16] = {0};
    CallBlock call{7, data, 0, 0};
    // The cursor location comes back in the length word, since the position word carries the
    // return code.
    if (call.Issue() == 0)
        tprintf("Query Cursor Location Result: %i", call.length);
}

}  // namespace tester

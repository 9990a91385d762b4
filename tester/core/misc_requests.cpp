// File transfer, Wait, Pause, Reserve and Release, host notification,
// the close and keystroke intercepts, Convert Position and Close Window.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "requests.h"
#include "tester_platform.h"

namespace tester {

// Turns the tester's choices into numbered requests. Most functions fill a small data block, with
// the session letter first and option codes behind it, and issue it through CallBlock, IssueLetter
// or IssueText. Transfers and Wait first set a session parameter, since it governs the request
// that follows. Results are logged here where a request has its own result line.
void BuildTransferText(const char* pcName, const char* hostName,
                       const char* options, char* out) {
    // Without options no trailing blank is left. The out buffer must hold 256 characters; longer
    // text is cut.
    if (options[0] != '\0')
        std::snprintf(out, 256, "%s %s %s", pcName, hostName, options);
    else
        std::snprintf(out, 256, "%s %s", pcName, hostName);
}

void LogTransferTime(uint32_t t) {
    // The time is in milliseconds and the remainder is padded to three digits, so 1005 reads as
    // 1.005.
    tprintf("Total time for transfer was %lu.%03lu seconds",
            static_cast<unsigned long>(t / 1000), static_cast<unsigned long>(t % 1000));
}

namespace {

void Transfer(uint16_t function, const char* text, int quiet, int async) {
    DoSetSessionParameters(quiet ? "QUIET" : "NOQUIET");
    uint32_t start = TickCount();
    IssueText(function, text, TextLength(text), 0, async);
    LogTransferTime(TickCount() - start);
}

}  // namespace

void DoSendFile(const char* text, int quiet, int async) { Transfer(90, text, quiet, async); }
void DoReceiveFile(const char* text, int quiet, int async) { Transfer(91, text, quiet, async); }

void DoWait(int typeId, int async) {
    const char* mode = typeId == IDC_TWAIT ? "TWAIT" : typeId == IDC_LWAIT ? "LWAIT" : "NWAIT";
    DoSetSessionParameters(mode);
    IssueText(4, mode, 0, 0, async);
}

void DoPause(uint16_t halfSeconds) {
    uint8_t data[16] = {0};
    // The pause travels in the length field, in half seconds: 10 waits five seconds.
    CallBlock call{18, data, halfSeconds, 0};
    call.Issue();
}

void DoReserve() { IssueLetter(11, 0, 0); }
void DoRelease() { IssueLetter(12, 0, 0); }

void DoStartHostNotify(uint8_t letter, int optionId, int async) {
    uint8_t data[16] = {letter};
    data[1] = optionId == IDC_OPTION1 ? 'P' : optionId == IDC_OPTION2 ? 'O' : 'B';
    if (async) data[6] = data[1];
    CallBlock call{23, data, 7, 0};
    call.Issue(async);
}

void DoQueryHostUpdate(uint8_t letter) { IssueLetter(24, letter, 1); }
void DoStopHostNotify(uint8_t letter) { IssueLetter(25, letter, 1); }

void DoCloseIntercept(uint16_t function, uint8_t letter, int async) {
    IssueLetter(function, letter, 1, async);
}

void DoStartKeyIntercept(uint8_t letter, int optionId, int async) {
    uint8_t data[16] = {letter};
    data[1] = optionId == IDC_OPTION1 ? 'L' : 'D';
    CallBlock call{50, data, 7, 0};
    call.Issue(async);
}

void DoGetKey(uint8_t letter) {
    uint8_t data[16] = {letter};   // 10 for the library, a NUL of our own
    CallBlock call{51, data, 1, 0};
    if (call.Issue() != 0) return;
    // The keystrokes are printed from byte 2 as a string; this NUL stops them after byte 9, at
    // eight characters.
    data[10] = 0;
    tprintf("Get Key. Session %c,  Code %c, Keystrokes %s", LetterOf(data[0]),
            LetterOf(data[1]), reinterpret_cast<const char*>(data + 2));
}

void DoPostInterceptStatus(uint8_t letter, int accept) {
    uint8_t data[16] = {letter, static_cast<uint8_t>(accept ? 'A' : 'R')};
    CallBlock call{52, data, 1, 0};
    call.Issue();
}

void DoStopKeyIntercept(uint8_t letter) { IssueLetter(53, letter, 1); }

void DoConvertPosition(const char* name, uint16_t row, uint16_t column) {
    uint16_t length = 0;
    // Row goes in as the length and column as the position, and both fields come back with
    // results. When converting to row and column, the column argument carries the PS position, and
    // the row returns in length and the column in position.
    uint16_t position = IssueText(99, name, row, column, 0, &length);
    // The code letter counts in either case.
    unsigned char code = static_cast<unsigned char>(name[0] ? name[1] : 0);
    // The second character of the name decides the direction. An empty name gives code 0, without
    // a read past its NUL, and so counts as a conversion to a PS position.
    bool toRowCol = std::toupper(code) == 'P';
    if (toRowCol)
        tprintf("Convert to RowCol. PS Pos %i, Row %i, Col %i", column, length, position);
    else
        tprintf("Convert to PS Pos. Row %i, Col %i, PS Pos %i", length, column, position);
}

void DoCloseWindow(uint8_t letter) { IssueLetter(201, letter, 0); }

}  // namespace tester

// The log line writer, the hex text of result lines, the "Call:" and
// "Exit:" lines and the two call wrappers every request passes through.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tester.h"
#include "tester_platform.h"

namespace tester {

uint8_t ConnectedPS = 0;
uint8_t ScreenBuffer[kScreenBufferSize];
char logLine[kLineBufferSize];
char hexText[kHexTextSize];

void ResetTesterState() {
    ConnectedPS = 0;
    std::memset(ScreenBuffer, 0, sizeof ScreenBuffer);
    logLine[0] = '\0';
    hexText[0] = '\0';
    DropNotices();
}

void tprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(logLine, sizeof logLine, format, args);
    va_end(args);
    // vsnprintf returns the length the full text needed, not the part that fitted, so an overlong
    // line is detected here although the buffer itself was not overrun. A negative result means
    // that formatting failed.
    if (n < 0 || n >= kLongestLine)
        FatalProgramExit("String passed to tprintf is longer than 510 bytes!");
    LogAppendLine(logLine);
}

// Writes two digits a byte and a blank after every fourth: five bytes 1 to 5 give "01020304 05".
// The out buffer needs 2 * count + count / 4 + 1 characters, and a count divisible by four leaves
// a blank at the end.
char* TraceHex(const uint8_t* data, int count, char* out) {
    static const char digits[] = "0123456789ABCDEF";
    char* p = out;
    for (int i = 0; i < count; ++i) {
        *p++ = digits[data[i] >> 4];
        *p++ = digits[data[i] & 15];
        if (i % 4 == 3) *p++ = ' ';
    }
    *p = '\0';
    return out;
}

namespace {

// At most limit characters of text, ending early at a NUL, after prefix;
// the whole detail is cut to the 255 characters that it holds.
void CopyDetail(char* detail, const char* prefix, const uint8_t* text,
                int limit) {
    int n = 0;
    while (n < kDetailSize - 1 && prefix[n] != '\0') {
        detail[n] = prefix[n];
        ++n;
    }
    // The limit is tested before the byte is read, so text without a NUL is not read beyond it.
    for (int i = 0; i < limit && n < kDetailSize - 1 && text[i] != 0; ++i)
        detail[n++] = static_cast<char>(text[i]);
    detail[n] = '\0';
}

void AppendCallBlockLine(const char* tag, const uint16_t* function,
                         const uint8_t* data, const uint16_t* length,
                         const uint16_t* position, const char* detail) {
    // Unlike tprintf, which ends the program over an overlong line, this one cuts it to the
    // buffer.
    std::snprintf(logLine, sizeof logLine,
                  "%s: %s (%i), Data: %lx, Len %i, PsPos %i, %s", tag,
                  FunctionName(*function), *function,
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(data)),
                  *length, *position, detail);
    LogAppendLine(logLine);
}

}  // namespace

// Adds a detail for the functions whose data is worth reading before the call; for others it stays
// empty. The pointers for function, length and position must not be null.
void LogCallLine(const uint16_t* function, const uint8_t* data,
                 const uint16_t* length, const uint16_t* position) {
    char detail[kDetailSize] = "";
    switch (*function) {
    case 1:
        std::snprintf(detail, sizeof detail, " PS: %c", LetterOf(data[0]));
        break;
    case 3:
        // The key string is taken up to its NUL rather than to *length, so the data must end in
        // one. Function 9 below goes by *length as well.
        CopyDetail(detail, " KeyString: ", data, kLineBufferSize - 1);
        break;
    case 9:
        CopyDetail(detail, " SetParms: ", data, *length);
        break;
    case 22:
        std::snprintf(detail, sizeof detail, " PS %c", LetterOf(data[0]));
        break;
    }
    AppendCallBlockLine("Call", function, data, length, position, detail);
}

void LogExitLine(const uint16_t* function, const uint8_t* data,
                 const uint16_t* length, const uint16_t* position) {
    char detail[kDetailSize] = "";
    if (*function == 22) {
        // Room for 18 bytes from TraceHex: 36 digits, 4 blanks and the NUL, 41 in all.
        char hex[2 * 18 + 18 / 4 + 1];
        std::snprintf(detail, sizeof detail, " PS %c, Status: %s",
                      LetterOf(data[0]), TraceHex(data, 18, hex));
    }
    AppendCallBlockLine("Exit", function, data, length, position, detail);
}

void TracedWinHLLAPI(uint16_t* function, uint8_t* data, uint16_t* length,
                     uint16_t* position) {
    LogCallLine(function, data, length, position);
    PlatformWinHLLAPI(function, data, length, position);
    LogExitLine(function, data, length, position);
}

void TracedWinHLLAPIAsync(uint16_t* function, uint8_t* data,
                          uint16_t* length, uint16_t* position) {
    LogCallLine(function, data, length, position);
    uint32_t handle = PlatformWinHLLAPIAsync(function, data, length, position);
    // This line appears once the request has been started, so it shows the call block at that
    // moment and not the result of the finished request.
    LogExitLine(function, data, length, position);
    // The handle's low 16 bits are shown as four digits, 26 for instance as 001A.
    std::snprintf(logLine, sizeof logLine, "Async event initiated. Handle %4.4X",
                  static_cast<unsigned>(handle & 0xFFFF));
    LogAppendLine(logLine);
}

void LogStartupLine(int result, uint16_t version, const char* description) {
    // The precision of 128 keeps a long description from pushing the line past the limit at which
    // tprintf ends the program.
    tprintf("Initializing WinHLLAPI. Request v1.1. Rc: %i, Version: %4.4x, "
            "\"%.*s\"", result, version, 128, description);
}

const int SessionMenuItems[] = {3020, 4030, 5010, 5020, 5030, 5040,
                                5050, 5060, 6010, 6020, 6040, 6050,
                                6060, 8010, 8030, 8040, 0};
const int PMMenuItems[] = {10020, 10030, 10040, 10050, 0};

namespace {
// The lists carry no count: the closing 0 ends the loop, so it must stay last and cannot serve as
// a menu number.
void EnableMenuList(const int* ids, int flag) {
    for (; *ids != 0; ++ids) EnableMenuId(*ids, flag);
}
}  // namespace

void EnableSessionMenuItems(int flag) { EnableMenuList(SessionMenuItems, flag); }
void EnablePMMenuItems(int flag) { EnableMenuList(PMMenuItems, flag); }

}  // namespace tester

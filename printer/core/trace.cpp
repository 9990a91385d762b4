/*
 * Formats trace text and hex dumps in local buffers and hands the finished bytes, with explicit
 * lengths, to the platform's TraceWrite. tprintf puts a fixed nine-character clock prefix, read
 * through the replaceable traceClock pointer, in front of its text. TraceHex and DateTimeText
 * write nothing to the trace but return text, the first in the caller's buffer, the second in a
 * static one that the next call overwrites.
 */
#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "lx_platform.h"

namespace lx {

namespace {
void LocalClock(int* h, int* m, int* s) {
    std::time_t now = std::time(nullptr);
    std::tm* t = std::localtime(&now);
    *h = t ? t->tm_hour : 0;
    *m = t ? t->tm_min : 0;
    *s = t ? t->tm_sec : 0;
}
const char kHex[] = "0123456789ABCDEF";
}  // namespace

void (*traceClock)(int*, int*, int*) = LocalClock;

int tprintf(const char* format, ...) {
    // 9 prefix characters, up to 511 of text, the NUL.
    char line[9 + 512 + 1];
    int h = 0, m = 0, s = 0;
    traceClock(&h, &m, &s);
    // The remainders hold each non-negative field to two digits, so the prefix is exactly nine
    // characters ("12:05:09 ") and the text can start at line + 9, over the NUL.
    std::snprintf(line, sizeof line, "%02d:%02d:%02d ", h % 100, m % 100,
                  s % 100);
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line + 9, sizeof line - 9, format, args);
    va_end(args);
    if (n < 0) n = 0;
    // vsnprintf returns the full length even when it cut the text, so 511 passes and 512 stops
    // here, before n + 9 could exceed what the buffer holds.
    if (n >= 512)
        FatalProgramExit("String passed to tprintf is longer than 512 bytes!");
    return TraceWrite(line, n + 9);
}

void TraceHexDump(const char* title, const uint8_t* data, int length) {
    if (title) {
        TraceWrite(title, static_cast<int>(std::strlen(title)));
        TraceWrite("\r\n", 2);
    }
    // A full row takes 32 * 3 + 2 = 98 bytes and no NUL, so TraceWrite must be given k. A length
    // of 40 gives rows of 32 and 8 bytes.
    char row[32 * 3 + 2];
    for (int at = 0; at < length; at += 32) {
        int n = length - at < 32 ? length - at : 32;
        int k = 0;
        for (int i = 0; i < n; ++i) {
            row[k++] = kHex[data[at + i] >> 4];
            row[k++] = kHex[data[at + i] & 15];
            row[k++] = ' ';
        }
        row[k++] = '\r';
        row[k++] = '\n';
        TraceWrite(row, k);
    }
}

// textOut needs 2 * count + count / 4 + 1 bytes: 8 bytes of data give 16 digits, 2 blanks (one of
// them trailing) and the NUL, 19 in all.
char* TraceHex(const uint8_t* data, int count, char* textOut) {
    char* p = textOut;
    for (int i = 0; i < count; ++i) {
        *p++ = kHex[data[i] >> 4];
        *p++ = kHex[data[i] & 15];
        if (i % 4 == 3) *p++ = ' ';
    }
    *p = '\0';
    return textOut;
}

const char* DateTimeText() {
    static char text[32];
    std::time_t now = std::time(nullptr);
    const char* c = std::ctime(&now);
    if (!c) { text[0] = '\0'; return text; }
    size_t n = std::strcspn(c, "\n");
    if (n > 24) n = 24;
    std::memcpy(text, c, n);
    text[n] = '\0';
    return text;
}

}  // namespace lx

// The translation-table difference lists of a profile ("Ascii to Ebcdic",
// "Ebcdic to Ascii": " index value" pairs) and hexadecimal entry text.
#include "xlat.h"

#include <cstdint>
#include <cstdio>

#include "escape.h"

namespace lx {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

bool IsOtherSpace(char c) {
    return c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The number a token gives as the C library's string-to-integer
// conversion reads it: leading white space, a sign, decimal digits up to
// the first other character; 0 without digits; held to 32 bits.
int32_t TokenValue(const char* p, const char* end) {
    while (p < end && IsOtherSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT64_C(0x80000000)) value = INT64_C(0x80000000);
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// The next token of the list: its start in *start and its end returned;
// nullptr at the end of the list.
const char* NextToken(const char* p, const char** start) {
    while (*p != '\0' && IsSeparator(*p)) ++p;
    if (*p == '\0') return nullptr;
    *start = p;
    while (*p != '\0' && !IsSeparator(*p)) ++p;
    return p;
}

}  // namespace

void ApplyXlatDifferences(const char* list, uint8_t* half) {
    if (list == nullptr) return;
    const char* p = list;
    for (;;) {
        const char* indexStart = nullptr;
        const char* indexEnd = NextToken(p, &indexStart);
        if (indexEnd == nullptr) return;
        const char* valueStart = nullptr;
        const char* valueEnd = NextToken(indexEnd, &valueStart);
        if (valueEnd == nullptr) return;   // a last token without a partner
        const int32_t index = TokenValue(indexStart, indexEnd);
        const int32_t value = TokenValue(valueStart, valueEnd);
        if (index >= 0 && index <= 255)
            half[index] = static_cast<uint8_t>(static_cast<uint32_t>(value));
        p = valueEnd;
    }
}

bool FormatXlatDifferences(const uint8_t* half, const uint8_t* base,
                           char* out, size_t outSize) {
    if (outSize == 0) return false;
    size_t used = 0;
    out[0] = '\0';
    for (unsigned index = 0; index < 256; ++index) {
        if (half[index] == base[index]) continue;
        char pair[16];
        const int n = std::snprintf(pair, sizeof pair, " %u %u", index,
                                    static_cast<unsigned>(half[index]));
        if (n <= 0) continue;
        if (used + static_cast<size_t>(n) + 1 > outSize) return false;
        for (int k = 0; k <= n; ++k) out[used + static_cast<size_t>(k)] = pair[k];
        used += static_cast<size_t>(n);
    }
    return true;
}

unsigned ParseHexText(const char* text) {
    unsigned value = 0;
    if (text == nullptr) return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const char upper = (*p >= 'a' && *p <= 'z')
                               ? static_cast<char>(*p - 'a' + 'A') : *p;
        const int digit = HexDigitValue(upper);
        if (digit < 0) break;
        value = value * 16u + static_cast<unsigned>(digit);
    }
    return value;
}

}  // namespace lx

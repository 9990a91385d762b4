// The escape syntax of the page init and deinit strings: caret controls
// (^A to ^[, ^^) and backslash escapes (\" \' \\ \a \b \e \f \n \r \t \v
// and \x with one or two hexadecimal digits).
#include "escape.h"

namespace lx {

// The value of one hexadecimal digit, -1 for any other character.
int HexDigitValue(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return -1;
}

namespace {

// The byte of a one-letter backslash escape, -1 when there is none.
int BackslashByte(char letter) {
    switch (letter) {
    case '"': return '"';
    case '\'': return '\'';
    case '\\': return '\\';
    case 'a': return 0x07;
    case 'b': return 0x08;
    case 'e': return 0x1B;
    case 'f': return 0x0C;
    case 'n': return 0x0A;
    case 'r': return 0x0D;
    case 't': return 0x09;
    case 'v': return 0x0B;
    default: return -1;
    }
}

}  // namespace

int ParseEscapeString(const char* text, uint8_t* output) {
    int count = 0;
    const char* p = text != nullptr ? text : "";
    while (*p != '\0') {
        const char c = *p++;
        if (c == '^') {
            const char next = *p++;
            if (next == '^') {
                output[count++] = '^';
            } else if (next >= 'A' && next <= '[') {
                output[count++] = static_cast<uint8_t>(next - 0x40);
            } else {
                output[0] = 0;
                return 0;
            }
        } else if (c == '\\') {
            const char next = *p++;
            if (next == 'x') {
                int value = HexDigitValue(*p);
                if (value < 0) {
                    output[0] = 0;
                    return 0;
                }
                ++p;
                const int second = HexDigitValue(*p);
                if (second >= 0) {
                    value = value * 16 + second;
                    ++p;
                }
                output[count++] = static_cast<uint8_t>(value);
            } else {
                const int byte = BackslashByte(next);
                if (byte < 0) {   // also the end of the text
                    output[0] = 0;
                    return 0;
                }
                output[count++] = static_cast<uint8_t>(byte);
            }
        } else {
            output[count++] = static_cast<uint8_t>(c);
        }
    }
    output[count] = 0;
    return count;
}

}  // namespace lx

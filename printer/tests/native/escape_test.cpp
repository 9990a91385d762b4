// The escape syntax of the page init and deinit strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "escape.h"

namespace {

// The bytes a text decodes to; checks the count and the terminating NUL.
std::string Decode(const char* text) {
    // No escape makes more bytes than it has characters, so the text's length plus one for the NUL
    // is room enough. The 0xEE filler makes a missing terminator show, since the vector would
    // otherwise be zero already.
    std::vector<uint8_t> out(std::strlen(text) + 1, 0xEE);
    int n = lx::ParseEscapeString(text, out.data());
    EXPECT_GE(n, 0) << text;
    EXPECT_EQ(out[static_cast<size_t>(n)], 0) << text;
    return std::string(out.begin(), out.begin() + n);
}

TEST(EscapeString, Decodes) {
    // A hex escape takes one or two digits, so "\x414" gives 0x41, the letter A, followed by a
    // plain 4. Results that contain a NUL are built with an explicit length, since a literal alone
    // would stop at it.
    struct {
        const char* text;
        std::string want;
    } cases[] = {
        {"\\x1b(s12H^L", std::string("\x1b(s12H\f")},
        {"plain text", "plain text"},
        {"^A^Z^[", "\x01\x1a\x1b"},
        {"^^", "^"},
        {"\\\"\\'\\\\", "\"'\\"},
        {"\\a\\b\\e\\f\\n\\r\\t\\v", "\a\b\x1b\f\n\r\t\v"},
        {"\\x4", "\x04"},
        {"\\xF", "\x0f"},
        {"\\xfF", "\xff"},
        {"\\x414", "A4"},
        {"\\x1B\\x1b", "\x1b\x1b"},
        {"\\x00A", std::string("\0A", 2)},
        {"\\x0", std::string("\0", 1)},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(Decode(c.text), c.want) << c.text;
}

// One bad escape discards the whole text, even the part already decoded: "AB^a" returns 0 with a
// NUL in the first byte, the same result as an empty text.
TEST(EscapeString, MalformedYieldsNothing) {
    const char* bad[] = {
        "^a", "AB^a", "^@", "^\\", "^", "text^",
        "\\q", "AB\\q", "\\", "text\\", "\\x", "\\xg", "\\X41", "\\0",
    };
    for (const char* text : bad) {
        std::vector<uint8_t> out(std::strlen(text) + 1, 0xEE);
        EXPECT_EQ(lx::ParseEscapeString(text, out.data()), 0) << text;
        EXPECT_EQ(out[0], 0) << text;
    }
}

TEST(EscapeString, HexDigits) {
    struct {
        char c;
        int want;
    } cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'A', 10}, {'f', 15},
                 {'F', 15}, {'g', -1}, {'G', -1}, {'/', -1}, {':', -1},
                 {'@', -1}, {'`', -1}, {'\0', -1}};
    for (auto& c : cases) EXPECT_EQ(lx::HexDigitValue(c.c), c.want) << c.c;
}

}  // namespace

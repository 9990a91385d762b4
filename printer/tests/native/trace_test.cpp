// Trace line, dump and hex formats.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "fake_platform.h"
#include "trace.h"

namespace {

// Checks the trace functions by the text they leave in fake::trace or return to the caller. A
// clock fixed at 07:05:09 makes the line prefix predictable, and tests that read fake::trace call
// fake::Reset before they trace.
void FixedClock(int* h, int* m, int* s) { *h = 7; *m = 5; *s = 9; }

TEST(Trace, LineHasTimePrefix) {
    fake::Reset();
    lx::traceClock = FixedClock;
    lx::tprintf("[%i] Got %s %s\r\n", 0, "DO", "TN3270E");
    EXPECT_EQ(fake::trace, "07:05:09 [0] Got DO TN3270E\r\n");
}

TEST(Trace, OverlongLineEndsTheProgram) {
    fake::Reset();
    std::string big(511, 'x');
    lx::tprintf("%s", big.c_str());  // 511 characters are allowed
    // The 9 is the time prefix: eight characters of hh:mm:ss and a space.
    EXPECT_EQ(fake::trace.size(), 9u + 511u);
    big += 'x';
    EXPECT_THROW(lx::tprintf("%s", big.c_str()), std::runtime_error);
}

TEST(Trace, DumpRowsOf32) {
    fake::Reset();
    uint8_t data[33];
    for (int i = 0; i < 33; ++i) data[i] = static_cast<uint8_t>(i * 7);
    lx::TraceHexDump("Recv completed. Data follows:", data, 33);
    std::string want = "Recv completed. Data follows:\r\n";
    const char* hex = "0123456789ABCDEF";
    for (int i = 0; i < 32; ++i) {
        want += hex[data[i] >> 4];
        want += hex[data[i] & 15];
        want += ' ';
    }
    // Byte 33 starts a second row; its value is 32 * 7 = 224, or E0.
    want += "\r\nE0 \r\n";
    EXPECT_EQ(fake::trace, want);
    fake::trace.clear();
    lx::TraceHexDump(nullptr, data, 1);
    EXPECT_EQ(fake::trace, "00 \r\n");
}

TEST(Trace, HexGroupsOfFour) {
    const uint8_t b[8] = {0xF5, 0xC3, 0x11, 0x40, 0x40, 0x1D, 0x60, 0xFF};
    // Eight bytes need 16 digits, a space after each group of four and the terminator: 19.
    char text[19];
    EXPECT_STREQ(lx::TraceHex(b, 8, text), "F5C31140 401D60FF ");
    EXPECT_STREQ(lx::TraceHex(b, 0, text), "");
}

TEST(Trace, DateTimeTextIsCtimeForm) {
    std::string t = lx::DateTimeText();
    ASSERT_EQ(t.size(), 24u);
    EXPECT_EQ(t[3], ' ');
    EXPECT_EQ(t[13], ':');
}

}  // namespace

// The log's lines: names, Call/Exit details, hex text, tprintf's limit,
// the asynchronous wrapper and the start-up line.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "fake_library.h"
#include "tester.h"

namespace {

using tester::TracedWinHLLAPI;

std::string CallOnce(uint16_t function, const char* data, uint16_t length,
                     uint16_t position = 0, int line = 0) {
    fake::Reset();
    uint8_t buffer[600] = {0};
    std::memcpy(buffer, data, std::strlen(data));
    uint16_t f = function, l = length, p = position;
    TracedWinHLLAPI(&f, buffer, &l, &p);
    return fake::NormalisedLog().at(line);
}

// The loop stops at the sentinel without counting it, so rows is also the sentinel's index, and
// its name is the one given to unknown numbers.
TEST(NameTable, FortyFourRowsThenTheSentinel) {
    int rows = 0;
    while (tester::TesterFunctionNameTable[rows].number != tester::kNameTableEnd) ++rows;
    EXPECT_EQ(rows, 44);
    EXPECT_STREQ(tester::TesterFunctionNameTable[rows].name, "Unknown HLLAPI Function ");
}

// Spacing is part of what is checked: some names carry trailing blanks, and a function without a
// detail ends in a comma and a blank. Number 52 falls through to the sentinel row, while 12345
// matches it directly.
TEST(CallLines, NamesAndDetails) {
    struct Case {
        uint16_t function;
        const char* data;
        uint16_t length;
        const char* want;
    } cases[] = {
        {52, "AR", 1, "Call: Unknown HLLAPI Function  (52), Data: *, Len 1, PsPos 0, "},
        {13, "", 103, "Call: Copy OIA   (13), Data: *, Len 103, PsPos 0, "},
        {41, "A", 1, "Call: Start Close Intercept (41), Data: *, Len 1, PsPos 0, "},
        {105, "A", 4, "Call: Change PS Window Name (105), Data: *, Len 4, PsPos 0, "},
        {201, "A", 0, "Call: Close Window (201), Data: *, Len 0, PsPos 0, "},
        {1, "B", 1, "Call: Connect PS  (1), Data: *, Len 1, PsPos 0,  PS: B"},
        {22, "B", 18, "Call: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS B"},
        // a letter 0 shows as a blank
        {22, "", 18, "Call: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS  "},
        {3, "@E", 2, "Call: Send Key  (3), Data: *, Len 2, PsPos 0,  KeyString: @E"},
        // Set Session shows only the characters the length word covers
        {9, "SRCHALL,SRCHFRWD", 7,
         "Call: Set Session  (9), Data: *, Len 7, PsPos 0,  SetParms: SRCHALL"},
        {12345, "", 0, "Call: Unknown HLLAPI Function  (12345), Data: *, Len 0, PsPos 0, "},
    };
    // The function number is added to a failure message to tell which row of the table failed.
    for (const Case& c : cases)
        EXPECT_EQ(CallOnce(c.function, c.data, c.length), c.want) << c.function;
}

TEST(CallLines, LongKeyStringDetailIsCutTo255) {
    std::string keys(300, 'K');
    std::string line = CallOnce(3, keys.c_str(), 300);
    // Adding 2 skips the comma and one blank; the second blank belongs to the detail and counts
    // towards its limit.
    std::string detail = line.substr(line.find(",  KeyString: ") + 2);
    EXPECT_EQ(detail.size(), 255u);
    // The label with its two blanks takes 12 characters, which leaves 243 of the 300 keys.
    EXPECT_EQ(detail, " KeyString: " + std::string(243, 'K'));
}

TEST(ExitLines, QuerySessionStatusShowsTheRecord) {
    fake::Reset();
    fake::library = [](uint16_t, uint8_t* d, uint16_t*, uint16_t* rc) {
        // Fills the record with 0x41 to 0x52. The first byte is the letter A, so the PS shown
        // still matches the request.
        for (int i = 0; i < 18; ++i) d[i] = static_cast<uint8_t>(0x41 + i);
        *rc = 0;
    };
    uint8_t data[18] = {'A'};
    uint16_t f = 22, l = 18, p = 0;
    TracedWinHLLAPI(&f, data, &l, &p);
    // 18 bytes make four full groups and a last one of two bytes, which has no blank after it.
    EXPECT_EQ(fake::NormalisedLog().at(1),
              "Exit: Query Session Status  (22), Data: *, Len 18, PsPos 0,  PS A, "
              "Status: 41424344 45464748 494A4B4C 4D4E4F50 5152");
}

// Both words have their top bit set. Printed as signed 16-bit numbers they would show as -1 and
// -4093 instead of 65535 and 61443.
TEST(ExitLines, PositionFieldShowsTheReturnCodeUnsigned) {
    fake::Reset();
    fake::library = [](uint16_t, uint8_t*, uint16_t* l, uint16_t* rc) {
        *l = 65535;
        *rc = 0xF003;
    };
    uint8_t data[16] = {0};
    uint16_t f = 7, l = 0, p = 0;
    TracedWinHLLAPI(&f, data, &l, &p);
    EXPECT_EQ(fake::NormalisedLog().at(1),
              "Exit: Query Cursor  (7), Data: *, Len 65535, PsPos 61443, ");
}

TEST(TraceHex, BlankAfterEveryFourthByte) {
    uint8_t bytes[18];
    // Multiples of 17 give doubled hex digits up to FF. The last value, 17 * 17 = 289, is cut to a
    // byte and becomes 0x21, hence the final digit 1 checked below.
    for (int i = 0; i < 18; ++i) bytes[i] = static_cast<uint8_t>(i * 17);
    char out[64];
    EXPECT_STREQ(tester::TraceHex(bytes, 12, out), "00112233 44556677 8899AABB ");
    // That is 36 digits and 4 blanks, 40 characters, so out has room for the closing zero.
    EXPECT_EQ(std::strlen(tester::TraceHex(bytes, 18, out)), 2u * 18 + 18 / 4);
    EXPECT_EQ(out[std::strlen(out) - 1], '1');   // 18 bytes end in a digit
    EXPECT_STREQ(tester::TraceHex(bytes, 0, out), "");
}

TEST(Tprintf, LineOf510CharactersEndsTheProgram) {
    fake::Reset();
    // 509 characters is the longest line accepted; one more reaches the limit.
    std::string text(509, 'x');
    tester::tprintf("%s", text.c_str());
    EXPECT_EQ(fake::log.back(), text);
    text += 'x';
    // The fake's FatalProgramExit throws, which is how the end of the program is seen here.
    EXPECT_THROW(tester::tprintf("%s", text.c_str()), std::runtime_error);
    // The log still holds just the first line, so the overlong one was not appended before the
    // exit.
    EXPECT_EQ(fake::log.size(), 1u);
}

TEST(Async, ThreeLinesWithTheHandle) {
    fake::Reset();
    fake::library = [](uint16_t, uint8_t*, uint16_t*, uint16_t* rc) { *rc = 0; };
    // The handle has a bit above the low 16, so the expected 0001 shows that only the low word is
    // logged.
    fake::asyncHandle = 0x10001;
    uint8_t data[16] = {'A', 'B'};
    uint16_t f = 23, l = 7, p = 0;
    tester::TracedWinHLLAPIAsync(&f, data, &l, &p);
    auto log = fake::NormalisedLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Call: Start Host Notify  (23), Data: *, Len 7, PsPos 0, ");
    EXPECT_EQ(log[2], "Async event initiated. Handle 0001");
    // Shows that the call went through the asynchronous platform function, which the log text
    // alone would not prove.
    EXPECT_TRUE(fake::calls.at(0).async);
}

TEST(Startup, LineShowsResultVersionAndDescription) {
    fake::Reset();
    tester::LogStartupLine(0, 0x0101, "WinHLLAPI - Version 1.1");
    EXPECT_EQ(fake::log.at(0), "Initializing WinHLLAPI. Request v1.1. Rc: 0, Version: 0101, "
                               "\"WinHLLAPI - Version 1.1\"");
    char unterminated[128];
    // The description fills all 128 bytes with no terminator, so the line must stop at 128 by
    // itself; an unlimited %s would read past the array.
    std::memset(unterminated, 'D', sizeof unterminated);
    tester::LogStartupLine(61443, 0, unterminated);
    EXPECT_EQ(fake::log.at(1), "Initializing WinHLLAPI. Request v1.1. Rc: 61443, Version: 0000, \"" +
                                   std::string(128, 'D') + "\"");
}

}  // namespace

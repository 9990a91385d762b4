// Connect / Disconnect / Reset and the menu items they drive; the session
// queries and their decoded lines; the two copy dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_library.h"
#include "tester.h"

namespace {

using Lines = std::vector<std::string>;

// A library with `count` sessions A, B, ... in the Query Sessions answer
// and a 24 x 80 extended-attribute display session in every status.
void SessionsLibrary(int count, uint16_t statusRc = 0) {
    // Captures by value because the library is called after this function has returned.
    fake::library = [count, statusRc](uint16_t f, uint8_t* d, uint16_t* l, uint16_t* rc) {
        *rc = 0;
        if (f == 10) {
            // On entry the length is the size of the caller's buffer, so at most that many whole
            // 12-byte entries are written: 84 / 12 = 7.
            int written = count < *l / 12 ? count : *l / 12;
            for (int i = 0; i < written; ++i) {
                uint8_t* e = d + 12 * i;
                e[0] = static_cast<uint8_t>('A' + i);
                std::memcpy(e + 1, "SESS    ", 8);
                // Puts the session letter into the fifth character of the name, so A becomes SESSA
                // padded to eight.
                e[1 + 4] = static_cast<uint8_t>('A' + i);
                e[9] = 'D';
                e[10] = 0x80;   // 1920 = 0x0780
                e[11] = 0x07;
            }
            *l = static_cast<uint16_t>(count);   // the number configured
        } else if (f == 22) {
            // Returns before touching the data, so a refused status leaves the caller's buffer as
            // it was.
            if (statusRc) { *rc = statusRc; return; }
            // Letter 0 is answered as session A. It has to be read before the buffer it came in is
            // cleared.
            uint8_t letter = d[0] ? d[0] : 'A';
            std::memset(d, 0, 18);
            d[0] = letter;
            std::memcpy(d + 1, "SESS    ", 8);
            d[9] = 'D';
            // 0x80 is the extended-attribute flag. 0x40, the one for PS, is clear, so the lines
            // read EAB, NOPS.
            d[10] = 0x81;
            d[11] = 24;
            d[13] = 80;
        }
    };
}

// Matches the callback of FillSessionList; push_back copies the text, so the line need not outlive
// the call.
void AddLine(void* lines, const char* line) { static_cast<Lines*>(lines)->push_back(line); }

TEST(Connection, ReturnCodeDecidesTheMenuAndTheLetter) {
    // Codes 4 and 5 count as connected just like 0, while 1 and 11 gray the items and leave the
    // letter at 0.
    struct Case { uint16_t rc; int enabled; uint8_t connected; } cases[] = {
        {0, 1, 'B'}, {4, 1, 'B'}, {5, 1, 'B'}, {1, 0, 0}, {11, 0, 0}};
    for (const Case& c : cases) {
        fake::Reset();
        uint16_t rc = c.rc;
        fake::library = [rc](uint16_t, uint8_t*, uint16_t*, uint16_t* p) { *p = rc; };
        tester::DoConnectPS('B');
        EXPECT_EQ(tester::ConnectedPS, c.connected) << c.rc;
        ASSERT_EQ(fake::menu.size(), 16u);
        for (int id : {3020, 5010, 6060, 8040}) EXPECT_EQ(fake::menu[id], c.enabled) << id;
        // Asks with count, since a subscript would insert the id it looks for.
        EXPECT_EQ(fake::menu.count(6030), 0u);   // Search Field stays as it is
    }
}

TEST(Connection, DisconnectGraysWhateverTheCodeResetKeepsTheLetter) {
    fake::Reset();
    tester::DoConnectPS('A');
    // The disconnect is refused with code 1, yet the letter is cleared and the items are grayed
    // all the same.
    fake::library = [](uint16_t, uint8_t*, uint16_t*, uint16_t* p) { *p = 1; };
    tester::DoDisconnectPS();
    EXPECT_EQ(tester::ConnectedPS, 0);
    EXPECT_EQ(fake::menu[3020], 0);
    EXPECT_EQ(fake::calls.back().function, 2);
    EXPECT_EQ(fake::calls.back().length, 0);

    fake::Reset();
    tester::DoConnectPS('A');
    tester::DoResetSystem();
    // Reset grays the items as a disconnect does, but the connected letter survives.
    EXPECT_EQ(tester::ConnectedPS, 'A');
    EXPECT_EQ(fake::menu[3020], 0);
}

TEST(QuerySessions, AtMostSevenEntriesEachLineEndingInABlank) {
    fake::Reset();
    SessionsLibrary(9);
    tester::DoQuerySessions();
    Lines r = fake::ResultLines();
    ASSERT_EQ(r.size(), 8u);
    // The head line gives the number configured, 9, while the 84-byte buffer holds seven entries;
    // head and entries make eight lines.
    EXPECT_EQ(r[0], "Query Sessions Result: 9 host sessions configured");
    // The 12 raw bytes of the entry: 41 is the letter, 53455353 41202020 the name, 44 the type D
    // and 8007 the size, low byte first. A blank follows each group of four, the last one too.
    EXPECT_EQ(r[1], "    A - 41534553 53412020 20448007 ");
    EXPECT_EQ(r[7].substr(0, 7), "    G -");
    EXPECT_EQ(fake::calls[0].length, 84);
}

TEST(QuerySessions, RefusedWritesNothing) {
    fake::Reset();
    // A length of 3 comes with the refusal and must not be reported as a session count.
    fake::library = [](uint16_t, uint8_t*, uint16_t* l, uint16_t* p) { *l = 3; *p = 9; };
    tester::DoQuerySessions();
    EXPECT_TRUE(fake::ResultLines().empty());
}

TEST(SessionList, OneLinePerSessionWithItsStatus) {
    fake::Reset();
    SessionsLibrary(2);
    Lines lines;
    tester::FillSessionList(AddLine, &lines);
    // The name and 1920 come from the Query Sessions entry, type, flags and 24x80 from the status
    // query of that session.
    EXPECT_EQ(lines, (Lines{"A - SESSA    Type: D, EAB, NOPS (24x80) (1920)",
                            "B - SESSB    Type: D, EAB, NOPS (24x80) (1920)"}));
    // Query Sessions, then one Query Session Status per session
    ASSERT_EQ(fake::calls.size(), 3u);
    EXPECT_EQ(fake::calls[0].length, 84);
    EXPECT_EQ(fake::calls[2].function, 22);
    EXPECT_EQ(fake::calls[2].data[0], 'B');

    fake::Reset();
    // With the status refused the session is still listed: its name and 1920 are known, while
    // type, flags and screen size fall back to blank, NO and zero.
    SessionsLibrary(1, 12);
    lines.clear();
    tester::FillSessionList(AddLine, &lines);
    EXPECT_EQ(lines, (Lines{"A - SESSA    Type:  , NOEAB, NOPS (0x0) (1920)"}));
}

TEST(QuerySessionStatus, LineAndABlankForLetterZero) {
    fake::Reset();
    fake::library = [](uint16_t, uint8_t* d, uint16_t*, uint16_t* rc) {
        // The count of 14 is explicit because the data starts with a NUL. 0xC0 sets both EAB and
        // PS, 0x1B is 27 rows and 0x84 is 132 columns.
        std::memcpy(d, "\0HOSTSESSV\xC0\x1b\0\x84", 14);
        *rc = 0;
    };
    tester::DoQuerySessionStatus(0);
    EXPECT_EQ(fake::calls[0].data[0], '\0');
    EXPECT_EQ(fake::ResultLines(),
              Lines{"Query Session Status Result: PS  , Name HOSTSESS, Type V, EAB, PS, "
                    "Rows 27, Cols 132"});
}

// Copy PS to String against a screen of `columns` whose byte i is i.
void CopyLibrary(int columns, uint16_t returnedLength) {
    fake::library = [=](uint16_t f, uint8_t* d, uint16_t* l, uint16_t* rc) {
        *rc = 0;
        if (f == 8) {
            // Fills no more than the screen buffer even when the reported length is larger. The
            // first byte is 1, so five bytes dump as 0102030405.
            for (int i = 0; i < returnedLength && i < tester::kScreenBufferSize; ++i)
                d[i] = static_cast<uint8_t>(i + 1);
            *l = returnedLength;
        } else if (f == 22) {
            d[11] = 24;
            d[13] = static_cast<uint8_t>(columns);
        }
    };
}

TEST(CopyPSToString, OneLinePerScreenRowTouched) {
    fake::Reset();
    tester::ConnectedPS = 'A';
    CopyLibrary(80, 5);
    // With 80 columns, positions 79 and 80 end row 1 and 81 to 83 begin row 2, so five bytes split
    // into two and three.
    tester::DoCopyPSToString(79, 5);
    EXPECT_EQ(fake::ResultLines(), (Lines{"Line 1: 0102", "Line 2: 030405"}));
    EXPECT_EQ(fake::calls[0].position, 79);
    EXPECT_EQ(fake::calls[1].data[0], 'A');   // the screen size of ConnectedPS
}

TEST(CopyPSToString, ReturnedLengthIsCutToTheScreenBuffer) {
    fake::Reset();
    // The reported 65535 is cut to the 7128 bytes of the buffer, which fill exactly 54 rows of
    // 132.
    CopyLibrary(132, 65535);
    tester::DoCopyPSToString(1, 10);
    Lines r = fake::ResultLines();
    ASSERT_EQ(r.size(), 54u);            // 7128 / 132
    EXPECT_EQ(r.back().substr(0, 9), "Line 54: ");
}

TEST(CopyPS, RowsTimesColumnsBoundedPerLineAndByTheBuffer) {
    fake::Reset();
    fake::library = [](uint16_t f, uint8_t* d, uint16_t*, uint16_t* rc) {
        *rc = f == 5 ? 4 : 0;
        if (f == 22) { d[11] = 255; d[13] = 255; }
    };
    tester::DoCopyPS();   // 255 x 255 would overrun both buffers
    Lines r = fake::ResultLines();
    // Row 28 starts at offset 27 x 255 = 6885, inside the buffer; a row 29 would start at 7140,
    // past its end.
    EXPECT_EQ(r.size(), 28u);            // rows that start inside 7128 bytes
    // 255 columns would need 510 hex digits, so each line must be cut below that.
    for (const auto& line : r) EXPECT_LT(line.size(), 510u);
}

TEST(CopyPS, NoDumpWithoutTheScreenSize) {
    fake::Reset();
    // The copy succeeds but the size query fails, so both calls are made and nothing is dumped.
    fake::library = [](uint16_t f, uint8_t*, uint16_t*, uint16_t* rc) { *rc = f == 22 ? 1 : 0; };
    tester::DoCopyPS();
    EXPECT_TRUE(fake::ResultLines().empty());
    EXPECT_EQ(fake::calls.size(), 2u);
}

}  // namespace

// What the request builders send and the result lines they decode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_library.h"
#include "tester.h"

namespace {

using Lines = std::vector<std::string>;

// Gives one fixed answer to whatever is called: length goes back through the third parameter and
// rc through the fourth, while the data buffer is left alone. The lambda copies both values, so it
// stays valid after this helper returns.
void Answer(uint16_t rc, uint16_t length) {
    fake::library = [=](uint16_t, uint8_t*, uint16_t* l, uint16_t* p) {
        *l = length;
        *p = rc;
    };
}

TEST(SetSession, ResultLineWhateverTheCode) {
    fake::Reset();
    Answer(2, 3);
    tester::DoSetSessionParameters("SRCHALL,BOGUS,TWAIT,NOATTRB");
    // The recorded length is the one sent, the 27 characters without their NUL, although the
    // answer then overwrites the same variable with 3.
    EXPECT_EQ(fake::calls[0].length, 27);
    // The count comes from the returned length, and the line is written even though the return
    // code is 2.
    EXPECT_EQ(fake::ResultLines(), Lines{"Set Result: 3 paramater(s) recognized"});
}

TEST(Search, SetsItsParametersThenSearches) {
    // The two rows cross both searches with both type ids and both direction ids: 108 gives
    // SRCHALL and 110 SRCHFRWD, 109 gives SRCHFROM and 111 SRCHBKWD.
    struct Case { int type, direction; const char* parms; uint16_t function; } cases[] = {
        {108, 110, "SRCHALL,SRCHFRWD", 6}, {109, 111, "SRCHFROM,SRCHBKWD", 30}};
    for (const Case& c : cases) {
        fake::Reset();
        // 24 bytes are enough for the longest prefix compared below, the 17 characters of
        // SRCHFROM,SRCHBKWD.
        fake::bytesRecorded = 24;   // the text buffers hold 512
        if (c.function == 6)
            tester::DoSearchPS("HELLO", 81, 5, c.type, c.direction);
        else
            tester::DoSearchField("HELLO", 81, 5, c.type, c.direction);
        ASSERT_EQ(fake::calls.size(), 2u);
        EXPECT_EQ(fake::calls[0].function, 9);
        EXPECT_EQ(fake::calls[0].data.substr(0, std::strlen(c.parms)), c.parms);
        EXPECT_EQ(fake::calls[1].function, c.function);
        // The explicit count keeps the NUL in the expected string. The terminator has to be in the
        // buffer, yet the length sent is 5 and leaves it out.
        EXPECT_EQ(fake::calls[1].data.substr(0, 6), std::string("HELLO\0", 6));
        EXPECT_EQ(fake::calls[1].length, 5);
        EXPECT_EQ(fake::calls[1].position, 81);
    }
}

TEST(FieldAttribute, Descriptions) {
    // Bit 0x20 means Protected and 0x10 Numeric; both together add Auto-Skip, as in 0xF0. The 0x0C
    // pair selects the display: 00 Non-Detectable, 01 Detectable, 10 Bright, 11 Non-Display. So
    // 0xE8 is 0x20 set, 0x10 clear and the pair 10. The four rows take the pair through its four
    // values.
    struct Case { uint16_t a; const char* want; } cases[] = {
        {0xE8, "232 or 0xE8, Protected,Alphanumeric,Bright, Detectable"},
        {0xF0, "240 or 0xF0, Protected,Numeric,Display, Non-Detectable,Auto-Skip"},
        {0x0C, "12 or 0x0C, Unprotected,Alphanumeric,Non-Display, Non-Detectable"},
        {0x14, "20 or 0x14, Unprotected,Numeric,Display, Detectable"},
    };
    for (const Case& c : cases) {
        fake::Reset();
        // The attribute byte comes back in the length parameter, not in the data.
        Answer(0, c.a);
        tester::DoQueryFieldAttribute(81);
        EXPECT_EQ(fake::ResultLines(),
                  Lines{std::string("Query Field Attribute Result: ") + c.want});
    }
    fake::Reset();
    // The same attribute that decodes in the first row must give no line once the return code is
    // 24.
    Answer(24, 0xE8);
    tester::DoQueryFieldAttribute(81);
    EXPECT_TRUE(fake::ResultLines().empty());
}

TEST(Dumps, QuerySystemAndCopyOIAWhateverTheCode) {
    fake::Reset();
    // The answer writes no data, so both dumps show the buffers as the requests prepared them,
    // which must be zeroed. Code 9 does not suppress either line.
    Answer(9, 0);
    tester::DoQuerySystem();
    tester::DoCopyOIA();
    Lines r = fake::ResultLines();
    ASSERT_EQ(r.size(), 2u);
    // Eight groups of four bytes and a last one of three make 35 bytes, with a blank after each
    // full group.
    EXPECT_EQ(r[0], "Query Systems Result: " + std::string(8, '0') + " " +
                        "00000000 00000000 00000000 00000000 00000000 00000000 00000000 000000");
    // 103 bytes are 206 hex digits plus 25 blanks, one after each full group of four; the last
    // three bytes get none.
    EXPECT_EQ(r[1].size(), std::string("Copy OIA Result: ").size() + 2 * 103 + 103 / 4);
    EXPECT_EQ(fake::calls[1].length, 103);
}

TEST(Cursor, QueryAndSet) {
    fake::Reset();
    // The cursor position is returned in the length parameter, so the 1 here is what the line
    // shows.
    Answer(0, 1);
    tester::DoQueryCursor();
    tester::DoSetCursor(1921);
    // Setting the cursor adds no line of its own, so the list holds just the query's.
    EXPECT_EQ(fake::ResultLines(), Lines{"Query Cursor Location Result: 1"});
    EXPECT_EQ(fake::calls[1].position, 1921);
}

TEST(Transfer, TextTimeAndQuietMode) {
    char text[256];
    // Empty options must not leave a trailing blank after the host file name.
    tester::BuildTransferText("C:\\A.TXT", "A.TXT", "", text);
    EXPECT_STREQ(text, "C:\\A.TXT A.TXT");
    tester::BuildTransferText("C:\\A.TXT", "A.TXT", "ASCII CRLF", text);
    EXPECT_STREQ(text, "C:\\A.TXT A.TXT ASCII CRLF");

    fake::Reset();
    // The clock is read twice, before and after the transfer: 6005 - 5000 = 1005 ms, shown as
    // 1.005 seconds.
    fake::ticks = {5000, 6005};
    Answer(302, 0);
    tester::DoSendFile(text, 1, 0);
    ASSERT_EQ(fake::calls.size(), 2u);
    // The session parameter goes out before the transfer. Comparing from the first byte tells
    // QUIET from NOQUIET, and the NUL shows that nothing follows it.
    EXPECT_EQ(fake::calls[0].data.substr(0, 6), std::string("QUIET\0", 6));
    EXPECT_EQ(fake::calls[1].function, 90);
    EXPECT_EQ(fake::calls[1].length, std::strlen(text));
    EXPECT_EQ(fake::ResultLines().back(), "Total time for transfer was 1.005 seconds");

    fake::Reset();
    // 20 ms must be padded to three decimals, 0.020 and not 0.20. This call also swaps the two
    // flags: not quiet, but asynchronous.
    fake::ticks = {100, 120};
    tester::DoReceiveFile(text, 0, 1);
    EXPECT_EQ(fake::calls[0].data.substr(0, 8), std::string("NOQUIET\0", 8));
    EXPECT_EQ(fake::calls[1].function, 91);
    EXPECT_TRUE(fake::calls[1].async);
    EXPECT_EQ(fake::ResultLines().back(), "Total time for transfer was 0.020 seconds");
}

TEST(Wait, ModeThenWait) {
    struct Case { int id; const char* mode; } cases[] = {
        {112, "TWAIT"}, {113, "LWAIT"}, {114, "NWAIT"}};
    for (const Case& c : cases) {
        fake::Reset();
        // The first call sets the wait mode as a session parameter and the second waits. The
        // second has length 0, though its buffer still begins with the mode text.
        tester::DoWait(c.id, 1);
        ASSERT_EQ(fake::calls.size(), 2u);
        EXPECT_EQ(fake::calls[0].data.substr(0, 5), c.mode);
        EXPECT_EQ(fake::calls[1].function, 4);
        EXPECT_EQ(fake::calls[1].length, 0);
        EXPECT_EQ(fake::calls[1].data.substr(0, 5), c.mode);
        EXPECT_TRUE(fake::calls[1].async);
    }
}

TEST(Intercepts, DataStrings) {
    // Lambdas without captures convert to the plain function pointer, so each row spells out its
    // own arguments. The length is the value sent to the library and data is a prefix of the
    // buffer; the two need not agree, as with Close Intercept, which sends length 1 but has two
    // bytes checked. In the Host Notify rows byte 0 is the letter, byte 1 the option (130 gives B,
    // 129 gives O) and byte 6 is B when asynchronous.
    struct Case {
        void (*issue)();
        uint16_t function, length;
        std::string data;
        bool async;
    } cases[] = {
        {[] { tester::DoStartHostNotify('A', 130, 0); }, 23, 7, std::string("AB\0\0\0\0\0", 7), false},
        {[] { tester::DoStartHostNotify('A', 130, 1); }, 23, 7, std::string("AB\0\0\0\0B", 7), true},
        {[] { tester::DoStartHostNotify(0, 129, 0); }, 23, 7, std::string("\0O", 2), false},
        {[] { tester::DoStartKeyIntercept('B', 129, 0); }, 50, 7, std::string("BD", 2), false},
        {[] { tester::DoStartKeyIntercept('B', 128, 1); }, 50, 7, std::string("BL", 2), true},
        {[] { tester::DoPostInterceptStatus('B', 0); }, 52, 1, std::string("BR", 2), false},
        {[] { tester::DoCloseIntercept(41, 'C', 1); }, 41, 1, std::string("C\0", 2), true},
        {[] { tester::DoCloseWindow('C'); }, 201, 0, std::string("C\0", 2), false},
        {[] { tester::DoPause(4); }, 18, 4, std::string("\0", 1), false},
        {[] { tester::DoFindFieldPosition("  ", 1); }, 31, 0, std::string("  \0", 3), false},
    };
    for (const Case& c : cases) {
        fake::Reset();
        c.issue();
        // Exactly one call: these requests set no session parameters first. The streamed function
        // number tells which row failed.
        ASSERT_EQ(fake::calls.size(), 1u) << c.function;
        EXPECT_EQ(fake::calls[0].function, c.function);
        EXPECT_EQ(fake::calls[0].length, c.length) << c.function;
        EXPECT_EQ(fake::calls[0].data.substr(0, c.data.size()), c.data) << c.function;
        EXPECT_EQ(fake::calls[0].async, c.async) << c.function;
    }
}

TEST(GetKey, LineOnlyOnSuccess) {
    fake::Reset();
    fake::library = [](uint16_t, uint8_t* d, uint16_t*, uint16_t* rc) {
        // The answer is letter, code and eight keystroke bytes. As no NUL ends them, the line must
        // stop by count, after eight X's.
        std::memset(d, 'X', 10);   // no NUL in the ten bytes
        d[0] = 'A';
        d[1] = 'M';
        *rc = 0;
    };
    tester::DoGetKey('A');
    EXPECT_EQ(fake::ResultLines(), Lines{"Get Key. Session A,  Code M, Keystrokes XXXXXXXX"});
    fake::Reset();
    // A refused request must not print what is left in the buffer.
    Answer(25, 0);
    tester::DoGetKey('A');
    EXPECT_TRUE(fake::ResultLines().empty());
}

TEST(ConvertPosition, DirectionByTheCodeLetterInEitherCase) {
    // The second character decides: P or p converts a position to row and column, while anything
    // else, even a missing second letter, converts the other way.
    struct Case { const char* name; const char* want; } cases[] = {
        {"AP", "Convert to RowCol. PS Pos 81, Row 2, Col 1"},
        {"ap", "Convert to RowCol. PS Pos 81, Row 2, Col 1"},
        {"AR", "Convert to PS Pos. Row 2, Col 81, PS Pos 1"},
        {"A", "Convert to PS Pos. Row 2, Col 81, PS Pos 1"},
    };
    for (const Case& c : cases) {
        fake::Reset();
        // Here the return code is a result, not a status. For AP, length 2 is the row and code 1
        // the column; for AR, code 1 is the position and the printed row is again the returned
        // length 2, although 0 was passed.
        Answer(1, 2);
        tester::DoConvertPosition(c.name, 0, 81);
        EXPECT_EQ(fake::ResultLines(), Lines{c.want}) << c.name;
        EXPECT_EQ(fake::calls[0].position, 81);
    }
}

TEST(WindowServices, ConnectDrivesThePMItems) {
    // Codes 0 and 5 leave the items enabled and 11 grays them; in each case four items are set.
    for (uint16_t rc : {0, 5, 11}) {
        fake::Reset();
        Answer(rc, 0);
        tester::DoConnectPMServices('A');
        ASSERT_EQ(fake::menu.size(), 4u);
        EXPECT_EQ(fake::menu[10050], rc != 11);
    }
}

TEST(WindowServices, StatusFlags) {
    using C = tester::WindowStatusChoice;
    // A choice counts only when its box is on: the last row has three ids but no box, so it gives
    // 0. The first row adds 0x0400 for state 142 and 0x0010 for visibility 146. In the second,
    // size and position are both on and size wins, giving 0x0001 alone.
    struct Case { C choice; uint16_t flags; } cases[] = {
        {C{true, true, false, false, false, 142, 146, 149}, 0x0410},
        {C{false, false, true, true, false, 143, 145, 149}, 0x0001},
        {C{false, false, false, true, true, 143, 145, 150}, 0x0102},
        {C{true, true, false, false, true, 141, 145, 149}, 0x0888},
        {C{true, false, false, false, false, 143, 145, 149}, 0x1000},
        {C{false, false, false, false, false, 141, 146, 150}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tester::WindowStatusFlags(c.choice), c.flags);
}

TEST(WindowServices, StatusRecords) {
    fake::Reset();
    tester::DoSetPMWindowStatus('A', 0x0001, 0, 0, 640, 480);
    EXPECT_EQ(fake::ResultLines(),
              Lines{"PM Window Status: PS A, Window Status 0001, XPos 0, YPos 0, "
                    "XSize 640, YSize 480"});
    // Letter, 1 for set, then 16-bit fields with the low byte first: status 0x0001, X 0, Y 0, 640
    // = 0x0280 as 80 02, and 480 = 0x01E0 as E0 01.
    EXPECT_EQ(fake::calls[0].data.substr(0, 12),
              std::string("A\x01\x01\0\0\0\0\0\x80\x02\xe0\x01", 12));

    fake::Reset();
    fake::library = [](uint16_t f, uint8_t* d, uint16_t*, uint16_t* rc) {
        *rc = 0;
        // Status 0x1008, 10, 20, 640 and 480 as 16-bit fields, then the 32-bit tile 0x12345678,
        // low bytes first: 14 bytes after the letter and the request code.
        if (f == 104) {
            std::memcpy(d + 2, "\x08\x10\x0a\0\x14\0\x80\x02\xe0\x01\x78\x56\x34\x12", 14);
        } else if (f == 103) {
            // Four 32-bit values follow the letter in the order left, bottom, right, top, which is
            // not the order of the printed line. With the letter they make the length of 17.
            std::memcpy(d + 1, "\x0a\0\0\0\xe0\x01\0\0\x80\x02\0\0\x14\0\0\0", 16);
        }
    };
    tester::DoQueryPMWindowStatus('A');
    tester::DoQueryPMWindowCoordinates('A');
    // The second byte is 2 for a query where the set request has 1.
    EXPECT_EQ(fake::calls[0].data.substr(0, 2), "A\x02");
    EXPECT_EQ(fake::calls[1].length, 17);
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the comma between the two strings.
    EXPECT_EQ(fake::ResultLines(),
              (Lines{"PM Window Status: PS A, Window Status 1008, XPos 10, YPos 20, "
                     "XSize 640, YSize 480, Tile 12345678",
                     "Query PM Window Coordinate Result: PS A, Top 20, Left 10, "
                     "Bottom 480, Right 640"}));
}

TEST(WindowServices, ChangeAndResetName) {
    fake::Reset();
    tester::DoChangePSWindowName('A', 153, "NEW NAME");
    tester::DoChangePSWindowName('A', 154, "IGNORED");
    // Letter, code and eight characters make 10; the NUL is written but not counted.
    EXPECT_EQ(fake::calls[0].length, 10);
    EXPECT_EQ(fake::calls[0].data.substr(0, 11), std::string("A\x01NEW NAME\0", 11));
    // A reset sends a blank in place of the name it was given, and its length of 4 does count the
    // NUL.
    EXPECT_EQ(fake::calls[1].length, 4);
    EXPECT_EQ(fake::calls[1].data.substr(0, 4), std::string("A\x02 \0", 4));
    // Of the 100 characters 61 remain: with the letter and the code they make 63, which leaves the
    // last byte for the NUL.
    std::string longName(100, 'N');
    tester::DoChangePSWindowName('A', 153, longName.c_str());
    EXPECT_EQ(fake::calls[2].length, 63);   // cut to the 64-byte record
}

}  // namespace

// Search PS, Search Field, field walks, Query Field Attribute, Copy OIA,
// Convert Position, Wait, Reserve and Release.
#include "ps_fixture.h"

namespace {

using psfix::PsTest;
using psfix::Result;
using psfix::Screen;
using hl::ScbField;

// The base class draws the screen before it connects, so a test begins with session A connected
// and formatted. The helpers that draw take cells counted from 0, while the calls take and return
// positions counted from 1: the "CAT" at cell 11 is position 12.
class FieldTest : public psfix::OneScreenTest {
protected:
    // Protected at 0, unprotected at 10 ("CAT" at 11), protected at 20
    // ("CAT" at 21), an empty field at 30 (31 is an attribute), protected
    // from 31 to the end.
    void Draw() override {
        s.Attribute(0, 0x20);
        s.Attribute(10, 0x00);
        s.Text(11, "CAT");
        s.Attribute(20, 0x20);
        s.Text(21, "CAT");
        s.Attribute(30, 0x20);
        s.Attribute(31, 0x20);
        // The screen has 1920 cells, so these letters take the last three, 1917 to 1919.
        s.Text(1917, "DOG");
    }
};

// Function 31 returns a field's first position and 32 its length, both through the length word.
// Position 15 is cell 14, inside the field whose attribute is at 10, so its first position is 12
// and its length is 9, cells 11 to 19.
TEST_F(FieldTest, FindField) {
    struct Case { const char* code; int position; int fn; int rc; int length; } cases[] = {
        {"  ", 15, 31, 0, 12},  {"T ", 15, 31, 0, 12}, {"T", 15, 31, 0, 12},
        {"TX", 15, 31, 2, -1},  {"N ", 15, 31, 0, 22}, {"P ", 15, 31, 0, 2},
        {"P ", 5, 31, 0, 33},   // wraps back to the last field
        {"NP", 15, 31, 0, 22},  {"PP", 15, 31, 0, 2},
        {"NU", 15, 31, 0, 12},  // the only unprotected field holds the position
        {"PU", 25, 31, 0, 12},  {"nu", 25, 31, 0, 12},
        {"XU", 15, 31, 2, -1},  {"NX", 15, 31, 2, -1},
        {"  ", 15, 32, 0, 9},   {"N ", 25, 32, 0, 0},  // length 0
        {"  ", 0, 31, 7, -1},
    };
    for (const Case& c : cases) {
        // The string overload of Call appends eight zero bytes, so the one-letter code "T" is
        // followed by a 0 and has to give the same answer as "T ".
        Result r = Call(c.fn, c.code, 0, c.position);
        // A field that is found but has no cells answers 28. Only the "N " row from position 25
        // gets here, because attributes 30 and 31 are adjacent; the 0 in its rc column is
        // replaced.
        int rc = (c.fn == 32 && c.rc == 0 && c.length == 0) ? 28 : c.rc;
        EXPECT_EQ(r.rc, rc) << c.code << "@" << c.position;
        if (c.length >= 0) {
            EXPECT_EQ(r.length, c.length) << c.code << "@" << c.position;
        }
    }
    // No unprotected field at all: 24.
    s.Attribute(10, 0x20);
    EXPECT_EQ(Call(31, "NU", 0, 15).rc, 24);
    // The attributes are still in the field plane, so the 24 here comes from the flag alone.
    s.Set(ScbField::iFormatted, 0);
    EXPECT_EQ(Call(31, "  ", 0, 15).rc, 24);
}

// Function 6 searches the whole screen and returns the position of the match in the length word,
// or 0 with code 24. With SRCHFROM the position matters: from 13, which is cell 12, the "CAT" at
// cell 11 is already passed and the next is at position 22. With SRCHALL a position of 0 is
// accepted, with SRCHFROM it gives 7.
TEST_F(FieldTest, SearchPSAndField) {
    struct Case { const char* parms; const char* text; int position; int rc; int found; } cases[] = {
        {"SRCHALL,SRCHFRWD", "CAT", 0, 0, 12},
        {"SRCHALL,SRCHBKWD", "CAT", 0, 0, 22},   // the last occurrence
        {"SRCHFROM,SRCHFRWD", "CAT", 13, 0, 22},
        {"SRCHFROM,SRCHBKWD", "CAT", 21, 0, 12},
        {"SRCHFROM,SRCHFRWD", "CAT", 0, 7, -1},
        {"SRCHALL,SRCHFRWD", "DOG", 0, 0, 1918},   // fits at the very end
        {"SRCHALL,SRCHFRWD", "COW", 0, 24, 0},
        {"SRCHALL,SRCHFRWD", "cat", 0, 24, 0},     // case counts
        {"SRCHALL,SRCHFRWD,STREOT,EOT=;", "CAT;", 0, 0, 12},
        {"SRCHALL,SRCHFRWD,STREOT,EOT=;", "CAT", 0, 2, -1},   // no end marked
    };
    for (const Case& c : cases) {
        // Parameters stay in force between calls, so each row first goes back to counted strings
        // before it sets its own.
        SetParms("STRLEN");
        SetParms(c.parms);
        Result r = Call(6, c.text, static_cast<int>(strlen(c.text)), c.position);
        EXPECT_EQ(r.rc, c.rc) << c.parms << " " << c.text;
        if (c.found >= 0) {
            EXPECT_EQ(r.length, c.found) << c.parms << " " << c.text;
        }
    }
    // STRLEN also stays set for the Search Field rows below, which do not set it themselves.
    SetParms("STRLEN,SRCHALL,SRCHFRWD");
    EXPECT_EQ(Call(6, std::string(256, 'A'), 256).rc, 2);
    s.Attribute(0, 0x20);
    // Attribute clears the character of its cell, so the letter has to be stored after it.
    // Clearing the attribute byte next turns cell 0 into ordinary text.
    s.Chars()[0] = psfix::ToHost('Q');
    s.Fields()[0] = 0;
    EXPECT_EQ(Call(6, "Q", 1).length, 1);   // a match in cell 0 is position 1

    // Search Field: only inside the field that holds the position.
    struct FieldCase { const char* parms; int position; int rc; int found; } fields[] = {
        {"SRCHALL,SRCHFRWD", 25, 0, 22}, {"SRCHALL,SRCHBKWD", 25, 0, 22},
        {"SRCHALL,SRCHFRWD", 15, 0, 12}, {"SRCHFROM,SRCHFRWD", 13, 24, 0},
        {"SRCHFROM,SRCHBKWD", 13, 0, 12}, {"SRCHALL,SRCHFRWD", 5, 24, 0},
    };
    // From position 13 the forward search gives 24 here, while function 6 went on to position 22,
    // because that "CAT" belongs to the next field.
    for (const FieldCase& c : fields) {
        SetParms(c.parms);
        Result r = Call(30, "CAT", 3, c.position);
        EXPECT_EQ(r.rc, c.rc) << c.parms << "@" << c.position;
        EXPECT_EQ(r.length, c.found) << c.parms << "@" << c.position;
    }
}

TEST_F(FieldTest, QueryFieldAttributeAndConvertPosition) {
    // The stored attribute comes back with 0x40 added: 0x80 reads as 0xC0 and the protected 0xA0
    // as 0xE0.
    EXPECT_EQ(Call(14, "", 0, 15).length, 0xC0);
    EXPECT_EQ(Call(14, "", 0, 25).length, 0xE0);
    EXPECT_EQ(Call(14, "", 0, 0).rc, 7);
    // The answer replaces the position word, which Result calls rc. "P" gives the column there and
    // the row in the length: position 81 is column 1 of row 2. "R" takes the row as length and the
    // column as position, so row 2, column 1 is (2 - 1) * 80 + 1 = 81. Values off the screen give
    // 0, an unknown second letter 9999 and an unknown session 9998.
    struct Case { const char* data; int length, position, rcOut, lengthOut; } cases[] = {
        {"AP", 0, 81, 1, 2}, {"aP", 0, 1920, 80, 24}, {"AP", 0, 1921, 0, -1},
        {"AR", 2, 1, 81, -1}, {"AR", 0, 5, 0, -1}, {"AR", 25, 1, 0, -1},
        {"AX", 0, 1, 9999, -1}, {"QP", 0, 1, 9998, -1}, {" P", 0, 1, 9998, -1},
    };
    for (const Case& c : cases) {
        Result r = Call(99, c.data, c.length, c.position);
        EXPECT_EQ(r.rc, c.rcOut) << c.data << " " << c.position;
        if (c.lengthOut >= 0) {
            EXPECT_EQ(r.length, c.lengthOut) << c.data;
        }
    }
}

TEST_F(FieldTest, CopyOIA) {
    std::vector<uint8_t> o(103);
    EXPECT_EQ(Call(13, o, 102).rc, 2);
    struct Case { const char* parms; int locked; int rc; std::vector<uint8_t> at9; } cases[] = {
        {"OLDOIA", 0, 0, {0xF6, 0xF6}},
        {"OLDOIA", 5, 5, {0xC6, 0x10, 0xC4, 0xC5, 0xF6}},
        {"OLDOIA", 6, 5, {0xC6, 0x10, 0xC8, 0xE4, 0xE2, 0xF6}},
        {"OLDOIA", 2, 5, {0xC6, 0x10, 0xB2, 0xB8, 0xB2, 0xB3, 0xA4, 0xAC, 0xF6}},
        {"NEWOIA", 0, 0, {' ', ' '}},
        {"NEWOIA", 5, 5, {'X', ' ', 'C', 'L', 'O', 'C', 'K', ' '}},
        {"NEWOIA", 1, 5, {'X', ' ', 'S', 'Y', 'S', 'T', 'E', 'M', ' '}},
    };
    for (const Case& c : cases) {
        SetParms(c.parms);
        s.Set(ScbField::iKeybLocked, c.locked);
        // The filler makes a byte that the call leaves unwritten show up in the comparisons. A
        // locked keyboard returns 5, yet the whole answer is still expected.
        std::fill(o.begin(), o.end(), 0xEE);
        EXPECT_EQ(Call(13, o, 103).rc, c.rc);
        EXPECT_EQ(std::vector<uint8_t>(o.begin() + 9, o.begin() + 9 + c.at9.size()), c.at9)
            << c.parms << " " << c.locked;
        bool old = c.parms[0] == 'O';
        EXPECT_EQ(o[0], '1');
        EXPECT_EQ(o[1], old ? 0xF4 : 0x34);
        // The old format holds the session letter shifted by 0x5F, so 'A' (0x41) becomes 0xA0.
        EXPECT_EQ(o[18], old ? 'A' + 0x5F : 'A');
        EXPECT_EQ(o[81], 0x10);
        EXPECT_EQ(o[91], c.locked ? 0x20 : 0);
        EXPECT_EQ(o[102], 0);
    }
    s.Set(ScbField::iMsgWaiting, 1);
    Call(13, o, 103);
    EXPECT_EQ(o[53], 0x5E);
    EXPECT_EQ(o[87], 0x80);

    // A 5250 session always has the new format, with "MW".
    Screen f = Add('F', 4, 24, 80, 4);
    f.Set(ScbField::b5250Flags, 0x04);
    ASSERT_EQ(Connect('F'), 0);
    SetParms("OLDOIA");
    // Session A is still locked with 1 from the last row, but the answer is about F, the session
    // now connected.
    EXPECT_EQ(Call(13, o, 103).rc, 0);
    EXPECT_EQ(o[0], '9');
    EXPECT_EQ(o[55], 'M');
    EXPECT_EQ(o[56], 'W');
    EXPECT_EQ(o[97], 1);
}

TEST_F(FieldTest, WaitModes) {
    // Six is not waited for; TWAIT returns 5 at once.
    s.Set(ScbField::iKeybLocked, 6);
    EXPECT_EQ(Call(4).rc, 5);
    EXPECT_EQ(hlfake::pumps, 0);
    SetParms("NWAIT");
    s.Set(ScbField::iKeybLocked, 1);
    EXPECT_EQ(Call(4).rc, 5);

    // LWAIT until the emulator unlocks the keyboard.
    SetParms("LWAIT");
    // The pump hook is a lambda without captures, so it reaches the screen through a static
    // pointer.
    static Screen* screen;
    screen = &s;
    hlfake::onPump = [] {
        // Unlocking on the third pump shows that the wait looks at the lock again after pumping
        // and stops as soon as it is clear.
        if (hlfake::pumps == 3) screen->Set(ScbField::iKeybLocked, 0);
        return 0;
    };
    EXPECT_EQ(Call(4).rc, 0);
    EXPECT_EQ(hlfake::pumps, 3);

    // TWAIT ends after 60 seconds of ticks, also across the counter's wrap.
    SetParms("TWAIT");
    s.Set(ScbField::iKeybLocked, 5);
    // The counter starts 4096 ticks before its wrap, so the fifth step of 1000 takes it to 904.
    // The wait still has to last 60 steps, which needs an unsigned difference from the start.
    hlfake::tick = 0xFFFFF000u;
    hlfake::onPump = [] {
        hlfake::tick += 1000;
        return 0;
    };
    hlfake::pumps = 0;
    EXPECT_EQ(Call(4).rc, 5);
    EXPECT_EQ(hlfake::pumps, 60);

    // WM_QUIT ends the wait with 9.
    hlfake::onPump = [] { return 1; };
    EXPECT_EQ(Call(4).rc, 9);

    // The keyboard is still locked with 5, which stops neither Reserve nor Release.
    EXPECT_EQ(Call(11).rc, 0);
    EXPECT_EQ(s.Get(ScbField::iReserved), 1);
    EXPECT_EQ(Call(12).rc, 0);
    EXPECT_EQ(s.Get(ScbField::iReserved), 0);
}

}  // namespace

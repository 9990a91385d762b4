// Copy PS, Copy PS to String and Copy Field to String on small screens.
#include "ps_fixture.h"

namespace {

using psfix::PsTest;
using psfix::Screen;
using hl::ScbField;

std::string Str(const std::vector<uint8_t>& d, int from, int n) {
    return std::string(d.begin() + from, d.begin() + from + n);
}

class CopyTest : public psfix::OneScreenTest {
protected:
    // 3270, 24x80: a protected field at 0 ("NAME"), an unprotected one at
    // 10 (5 cells, "ab"), a non-display unprotected field at 20 ("SECRET").
    Screen& s3270 = s;
    void Draw() override {
        s3270.Attribute(0, 0x20);
        s3270.Text(1, "NAME");
        s3270.Attribute(10, 0x00);
        s3270.Text(11, "ab");
        s3270.Attribute(16, 0x20);
        s3270.Attribute(20, 0x0C);
        s3270.Text(21, "SECRET");
        s3270.Attribute(30, 0x20);
    }
};

TEST_F(CopyTest, CopyPSSizesAndWrap) {
    std::vector<uint8_t> d(4000, 0xEE);
    EXPECT_EQ(Call(5, d, 0).rc, 0);
    EXPECT_EQ(Str(d, 0, 5), " NAME");
    EXPECT_EQ(d[1919], ' ');
    EXPECT_EQ(d[1920], 0xEE);

    SetParms("EAB");
    std::fill(d.begin(), d.end(), 0xEE);
    EXPECT_EQ(Call(5, d, 0).rc, 0);
    EXPECT_NE(d[3839], 0xEE);
    EXPECT_EQ(d[3840], 0xEE);

    // Length 5 with EAB: two cells, four bytes.
    std::fill(d.begin(), d.end(), 0xEE);
    EXPECT_EQ(Call(8, d, 5, 2).rc, 0);
    EXPECT_EQ(d[0], 'N');
    EXPECT_EQ(d[2], 'A');
    EXPECT_EQ(d[4], 0xEE);

    // Ten cells from 1915 wrap to the first four.
    SetParms("NOEAB");
    s3270.Text(1914, "VWXYZ0");
    std::fill(d.begin(), d.end(), 0xEE);
    EXPECT_EQ(Call(8, d, 10, 1915).rc, 0);
    EXPECT_EQ(Str(d, 0, 10), "VWXYZ0 NAM");
}

TEST_F(CopyTest, PositionAndLengthChecks) {
    std::vector<uint8_t> d(4000, 0);
    struct Case { int length, position, rc; } cases[] = {
        {10, 0, 7}, {10, 1921, 7}, {1921, 1, 2}, {1920, 1, 0}, {0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(8, d, c.length, c.position).rc, c.rc) << c.length << "@" << c.position;
    s3270.Set(ScbField::iKeybLocked, 1);
    EXPECT_EQ(Call(8, d, 4, 1).rc, 5);
}

TEST_F(CopyTest, NullsAttributesAndNonDisplay) {
    s3270.Chars()[12] = 0x41;   // no ASCII code: 0
    std::vector<uint8_t> d(64, 0xEE);
    EXPECT_EQ(Call(8, d, 4, 11).rc, 0);
    EXPECT_EQ(Str(d, 0, 4), " a  ");
    hl::settings.convertNulls = false;
    EXPECT_EQ(Call(8, d, 4, 11).rc, 0);
    EXPECT_EQ(d[2], 0);
    hl::settings.convertNulls = true;

    // ATTRB: the attribute byte | 0xC0; ALA adds attribute | 0x80 after it.
    SetParms("ATTRB");
    EXPECT_EQ(Call(8, d, 2, 11).rc, 0);
    EXPECT_EQ(d[0], 0x80 | 0xC0);
    EXPECT_EQ(d[1], 'a');
    SetParms("ALA");
    std::fill(d.begin(), d.end(), 0xEE);
    EXPECT_EQ(Call(8, d, 3, 11).rc, 0);
    EXPECT_EQ(d[0], 0xC0);
    EXPECT_EQ(d[1], 0x80);
    EXPECT_EQ(d[2], 'a');
    EXPECT_EQ(d[3], 0xEE);   // never past the caller's length
    SetParms("NOALA,NOATTRB");

    // NODISPLAY hides the cells of the non-display field only.
    EXPECT_EQ(Call(8, d, 3, 22).rc, 0);
    EXPECT_EQ(Str(d, 0, 3), "SEC");
    SetParms("NODISPLAY");
    EXPECT_EQ(Call(8, d, 3, 22).rc, 0);
    EXPECT_EQ(Str(d, 0, 3), std::string(3, '\0'));
    EXPECT_EQ(Call(8, d, 2, 12).rc, 0);
    EXPECT_EQ(d[0], 'a');
}

TEST_F(CopyTest, ExtendedAttributeBytes) {
    // Cell 11: red (code 3) reverse; cell 12: colour code 25 (beyond the
    // tables); field at 0 protected, intensified.
    s3270.Eabs()[11] = 0x80 | (3 << 1);
    s3270.Eabs()[12] = 25 << 1;
    s3270.Attribute(0, 0x28);
    struct Case { const char* parms; int position; uint8_t eab; } cases[] = {
        {"EAB,NOXLATE", 12, 0x80 | (2 << 3)},   // highlight kept, colour k - 1
        {"EAB,NOXLATE", 14, 0x00},              // no colour
        {"EAB,XLATE", 12, 0x40},                // red 4 exchanged onto background
        {"EAB,XLATE", 13, 0x02},                // code above 18: default colour
        {"EAB,XLATE", 14, 0x02},                // base colour of the field (d = 0)
        {"EAB,XLATE", 2, 0x07},                 // protected intensified (d = 10)
        {"EAB,XLATE", 18, 0x01},                // protected (d = 8)
        {"EAB,XLATE", 22, 0x02},                // non-display (d = 3)
    };
    for (const Case& c : cases) {
        SetParms(c.parms);
        std::vector<uint8_t> d(8, 0xEE);
        EXPECT_EQ(Call(8, d, 2, c.position).rc, 0);
        EXPECT_EQ(d[1], c.eab) << c.parms << " @" << c.position;
    }
    // Two-colour mode: uncoloured cells are green, or white when intensified.
    s3270.Set(ScbField::bTwoColourMode, 1);
    SetParms("EAB,XLATE");
    std::vector<uint8_t> d(8, 0xEE);
    EXPECT_EQ(Call(8, d, 2, 22).rc, 0);
    EXPECT_EQ(d[1], 0x07);
    EXPECT_EQ(Call(8, d, 2, 14).rc, 0);
    EXPECT_EQ(d[1], 0x02);
}

TEST_F(CopyTest, CopyFieldToString) {
    std::vector<uint8_t> d(64, 0xEE);
    EXPECT_EQ(Call(34, d, 10, 12).rc, 0);       // the 5 cells of the field at 10
    EXPECT_EQ(Str(d, 0, 6), std::string("ab   ") + '\xEE');
    std::fill(d.begin(), d.end(), 0xEE);
    EXPECT_EQ(Call(34, d, 3, 12).rc, 6);        // cut to the caller's length
    EXPECT_EQ(d[3], 0xEE);
    EXPECT_EQ(Call(34, d, 3, 0).rc, 7);
    // The last field reaches the end of the PS and does not wrap.
    std::fill(d.begin(), d.end(), 0xEE);
    s3270.Attribute(1915, 0x00);
    EXPECT_EQ(Call(34, d, 64, 1918).rc, 0);
    EXPECT_EQ(d[3], ' ');
    EXPECT_EQ(d[4], 0xEE);
    // An attribute in the last cell gives nothing.
    s3270.Attribute(1919, 0x00);
    std::fill(d.begin(), d.end(), 0xEE);
    EXPECT_EQ(Call(34, d, 64, 1920).rc, 0);
    EXPECT_EQ(d[0], 0xEE);
    s3270.Set(ScbField::iFormatted, 0);
    EXPECT_EQ(Call(34, d, 3, 0).rc, 24);
}

TEST_F(PsTest, Copy5250AndCharacterSessions) {
    Screen f = Add('F', 5, 24, 80, 4);
    f.Chars()[0] = 0x20;           // attribute: green
    f.Text(1, "AB");
    f.Chars()[3] = 0x27;           // non-display attribute
    f.Text(4, "PW");
    f.Set(ScbField::iFormatted, 1);
    f.Input(0, 4, 2, 0x0000);
    ASSERT_EQ(Connect('F'), 0);
    std::vector<uint8_t> d(32, 0xEE);
    SetParms("ATTRB,NODISPLAY");
    EXPECT_EQ(Call(8, d, 6, 1).rc, 0);
    EXPECT_EQ(d[0], 0x80 | 0x40 | 0x20);   // protected, displayed
    EXPECT_EQ(Str(d, 1, 2), "AB");
    EXPECT_EQ(d[3], 0x80 | 0x20);          // protected, non-display
    EXPECT_EQ(d[4], 0);
    SetParms("NOATTRB,DISPLAY,EAB,XLATE");
    EXPECT_EQ(Call(8, d, 4, 2).rc, 0);
    EXPECT_EQ(d[1], 0x0A);                 // colour of attribute 0x20
    SetParms("NOXLATE");
    f.Chars()[0] = 0x21;                   // reverse
    EXPECT_EQ(Call(8, d, 4, 2).rc, 0);
    EXPECT_EQ(d[1], 0x80);

    Screen v = Add('V', 6, 24, 80, 2);
    v.Text(0, "top", false);
    v.Text(132, "second", false);          // row 2 lies 132 cells on
    ASSERT_EQ(Connect('V'), 0);
    SetParms("NOEAB");
    std::fill(d.begin(), d.end(), 0xEE);
    EXPECT_EQ(Call(8, d, 6, 81).rc, 101);
    EXPECT_EQ(Str(d, 0, 6), "second");
    SetParms("EAB");
    std::fill(d.begin(), d.end(), 0xEE);
    EXPECT_EQ(Call(8, d, 8, 1919).rc, 101);   // no wrap: two cells
    EXPECT_EQ(d[1], 0x04);
    EXPECT_EQ(d[4], 0xEE);
}

}  // namespace

// Copy String to PS and Copy String to Field: 3270 fields and MDT, 5250
// input fields and their format words, refusals and the written flags.
#include "ps_fixture.h"

namespace {

using psfix::PsTest;
using psfix::Screen;
using psfix::ToHost;
using hl::ScbField;

class WriteTest : public psfix::OneScreenTest {
protected:
    // 3270: protected field at 0, a 2-cell unprotected field at 10, a
    // non-display unprotected field at 20 (5 cells), protected from 26.
    void Draw() override {
        s.Attribute(0, 0x20);
        s.Attribute(10, 0x00);
        s.Attribute(13, 0x20);
        s.Attribute(20, 0x0C);
        s.Attribute(26, 0x20);
    }
};

TEST_F(WriteTest, IntoUnprotectedField) {
    // Two cells of "ABC" fit; the field is marked modified; code 6.
    EXPECT_EQ(Call(15, "ABC", 12).rc, 6);
    EXPECT_EQ(s.Chars()[11], ToHost('A'));
    EXPECT_EQ(s.Chars()[12], ToHost('B'));
    EXPECT_EQ(s.Fields()[10], 0x81);
    EXPECT_EQ(s.Fields()[13], 0xA0);
    EXPECT_EQ(s.Get(ScbField::wPSWritten) & 1, 1);
    EXPECT_EQ(s.Get(ScbField::wHostUpdate) & 1, 1);

    // A character without a host code is written as a host blank.
    EXPECT_EQ(Call(15, "~", 12).rc, 0);
    EXPECT_EQ(s.Chars()[11], 0x40);
}

TEST_F(WriteTest, Refusals) {
    struct Case { int position; const char* parms; int locked; int rc; } cases[] = {
        {2, "", 0, 5},      // protected cell
        {11, "", 0, 5},     // the attribute itself
        {0, "", 0, 7},
        {1921, "", 0, 7},
        {12, "", 1, 5},     // input inhibited
        {12, "STREOT,EOT=;", 0, 2},  // no end of text in the string
    };
    for (const Case& c : cases) {
        SetParms(c.parms[0] ? c.parms : "STRLEN");
        s.Set(ScbField::iKeybLocked, c.locked);
        s.Set(ScbField::wPSWritten, 0);
        EXPECT_EQ(Call(15, "XY", 2, c.position).rc, c.rc) << c.position;
        EXPECT_EQ(s.Get(ScbField::wPSWritten), 0) << c.position;
        EXPECT_EQ(s.Fields()[10], 0x80);
    }
    EXPECT_EQ(s.Chars()[1], 0x40);
}

TEST_F(WriteTest, EabStringsEndOfTextAndNonDisplay) {
    // With EAB every second byte is an attribute and is skipped.
    SetParms("EAB");
    EXPECT_EQ(Call(15, std::string("P\x01Q\x02", 4), 4, 12).rc, 0);
    EXPECT_EQ(s.Chars()[11], ToHost('P'));
    EXPECT_EQ(s.Chars()[12], ToHost('Q'));
    SetParms("NOEAB,STREOT,EOT=;");
    EXPECT_EQ(Call(15, "Z;Y", 3, 12).rc, 0);
    EXPECT_EQ(s.Chars()[11], ToHost('Z'));
    EXPECT_EQ(s.Chars()[12], ToHost('Q'));
    SetParms("STRLEN,NODISPLAY");
    EXPECT_EQ(Call(15, "PW", 2, 22).rc, 0);
    EXPECT_EQ(s.Chars()[21], 0);
    EXPECT_EQ(Call(15, "PW", 2, 12).rc, 0);
    EXPECT_EQ(s.Chars()[11], ToHost('P'));
}

TEST_F(WriteTest, RepaintOnlyWhenBothAsk) {
    static int repaints;
    repaints = 0;
    hl::platformWindows.repaint = [](hl::WindowHandle) { ++repaints; };
    for (int block = 0; block < 2; ++block)
        for (int setting = 0; setting < 2; ++setting) {
            s.Set(ScbField::bRepaintAfterWrite, block);
            hl::settings.updateScreenAfterCopy = setting;
            Call(15, "A", 1, 12);
        }
    EXPECT_EQ(repaints, 1);
    hl::platformWindows.repaint = nullptr;
}

TEST_F(WriteTest, CopyStringToField) {
    // From the field's second cell one character fits.
    EXPECT_EQ(Call(33, "XYZ", 3, 13).rc, 6);
    EXPECT_EQ(s.Chars()[12], ToHost('X'));
    EXPECT_EQ(s.Chars()[13], 0);   // the next attribute is untouched
    EXPECT_EQ(Call(33, "MN", 2, 12).rc, 0);
    EXPECT_EQ(Call(33, "MN", 2, 11).rc, 7);   // on the attribute
    EXPECT_EQ(Call(33, "MN", 2, 2).rc, 5);    // a protected field
    s.Set(ScbField::iKeybLocked, 5);
    EXPECT_EQ(Call(33, "MN", 2, 0).rc, 5);    // inhibit before position
    s.Set(ScbField::iFormatted, 0);
    EXPECT_EQ(Call(33, "MN", 2, 0).rc, 24);   // unformatted first
}

TEST_F(PsTest, Write5250Fields) {
    Screen f = Add('F', 3, 24, 80, 4);
    f.Chars()[0] = 0x20;
    f.Chars()[10] = 0x24;   // an attribute ends the monocase field
    f.Input(0, 1, 4, 0x0020);          // monocase, alphanumeric
    f.Input(1, 11, 3, 0x0500);         // digits only
    f.Input(2, 15, 3, 0x0700);         // signed numeric
    f.Input(3, 20, 3, 0x2000);         // bypass
    f.Input(4, 24, 4, 0x0600);         // I/O
    ASSERT_EQ(Connect('F'), 0);
    struct Case { const char* text; int position; int rc; int cell; uint8_t host; } cases[] = {
        {"a", 2, 0, 1, 0xC1},      // monocase: upper case stored
        {"X", 12, 5, 11, 0x40},    // digits only refuse a letter
        {"19", 12, 0, 12, 0xF9},
        {"1X", 12, 6, 11, 0xF1},   // refused after one written: 6
        {"1", 18, 5, 17, 0x40},    // last cell of signed numeric
        {"1", 17, 0, 16, 0xF1},
        {"1", 21, 5, 20, 0x40},    // bypass: no input field
        {"1", 25, 5, 24, 0x40},    // I/O accepts nothing
        {"abcdefghijk", 2, 6, 9, 0xC9},  // stops at the attribute
    };
    for (const Case& c : cases) {
        f.Chars()[c.cell] = 0x40;
        f.Chars()[11] = f.Chars()[12] = 0x40;
        EXPECT_EQ(Call(15, c.text, static_cast<int>(strlen(c.text)), c.position).rc, c.rc)
            << c.text << "@" << c.position;
        EXPECT_EQ(f.Chars()[c.cell], c.host) << c.text << "@" << c.position;
    }
    EXPECT_EQ(f.Chars()[10], 0x24);
    EXPECT_TRUE(f.Ffw(0) & 0x0800);
    EXPECT_FALSE(f.Ffw(3) & 0x0800);
    EXPECT_EQ(f.Get(ScbField::b5250Modified), 1);
    // Query Field Attribute builds the byte from the input field's entry.
    EXPECT_EQ(Call(14, "", 0, 2).length, 0xC1);    // alphanumeric, modified
    EXPECT_EQ(Call(14, "", 0, 12).length, 0xCB);   // digits only, modified
    EXPECT_EQ(Call(14, "", 0, 11).length, 0xE0);   // no input field: protected
}

}  // namespace

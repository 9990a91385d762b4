// The 3270 data stream decoder: commands, orders, addresses, the planes,
// WCC handling and Write Structured Field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ds3270.h"
#include "ds3270_test_util.h"
#include "trace.h"

namespace {

using ds3270test::Addr;
using ds3270test::Bytes;
using ds3270test::Cat;
using ds3270test::Ebcdic;
using ds3270test::OnlyRecord;
using ds3270test::SentRecords;
using lx::kCharAttrPlane;
using lx::kCharExtPlane;
using lx::kCharPlane;
using lx::kFieldAttrPlane;
using lx::kFieldExtPlane;

// Each test runs on the fixture's session s and drives the decoder with Feed(), one record per
// call. Many cases begin with an Erase/Write (0xF5) because it clears the planes and puts the
// address back to 0. Loops that look at jobs, replies or the error flag call SetUp() again, so
// that one case cannot leave results behind for the next.
class Decoder : public ds3270test::Lu3Fixture {};

// ---- addresses ---------------------------------------------------------

TEST_F(Decoder, BufferAddressForms) {
    struct Case {
        uint8_t b1, b2;
        int address;
    };
    // The top two bits of the first byte pick the form. When they are 00 the address is 14-bit, so
    // 0x07 0x7F is 7 * 256 + 127 = 1919. Otherwise each byte gives its low six bits, so 0xC1 0xC1
    // is 1 * 64 + 1 = 65 and 0x5D 0x7F is 29 * 64 + 63 = 1919.
    const Case cases[] = {
        {0x40, 0x40, 0},      {0xC1, 0xC1, 65},     {0x5D, 0x7F, 1919},
        {0x4B, 0x4B, 11 * 64 + 11},                 // 12-bit, from the code table
        {0x00, 0x64, 100},    {0x07, 0x7F, 1919},   {0x01, 0x00, 256},
        {0x07, 0x00, 1792},                         // 14-bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Feed({0xF5, 0x00});
        Feed({0xF1, 0x00, 0x11, c.b1, c.b2, 0xC1});
        EXPECT_EQ(lx::decodeError, 0);
        EXPECT_EQ(Plane(kCharPlane, c.address), 0xC1);
        // A character moves the address one cell on, and from the last cell, 1919, it wraps to 0.
        EXPECT_EQ(s->bufferAddress, (c.address + 1) % 1920);
    }
}

TEST_F(Decoder, AddressOutsideTheBufferEndsTheRecord) {
    struct Case {
        const char* name;
        Bytes record;
    };
    // 1920 is the first address past the end, which pins the bound exactly: 0x07 0x80 is 7 * 256 +
    // 128. The WCC of 0x08 asks for a print, so the empty job list below comes from the error and
    // not from a missing request.
    const Case cases[] = {
        // SBA to 1920 in a 24 x 80 buffer, 14-bit and 12-bit forms.
        {"SBA 14-bit 1920", {0xF1, 0x08, 0xC1, 0x11, 0x07, 0x80, 0xC2}},
        {"SBA 12-bit 1920", Cat({{0xF1, 0x08, 0xC1, 0x11}, Addr(1920), {0xC2}})},
        {"SBA 14-bit 16383", {0xF1, 0x08, 0xC1, 0x11, 0x3F, 0xFF, 0xC2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Feed({0xF5, 0x00});
        Feed(c.record);
        EXPECT_EQ(lx::decodeError, 1);
        EXPECT_EQ(lx::decodeErrorCode, 2);
        EXPECT_EQ(Plane(kCharPlane, 0), 0xC1);     // written before stays
        EXPECT_EQ(s->bufferAddress, 1);            // unchanged by the SBA
        EXPECT_EQ(Plane(kCharPlane, 1), 0x00);     // nothing after it
        EXPECT_TRUE(fake::jobs.empty());           // no print for the record
    }
}

// ---- commands ----------------------------------------------------------

TEST_F(Decoder, CommandCodesOfBothSets) {
    struct Case {
        uint8_t code;
        char kind;   // W, E (erase/write), A (alternate), U (EAU), R (read)
    };
    const Case cases[] = {
        {0x01, 'W'}, {0xF1, 'W'}, {0x05, 'E'}, {0xF5, 'E'}, {0x0D, 'A'},
        {0x7E, 'A'}, {0x0F, 'U'}, {0x6F, 'U'}, {0x02, 'R'}, {0xF2, 'R'},
        {0x06, 'R'}, {0xF6, 'R'}, {0x0E, 'R'}, {0x6E, 'R'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        SetUp();
        // 32 x 80 gives 2560 cells, which differs from the default 1920, so the check on s->cells
        // can tell Erase/Write Alternate from Erase/Write.
        s->alternateRows = 32;
        s->alternateColumns = 80;
        // A protected field at 0 holding X, an unprotected one at 5 with Y.
        Feed(Cat({{0xF5, 0x00, 0x1D, 0x20}, Ebcdic("X"), {0x11}, Addr(5),
                  {0x1D, 0x00}, Ebcdic("Y"), {0x11}, Addr(50), {0x13}}));
        // The layout record ends with an Insert Cursor at 50, which is where the plain Write below
        // must begin. Clearing the sent list here makes the reply checks count what this one
        // command sends.
        fake::sent.clear();
        Feed({c.code, 0x00, 0xC5});
        EXPECT_EQ(lx::decodeError, 0);
        switch (c.kind) {
        case 'W':   // at the cursor, nothing cleared
            EXPECT_EQ(Plane(kCharPlane, 50), 0xC5);
            // Start Field takes up cell 5 itself, so Y (0xE8) sits in cell 6. In the same way X
            // (0xE7) sits in cell 1, behind the attribute at 0.
            EXPECT_EQ(Plane(kCharPlane, 6), 0xE8);
            break;
        case 'E':
        case 'A':
            EXPECT_EQ(s->cells, c.kind == 'E' ? 1920 : 2560);
            EXPECT_EQ(Plane(kCharPlane, 0), 0xC5);
            EXPECT_EQ(Plane(kFieldAttrPlane, 5), 0);
            break;
        case 'U':   // unprotected text gone, the cursor in the first
                    // unprotected field; its orders go on from where the
                    // buffer address was
            EXPECT_EQ(Plane(kCharPlane, 1), 0xE7);
            EXPECT_EQ(Plane(kCharPlane, 6), 0x00);
            // The field at 0 is protected and is passed over. The cursor goes to the cell after
            // the unprotected attribute at 5.
            EXPECT_EQ(s->cursorAddress, 6);
            EXPECT_EQ(s->lastAid, 0x60);
            break;
        case 'R':   // a reply, the buffer untouched
            EXPECT_EQ(SentRecords().size(), 1u);
            EXPECT_EQ(Plane(kCharPlane, 6), 0xE8);
            break;
        }
        if (c.kind != 'R') {
            EXPECT_TRUE(fake::sent.empty());
        }
    }
}

TEST_F(Decoder, UnknownCommandIsRejected) {
    // The bytes after the bad code would be a WCC with the print bit (0xC8) and an A. A blank cell
    // 0 and no job show that neither was acted on.
    for (uint8_t code : {0x00, 0x03, 0x04, 0xF4, 0x7F, 0xFF}) {
        SCOPED_TRACE(int(code));
        SetUp();
        Feed({0xF5, 0x00});
        Feed({code, 0xC8, 0xC1});
        EXPECT_EQ(lx::decodeError, 1);
        EXPECT_EQ(lx::decodeErrorCode, 0);
        EXPECT_EQ(Plane(kCharPlane, 0), 0x00);
        EXPECT_TRUE(fake::jobs.empty());
        EXPECT_TRUE(fake::sent.empty());
    }
}

TEST_F(Decoder, RecordShorterThanTwoBytesIsIgnored) {
    Feed(Cat({{0xF5, 0x00}, Ebcdic("AB")}));
    // With the start-print bit already in the stored WCC, a short record that got as far as the
    // print step would produce a job, and the last check would catch it.
    s->wcc = 0x08;
    Feed({0xF5});
    Feed({});
    EXPECT_EQ(Plane(kCharPlane, 0), 0xC1);   // not erased
    EXPECT_EQ(lx::decodeError, 0);
    EXPECT_TRUE(fake::jobs.empty());         // and not printed
}

TEST_F(Decoder, WccSelectsLineLengthAndFormat) {
    struct Case {
        uint8_t wcc;
        int lineLength;
        int formatted;
    };
    // Bits 0x30 of the WCC choose the line length: 0x10 is 40, 0x20 is 64 and 0x30 is 80. With
    // both bits clear the output is unformatted and the profile's column count applies. Other bits
    // do not matter here: 0x39 still gives 80, and 0xC8 has neither bit, so it gives 132.
    const Case cases[] = {
        {0x10, 40, 1}, {0x20, 64, 1}, {0x30, 80, 1}, {0x00, 132, 0},
        {0xC8, 132, 0}, {0x39, 80, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.wcc));
        lx::profile.columnsPerLine = 132;
        Feed({0xF1, c.wcc});
        EXPECT_EQ(lx::lu3LineLength, c.lineLength);
        EXPECT_EQ(lx::lu3Formatted, c.formatted);
        EXPECT_EQ(s->wcc, c.wcc);
    }
    // A command without a WCC counts as WCC 0 but stays formatted.
    lx::profile.columnsPerLine = 100;
    // The field length of 5 covers the two length bytes, 0x40 0x00 and the command 0xF1, so the
    // field ends before any WCC. The profile width was changed to 100 to show that it is read
    // again for this write.
    Feed({0xF3, 0x00, 0x05, 0x40, 0x00, 0xF1});
    EXPECT_EQ(s->wcc, 0x00);
    EXPECT_EQ(lx::lu3Formatted, 1);
    EXPECT_EQ(lx::lu3LineLength, 100);
}

TEST_F(Decoder, EraseWriteWithResetStartPrintUnformatted) {
    Feed(Cat({{0xF5, 0x00}, Ebcdic("OLD")}));
    // The reply mode and the AID are given values that a reset must change, so the checks below
    // cannot pass by accident.
    s->replyMode = 2;
    s->lastAid = 0x00;
    // 0xC8 contains the reset bit 0x40 and the start-print bit 0x08, with both line length bits
    // clear. One record therefore tests the reset, the print and the unformatted layout together.
    Feed(Cat({{0xF5, 0xC8}, Ebcdic("AB")}));
    EXPECT_EQ(s->lastAid, 0x60);
    EXPECT_EQ(s->replyMode, 0);
    EXPECT_EQ(lx::lu3Formatted, 0);
    EXPECT_EQ(Plane(kCharPlane, 2), 0x00);   // OLD cleared
    ASSERT_EQ(fake::jobs.size(), 1u);
    // Unformatted output prints the empty cells after AB as blanks. Had OLD survived the erase,
    // the third character would be D.
    EXPECT_EQ(fake::jobs[0].bytes.substr(0, 4), "AB  ");
}

// The counterpart of the reset case above: a WCC of 0x00 lacks bit 0x40, so the erase clears the
// buffer but leaves the reply state alone.
TEST_F(Decoder, EraseWriteWithoutResetKeepsAidAndReplyMode) {
    s->replyMode = 1;
    s->lastAid = 0x7D;
    Feed({0xF5, 0x00});
    EXPECT_EQ(s->replyMode, 1);
    EXPECT_EQ(s->lastAid, 0x7D);
}

TEST_F(Decoder, EraseWriteAlternateScreenSizes) {
    struct Case {
        int rows, columns, cells;
    };
    // The four screen models, and sizes the buffer cannot hold, which
    // fall back to 24 x 80.
    const Case cases[] = {
        {24, 80, 1920}, {32, 80, 2560}, {43, 80, 3440}, {27, 132, 3564},
        {28, 132, 1920}, {0, 80, 1920}, {-5, 80, 1920}, {100000, 100000, 1920},
    };
    // 27 x 132 = 3564 is the largest size accepted here, and 28 x 132 = 3696 falls back. The
    // 100000 x 100000 case matters because its product does not fit a 32-bit int, so the sizes
    // must be rejected without relying on that product.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        s->alternateRows = c.rows;
        s->alternateColumns = c.columns;
        Feed({0x7E, 0x00});
        EXPECT_EQ(s->cells, c.cells);
        // The fallback must replace rows and columns as well as the cell count. If they disagreed,
        // code that works by line and code that works by address would see different buffers.
        EXPECT_EQ(s->rows * s->columns, c.cells);
        // The last cell of the alternate buffer takes a character and the
        // address wraps to 0 after it.
        Feed(Cat({{0xF1, 0x00, 0x11}, Addr(c.cells - 1), Ebcdic("AB")}));
        EXPECT_EQ(lx::decodeError, 0);
        EXPECT_EQ(Plane(kCharPlane, c.cells - 1), 0xC1);
        EXPECT_EQ(Plane(kCharPlane, 0), 0xC2);
        // A plain Erase/Write goes back to the default size, whatever alternate size was in force
        // before it.
        Feed({0xF5, 0x00});
        EXPECT_EQ(s->cells, 1920);
    }
}

TEST_F(Decoder, WriteResetMdtClearsModifiedTags) {
    // The stored attribute carries 0x80 to mark the cell as a field start, so 0x01 is kept as 0x81
    // and 0x21 as 0xA1. Bit 0x01 is the modified tag.
    Feed(Cat({{0xF5, 0x00, 0x1D, 0x01}, {0x11}, Addr(10), {0x1D, 0x21}}));
    EXPECT_EQ(Plane(kFieldAttrPlane, 0), 0x81);
    EXPECT_EQ(Plane(kFieldAttrPlane, 10), 0xA1);
    Feed({0xF1, 0x00});
    EXPECT_EQ(Plane(kFieldAttrPlane, 0), 0x81);   // no reset bit: kept
    // Bit 0x01 of the WCC resets the tags across the whole buffer, the protected field at 10
    // included. Erase All Unprotected differs: it leaves the tags of protected fields set.
    Feed({0xF1, 0x01});
    EXPECT_EQ(Plane(kFieldAttrPlane, 0), 0x80);
    EXPECT_EQ(Plane(kFieldAttrPlane, 10), 0xA0);
}

TEST_F(Decoder, WriteStartsAtTheCursor) {
    // Insert Cursor records address 300 without using up a cell. The A then moves the buffer
    // address to 301 while the cursor stays, which is why the next Write puts its B over the A.
    Feed(Cat({{0xF5, 0x00, 0x11}, Addr(300), {0x13}, Ebcdic("A")}));
    EXPECT_EQ(s->cursorAddress, 300);
    Feed(Cat({{0xF1, 0x00}, Ebcdic("B")}));
    EXPECT_EQ(Plane(kCharPlane, 300), 0xC2);
}

// ---- orders ------------------------------------------------------------

TEST_F(Decoder, StartFieldAttributeBits) {
    struct Case {
        uint8_t attribute, stored;
    };
    // The stored byte is (attribute & 0x3D) | 0x80. For 0xFF that is 0x3D | 0x80 = 0xBD, and for
    // 0x60 it is 0x20 | 0x80 = 0xA0. Bits 0x40 and 0x02 of the incoming byte are dropped, and 0x80
    // keeps even an attribute of 0x00 distinct from a cell with no field.
    const Case cases[] = {
        {0x00, 0x80}, {0x20, 0xA0}, {0x60, 0xA0}, {0x02, 0x80},
        {0xFF, 0xBD}, {0x0C, 0x8C}, {0x11, 0x91}, {0xC1, 0x81},
    };
    for (const Case& c : cases) {
        Feed({0xF5, 0x00, 0x28, 0x42, 0xF2, 0x1D, c.attribute, 0xC1});
        EXPECT_EQ(Plane(kFieldAttrPlane, 0), c.stored) << int(c.attribute);
        EXPECT_EQ(Plane(kCharPlane, 0), 0);
        EXPECT_EQ(Plane(kCharAttrPlane, 0), 0);
        // SF leaves the current attributes for the characters after it.
        EXPECT_EQ(Plane(kCharAttrPlane, 1), 0x06);
        EXPECT_EQ(Plane(kFieldAttrPlane, 1), 0);
        EXPECT_EQ(s->lastFieldAddress, 0);
    }
}

TEST_F(Decoder, SetAttributeTypes) {
    struct Case {
        uint8_t type, value;
        uint8_t charAttr, charExt;
    };
    // Highlighting uses the top two bits of the attribute byte: F1, F2 and F4 become 0x40, 0x80
    // and 0xC0. Colour is stored as (value - 0xEF) * 2, so 0xF7 gives 8 * 2 = 0x10 and 0xFF gives
    // 0x20, which leaves 0 free for the default. Transparency goes to the extension byte as 0x10,
    // 0x20 or 0x40. Values outside these sets store 0.
    const Case cases[] = {
        {0x41, 0xF1, 0x40, 0}, {0x41, 0xF2, 0x80, 0}, {0x41, 0xF4, 0xC0, 0},
        {0x41, 0xF8, 0x00, 0}, {0x41, 0x00, 0x00, 0},
        {0x42, 0xF0, 0x02, 0}, {0x42, 0xF7, 0x10, 0}, {0x42, 0xFF, 0x20, 0},
        {0x42, 0xEF, 0x00, 0},
        {0x46, 0xF0, 0, 0x10}, {0x46, 0xF1, 0, 0x20}, {0x46, 0xFF, 0, 0x40},
        {0x46, 0x00, 0, 0x00},
        {0xC0, 0x20, 0, 0}, {0xFE, 0x01, 0, 0}, {0x43, 0xF8, 0, 0},
        {0x77, 0x11, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << int(c.value));
        Feed({0xF5, 0x00, 0x28, c.type, c.value, 0xC1});
        EXPECT_EQ(Plane(kCharAttrPlane, 0), c.charAttr);
        EXPECT_EQ(Plane(kCharExtPlane, 0), c.charExt);
        // Set Attribute affects the characters that follow and does not start a field, so even
        // type 0xC0 leaves the field plane empty.
        EXPECT_EQ(Plane(kFieldAttrPlane, 0), 0);
        EXPECT_EQ(Plane(kCharPlane, 0), 0xC1);
    }
}

TEST_F(Decoder, SetAttributeCombinesAndResets) {
    Feed({0xF5, 0x00, 0x28, 0x41, 0xF4, 0x28, 0x42, 0xF1, 0x28, 0x46, 0xF1,
          0xC1, 0x28, 0x42, 0x00, 0xC2, 0x28, 0x00, 0x00, 0xC3});
    // Highlighting F4 (0xC0) and colour F1 (0x04) share one byte, giving 0xC4. Changing one must
    // leave the other's bits alone, as the next cell shows when the colour goes back to 0.
    EXPECT_EQ(Plane(kCharAttrPlane, 0), 0xC4);
    EXPECT_EQ(Plane(kCharExtPlane, 0), 0x20);
    EXPECT_EQ(Plane(kCharAttrPlane, 1), 0xC0);   // colour back to default
    EXPECT_EQ(Plane(kCharExtPlane, 1), 0x20);
    EXPECT_EQ(Plane(kCharAttrPlane, 2), 0x00);   // SA 0/0 resets both
    EXPECT_EQ(Plane(kCharExtPlane, 2), 0x00);
    // Type 0 with another value is an unknown type: skipped.
    Feed({0xF5, 0x00, 0x28, 0x41, 0xF2, 0x28, 0x00, 0x05, 0xC1});
    EXPECT_EQ(Plane(kCharAttrPlane, 0), 0x80);
    // The current attributes last only for one command.
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(3), {0x28, 0x41, 0xF2, 0xC1}}));
    // This second Write sends no Set Attribute of its own, so its character shows whether anything
    // was carried over from the command before.
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(4), {0xC2}}));
    EXPECT_EQ(Plane(kCharAttrPlane, 3), 0x80);
    EXPECT_EQ(Plane(kCharAttrPlane, 4), 0x00);
}

TEST_F(Decoder, StartFieldExtendedPairs) {
    struct Case {
        const char* name;
        Bytes pairs;   // count and pairs
        uint8_t fieldAttr, charAttr, charExt, fieldExt;
    };
    // Character set F8 sets 0x10 in the field extension. Input control 01 sets 0x20 there and also
    // 0x08 in the character extension. The two "clears" cases show that order counts: a later pair
    // that turns one of them off removes what the earlier pair set, its 0x08 included.
    const Case cases[] = {
        {"no pairs", {0x00}, 0x80, 0, 0, 0},
        {"attribute and reverse", {0x02, 0xC0, 0x60, 0x41, 0xF2}, 0xA0, 0x80, 0, 0},
        {"character set then more", {0x03, 0x43, 0xF8, 0x42, 0xF4, 0xC0, 0x0D},
         0x8D, 0x0A, 0, 0x10},
        {"input control", {0x02, 0xFE, 0x01, 0x46, 0xFF}, 0x80, 0, 0x48, 0x20},
        {"charset and input control", {0x02, 0x43, 0xF8, 0xFE, 0x01}, 0x80, 0, 0x08, 0x30},
        {"input control off clears", {0x02, 0x43, 0xF8, 0xFE, 0x00}, 0x80, 0, 0, 0x00},
        {"other charset clears", {0x02, 0xFE, 0x01, 0x43, 0xF1}, 0x80, 0, 0, 0x00},
        {"unknown type skipped", {0x02, 0x99, 0xC0, 0xC0, 0x20}, 0xA0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The colour set before the Start Field Extended must not leak into the attribute cell,
        // whose colour comes from the pairs alone. The A after it still gets the colour: (0xF1 -
        // 0xEF) * 2 = 4.
        Feed(Cat({{0xF5, 0x00, 0x28, 0x42, 0xF1, 0x29}, c.pairs, Ebcdic("A")}));
        EXPECT_EQ(lx::decodeError, 0);
        EXPECT_EQ(Plane(kFieldAttrPlane, 0), c.fieldAttr);
        EXPECT_EQ(Plane(kCharAttrPlane, 0), c.charAttr);
        EXPECT_EQ(Plane(kCharExtPlane, 0), c.charExt);
        EXPECT_EQ(Plane(kFieldExtPlane, 0), c.fieldExt);
        EXPECT_EQ(Plane(kCharPlane, 0), 0);
        // The next byte is decoded in step, with the SA colour.
        EXPECT_EQ(Plane(kCharPlane, 1), 0xC1);
        EXPECT_EQ(Plane(kCharAttrPlane, 1), 0x04);
        // The field start takes one cell however many pairs it has, and the A takes the second.
        EXPECT_EQ(s->bufferAddress, 2);
    }
}

TEST_F(Decoder, ModifyFieldAtAFieldAttribute) {
    Feed({0xF5, 0x00, 0x29, 0x02, 0xC0, 0x20, 0x42, 0xF2});
    // The low bits are set directly in the plane, so that the check for 0x15 below shows Modify
    // Field changing just the bits it owns: 0x05 | 0x10.
    s->PrinterBuffer[kFieldExtPlane][0] = 0x05;
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(0),
              {0x2C, 0x03, 0x41, 0xF1, 0xC0, 0x01, 0x43, 0xF8}, Ebcdic("B")}));
    // The 0xC0 pair replaces the attribute and is not merged with it: the old 0xA0 loses its
    // protected bit and becomes 0x81. The other pairs merge, so colour 0x06 with the new
    // highlighting 0x40 gives 0x46.
    EXPECT_EQ(Plane(kFieldAttrPlane, 0), 0x81);
    EXPECT_EQ(Plane(kCharAttrPlane, 0), 0x46);   // colour kept, blink added
    EXPECT_EQ(Plane(kFieldExtPlane, 0), 0x15);   // low bits kept
    EXPECT_EQ(Plane(kCharPlane, 1), 0xC2);
    // A count of 0 only moves on.
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(0), {0x2C, 0x00}, Ebcdic("C")}));
    EXPECT_EQ(Plane(kFieldAttrPlane, 0), 0x81);
    EXPECT_EQ(Plane(kCharPlane, 1), 0xC3);
}

// With no field attribute at the address there is nothing to modify, yet the pairs must still be
// read past. Otherwise their bytes would be taken for orders and characters, and the C would not
// land in cell 1.
TEST_F(Decoder, ModifyFieldAtACharacterSkipsItsPairs) {
    Feed(Cat({{0xF5, 0x00}, Ebcdic("AB")}));
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(0), {0x2C, 0x02, 0xC0, 0x20, 0x41, 0xF2},
              Ebcdic("C")}));
    EXPECT_EQ(Plane(kCharPlane, 0), 0xC1);
    EXPECT_EQ(Plane(kFieldAttrPlane, 0), 0);
    EXPECT_EQ(Plane(kCharAttrPlane, 0), 0);
    EXPECT_EQ(Plane(kCharPlane, 1), 0xC3);   // one cell on
}

TEST_F(Decoder, RepeatToAddress) {
    // Fill 10 to 19 with C, in reverse video.
    Feed(Cat({{0xF5, 0x00, 0x11}, Addr(10), {0x28, 0x41, 0xF2, 0x3C}, Addr(20),
              Ebcdic("C"), Ebcdic("D")}));
    // The stop address is not filled: the C goes into cells 10 to 19, the order ends at 20, and
    // the D is written there.
    for (int a = 10; a < 20; ++a) {
        EXPECT_EQ(Plane(kCharPlane, a), 0xC3);
        EXPECT_EQ(Plane(kCharAttrPlane, a), 0x80);
    }
    EXPECT_EQ(Plane(kCharPlane, 9), 0);
    EXPECT_EQ(Plane(kCharPlane, 20), 0xC4);

    // Wrapping from the end of the buffer to the start.
    Feed(Cat({{0xF5, 0x00, 0x11}, Addr(1915), {0x3C}, Addr(3), Ebcdic("E")}));
    for (int a : {1915, 1919, 0, 2}) EXPECT_EQ(Plane(kCharPlane, a), 0xC5);
    EXPECT_EQ(Plane(kCharPlane, 3), 0);
    EXPECT_EQ(s->bufferAddress, 3);
}

TEST_F(Decoder, RepeatToTheSameAddressFillsTheBuffer) {
    // Equal start and stop addresses mean one full pass of 1920 cells, not an empty range. The
    // field attribute at 0 is overwritten too, so the buffer ends up without fields. The 0x08
    // before the repeated character is a Graphic Escape and marks each copy.
    Feed(Cat({{0xF5, 0x00, 0x1D, 0x20, 0x11}, Addr(7), {0x3C}, Addr(7),
              {0x08, 0xAD}}));
    for (int a = 0; a < 1920; ++a) {
        ASSERT_EQ(Plane(kCharPlane, a), 0xAD) << a;
        ASSERT_EQ(Plane(kCharExtPlane, a), 0x01) << a;   // through GE
        ASSERT_EQ(Plane(kFieldAttrPlane, a), 0) << a;
    }
    EXPECT_EQ(s->bufferAddress, 7);
}

TEST_F(Decoder, RepeatToAnAddressOutsideDoesNothing) {
    // 0x07 0x80 is 1920, one past the end. Unlike Set Buffer Address, Repeat to Address does not
    // raise a decode error for this, but its character must still be taken so that the Y is
    // decoded in step.
    Feed(Cat({{0xF5, 0x00, 0x11}, Addr(5), {0x3C, 0x07, 0x80}, Ebcdic("X"),
              Ebcdic("Y")}));
    EXPECT_EQ(lx::decodeError, 0);
    EXPECT_EQ(Plane(kCharPlane, 5), 0xE8);   // the X was consumed
    EXPECT_EQ(Plane(kCharPlane, 6), 0);
}

TEST_F(Decoder, ProgramTabAfterACharacterClearsTheFieldRest) {
    // Unprotected field at 0 holding ABCDEF, protected field at 20, an
    // unprotected one at 30.
    Bytes layout = Cat({{0xF5, 0x00, 0x1D, 0x00}, Ebcdic("ABCDEF"), {0x11},
                        Addr(20), {0x1D, 0x20}, Ebcdic("P"), {0x11}, Addr(30),
                        {0x1D, 0x00}});
    Feed(layout);
    // The Z is what makes this tab erase, since a character came just before it. Cells 2 to 19 are
    // cleared and the attribute at 20 stops it. The tab then passes over the protected field at 20
    // and lands behind the attribute at 30.
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(1), Ebcdic("Z"), {0x05}, Ebcdic("Q")}));
    EXPECT_EQ(Plane(kCharPlane, 1), 0xE9);
    for (int a = 2; a < 20; ++a) EXPECT_EQ(Plane(kCharPlane, a), 0) << a;
    EXPECT_EQ(Plane(kFieldAttrPlane, 20), 0xA0);
    EXPECT_EQ(Plane(kCharPlane, 21), 0xD7);
    EXPECT_EQ(Plane(kCharPlane, 31), 0xD8);   // tabbed into the field at 30

    // After an order the field keeps its text.
    Feed(layout);
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(2), {0x05}, Ebcdic("Q")}));
    EXPECT_EQ(Plane(kCharPlane, 2), 0xC2);
    EXPECT_EQ(Plane(kCharPlane, 6), 0xC6);
    EXPECT_EQ(Plane(kCharPlane, 31), 0xD8);

    // After a character that filled the field up to the next attribute
    // nothing is cleared.
    Feed(layout);
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(18), Ebcdic("ZZ"), {0x05}}));
    EXPECT_EQ(Plane(kFieldAttrPlane, 20), 0xA0);
    EXPECT_EQ(Plane(kCharPlane, 21), 0xD7);
    // The two Zs fill cells 18 and 19, which leaves the address on the attribute at 20. The tab
    // still goes on to the next unprotected field, at 30.
    EXPECT_EQ(s->bufferAddress, 31);
}

TEST_F(Decoder, ProgramTabTargets) {
    struct Case {
        const char* name;
        int fieldAt;        // an unprotected field attribute, or -1
        int from;
        int target;
    };
    // The search begins at the current address itself and runs to the end of the buffer without
    // wrapping. It lands one cell after the attribute it finds, or at 0 when there is none. An
    // attribute at 1919 also gives 0, because the cell after it wraps.
    const Case cases[] = {
        {"next unprotected field", 100, 50, 101},
        {"field at the start address", 100, 100, 101},
        {"field behind: no wrap", 100, 150, 0},
        {"none", -1, 50, 0},
        {"field in the last cell", 1919, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes r = {0xF5, 0x00};
        if (c.fieldAt >= 0) r = Cat({r, {0x11}, Addr(c.fieldAt), {0x1D, 0x00}});
        Feed(Cat({r, {0x11}, Addr(c.from), {0x05}}));
        EXPECT_EQ(s->bufferAddress, c.target);
        EXPECT_EQ(s->lastOrderWasSba, 0);
    }
}

TEST_F(Decoder, ProgramTabClearOnAnUnformattedBufferMakesOnePass) {
    // No field attribute anywhere: PT after a character clears from the
    // start address on, wrapping, and stops after one pass.
    Feed(Cat({{0xF5, 0x00, 0x3C}, Addr(0), Ebcdic("K")}));
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(1000), Ebcdic("A"), {0x05}}));
    // No unprotected field is found, so the tab goes to 0. That new address is also where the
    // clearing stops, so cells 1001 to 1919 are emptied and cell 0 keeps its K.
    EXPECT_EQ(s->bufferAddress, 0);
    for (int a = 1001; a < 1920; ++a) ASSERT_EQ(Plane(kCharPlane, a), 0) << a;
    EXPECT_EQ(Plane(kCharPlane, 1000), 0xC1);
    EXPECT_EQ(Plane(kCharPlane, 0), 0xD2);   // the new address stops it

    // Written up to the end, so the start address is 0 as well: the whole
    // buffer is cleared once.
    Feed(Cat({{0xF5, 0x00, 0x3C}, Addr(1919), Ebcdic("K"), Ebcdic("L"), {0x05}}));
    // K fills cells 0 to 1918 and L the last one, so the address has wrapped to 0 before the tab.
    // Start and stop are then equal, and a loop that tested for the stop before clearing its first
    // cell would erase nothing.
    for (int a = 0; a < 1920; ++a) ASSERT_EQ(Plane(kCharPlane, a), 0) << a;
    EXPECT_EQ(s->bufferAddress, 0);
}

TEST_F(Decoder, EraseUnprotectedToAddress) {
    // Unprotected field at 0, protected at 10, unprotected at 20.
    Bytes layout = Cat({{0xF5, 0x00, 0x1D, 0x01, 0x28, 0x41, 0xF2},
                        Ebcdic("AAAAAAAAA"), {0x1D, 0x20}, Ebcdic("PPPPPPPPP"),
                        {0x1D, 0x00}, Ebcdic("BBBBB")});
    Feed(layout);
    // The range 3 to 22 crosses all three fields. Cells 3 to 9 and 21 to 22 are cleared, while the
    // protected text in 11 to 19 and the attributes at 10 and 20 stay.
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(3), {0x12}, Addr(23)}));
    EXPECT_EQ(s->bufferAddress, 23);
    EXPECT_EQ(Plane(kCharPlane, 2), 0xC1);
    for (int a = 3; a < 10; ++a) {
        EXPECT_EQ(Plane(kCharPlane, a), 0) << a;
        // The character attributes go with the text. The As were written in reverse video (0x80),
        // so a leftover would show here.
        EXPECT_EQ(Plane(kCharAttrPlane, a), 0) << a;
    }
    for (int a = 11; a < 20; ++a) EXPECT_EQ(Plane(kCharPlane, a), 0xD7) << a;
    EXPECT_EQ(Plane(kCharPlane, 21), 0);
    EXPECT_EQ(Plane(kCharPlane, 22), 0);
    EXPECT_EQ(Plane(kCharPlane, 23), 0xC2);   // the stop address is kept
    EXPECT_EQ(Plane(kFieldAttrPlane, 0), 0x81);   // EUA keeps the MDT

    // A stop address outside the buffer does nothing.
    Feed(layout);
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(3), {0x12, 0x3F, 0xFF}, Ebcdic("Z")}));
    EXPECT_EQ(lx::decodeError, 0);
    EXPECT_EQ(Plane(kCharPlane, 3), 0xE9);
    EXPECT_EQ(Plane(kCharPlane, 4), 0xC1);
}

TEST_F(Decoder, EraseAllUnprotected) {
    // The attributes land at 0, 3, 6 and 9, with their text in the two cells after each. The
    // fields at 3 and 9 are unprotected, and those at 3, 6 and 9 start out with the modified tag
    // set.
    Feed(Cat({{0xF5, 0x00, 0x1D, 0x20}, Ebcdic("PP"), {0x1D, 0x01}, Ebcdic("AA"),
              {0x1D, 0x21}, Ebcdic("QQ"), {0x1D, 0x01}, Ebcdic("BB")}));
    // Set to 1 beforehand so that the last check shows the command clearing it.
    s->queryReplied = 1;
    Feed({0x6F, 0x01});   // the reset-MDT bit does not reach protected fields
    EXPECT_EQ(Plane(kCharPlane, 1), 0xD7);
    EXPECT_EQ(Plane(kCharPlane, 4), 0);
    EXPECT_EQ(Plane(kCharPlane, 5), 0);
    EXPECT_EQ(Plane(kCharPlane, 7), 0xD8);
    EXPECT_EQ(Plane(kCharPlane, 10), 0);
    EXPECT_EQ(Plane(kFieldAttrPlane, 3), 0x80);    // MDTs reset
    EXPECT_EQ(Plane(kFieldAttrPlane, 6), 0xA1);    // protected: untouched
    EXPECT_EQ(Plane(kFieldAttrPlane, 9), 0x80);
    EXPECT_EQ(s->cursorAddress, 4);
    EXPECT_EQ(s->lastAid, 0x60);
    EXPECT_EQ(s->queryReplied, 0);
}

TEST_F(Decoder, EraseAllUnprotectedWithoutFieldsErasesEverything) {
    // Repeat to Address from 0 to 0 fills the whole buffer with a coloured K and leaves no field
    // attribute. With no field to protect them, all cells count as unprotected.
    Feed(Cat({{0xF5, 0x00, 0x28, 0x42, 0xF2, 0x3C}, Addr(0), Ebcdic("K")}));
    Feed({0x0F, 0x00});
    for (int a = 0; a < 1920; ++a) {
        ASSERT_EQ(Plane(kCharPlane, a), 0) << a;
        ASSERT_EQ(Plane(kCharAttrPlane, a), 0) << a;
    }
    EXPECT_EQ(s->cursorAddress, 0);
}

TEST_F(Decoder, FirstUnprotectedAddressCases) {
    struct Case {
        const char* name;
        Bytes layout;
        int expected;
    };
    // An attribute followed directly by another has no cell to type in, so with attributes at 0
    // and 1 the result is 2. An attribute at 1919 gives (1919 + 1) % 1920 = 0, the same value as
    // when no unprotected field exists, so callers cannot tell these cases apart.
    const Case cases[] = {
        {"none", {0xF5, 0x00}, 0},
        {"protected only", {0xF5, 0x00, 0x1D, 0x20}, 0},
        {"two attributes in a row", {0xF5, 0x00, 0x1D, 0x00, 0x1D, 0x00, 0x40}, 2},
        {"attribute in the last cell wraps",
         Cat({{0xF5, 0x00, 0x11}, Addr(1919), {0x1D, 0x00}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(c.layout);
        EXPECT_EQ(lx::FirstUnprotectedAddress(s), c.expected);
    }
}

TEST_F(Decoder, InsertCursorAndSscpLuCursor) {
    Feed(Cat({{0xF5, 0x00, 0x11}, Addr(40), {0x13}, Ebcdic("AB")}));
    EXPECT_EQ(s->cursorAddress, 40);
    // In this mode the cursor follows the text. The Write starts at the cursor, 40, puts C and D
    // in cells 40 and 41, and leaves the cursor at 42. Outside it the cursor stayed at 40 after
    // the AB above.
    s->sscpLuMode = 1;
    Feed(Cat({{0xF1, 0x00}, Ebcdic("CD")}));
    EXPECT_EQ(s->cursorAddress, 42);
    EXPECT_EQ(Plane(kCharPlane, 41), 0xC4);
}

TEST_F(Decoder, GraphicEscapeMarksOneCell) {
    // The current transparency F0 gives 0x10, and the escape adds 0x01 for the one character that
    // follows it, making 0x11. The second 0x08 has no character left to mark.
    Feed({0xF5, 0x00, 0x28, 0x46, 0xF0, 0x08, 0xAD, 0xC1, 0x08});
    EXPECT_EQ(Plane(kCharPlane, 0), 0xAD);
    EXPECT_EQ(Plane(kCharExtPlane, 0), 0x11);
    EXPECT_EQ(Plane(kCharExtPlane, 1), 0x10);   // the bit was for one step
    EXPECT_EQ(s->bufferAddress, 2);             // a GE at the end is dropped
    EXPECT_EQ(lx::decodeError, 0);
}

TEST_F(Decoder, LastOrderWasSba) {
    struct Case {
        const char* name;
        Bytes tail;
        int flag;
    };
    // The flag describes how the record ended. An ignored 0xFF does not count as something after
    // the address order, but a character or another order does, even Insert Cursor, which uses no
    // cell.
    const Case cases[] = {
        {"ends with SBA", Cat({{0x11}, Addr(100)}), 1},
        {"SBA then ignored 0xFF", Cat({{0x11}, Addr(100), {0xFF}}), 1},
        {"SBA then a character", Cat({{0x11}, Addr(100), {0xC1}}), 0},
        {"SBA then IC", Cat({{0x11}, Addr(100), {0x13}}), 0},
        {"SBA then PT", Cat({{0x11}, Addr(100), {0x05}}), 0},
        {"SBA then SF", Cat({{0x11}, Addr(100), {0x1D, 0x00}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(Cat({{0xF5, 0x00}, c.tail}));
        EXPECT_EQ(s->lastOrderWasSba, c.flag);
    }
}

TEST_F(Decoder, CutOffOperandsEndTheRecord) {
    struct Case {
        const char* name;
        Bytes tail;
    };
    // A record cut off inside an order ends without a decode error, unlike one with an address
    // outside the buffer. The operands have to be measured before anything is stored: a pair count
    // of 2 needs four more bytes, and a count of 255 needs 510 where just two are left.
    const Case cases[] = {
        {"SBA one byte", {0x11, 0x40}},
        {"SBA none", {0x11}},
        {"EUA one byte", {0x12, 0x40}},
        {"SF no attribute", {0x1D}},
        {"SA one byte", {0x28, 0x42}},
        {"SFE no count", {0x29}},
        {"SFE pairs cut", {0x29, 0x02, 0xC0, 0x20, 0x41}},
        {"MF pairs cut", {0x2C, 0x05, 0x41, 0xF2}},
        {"RA no character", Cat({{0x3C}, Addr(50)})},
        {"RA GE no character", Cat({{0x3C}, Addr(50), {0x08}})},
        {"RA address cut", {0x3C, 0x40}},
        {"SFE count 255", {0x29, 0xFF, 0xC0, 0x20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // WCC 0x18 asks for a print (0x08) in 40-column lines (0x10), so the valid AB should still
        // reach the printer once the cut-off order has ended decoding.
        Feed(Cat({{0xF5, 0x18}, Ebcdic("AB"), c.tail}));
        EXPECT_EQ(lx::decodeError, 0);
        EXPECT_EQ(Plane(kCharPlane, 0), 0xC1);
        EXPECT_EQ(Plane(kCharPlane, 1), 0xC2);
        EXPECT_EQ(Plane(kFieldAttrPlane, 2), 0);   // nothing half-written
        EXPECT_EQ(Plane(kCharPlane, 2), 0);
        EXPECT_EQ(s->bufferAddress, 2);
        // The record still prints what it wrote.
        EXPECT_EQ(fake::AllPrinted(), std::string("AB\r\n"));
    }
}

// ---- structured fields -------------------------------------------------

TEST_F(Decoder, WriteStructuredFieldOutbound3270ds) {
    // Each length counts its own two bytes: 2 + 2 for 0x40 0x00, 2 for the command and WCC, and 3
    // for AB and the Insert Cursor make 9. That Insert Cursor at address 2 is needed because the
    // second field is a Write, which starts at the cursor. Without it CD would overwrite AB.
    Bytes record = Cat({{0xF3, 0x00, 0x09, 0x40, 0x00, 0xF5, 0x00},
                        Ebcdic("AB"), {0x13},
                        {0x00, 0x08, 0x40, 0x00, 0xF1, 0x00}, Ebcdic("CD")});
    s->queryReplied = 1;
    Feed(record);
    EXPECT_EQ(s->queryReplied, 0);
    EXPECT_EQ(Plane(kCharPlane, 0), 0xC1);
    EXPECT_EQ(Plane(kCharPlane, 1), 0xC2);
    EXPECT_EQ(Plane(kCharPlane, 2), 0xC3);
    EXPECT_EQ(Plane(kCharPlane, 3), 0xC4);
}

TEST_F(Decoder, StructuredFieldLengthsAreBoundedByTheRecord) {
    struct Case {
        const char* name;
        Bytes record;
        int written;   // characters of "ABCD" that land
    };
    // 0x11 is the other code for Write Structured Field. As the first byte of a record it is a
    // command, not the address order. A length of 1 or 2 cannot even hold a field type, so the
    // walk stops there although a valid field follows. In the last case the length of 8 takes in A
    // and B, and the remaining CD is too short to be another field.
    const Case cases[] = {
        {"length 0 runs to the end",
         Cat({{0x11, 0x00, 0x00, 0x40, 0x00, 0xF5, 0x00}, Ebcdic("ABCD")}), 4},
        {"length past the end is clamped",
         Cat({{0x11, 0x7F, 0xFF, 0x40, 0x00, 0xF5, 0x00}, Ebcdic("ABCD")}), 4},
        {"length 2 stops the walk",
         Cat({{0x11, 0x00, 0x02, 0x00, 0x08, 0x40, 0x00, 0xF5, 0x00}, Ebcdic("ABCD")}), 0},
        {"length 1 stops the walk",
         Cat({{0x11, 0x00, 0x01, 0x00, 0x08, 0x40, 0x00, 0xF5, 0x00}, Ebcdic("ABCD")}), 0},
        {"a cut-off header", {0x11, 0x00}, 0},
        {"outbound field with no command", {0x11, 0x00, 0x04, 0x40, 0x00}, 0},
        {"unknown field skipped",
         Cat({{0x11, 0x00, 0x05, 0x77, 0x00, 0x00, 0x00, 0x0A, 0x40, 0x00, 0xF5, 0x00},
              Ebcdic("ABCD")}), 4},
        {"field length shorter than the command",
         Cat({{0x11, 0x00, 0x08, 0x40, 0x00, 0xF5, 0x00}, Ebcdic("ABCD")}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The Zs tell two kinds of zero apart. If the field's Erase/Write ran, cells it did not
        // write are 0; if the walk stopped before it, the Zs (0xE9) are still there.
        Feed(Cat({{0xF5, 0x00}, Ebcdic("ZZZZ")}));
        Feed(c.record);
        EXPECT_EQ(lx::decodeError, 0);
        const Bytes abcd = Ebcdic("ABCD");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Plane(kCharPlane, i), i < c.written ? abcd[i]
                                           : (c.written ? 0 : 0xE9)) << i;
    }
}

TEST_F(Decoder, SetReplyMode) {
    struct Case {
        const char* name;
        Bytes field;
        uint8_t mode;
        uint8_t types[5];
    };
    // Mode 2 replaces the whole list: up to five types are stored, the rest of the list is zeroed
    // and a sixth type is dropped. Modes 0 and 1 leave the list as it was, which the 9s make
    // visible.
    const Case cases[] = {
        {"field mode", {0x00, 0x05, 0x09, 0x00, 0x00}, 0, {9, 9, 9, 9, 9}},
        {"extended field", {0x00, 0x05, 0x09, 0x00, 0x01}, 1, {9, 9, 9, 9, 9}},
        {"character, two types", {0x00, 0x07, 0x09, 0x00, 0x02, 0x42, 0x41}, 2,
         {0x42, 0x41, 0, 0, 0}},
        {"character, five types and more",
         {0x00, 0x0B, 0x09, 0x00, 0x02, 0x41, 0x42, 0x43, 0x46, 0x41, 0x42}, 2,
         {0x41, 0x42, 0x43, 0x46, 0x41}},
        {"character, none", {0x00, 0x05, 0x09, 0x00, 0x02}, 2, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(s->replyAttributeTypes, 9, 5);
        s->replyMode = 7;
        Feed(Cat({{0xF3}, c.field}));
        EXPECT_EQ(s->replyMode, c.mode);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(s->replyAttributeTypes[k], c.types[k]) << k;
    }
    // A field without its mode byte changes nothing.
    s->replyMode = 1;
    // Length 4 covers the length, the type and one more byte, so the mode byte is absent and the
    // field is skipped.
    Feed({0xF3, 0x00, 0x04, 0x09, 0x00});
    EXPECT_EQ(s->replyMode, 1);
}

TEST_F(Decoder, EraseResetStructuredField) {
    s->alternateRows = 43;
    s->alternateColumns = 80;
    Feed(Cat({{0xF5, 0x00}, Ebcdic("AB")}));
    s->replyMode = 2;
    s->cursorAddress = 9;
    // Bit 0x80 of the flags byte selects the alternate size, 43 x 80 = 3440. With 0x00 the size
    // returns to 24 x 80.
    Feed({0xF3, 0x00, 0x04, 0x03, 0x80});
    EXPECT_EQ(s->cells, 3440);
    EXPECT_EQ(Plane(kCharPlane, 0), 0);
    EXPECT_EQ(s->cursorAddress, 0);
    EXPECT_EQ(s->replyMode, 0);
    EXPECT_EQ(s->queryReplied, 0);
    Feed({0xF3, 0x00, 0x04, 0x03, 0x00});
    EXPECT_EQ(s->cells, 1920);
    Feed({0xF3, 0x00, 0x03, 0x03});   // no flags byte: the default size
    EXPECT_EQ(s->cells, 1920);
}

TEST_F(Decoder, ErrorInOneFieldDropsTheRest) {
    // A cut-off order ends its own field and the walk goes on, but the rejected command 0x99 stops
    // the record. The last Write would have started at the cursor, 0, so an A still in cell 0
    // proves it did not run. The first field's WCC of 0x18 had asked for a print, and the error
    // cancels that as well.
    Feed(Cat({{0xF3, 0x00, 0x08, 0x40, 0x00, 0xF5, 0x18}, Ebcdic("AB"),
              {0x00, 0x07, 0x40, 0x00, 0xF1, 0x00, 0x11},  // cut SBA: ends field
              {0x00, 0x06, 0x40, 0x00, 0x99, 0x00},        // command reject
              {0x00, 0x07, 0x40, 0x00, 0xF1, 0x00}, Ebcdic("C")}));
    EXPECT_EQ(lx::decodeError, 1);
    EXPECT_EQ(lx::decodeErrorCode, 0);
    EXPECT_EQ(Plane(kCharPlane, 0), 0xC1);   // the last W never ran
    EXPECT_TRUE(fake::jobs.empty());
}

TEST_F(Decoder, RecordWithoutAWriteDoesNotPrintAgain) {
    Feed(Cat({{0xF5, 0x18}, Ebcdic("HI")}));
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].bytes, "HI\r\n");
    // A query alone, a read command, an EAU: the last write's WCC stays.
    for (Bytes record : {Bytes{0xF3, 0x00, 0x05, 0x01, 0xFF, 0x02},
                         Bytes{0xF2, 0x18}, Bytes{0x6F, 0x18}})
        Feed(record);
    // The read and the erase carry 0x18 in their second byte, the same value that made the first
    // write print. It must not count as a new print request, and neither must the WCC kept from
    // that write, or HI would come out again.
    EXPECT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].bytes, "HI\r\n");
    // A write inside the structured field prints.
    Feed(Cat({{0xF3, 0x00, 0x08, 0x40, 0x00, 0xF1, 0x18}, Ebcdic("HO")}));
    // The text goes into the job that is already open, so there is still one job and its bytes
    // grow.
    EXPECT_EQ(fake::jobs[0].bytes, "HI\r\nHO\r\n");
}

// ---- read-back helpers -------------------------------------------------

TEST_F(Decoder, ReadBackOfPlaneBits) {
    struct Case {
        uint8_t charAttr, charExt;
        uint8_t highlight, colour, transparency;
    };
    // This is the encoding read backwards: 0xDE splits into 0xC0, highlighting F4, and 0x1E,
    // colour 0x1E / 2 + 0xEF = 0xFE. A zero part reads back as 0x00, the default. Bits that belong
    // to neither value are ignored, so extension 0x19 still reads as F0, and the pair 0x30 matches
    // no transparency and gives 0.
    const Case cases[] = {
        {0x00, 0x00, 0x00, 0x00, 0x00}, {0x40, 0x10, 0xF1, 0x00, 0xF0},
        {0x80, 0x20, 0xF2, 0x00, 0xF1}, {0xC0, 0x40, 0xF4, 0x00, 0xFF},
        {0x02, 0x30, 0x00, 0xF0, 0x00}, {0x10, 0x01, 0x00, 0xF7, 0x00},
        {0x20, 0x80, 0x00, 0xFF, 0x00}, {0xDE, 0x19, 0xF4, 0xFE, 0xF0},
    };
    for (const Case& c : cases) {
        // The planes are written directly, so combinations can be tried without first finding an
        // order that produces them.
        s->PrinterBuffer[kCharAttrPlane][5] = c.charAttr;
        s->PrinterBuffer[kCharExtPlane][5] = c.charExt;
        EXPECT_EQ(lx::HighlightOf(s, 5), c.highlight) << int(c.charAttr);
        EXPECT_EQ(lx::ColourOf(s, 5), c.colour) << int(c.charAttr);
        EXPECT_EQ(lx::TransparencyOf(s, 5), c.transparency) << int(c.charExt);
        EXPECT_EQ(lx::CharacterSetOf(s, 5), 0x00);
    }
}

TEST_F(Decoder, FieldCellCount) {
    // The attributes are at 0, 10 and 11. The count includes the starting cell and stops before
    // the next attribute, so an attribute directly followed by another counts 1. From 11 the count
    // runs through the end of the buffer to the attribute at 0.
    Feed(Cat({{0xF5, 0x00, 0x1D, 0x00, 0x11}, Addr(10), {0x1D, 0x00, 0x1D, 0x00}}));
    EXPECT_EQ(lx::FieldCellCount(s, 0), 10);
    EXPECT_EQ(lx::FieldCellCount(s, 10), 1);
    EXPECT_EQ(lx::FieldCellCount(s, 11), 1920 - 11);   // wraps to 0
    Feed({0xF5, 0x00, 0x1D, 0x00});
    // With a single attribute the search comes back to its own start after 1920 cells. The
    // unformatted buffer below has nothing to stop at, so the count needs a limit of one pass.
    EXPECT_EQ(lx::FieldCellCount(s, 0), 1920);
    Feed({0xF5, 0x00});
    EXPECT_EQ(lx::FieldCellCount(s, 3), 1920);   // never past one pass
}

// ---- trace -------------------------------------------------------------

void FixedClock(int* h, int* m, int* sec) { *h = 1; *m = 2; *sec = 3; }

TEST_F(Decoder, TraceLines) {
    // The fixed clock makes the time in each line predictable, so whole lines can be compared.
    lx::traceClock = FixedClock;
    lx::traceOn = true;
    // The three lengths in the trace nest: the record is 7 bytes, the field without the command
    // byte is 6, and the inner 3270 data after the length and 0x40 0x00 is 2.
    Feed({0xF3, 0x00, 0x06, 0x40, 0x00, 0xF5, 0x00});
    EXPECT_EQ(fake::trace,
              "01:02:03 [0] Processing LU3 3270 data stream. Len: 7, 1st 16 bytes "
              "F3000640 00F500\r\n"
              "01:02:03 [0] WSF 40 00, SF Len 6\r\n"
              "01:02:03 [0] Decoding 3270 data stream. Len 2, Cmd: F5, Wcc: 00\r\n");
    fake::trace.clear();
    Bytes big = Cat({{0xF1, 0xC3}, Ebcdic("ABCDEFGHIJKLMNOPQRS")});
    Feed(big);
    // Just the first line is compared. The record has 21 bytes but the dump stops at 16, which is
    // F1 C3 and the letters A to N. A space follows each full group of four bytes, so a full dump
    // ends with one.
    EXPECT_EQ(fake::trace.substr(0, fake::trace.find('\n') + 1),
              "01:02:03 [0] Processing LU3 3270 data stream. Len: 21, 1st 16 bytes "
              "F1C3C1C2 C3C4C5C6 C7C8C9D1 D2D3D4D5 \r\n");
    fake::trace.clear();
    // The record is traced before its length is checked, so a one-byte record still leaves this
    // line, with no decoding line after it.
    Feed({0xF1});
    EXPECT_EQ(fake::trace,
              "01:02:03 [0] Processing LU3 3270 data stream. Len: 1, 1st 16 bytes F1\r\n");
}

}  // namespace

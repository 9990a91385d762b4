// The block view and its checks on well-formed and hostile blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_platform.h"
#include "session_block.h"

namespace {

using hl::ScbField;

// The field's enum value is its index in kScbFields, so the two orders must agree. Comparing each
// entry with the one before it rules out overlaps but allows gaps, and the size check keeps every
// field inside a block of the minimum size.
TEST(SessionBlock, FieldTableIsOrderedAndInsideTheMinimumBlock) {
    for (int i = 0; i < static_cast<int>(ScbField::kCount); ++i) {
        const hl::ScbFieldSpec& f = hl::kScbFields[i];
        EXPECT_EQ(static_cast<int>(f.field), i) << f.name;
        EXPECT_LE(f.offset + f.width, hl::kScbMinimumSize) << f.name;
        if (i > 0) {
            const hl::ScbFieldSpec& prev = hl::kScbFields[i - 1];
            EXPECT_LE(prev.offset + prev.width, f.offset) << f.name;
        }
    }
    // The loop compares offsets only with each other, so it would accept a table whose later part
    // had moved as a whole. These fixed offsets pin it.
    EXPECT_EQ(hl::FieldSpec(ScbField::iCursorPos).offset, 2448u);
    EXPECT_EQ(hl::FieldSpec(ScbField::wHostUpdate).offset, 6038u);
    EXPECT_EQ(hl::FieldSpec(ScbField::b5250Modified).offset, 19108u);
}

TEST(SessionBlock, WellFormedBlockGeometry) {
    struct Case {
        int rows, cols, type;
    } cases[] = {{24, 80, 1}, {27, 132, 1}, {43, 80, 1}, {24, 80, 4}, {24, 80, 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = hlfake::MakeBlock(c.rows, c.cols, c.type);
        hl::SessionBlockView v(b.data(), b.size());
        hl::BlockGeometry g;
        ASSERT_TRUE(hl::CheckSessionBlock(v, &g)) << c.rows << "x" << c.cols;
        // A screen has at most 3564 cells, which 27 x 132 reaches exactly; 43 x 80 is 3440.
        EXPECT_EQ(g.psSize, c.rows * c.cols > 3564 ? 3564 : c.rows * c.cols);
        EXPECT_EQ(g.cols, c.cols);
        EXPECT_LE(g.rows * g.cols, g.psSize);
        // Only the type 1 block gets a field plane; for types 4 and 2 the pointer is null.
        EXPECT_EQ(g.fieldPlane != nullptr, c.type == 1);
    }
}

// Each case spoils one value of a good 3270 block.
TEST(SessionBlock, HostileBlocks) {
    // Values that leave no meaningful screen make the block unusable, and values that are merely
    // too large are cut down. With 100000 columns the width becomes the 1920 cells of the screen
    // and one row remains; with 1000 rows, 1920 / 80 leaves 24. A cursor of -7 becomes 0 and 5000
    // becomes the last cell, 1919.
    struct Case {
        const char* what;
        ScbField field;
        int32_t value;
        bool usable;
        int psSize, rows, cols, cursor;
    } cases[] = {
        {"char plane past the end", ScbField::offCharPlane, 1 << 30, false, 0, 0, 0, 0},
        {"char plane negative", ScbField::offCharPlane, -4, false, 0, 0, 0, 0},
        {"field plane past the end", ScbField::offFieldPlane, 0x7FFFFFFF, false, 0, 0, 0, 0},
        {"eab plane at the last byte", ScbField::offEABPlane, -1, false, 0, 0, 0, 0},
        {"size zero", ScbField::iPSSize, 0, false, 0, 0, 0, 0},
        {"size negative", ScbField::iPSSize, -100, false, 0, 0, 0, 0},
        {"size huge", ScbField::iPSSize, 0x7FFFFFFF, true, 1920, 24, 80, 0},
        {"rows zero", ScbField::iRows, 0, false, 0, 0, 0, 0},
        {"cols negative", ScbField::iCols, -80, false, 0, 0, 0, 0},
        {"rows too many", ScbField::iRows, 1000, true, 1920, 24, 80, 0},
        {"cols too many", ScbField::iCols, 100000, true, 1920, 1, 1920, 0},
        {"cursor negative", ScbField::iCursorPos, -7, true, 1920, 24, 80, 0},
        {"cursor past the end", ScbField::iCursorPos, 5000, true, 1920, 24, 80, 1919},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = hlfake::MakeBlock(24, 80, 1);
        hl::SessionBlockView v(b.data(), b.size());
        // Here -1 is only a marker: the offset wanted is the block's size, known once the block is
        // built. It points just past the last byte, so the plane has no room at all.
        if (c.value == -1 && c.field == ScbField::offEABPlane)
            v.Set(c.field, static_cast<int32_t>(b.size()));
        else
            v.Set(c.field, c.value);
        hl::BlockGeometry g;
        bool ok = hl::CheckSessionBlock(v, &g);
        EXPECT_EQ(ok, c.usable) << c.what;
        // The geometry columns of unusable rows are placeholders and are not compared.
        if (!ok || !c.usable) continue;
        EXPECT_EQ(g.psSize, c.psSize) << c.what;
        EXPECT_EQ(g.rows, c.rows) << c.what;
        EXPECT_EQ(g.cols, c.cols) << c.what;
        EXPECT_EQ(g.cursor, c.cursor) << c.what;
    }
}

TEST(SessionBlock, PlanesNearTheEndShrinkTheScreen) {
    std::vector<uint8_t> b = hlfake::MakeBlock(24, 80, 1);
    hl::SessionBlockView v(b.data(), b.size());
    // Only 100 bytes are left for the field plane, and the plane with the least room limits the
    // screen. 100 / 80 gives one full row; the other 20 cells count in psSize but form no row.
    v.Set(ScbField::offFieldPlane, static_cast<int32_t>(b.size() - 100));
    hl::BlockGeometry g;
    ASSERT_TRUE(hl::CheckSessionBlock(v, &g));
    EXPECT_EQ(g.planeBytes, 100u);
    EXPECT_EQ(g.psSize, 100);
    EXPECT_EQ(g.rows, 1);
    EXPECT_EQ(g.cols, 80);
    EXPECT_LE(g.fieldPlane + g.planeBytes, b.data() + b.size());
}

TEST(SessionBlock, ShortViewIsUnusableAndReadsNothingOutside) {
    std::vector<uint8_t> b = hlfake::MakeBlock(24, 80, 1);
    // A view ending inside the block: fields beyond it read 0, writes there
    // do nothing, and the block is not usable.
    size_t shortSize = hl::FieldSpec(ScbField::iCursorPos).offset + 2;
    // The copy is 2450 bytes long and ends two bytes after the start of iCursorPos. iPSSize lies
    // before that point and still reads 1920.
    std::vector<uint8_t> small(b.begin(), b.begin() + shortSize);
    hl::SessionBlockView v(small.data(), small.size());
    hl::BlockGeometry g;
    EXPECT_FALSE(hl::CheckSessionBlock(v, &g));
    EXPECT_EQ(v.Get(ScbField::iCursorPos), 0);
    EXPECT_EQ(v.Get(ScbField::iPSSize), 1920);
    // The vector is exactly as long as the view, so a write that was not dropped would land
    // outside its elements.
    v.Set(ScbField::iCursorPos, 5);
    v.Set(ScbField::iSessionAlive, 5);
    char text[16];
    EXPECT_EQ(v.GetText(ScbField::szLongName, text, sizeof text), 0u);
    // A view built without a block must behave like one that is too short: reads give 0 and the
    // check fails.
    hl::SessionBlockView none;
    EXPECT_FALSE(hl::CheckSessionBlock(none, &g));
    EXPECT_EQ(none.Get(ScbField::lMagic), 0);
}

TEST(SessionBlock, TextFieldsStopAtWidthAndBuffer) {
    std::vector<uint8_t> b = hlfake::MakeBlock();
    hl::SessionBlockView v(b.data(), b.size());
    // Forty letters without a zero run past the field, so the length of 9 below can only come from
    // the field's width.
    std::memset(b.data() + hl::FieldSpec(ScbField::szLongName).offset, 'N', 40);
    char text[64];
    EXPECT_EQ(v.GetText(ScbField::szLongName, text, sizeof text), 9u);
    // A buffer of 4 gets three letters and the closing zero.
    EXPECT_EQ(v.GetText(ScbField::szLongName, text, 4), 3u);
    EXPECT_STREQ(text, "NNN");
    // Writing is limited too: of these 11 letters, 7 are kept.
    v.SetText(ScbField::cPSID, "ABCDEFGHIJK");
    EXPECT_EQ(v.GetText(ScbField::cPSID, text, sizeof text), 7u);
    EXPECT_STREQ(text, "ABCDEFG");
}

// Valid queue indexes are 0 to 127. For any other stored value the head and tail accessors answer
// -1, while Get still shows the raw number, and KeyAt reads 0.
TEST(SessionBlock, KeyQueueIndexes) {
    std::vector<uint8_t> b = hlfake::MakeBlock();
    hl::SessionBlockView v(b.data(), b.size());
    for (int32_t bad : {-1, 128, 1000, INT32_MIN}) {
        v.Set(ScbField::iKeyQueueHead, bad);
        v.Set(ScbField::iKeyQueueTail, bad);
        EXPECT_EQ(v.KeyQueueHead(), -1) << bad;
        EXPECT_EQ(v.KeyQueueTail(), -1) << bad;
        EXPECT_EQ(v.KeyAt(bad), 0);
        v.ClearKey(bad);        // nothing outside the queue is touched
        v.SetKeyQueueHead(bad);
        EXPECT_EQ(v.Get(ScbField::iKeyQueueHead), bad);
    }
    // The head is on the last slot and the tail on the first, so one key waits across the wrap.
    // Taking it means clearing slot 127 and moving the head to 0; head and tail are then equal,
    // which is the empty queue.
    v.Set(ScbField::iKeyQueueHead, 127);
    v.Set(ScbField::iKeyQueueTail, 0);
    std::vector<uint8_t> before = b;
    int32_t key = 0x141;
    // Entries are 4 bytes each, so slot 127 begins 508 bytes into the queue.
    std::memcpy(b.data() + hl::FieldSpec(ScbField::aKeyQueue).offset + 127 * 4, &key, 4);
    EXPECT_EQ(v.KeyQueueHead(), 127);
    EXPECT_EQ(v.KeyAt(127), 0x141);
    v.ClearKey(127);
    EXPECT_EQ(v.KeyAt(127), 0);
    v.SetKeyQueueHead(0);
    EXPECT_EQ(v.KeyQueueHead(), v.KeyQueueTail());
}

TEST(SessionBlock, Fields5250ClampedToTheView) {
    std::vector<uint8_t> b = hlfake::MakeBlock(24, 80, 4);
    hl::SessionBlockView v(b.data(), b.size());
    // The field entries start at offset 6812 and take 16 bytes each. The division drops a partial
    // entry at the end of the block.
    const int fit = static_cast<int>((b.size() - 6812) / 16);
    struct Case {
        int32_t n;
        int count;
    } cases[] = {{0, 0}, {-5, 0}, {3, 3}, {fit, fit}, {fit + 1, fit}, {INT32_MAX, fit}};
    // The count comes from the block and is limited to 0 through fit: -5 gives 0 and fit + 1 gives
    // fit.
    for (const Case& c : cases) {
        v.Set(ScbField::n5250Fields, c.n);
        EXPECT_EQ(v.Field5250Count(), c.count) << c.n;
    }
    hl::Field5250 f;
    // Even with the largest possible count, reading an entry is bounded by the limited one, so
    // index fit is refused.
    v.Set(ScbField::n5250Fields, INT32_MAX);
    EXPECT_TRUE(v.Get5250Field(fit - 1, &f));
    EXPECT_FALSE(v.Get5250Field(fit, &f));
    EXPECT_FALSE(v.Get5250Field(-1, &f));
    v.Set5250Ffw(fit, 0x0800);   // outside: ignored
    int32_t start = 1234;
    // Entry 1 begins 16 bytes after the first, with its start cell in front. Setting the format
    // word must leave that 1234 as it is.
    std::memcpy(b.data() + 6812 + 16, &start, 4);
    v.Set5250Ffw(1, 0x2800);
    ASSERT_TRUE(v.Get5250Field(1, &f));
    EXPECT_EQ(f.start, 1234);
    EXPECT_EQ(f.ffw, 0x2800);
}

// The block stores planes as offsets, and the geometry adds them to the address of the view. The
// distances therefore agree for both copies although the pointers differ.
TEST(SessionBlock, PlanesAreRelativeToTheBlock) {
    std::vector<uint8_t> a = hlfake::MakeBlock();
    std::vector<uint8_t> copy = a;   // the same block at another address
    hl::BlockGeometry ga, gb;
    ASSERT_TRUE(hl::CheckSessionBlock(hl::SessionBlockView(a.data(), a.size()), &ga));
    ASSERT_TRUE(hl::CheckSessionBlock(hl::SessionBlockView(copy.data(), copy.size()), &gb));
    EXPECT_EQ(ga.charPlane - a.data(), gb.charPlane - copy.data());
    EXPECT_EQ(std::memcmp(ga.charPlane, gb.charPlane, ga.psSize), 0);
}

TEST(SessionBlock, TranslateTables) {
    uint8_t pair[512];
    for (int i = 0; i < 256; ++i) {
        // The first 256 bytes translate ASCII to host and the second 256 host to ASCII. The two
        // formulas differ, so a lookup in the wrong half would show: 0 maps to 255 in the first,
        // 0x40 to 0 in the second.
        pair[i] = static_cast<uint8_t>(255 - i);
        pair[256 + i] = static_cast<uint8_t>(i ^ 0x40);
    }
    hl::TranslateTables t(pair, sizeof pair);
    EXPECT_EQ(t.AsciiToHost(0), 255);
    EXPECT_EQ(t.HostToAscii(0x40), 0);
    // One byte short of a pair counts as no table, and characters then pass unchanged: 'A' stays
    // 'A', where the full table would give 190.
    hl::TranslateTables shortTables(pair, 511);
    EXPECT_TRUE(shortTables.IsNull());
    EXPECT_EQ(shortTables.AsciiToHost('A'), 'A');
}

}  // namespace

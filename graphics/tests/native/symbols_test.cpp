// Programmed symbols: loads of the store, definitions in the order stream,
// the cells drawn from them and the bounds on what the host sends.
#include <algorithm>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "gr_char_calls.h"
#include "gr_colours.h"
#include "gr_strings.h"
#include "gr_symbols.h"

namespace gr {
namespace {

using Bytes = std::vector<uint8_t>;

class SymbolsTest : public DrawingTest {
 protected:
  // GRC_LOAD_SYMBOLS header call: prefix, then the structured field's
  // bytes 0 to 6.
  int16_t Header(int p1, int length, uint8_t flags, uint8_t lcid, uint8_t first,
                 uint8_t replace = 0, int session = 0) {
    Bytes d = {0, 0, 0, replace, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length),
               0x06, flags, lcid, first, 0};
    return GrDft3179G(GRC_LOAD_SYMBOLS, static_cast<int16_t>(session), p1,
                      static_cast<intptr_t>(d.size()), d.data());
  }
  int16_t Body(Bytes body, int session = 0) {
    return GrDft3179G(GRC_LOAD_SYMBOLS, static_cast<int16_t>(session), 0xFF, static_cast<intptr_t>(body.size()), body.data());
  }
  // A whole load of glyphs (each of `size` bytes) with an extended block.
  void Load(int set, uint8_t flags, uint8_t lcid, uint8_t first, const Bytes& extended,
            const Bytes& glyphs, int session = 0) {
    Header(set, 7 + static_cast<int>(extended.size() + glyphs.size()), flags, lcid, first, 0,
           session);
    Bytes body = extended;
    body.insert(body.end(), glyphs.begin(), glyphs.end());
    Body(body, session);
  }
  static Bytes Ext(uint8_t lw, uint8_t lh, uint8_t colour) { return {13 - 7, 0, lw, lh, 0, colour}; }
  const SymbolSetInfo& Info(int set) const { return grSymbols.sets[set]; }
  uint16_t Used(int set) const { return grLib.symbolSets[set].used; }

  // The cell blitted for one text byte (code byte + 0x40) in a 9 x 16 cell.
  std::string Cell(uint8_t set, uint8_t textByte, int w = 9, int h = 16) {
    grLib.cellWidth = static_cast<int16_t>(w);
    grLib.cellHeight = static_cast<int16_t>(h);
    draw.Clear();
    GrDispString(0x900, 10, 20, &textByte, 1, set, 0);
    auto blits = draw.Matching("BlitMono 10 20 ");
    if (blits.empty()) return "";
    std::string last = blits.back();
    return last.substr(last.rfind(' ') + 1);
  }
  static std::string Rows(const std::string& row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "/" : "") + row;
    return s;
  }
};

TEST_F(SymbolsTest, LoadIndexesGlyphsFromTheFirstCode) {
  Load(2, 0x01, 0x55, 0x41, {}, Bytes(54, 0));
  const int base = 11;
  EXPECT_EQ(Used(2), base + 54);
  EXPECT_EQ(Info(2).offsets[0][0], base);
  EXPECT_EQ(Info(2).offsets[0][1], base + 18);
  EXPECT_EQ(Info(2).offsets[0][2], base + 36);
  EXPECT_EQ(Info(2).offsets[0][3], 0);
  EXPECT_EQ(IsGlyphDefined(2, 0x43), 1);
  EXPECT_EQ(IsGlyphDefined(2, 0x44), 0);
  EXPECT_EQ(Info(2).cellWidth, 9);
  EXPECT_EQ(Info(2).cellHeight, 16);
  SetCharSet(0x55);
  EXPECT_EQ(DrawingSession().charSet, 2);
}

TEST_F(SymbolsTest, ExtendedBlockMovesGlyphsAndDefaultsTheCell) {
  // Symbol model 3: the default height is 12.
  Setup(1, 640, 480, 2560);
  Load(3, 0x81, 0x66, 0x41, Ext(0, 0, 0), Bytes(36, 0), 1);
  EXPECT_EQ(Info(3).offsets[0][0], 11 + 6);
  EXPECT_EQ(Info(3).offsets[0][1], 11 + 6 + 18);
  EXPECT_EQ(Info(3).cellWidth, 9);
  EXPECT_EQ(Info(3).cellHeight, 12);
}

TEST_F(SymbolsTest, SetFiveIsSetNine) {
  Load(5, 0x81, 0x77, 0x41, Ext(9, 16, 1), Bytes(18, 0));
  EXPECT_GT(Used(9), 0);
  EXPECT_EQ(Used(5), 0);
  EXPECT_NE(Info(9).offsets[0][0], 0);
  EXPECT_EQ(IsGlyphDefined(5, 0x41), 1);
  SetCharSet(0x77);
  EXPECT_EQ(DrawingSession().charSet, 9);
  SetCharSet(0x78);   // no such set: host text
  EXPECT_EQ(DrawingSession().charSet, 0);
}

TEST_F(SymbolsTest, ClearingLoads) {
  Load(2, 0x01, 0x55, 0x41, {}, Bytes(18, 0));
  // LCID 0xFF clears the set and stores nothing.
  Header(2, 7 + 18, 0x01, 0xFF, 0x41);
  EXPECT_EQ(Used(2), 0);
  EXPECT_EQ(Info(2).offsets[0][0], 0);
  EXPECT_EQ(IsGlyphDefined(2, 0x41), 0);
  // The replace flag clears a set holding the first code.
  Load(3, 0x01, 0x55, 0x42, {}, Bytes(18, 0));
  Header(3, 7 + 18, 0x01, 0x55, 0x42, 1);
  EXPECT_EQ(IsGlyphDefined(3, 0x42), 0);
  EXPECT_EQ(Used(3), 11);
  // A restart only rewinds the used length.
  Load(2, 0x01, 0x55, 0x41, {}, Bytes(18, 0));
  Header(0x4002, 7 + 18, 0x01, 0x55, 0x41);
  EXPECT_EQ(Used(2), 11);
}

TEST_F(SymbolsTest, WhatTheHostSendsIsBounded) {
  // Sets outside 2 to 11, short headers and bodies before any header
  // store nothing.
  for (int set : {0, 1, 12, 15}) Header(set, 25, 0x01, 0x55, 0x41);
  EXPECT_EQ(grSymbols.lastSet, 0);
  Body(Bytes(18, 0xFF));
  for (int set = 2; set < kSymbolSetCount; ++set) EXPECT_EQ(Used(set), 0) << set;
  uint8_t shortHeader[6] = {0, 0, 0, 0, 0, 25};
  GrDft3179G(GRC_LOAD_SYMBOLS, 0, 2, 6, shortHeader);
  EXPECT_EQ(Used(2), 0);

  // A body larger than the set's block is not stored, nor indexed: the
  // glyphs loaded before stay.
  Load(2, 0x01, 0x55, 0x41, {}, Bytes(18, 0));
  const uint16_t before = Used(2);
  Header(2, 7 + 9000, 0x01, 0x55, 0x41);
  Body(Bytes(9000, 0));
  EXPECT_EQ(Used(2), before + 11);
  EXPECT_EQ(Info(2).offsets[0][0], 11);
  EXPECT_EQ(Info(2).offsets[0][1], 0);

  // Glyphs past 0xFF are not indexed; nothing beyond the index changes.
  ClearSymbolSet(2);
  ClearSymbolSet(3);
  Load(2, 0x01, 0x55, 0xFE, {}, Bytes(18 * 5, 0));
  EXPECT_EQ(Info(2).offsets[0][0xFE - 0x41], 11);
  EXPECT_EQ(Info(2).offsets[0][0xFF - 0x41], 29);
  for (int i = 0; i < kGlyphCodes; ++i) EXPECT_EQ(Info(3).present[i], 0);
  EXPECT_EQ(Info(2).offsets[1][0], 0);
  // Glyphs below 0x41 are dropped, the next ones keep their places.
  ClearSymbolSet(2);
  Load(2, 0x01, 0x55, 0x3F, {}, Bytes(18 * 3, 0));
  EXPECT_EQ(Info(2).offsets[0][0], 11 + 36);

  // Cells as large as a byte allows stay inside the scratch buffers.
  Load(2, 0x03, 0x55, 0x41, {}, Bytes(18, 0xFF));
  for (int size : {255, 300, 1}) {
    GrPrintChar(0x900, 0, 0, 0x01, 2, static_cast<int16_t>(size), static_cast<int16_t>(size));
    GrPrintChar(0x900, 0, 0, 0x01, 9, static_cast<int16_t>(size), static_cast<int16_t>(size));
  }
  // Character sets the store does not hold draw a blank cell.
  EXPECT_EQ(Cell(12, 0x01), Rows("0000", 16));
  EXPECT_EQ(ClearSymbolSet(1), 0);
  EXPECT_EQ(ClearSymbolSet(12), 0);
}

TEST_F(SymbolsTest, CellsOfTheTwoGlyphTypes) {
  Bytes leftColumn(18, 0);
  leftColumn[0] = leftColumn[1] = 0xFF;
  Load(2, 0x01, 0x55, 0x41, {}, leftColumn);
  EXPECT_EQ(Cell(2, 0x01), Rows("8000", 16));
  Load(3, 0x03, 0x56, 0x41, {}, Bytes(18, 0xFF));
  EXPECT_EQ(Cell(3, 0x01), Rows("ff80", 16));
  // Code 0x40 and 0 are blank; a code without a glyph is blank.
  EXPECT_EQ(Cell(3, 0x00), Rows("0000", 16));
  EXPECT_EQ(Cell(3, 0x02), Rows("0000", 16));
  // 9 x 16 into 18 x 32 doubles every row and column.
  Bytes corner(18, 0);
  corner[0] = 0x80;
  Load(3, 0x03, 0x56, 0x42, {}, corner);
  EXPECT_EQ(Cell(3, 0x02, 18, 32), "c0000000/c0000000/" + Rows("00000000", 30));
  // 9 narrowed to 8 drops the ninth column.
  EXPECT_EQ(Cell(3, 0x01, 8, 16), Rows("ff00", 16));
}

TEST_F(SymbolsTest, ColourSetDrawsItsPlanes) {
  Bytes glyph(18, 0);
  glyph[0] = 0x80;   // pixel (0, 0)
  Load(8, 0x83, 0x88, 0x41, Ext(9, 16, 1), glyph);
  grLib.cellWidth = 9;
  grLib.cellHeight = 16;
  draw.Clear();
  uint8_t text = 0x01;
  GrDispString(0x900, 0, 0, &text, 1, 8, 0);
  auto pixels = draw.Matching("SetPixel");
  ASSERT_EQ(pixels.size(), 9u * 16u);
  EXPECT_EQ(pixels[0], "SetPixel 0 0 " + RgbText(kColourTable[4]));
  EXPECT_EQ(pixels[1], "SetPixel 1 0 " + RgbText(kColourTable[0]));
  // The pattern glyph of the set: plane 1 expanded, two more planes.
  PatternGlyph g{};
  ASSERT_TRUE(GetPatternGlyph(0x41, &g));
  EXPECT_EQ(g.plane1[0], 0x80);
  EXPECT_NE(g.plane2, nullptr);
  EXPECT_EQ(g.height, 16);
  // A glyph the set lacks: its planes clear.
  ASSERT_TRUE(GetPatternGlyph(0x42, &g));
  for (const uint8_t* plane : {g.plane1, g.plane2, g.plane3})
    for (int i = 0; i < 32; ++i) EXPECT_EQ(plane[i], 0) << i;
  EXPECT_FALSE(GetPatternGlyph(0x20, &g));
  EXPECT_TRUE(PatternSymbolSetDefined());
}

TEST_F(SymbolsTest, PatternGlyphsOfNarrowCellsAreByteRows) {
  Load(10, 0x80, 0x90, 0x41, Ext(8, 8, 0), {1, 2, 3, 4, 5, 6, 7, 8});
  PatternGlyph g{};
  ASSERT_TRUE(GetPatternGlyph(0x41, &g));
  EXPECT_EQ(g.plane2, nullptr);
  EXPECT_EQ(g.height, 12);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(g.plane1[2 * r], r + 1);
  EXPECT_EQ(g.plane1[16], 0);
}

TEST_F(SymbolsTest, PatternTheSetLacksIsBuiltFromClearPlanes) {
  // One plane: the background colour; three planes: black.
  const std::string one = "SetMonoBrush 9 12 " + Rows("0000", 12);
  std::string black = "SetColourBrush 9 16 ";
  for (int i = 0; i < 9 * 16; ++i) black += (i ? "," : "") + RgbText(0);
  struct Case {
    int set;
    uint8_t flags;
    Bytes ext, glyph;
    std::string brush;
  } cases[] = {
      {10, 0x80, Ext(8, 8, 0), Bytes(8, 0xFF), one},
      {8, 0x83, Ext(9, 16, 1), Bytes(18, 0xFF), black},
  };
  for (const Case& c : cases) {
    Load(c.set, c.flags, 0x90, 0x41, c.ext, c.glyph);
    // An area filled with pattern symbol 0x42.
    auto area = Cat({{0x0A, 2, 0x28, 0x42, 0x68, 0x80}, Points(0xC1, {{0, 0}, {10, 0}, {0, 10}}),
                     {0x60, 0}});
    auto calls = Run(area, {"SetMonoBrush", "SetColourBrush", "SetTextColour",
                                             "SetBkColour"});
    const auto brush = std::find(calls.begin(), calls.end(), c.brush);
    ASSERT_NE(brush, calls.end()) << c.set << ": " << ::testing::PrintToString(calls);
    if (c.set == 10) {
      ASSERT_GE(brush - calls.begin(), 2);
      EXPECT_EQ(brush[-2], "SetBkColour " + RgbText(kColourTable[ColourIndexOf(2)]));
      EXPECT_EQ(brush[-1], "SetTextColour " + RgbText(kColourTable[0]));
    }
  }
}

TEST_F(SymbolsTest, LargeCellsStretchTheirRows) {
  Bytes glyph(2 * 20, 0);
  glyph[0] = 0xC0;   // row 0: pixels 0 and 1
  Load(2, 0x82, 0x55, 0x41, Ext(16, 20, 0), glyph);
  draw.Clear();
  uint8_t text = 0x01;
  GrDispString(0x900, 30, 100, &text, 1, 2, 0);
  auto s = draw.Matching("StretchMono");
  ASSERT_EQ(s.size(), 1u);
  int th = 20 * grLib.currentHeight / grLib.areaHeight + 1;
  int tw = 16 * grLib.currentWidth / grLib.areaWidth + 1;
  EXPECT_EQ(s[0], "StretchMono 30 " + std::to_string(100 - th) + " " + std::to_string(tw) + " " +
                      std::to_string(th) + " 16 20 00cc0020 c000/" + Rows("0000", 19));
}

TEST_F(SymbolsTest, StringOrdersDrawCellsFromTheTopOrTheBaseline) {
  // A string order at device (30, 100), one character a cell, in the
  // symbol set its local id selects.
  auto text = [&](uint8_t lcid) {
    Bytes o = Points(0xC3, {{30, 100}});
    o[1] = 6;
    o.insert(o.end(), {0x41, 0x41});
    return Cat({{0x38, lcid, 0x39, 2}, Words(0x33, {10, 16}), o});
  };
  Load(3, 0x03, 0x60, 0x41, {}, Bytes(18, 0xFF));
  auto small = Run(text(0x60), {"BlitMono"});
  ASSERT_EQ(small.size(), 4u);   // two blits a cell
  auto starts = [](const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; };
  EXPECT_TRUE(starts(small[1], "BlitMono 30 " + std::to_string(100 - grLib.cellHeight) + " "))
      << small[1];
  EXPECT_TRUE(starts(small[3], "BlitMono 40 ")) << small[3];
  // Cells larger than 9 x 16 stand on the baseline point.
  Load(2, 0x82, 0x61, 0x41, Ext(16, 20, 0), Bytes(40, 0xFF));
  auto large = Run(text(0x61), {"StretchMono"});
  ASSERT_EQ(large.size(), 2u);
  int th = 20 * grLib.currentHeight / grLib.areaHeight + 1;
  EXPECT_TRUE(starts(large[0], "StretchMono 30 " + std::to_string(100 - th) + " ")) << large[0];
}

TEST_F(SymbolsTest, DefinitionInTheOrderStream) {
  // Control order class 3 code 1: one type-3 glyph for set 2.
  Bytes def = {0, 7 + 18, 0x06, 0x03, 0x44, 0x41, 0x02};
  def.insert(def.end(), 18, 0xFF);
  Bytes order = {0x02, static_cast<uint8_t>(2 + def.size()), 3, 1};
  order.insert(order.end(), def.begin(), def.end());
  Run(order, {});
  EXPECT_EQ(Info(2).offsets[0][0], 11);
  EXPECT_EQ(Used(2), 11 + 18);
  EXPECT_EQ(Info(2).localId, 0x44);
  EXPECT_EQ(Cell(2, 0x01), Rows("ff80", 16));
  // One that would not fit the set's free space is dropped whole, and
  // the orders after it are read as orders.
  grLib.symbolSets[2].used = 8180;
  order[6] = 0x42;
  Bytes two = order;
  two.insert(two.end(), {0x0A, 0x02});
  Run(two, {});
  EXPECT_EQ(Used(2), 8180);
  EXPECT_EQ(Info(2).offsets[0][1], 0);
  EXPECT_EQ(DrawingSession().colour, 2);
}

}  // namespace
}  // namespace gr

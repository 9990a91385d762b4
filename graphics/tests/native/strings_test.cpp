// Character strings: the stroke grid, advances, the string orders in the
// three precisions, the labels and the attribute setters.
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "gr_strings.h"

namespace gr {
namespace {

class StringsTest : public DrawingTest {
 protected:
  // A string order at a device point: 0xC3, length, x, y, text.
  std::vector<uint8_t> Text(int x, int deviceY, const std::string& text) const {
    std::vector<uint8_t> v = Points(0xC3, {{x, deviceY}});
    v[1] = static_cast<uint8_t>(4 + text.size());
    v.insert(v.end(), text.begin(), text.end());
    return v;
  }
  static std::vector<uint8_t> Precision(uint8_t p) { return {0x39, p}; }
  // Set character cell: width, height in graphics units.
  static std::vector<uint8_t> Cell(int w, int h) { return Words(0x33, {w, h}); }
  // The grid of a box at the session's attributes.
  static void Box(int16_t bw, int16_t bh) {
    ComputeCharMetrics();
    SetStrokeBox(bw, bh);
  }
};

TEST_F(StringsTest, StrokeGridOffsetsForWorkedBoxSizes) {
  struct Case {
    int16_t bw, bh;
    std::vector<int> x, y;
  } cases[] = {
      {8, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {16, 24, {0, 2, 4, 6, 8, 10, 12, 14, 16}, {0, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}},
      {10, 15, {0, 1, 2, 4, 5, 6, 8, 9, 10}, {0, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15}},
  };
  SetCharAngle(1, 0);
  for (const Case& c : cases) {
    Box(c.bw, c.bh);
    for (int i = 0; i < kStrokeColumns; ++i)
      for (int j = 0; j < kStrokeRows; ++j) {
        EXPECT_EQ(grString.grid.x[i][j], c.x[i]) << c.bw << " col " << i;
        EXPECT_EQ(grString.grid.y[i][j], c.y[j]) << c.bh << " row " << j;
      }
  }
}

TEST_F(StringsTest, ShearAndAngleTurnTheGrid) {
  // Shear (1, 2): each point moves right by trunc(y / 2).
  SetCharAngle(1, 0);
  SetCharShear(1, 2);
  Box(8, 12);
  for (int j = 0; j < kStrokeRows; ++j) {
    int y = j == 0 ? 0 : j + 1;
    EXPECT_EQ(grString.grid.x[3][j], 3 + y / 2);
    EXPECT_EQ(grString.grid.y[3][j], y);
  }
  // A shear with no height is no shear (and divides by nothing).
  SetCharShear(5, 0);
  EXPECT_EQ(DrawingCharAttributes().shearFlag, 0);
  Box(8, 12);
  EXPECT_EQ(grString.grid.x[3][12], 3);
  // A quarter turn: (x, y) becomes (-y, x).
  SetCharAngle(0, 1);
  EXPECT_EQ(DrawingCharAttributes().angleClass, 1);
  Box(8, 12);
  EXPECT_EQ(grString.grid.x[2][5], -6);
  EXPECT_EQ(grString.grid.y[2][5], 2);
  // (-1, 0) takes the general path with cos -1.
  SetCharAngle(-1, 0);
  EXPECT_EQ(DrawingCharAttributes().angleClass, 2);
  Box(8, 12);
  EXPECT_EQ(grString.cosine, -1.0);
  EXPECT_EQ(grString.grid.x[2][5], -2);
  EXPECT_EQ(grString.grid.y[2][5], -6);
}

TEST_F(StringsTest, AdvanceAndGlyphOffsetByDirection) {
  struct Case {
    uint8_t direction;
    int ax, ay;          // advance of one character, graphics units
    int boxX, boxY;      // glyph offset of the stroke box
  } cases[] = {{0, 10, 0, 0, 0}, {1, -10, 0, -10, 0}, {2, 0, 20, 0, 0}, {3, 0, -20, 0, 20}};
  for (const Case& c : cases) {
    SetCharAngle(1, 0);
    SetCharCell(10, 20, 0, 0, 0);
    SetCharDirection(c.direction);
    grLib.currentX = 100;
    grLib.currentY = 200;
    ComputeCharMetrics();
    int16_t x, y;
    AdvanceCharPosition(&x, &y, 0);
    EXPECT_EQ(x, 100 + c.ax) << int(c.direction);
    EXPECT_EQ(y, 200 + c.ay) << int(c.direction);
    SetStrokeBox(10, 20);
    EXPECT_EQ(grString.grid.offsetX, c.boxX) << int(c.direction);
    EXPECT_EQ(grString.grid.offsetY, c.boxY) << int(c.direction);
  }
}

TEST_F(StringsTest, FractionalCellAdvancesWithoutAccumulatingRounding) {
  // Fraction format 1, fraction 128: half a unit more, 3.5 a character.
  SetCharCell(3, 10, 128, 0, 1);
  grLib.currentX = 0;
  grLib.currentY = 0;
  ComputeCharMetrics();
  const int expected[] = {3, 7, 10, 14};
  for (int i = 0; i < 4; ++i) {
    int16_t x, y;
    AdvanceCharPosition(&x, &y, i);
    EXPECT_EQ(x, expected[i]) << i;
  }
}

TEST_F(StringsTest, StrokeADrawsItsLinesAtTheBox) {
  auto calls = Run(Cat({Precision(3), Cell(8, 12), Text(100, 200, "A")}), {"LineTo"});
  // Grid point (c, r) is at (100 + c, 200 - (r + 1)).
  EXPECT_EQ(calls, (std::vector<std::string>{"LineTo 101 192", "LineTo 104 189", "LineTo 107 192",
                                             "LineTo 107 196", "LineTo 107 193"}));
}

TEST_F(StringsTest, PrecisionsDrawByStringByCharacterOrByStroke) {
  // Precision 1: one font call at the top-left corner of the text.
  auto font = Run(Cat({Precision(1), Text(50, 100, "Hi")}), {"FontText"});
  ASSERT_EQ(font.size(), 1u);
  EXPECT_EQ(font[0], "FontText 50 " + std::to_string(100 - grLib.cellHeight) + " " +
                         std::to_string(grLib.cellWidth) + " " + std::to_string(grLib.cellHeight) +
                         " \"Hi\"");
  // Precision 2: one call per character, one cell apart.
  auto chars = Run(Cat({Precision(2), Cell(10, 12), Text(50, 100, "Hi")}), {"FontText"});
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[1].substr(0, 12), "FontText 60 ");
  // Stroke: a character without strokes leaves only its gap.
  auto stroke = Run(Cat({Precision(3), Cell(8, 12), Text(50, 100, " .")}), {"LineTo", "FontText"});
  EXPECT_TRUE(stroke.empty());
  auto dot = Run(Cat({Precision(3), Cell(8, 12), Text(50, 100, " .")}), {"SetPixel"});
  ASSERT_FALSE(dot.empty());
  EXPECT_EQ(dot[0].substr(0, 16), "SetPixel 62 95 #");
}

TEST_F(StringsTest, SharedGridFollowsTheSessionAndTheBox) {
  // Two sessions with their own cells, each drawing after the other: the
  // shared grid is rebuilt for each though neither one's attributes
  // changed since its last string.
  Setup(1, 640, 480);
  SetWindow(0, 640, 0, static_cast<int16_t>(top));
  auto session1 = [&]() {
    grLib.commandSession = 1;
    Command(GRC_DRAWING, 1, 0, 0);
    draw.Clear();
    Orders(1, Cat({{0x39, 3}, Text(100, 200, "A")}));
    auto calls = Drawn({"LineTo"});
    Command(GRC_DRAWING, 1, 1, 0);
    return calls.empty() ? std::string() : calls[0];
  };
  grLib.drawingSession = 1;
  SetCharCell(16, 24, 0, 0, 0);
  EXPECT_EQ(session1(), "LineTo 102 185");
  auto first = Run(Cat({Precision(3), Cell(8, 12), Text(100, 200, "A")}), {"LineTo"});
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], "LineTo 101 192");
  EXPECT_EQ(session1(), "LineTo 102 185");
  // A new window scale makes a new box for the same attributes.
  grLib.commandSession = 0;
  grLib.drawingSession = 0;
  SetWindow(0, 320, 0, static_cast<int16_t>(top / 2));
  auto scaled = Run(Text(50, 400, "A"), {"LineTo"});
  ASSERT_FALSE(scaled.empty());
  EXPECT_EQ(scaled[0].substr(0, 11), "LineTo 102 ");
}

TEST_F(StringsTest, StrokeTextKeepsTheLineTypeAndWidth) {
  Run(Cat({{0x18, 2}, {0x19, 2}, Precision(3), Text(10, 100, "A")}), {});
  EXPECT_EQ(DrawingState().lineStyle, kPenStyleMap[2]);
  EXPECT_EQ(DrawingState().widthCode, 1);
}

TEST_F(StringsTest, StrokeTextAfterABeginSegmentPutsBackTheLinesInForce) {
  // The segment stores the defaults (dotted, thick) and puts solid and
  // thin in force; the line after the string is drawn solid and thin.
  grDefaults.lineType = 1;
  grDefaults.lineWidth = 2;
  auto calls = Run(Cat({{0x70, 0}, Precision(3), Text(10, 100, "A"), Points(0xC1, {{0, 5}, {9, 5}})}),
                   {"Polyline", "SetPixel"});
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "Polyline 2 0,5 9,5");
  EXPECT_EQ(DrawingState().penDrawn, 1);
  EXPECT_EQ(DrawingState().widthCode, 0);
}

TEST_F(StringsTest, LabelTurnsNeutralTextBlack) {
  // Another colour is left alone, and the label is kept once seen.
  Run(Cat({{0x0A, 2}, Text(10, 100, "==Output== x")}), {});
  EXPECT_EQ(grString.labelFlag, 1);
  EXPECT_EQ(DrawingState().colourIndex, ColourIndexOf(2));
  EXPECT_EQ(grDevice.mix, 0);
  auto calls = Run(Cat({{0x0A, 7}, Text(10, 100, "later")}), {"SetTextColour"});
  EXPECT_EQ(DrawingState().colourIndex, ColourIndexOf(8));
  EXPECT_EQ(grDevice.mix, 2);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "SetTextColour #000000");
  // Text that only starts like a label sets nothing.
  grString.labelFlag = 0;
  CheckStringLabel(reinterpret_cast<const uint8_t*>("==Graph"));
  EXPECT_EQ(grString.labelFlag, 0);
  CheckStringLabel(reinterpret_cast<const uint8_t*>("==Graphics=="));
  EXPECT_EQ(grString.labelFlag, 1);
}

TEST_F(StringsTest, StrokeFontGlyphsStayOnTheGrid) {
  const uint8_t kA[] = {8, 12, 0xFE, 1, 3, 1, 7, 4, 10, 7, 7, 7, 3, 0xFE, 1, 6, 7, 6, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(StrokeGlyph('A'), StrokeGlyph('A') + sizeof kA),
            std::vector<uint8_t>(kA, kA + sizeof kA));
  int drawn = 0;
  for (int code = 0; code < 256; ++code) {
    const uint8_t* g = StrokeGlyph(static_cast<uint8_t>(code));
    bool empty = code <= 0x20 || code == 0x7F || (code >= 0x9B && code <= 0xA0) ||
                 code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90;
    if (empty) {
      EXPECT_EQ(g[2], kStrokeEnd) << code;
      continue;
    }
    EXPECT_EQ(g[0], 8) << code;
    EXPECT_EQ(g[1], 12) << code;
    ASSERT_EQ(g[2], kStrokeMove) << "glyph " << code << " starts with a line";
    const uint8_t* p = g + 2;
    int n = 0;
    for (; *p != kStrokeEnd && n < 400; ++n) {
      if (*p == kStrokeMove) ++p;
      EXPECT_LT(p[0], 8) << code;
      EXPECT_LT(p[1], kStrokeRows) << code;
      p += 2;
    }
    EXPECT_EQ(*p, kStrokeEnd) << code;
    ++drawn;
  }
  EXPECT_EQ(drawn, 256 - 33 - 1 - 6 - 4);
}

}  // namespace
}  // namespace gr

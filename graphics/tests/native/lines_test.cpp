// Line orders, patterned lines and markers as drawing calls.
#include <string>
#include <vector>

#include "drawing_fixture.h"

namespace gr {
namespace {

class LinesTest : public DrawingTest {
 protected:
  // The pixels a patterned line set, as "x,y".
  std::vector<std::string> Pixels(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> out;
    for (const std::string& c : Run(bytes, {"SetPixel"})) {
      int x, y;
      std::sscanf(c.c_str(), "SetPixel %d %d", &x, &y);
      out.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    return out;
  }
  using V = std::vector<std::string>;
};

TEST_F(LinesTest, SolidLines) {
  struct Case {
    std::vector<uint8_t> order;
    V calls;
  } cases[] = {
      // a repeated point is stored once
      {Points(0xC1, {{10, 10}, {10, 10}, {20, 10}}), {"Polyline 2 10,10 20,10"}},
      // no points: one pixel at the current position
      {Cat({Points(0x21, {{7, 8}}), {0x81, 0}}), {"SetPixel 7 8 #ffffff"}},
      // 0x81 starts at the current position; trailing bytes are dropped
      {Cat({Points(0x21, {{1, 2}}), {0x81, 7, 0, 3, 0x01, 0xC7, 9, 9, 9}}),
       {"Polyline 2 1,2 3,6"}},
      // relative: offsets in graphics units, y upwards; one odd byte dropped
      {{0xE1, 7, 0, 10, 0x01, 0xC3, 5, 0, 0xFE},
       {"Polyline 2 10,10 15,10"}},
      {{0xE1, 8, 0, 10, 0x01, 0xC3, 5, 0, 0, 0xFB},
       {"Polyline 3 10,10 15,10 15,15"}},
  };
  ASSERT_EQ(Y(10), 0x1C3);
  for (const Case& c : cases)
    EXPECT_EQ(Run(c.order, {"Polyline", "SetPixel", "LineTo"}), c.calls) << int(c.order[0]);
}

TEST_F(LinesTest, LineTypeOneIsOnePixelOnTwoOff) {
  EXPECT_EQ(Pixels(Cat({{0x18, 1}, Points(0xC1, {{0, 5}, {9, 5}})})),
            (V{"0,5", "1,5", "4,5", "7,5", "9,5"}));
  // A patterned line without a second point draws nothing.
  EXPECT_EQ(Pixels(Cat({{0x18, 1}, Points(0xC1, {{0, 5}})})), V{});
}

TEST_F(LinesTest, DashesRunOnAcrossVerticesAndStartAfreshPerOrder) {
  auto corner = Cat({{0x18, 1}, Points(0xC1, {{0, 5}, {2, 5}, {2, 9}})});
  V expected = {"0,5", "1,5", "2,5", "2,5", "2,7", "2,9"};
  EXPECT_EQ(Pixels(corner), expected);
  EXPECT_EQ(Pixels(Cat({corner, corner})),
            (V{"0,5", "1,5", "2,5", "2,5", "2,7", "2,9", "0,5", "1,5", "2,5", "2,5", "2,7", "2,9"}));
}

TEST_F(LinesTest, WidePatternedLinesPlotPixelPairs) {
  EXPECT_EQ(Pixels(Cat({{0x18, 2, 0x19, 2}, Points(0xC1, {{0, 5}, {1, 5}})})),
            (V{"0,4", "0,5", "1,4", "1,5", "1,4", "1,5"}));
  EXPECT_EQ(Pixels(Cat({{0x18, 2, 0x19, 2}, Points(0xC1, {{5, 0}, {5, 1}})})),
            (V{"4,0", "5,0", "4,1", "5,1", "4,1", "5,1"}));
  // The repeated point is not stored: one point, nothing drawn.
  EXPECT_EQ(Pixels(Cat({{0x18, 2, 0x19, 2}, Points(0xC1, {{5, 5}, {5, 5}})})), V{});
}

TEST_F(LinesTest, MarkersAtTheirPoints) {
  // Symbol 9 is one pixel at the marker point in the default cell.
  EXPECT_EQ(Run(Cat({{0x29, 9}, Points(0xC2, {{100, 100}})}), {"LineTo", "SetPixel"}),
            V{"SetPixel 100 100 #ffffff"});
  // The default symbol, a diagonal cross of two strokes about the point.
  EXPECT_EQ(Run(Cat({{0x29, 0}, Points(0xC2, {{100, 100}})}), {"MoveTo", "LineTo"}),
            (V{"MoveTo 98 98", "LineTo 102 102", "MoveTo 98 102", "LineTo 102 98"}));
  // 0x82 without points: one marker at the current position; symbols out of
  // range are ignored.
  auto calls = Run(Cat({{0x29, 9, 0x29, 11}, Points(0x21, {{5, 6}}), {0x82, 0}}), {"SetPixel"});
  EXPECT_EQ(calls, V{"SetPixel 5 6 #ffffff"});
  // 0xC2 with two points: one at each, the current position at the last.
  EXPECT_EQ(Run(Cat({{0x29, 9}, Points(0xC2, {{1, 2}, {3, 4}})}), {"SetPixel"}),
            (V{"SetPixel 1 2 #ffffff", "SetPixel 3 4 #ffffff"}));
  EXPECT_EQ(grLib.currentY, Y(4));
}

TEST_F(LinesTest, MarkerCellScalesTheSymbol) {
  // A 16 x 16 cell doubles the square of symbol 4: corners 4 pixels out
  // become 8.
  auto calls = Run(Cat({{0x29, 4}, Words(0x37, {16, 16}), Points(0xC2, {{50, 50}})}),
                   {"MoveTo", "LineTo"});
  EXPECT_EQ(calls.front(), "MoveTo 46 54");
  EXPECT_EQ(calls[1], "LineTo 46 46");
}

TEST_F(LinesTest, NothingDrawnOutsideABatchButThePositionMoves) {
  Orders(0, Points(0xC1, {{1, 1}, {9, 9}}));
  EXPECT_EQ(grLib.currentX, 9);
  EXPECT_EQ(grLib.pointCount, 0);
  EXPECT_FALSE(draw.InBatch());
}

}  // namespace
}  // namespace gr

// Areas: the fill of the collected outline, sub-polygons, the boundary
// with its recorded attribute changes, and the bounds of both lists.
#include <string>
#include <vector>

#include "drawing_fixture.h"

namespace gr {
namespace {

using V = std::vector<std::string>;

// Holds the outline and the call filter that the table of fill cases shares.
class AreasTest : public DrawingTest {
 protected:
  // The fifth point repeats the first, so the outline is already closed and is expected back with
  // 5 points; the open outline of 3 points comes back with 4.
  std::vector<uint8_t> Square() const {
    return Points(0xC1, {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
  }
  // SetRop2 is kept along with the shapes because it shows which mode each polygon is drawn in,
  // and so tells a two-pass fill from a single pass.
  const V kShapes = {"Polygon", "PolyPolygon", "Polyline", "SetRop2"};
};

// In these cases begin area with 0xC0 yields the boundary polyline as well as the fill, while 0x80
// and 0x00 yield the fill alone. The cases share one fixture, so attributes set by one would reach
// the next.
TEST_F(AreasTest, FillAndBoundary) {
  // Recorded shapes give the point count first, then the points; polygon and polyline use the same
  // form.
  const std::string square = "5 10,10 20,10 20,20 10,20 10,10";
  struct Case {
    const char* name;
    std::vector<uint8_t> orders;
    V calls;
  } cases[] = {
      {"with boundary", Cat({{0x68, 0xC0}, Square(), {0x60, 0}}),
       {"SetRop2 9", "Polygon " + square, "SetRop2 15", "Polygon " + square, "SetRop2 13",
        "Polyline " + square}},
      {"flags 0 begin one without boundary", Cat({{0x68, 0x00}, Square(), {0x60, 0}}),
       {"SetRop2 9", "Polygon " + square, "SetRop2 15", "Polygon " + square, "SetRop2 13"}},
      {"an open outline is closed",
       Cat({{0x68, 0x80}, Points(0xC1, {{10, 10}, {20, 10}, {20, 20}}), {0x60, 0}}),
       {"SetRop2 9", "Polygon 4 10,10 20,10 20,20 10,10", "SetRop2 15",
        "Polygon 4 10,10 20,10 20,20 10,10", "SetRop2 13"}},
      {"background mix 2: one pass", Cat({{0x0D, 2, 0x68, 0x80}, Square(), {0x60, 0}}),
       {"Polygon " + square, "SetRop2 13"}},
      {"two sub-polygons",
       Cat({{0x68, 0xC0}, Square(), Points(0xC1, {{30, 30}, {40, 30}, {40, 40}, {30, 30}}),
            {0x60, 0}}),
       {"PolyPolygon 2 5 4 | 10,10 20,10 20,20 10,20 10,10 30,30 40,30 40,40 30,30",
        "Polyline " + square, "Polyline 4 30,30 40,30 40,40 30,30"}},
      {"pattern 15: no fill, the boundary still",
       Cat({{0x28, 15, 0x68, 0xC0}, Square(), {0x60, 0}}), {"Polyline " + square}},
      {"begin area 0x40 ends the area in hand",
       Cat({{0x68, 0x80}, Square(), {0x68, 0x40}}),
       {"SetRop2 9", "Polygon " + square, "SetRop2 15", "Polygon " + square, "SetRop2 13"}},
      {"end area without begin", {0x60, 0}, {}},
      {"a second begin drops the first outline",
       Cat({{0x68, 0x80}, Points(0xC1, {{1, 1}, {5, 5}}), {0x68, 0x80}, Square(), {0x60, 0}}),
       {"SetRop2 9", "Polygon " + square, "SetRop2 15", "Polygon " + square, "SetRop2 13"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.orders, kShapes), c.calls) << c.name;
    // Puts back pattern 16 and background mix 0. Without this, the pattern 15 case would leave the
    // following cases with no fill, and mix 2 would reduce their two passes to one.
    Orders(0, {0x28, 16, 0x0D, 0});
  }
}

// Colour 2 is in force at begin area and 4 is ordered halfway round. The fill must keep the first
// colour, while the boundary splits into two runs at the change.
TEST_F(AreasTest, ColourChangeInsideTheAreaColoursOnlyTheBoundary) {
  auto calls = Run(Cat({{0x0A, 2, 0x68, 0xC0},
                        Points(0xC1, {{10, 10}, {20, 10}, {20, 20}}),
                        {0x0A, 4},
                        Points(0xC1, {{20, 20}, {10, 20}, {10, 10}}),
                        {0x60, 0}}),
                   {"SetMonoBrush", "SetTextColour", "SetPen", "Polyline"});
  // The brush is made in the colour of begin area.
  auto brush = std::find_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("SetMonoBrush", 0) == 0; });
  // Stops the test here if no brush was made, since the next line steps back from this iterator.
  ASSERT_NE(brush, calls.end());
  EXPECT_EQ(*(brush - 1), "SetTextColour #ff0000");
  // Each polyline is paired with the latest pen set before it, which gives the colour that run was
  // drawn in.
  V runs;
  std::string pen;
  for (const std::string& c : calls) {
    if (c.rfind("SetPen", 0) == 0) pen = c;
    if (c.rfind("Polyline", 0) == 0) runs.push_back(pen + " | " + c);
  }
  // Both runs hold 20,20, the point where the colour changed, so the boundary has no gap there.
  EXPECT_EQ(runs, (V{"SetPen 0 1 #ff0000 | Polyline 3 10,10 20,10 20,20",
                     "SetPen 0 1 #00ff00 | Polyline 3 20,20 10,20 10,10"}));
  // After the area the colour of the order is in force.
  EXPECT_EQ(Run(Points(0xC1, {{1, 1}, {2, 2}}), {"SetPen"}).back(), "SetPen 0 1 #00ff00");
}

// Colours 2 and 3 alternate, so each of the 150 orders is a real change, and the list is expected
// to stand at its limit afterwards.
TEST_F(AreasTest, ChangeListStopsAtItsEndAndTheOutlineIsStillDrawn) {
  std::vector<uint8_t> orders = {0x68, 0xC0};
  for (int i = 0; i < 150; ++i) {
    auto colour = std::vector<uint8_t>{0x0A, static_cast<uint8_t>(2 + i % 2)};
    orders = Cat({orders, colour, Points(0xC1, {{i, 10}, {i, 20}})});
  }
  orders = Cat({orders, {0x60, 0}});
  auto lines = Run(orders, {"Polyline"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(DrawingState().changeCount, kAreaChangeEntries);
  // The last run reaches the point that closes the outline.
  const std::string& last = lines.back();
  // The text after the last space is the final point. The outline began at 0,10 with i = 0, so
  // ending there shows it was closed although the list had filled up.
  EXPECT_EQ(last.substr(last.rfind(' ') + 1), "0,10") << last;
}

// 80 orders of 60 points make 4800, more than the 4096 that the polygon is expected to hold.
TEST_F(AreasTest, OutlineBeyondThePointBufferIsClosedWithWhatItHas) {
  std::vector<uint8_t> orders = {0x68, 0x80};
  for (int order = 0; order < 80; ++order) {
    // The length byte counts operand bytes: 60 points of 4 bytes are 240.
    std::vector<uint8_t> line = {0xC1, 240};
    for (int i = 0; i < 60; ++i) {
      int x = order * 4 + i % 3, y = 100 + i;
      int wy = Y(y);
      // Coordinates go in high byte first; x reaches 79 * 4 + 2 = 318, so it needs both bytes.
      line.insert(line.end(), {static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x),
                               static_cast<uint8_t>(wy >> 8), static_cast<uint8_t>(wy)});
    }
    orders = Cat({orders, line});
  }
  orders = Cat({orders, {0x60, 0}});
  // Batches of at most 4096 bytes, as the emulator sends them.
  Command(GRC_DRAWING, 0, 0, 0);
  // Forgets the calls recorded while drawing was opened, leaving those the orders make.
  draw.Clear();
  // The cuts ignore order boundaries. After the 2 bytes of begin area each order takes 242, so the
  // seventeenth runs from 3874 to 4116 and is split at 4000; the rest of it arrives with the next
  // batch.
  for (size_t at = 0; at < orders.size(); at += 4000)
    Orders(0, std::vector<uint8_t>(orders.begin() + at,
                                   orders.begin() + std::min(orders.size(), at + 4000)));
  auto polygons = draw.Matching("Polygon ");
  Command(GRC_DRAWING, 0, 1, 0);
  // Two polygons, because the default background mix fills in two passes.
  ASSERT_EQ(polygons.size(), 2u);
  // The count of 4096 includes the closing point: 0,100 occurs once in the input, as the very
  // first point, so finding it at the end shows that the last place went to closing the outline.
  EXPECT_EQ(polygons[0].substr(0, 13), "Polygon 4096 ");
  EXPECT_EQ(polygons[0].substr(polygons[0].rfind(' ') + 1), "0,100");
}

}  // namespace
}  // namespace gr

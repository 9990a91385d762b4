// Arcs, full arcs and fillets as the points they draw.
#include <cmath>
#include <string>
#include <vector>

#include "arc_walk.h"
#include "drawing_fixture.h"

namespace gr {
namespace {

struct P {
  int x, y;
};

class ArcsTest : public DrawingTest {
 protected:
  // The points of the one polyline an arc drew.
  std::vector<P> Polyline(const std::vector<uint8_t>& orders) {
    auto calls = Run(orders, {"Polyline"});
    std::vector<P> out;
    if (calls.size() != 1) return out;
    std::string text = calls[0].substr(calls[0].find(' ', 9) + 1);
    for (size_t at = 0; at < text.size();) {
      P p;
      std::sscanf(text.c_str() + at, "%d,%d", &p.x, &p.y);
      out.push_back(p);
      size_t next = text.find(' ', at);
      at = next == std::string::npos ? text.size() : next + 1;
    }
    return out;
  }
  // Every device point the lines of the orders ended at, with the moves.
  std::vector<std::string> Strokes(const std::vector<uint8_t>& orders) {
    return Run(orders, {"MoveTo", "LineTo"});
  }
};

TEST_F(ArcsTest, DefaultParametersDrawACircleClockwiseThroughTheRight) {
  // Centre (200, 200) on the device, radius 100.
  auto points = Polyline(Points(0xC6, {{200, 100}, {300, 200}, {200, 300}}));
  ASSERT_GT(points.size(), 10u);
  EXPECT_EQ(grArc.n, 6);
  EXPECT_EQ(points.front().x, 200);
  EXPECT_EQ(points.front().y, 100);
  EXPECT_EQ(points.back().x, 200);
  EXPECT_EQ(points.back().y, 300);
  for (const P& p : points) {
    double r = std::hypot(p.x - 200, p.y - 200);
    EXPECT_NEAR(r, 100, 1.5) << p.x << "," << p.y;
    EXPECT_GE(p.x, 200);   // the right half
  }
  // The current position is the last point.
  EXPECT_EQ(grLib.currentX, 200);
  EXPECT_EQ(grLib.currentY, Y(300));
}

TEST_F(ArcsTest, ArcAtTheCurrentPositionCanGoTheOtherWay) {
  // From the top through the left to the bottom: counter-clockwise.
  auto points = Polyline(Cat({Points(0x21, {{200, 100}}), Points(0x86, {{100, 200}, {200, 300}})}));
  ASSERT_GT(points.size(), 10u);
  for (const P& p : points) {
    EXPECT_NEAR(std::hypot(p.x - 200, p.y - 200), 100, 1.5);
    EXPECT_LE(p.x, 200);
  }
}

TEST_F(ArcsTest, DegenerateArcsAreDrawnAsTheirLines) {
  struct Case {
    const char* name;
    std::vector<uint8_t> order;
    const char* end;
  } cases[] = {
      {"collinear", Points(0xC6, {{10, 10}, {50, 50}, {90, 90}}), "LineTo 90 90"},
      {"vertical", Points(0xC6, {{10, 10}, {10, 50}, {10, 90}}), "LineTo 10 90"},
      {"first equals second", Points(0xC6, {{10, 10}, {10, 10}, {90, 90}}), "LineTo 90 90"},
  };
  for (const Case& c : cases) {
    auto calls = Strokes(c.order);
    ASSERT_GE(calls.size(), 4u) << c.name;
    EXPECT_EQ(calls[0], "MoveTo 10 10") << c.name;
    EXPECT_EQ(calls.back(), c.end) << c.name;
    EXPECT_EQ(draw.Count("Polyline"), 0) << c.name;
  }
  // Nearly collinear points put the centre beyond the coordinates.
  auto calls = Strokes(Points(0xC6, {{0, 10}, {300, 11}, {600, 10}}));
  EXPECT_EQ(calls.back(), "LineTo 600 10");
}

TEST_F(ArcsTest, ChordCountFollowsTheParameters) {
  struct Case {
    int p;
    int n;
  } cases[] = {{100, 6}, {2000, 45}, {0, 6}};
  for (const Case& c : cases) {
    Orders(0, Words(0x22, {c.p, c.p, 0, 0}));
    Run(Points(0xC6, {{200, 100}, {300, 200}, {200, 300}}), {});
    EXPECT_EQ(grArc.n, c.n) << c.p;
  }
}

TEST_F(ArcsTest, FullArcs) {
  Orders(0, Words(0x22, {100, 50, 0, 0}));
  // Multiplier 0: nothing.
  EXPECT_TRUE(Strokes(Cat({Points(0x21, {{300, 200}}), Words(0x87, {0x0000})})).empty());
  // Multiplier 1.5 of 100 by 50: the symmetric ellipse of axes 150 and 75,
  // from a move to the left end and back to it.
  auto calls = Strokes(Cat({Points(0x21, {{300, 200}}), Words(0x87, {0x0105})}));
  ASSERT_GT(calls.size(), 40u);
  EXPECT_EQ(calls.front(), "MoveTo 300 275");
  for (const std::string& c : calls) {
    int x, y;
    std::sscanf(c.c_str() + c.find(' ') + 1, "%d %d", &x, &y);
    double e = std::pow((x - 300) / 150.0, 2) + std::pow((y - 200) / 75.0, 2);
    EXPECT_NEAR(e, 1.0, 0.05) << c;
  }
  EXPECT_EQ(grLib.currentX, 300);
  // Skewed parameters: two clockwise halves, both on the ellipse's path.
  Orders(0, Words(0x22, {100, 100, 30, 0}));
  auto halves = Run(Words(0xC7, {300, Y(200), 0x0100}), {"Polyline"});
  EXPECT_EQ(halves.size(), 2u);
}

TEST_F(ArcsTest, FullArcInAnAreaContinuesTheOutline) {
  Orders(0, Words(0x22, {100, 100, 30, 0}));
  Command(GRC_DRAWING, 0, 0, 0);
  Orders(0, Cat({{0x68, 0x80}, Words(0xC7, {300, Y(200), 0x0100})}));
  uint16_t collected = grLib.pointCount;
  Orders(0, {0x60, 0});
  Command(GRC_DRAWING, 0, 1, 0);
  // One move, then lines: a single closed polygon.
  EXPECT_GT(collected, 20);
  EXPECT_EQ(draw.Count("PolyPolygon"), 0);
  EXPECT_EQ(draw.Count("Polygon "), 2);
}

TEST_F(ArcsTest, FilletIsOneCubicOfTwentyFourChords) {
  auto calls = Run(Points(0xC5, {{0, 0}, {100, 0}, {100, 100}}), {"LineTo"});
  ASSERT_EQ(calls.size(), 24u);
  EXPECT_EQ(calls.back(), "LineTo 100 100");
  // Control points (50, 0) and (100, 50): the first chord heads along x.
  EXPECT_EQ(calls.front(), "LineTo 6 0");
  EXPECT_EQ(grLib.currentX, 0);
  EXPECT_EQ(grLib.currentY, Y(0));
  // One point after the start: the straight line.
  EXPECT_EQ(Run(Points(0xC5, {{0, 0}, {40, 30}}), {"LineTo"}),
            (std::vector<std::string>{"LineTo 40 30"}));
}

}  // namespace
}  // namespace gr

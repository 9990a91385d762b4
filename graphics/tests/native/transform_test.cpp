// The window-to-device transform: worked values, rounding, zero extents.
#include <cmath>
#include <cstring>

#include "gr_fixture.h"
#include "gr_transform.h"

namespace gr {
namespace {

class TransformTest : public GrFixture {
 protected:
  // The device size the transform copies, then a window.
  void Device(int16_t w, int16_t h) {
    grLib.currentWidth = w;
    grLib.currentHeight = h;
  }
  std::pair<int, int> Map(int16_t x, int16_t y) {
    int16_t dx, dy;
    WorldToDevice(x, y, &dx, &dy);
    return {dx, dy};
  }
};

}  // namespace

TEST(RoundDiv, RoundsHalfAwayAsTheDivisorSays) {
  struct Case {
    int32_t a;
    int16_t b;
    int expect;
  } cases[] = {{3, 2, 2},   {-3, 2, -1},      {-13, 5, -3},       {4, 3, 2},
               {258480, 719, 359 + 1}, {0, 7, 0}, {-1, 719, 0},  {5, 0, 0},
               {INT32_MIN, -1, 0 /* wraps to 16 bits */}};
  for (const Case& c : cases) EXPECT_EQ(RoundDiv(c.a, c.b), c.expect) << c.a << " / " << c.b;
}

TEST_F(TransformTest, WorkedValues) {
  struct Case {
    int16_t devW, devH, left, right, bottom, top;
    int16_t x, y;
    std::pair<int, int> expect;
  } cases[] = {
      // equal sizes: plain offsets
      {640, 350, -320, 320, -175, 175, 0, 0, {320, 175}},
      {640, 350, -320, 320, -175, 175, -320, 175, {0, 0}},
      {640, 350, -320, 320, -175, 175, -321, 0, {-1, 175}},   // -1 stays -1
      // 720 by 384 on the default area's window
      {720, 384, -360, 359, -192, 191, 359, 0, {720, 384 - 192}},
      {720, 384, -360, 359, -192, 191, -360, -192, {0, 384}},
  };
  for (const Case& c : cases) {
    Device(c.devW, c.devH);
    SetWindow(c.left, c.right, c.bottom, c.top);
    SetViewport(0, 100, 0, 100);
    EXPECT_EQ(Map(c.x, c.y), c.expect) << c.x << "," << c.y << " on " << c.devW;
  }
}

TEST_F(TransformTest, MinusOneBecomesZeroOnlyWhenSizesDiffer) {
  // 100 pixels for a window of 200 units: -2 maps to -1 before the offset
  // of 0, which gives 0.
  Device(100, 100);
  SetWindow(0, 200, 0, 200);
  SetViewport(0, 100, 0, 100);
  EXPECT_EQ(Map(-2, 0).first, 0);
  EXPECT_EQ(Map(-4, 0).first, -2);
}

TEST_F(TransformTest, FloatMappingWithFourByteCoordinates) {
  Device(150, 100);
  SetWindow(0, 100, 0, 100);   // scale x 1.5, offset 0
  grTransform.coordSize = 4;
  EXPECT_FLOAT_EQ(grTransform.scaleX, 1.5f);
  EXPECT_EQ(Map(10, 0).first, 15);
  EXPECT_EQ(Map(11, 0).first, 17);   // 16.5 + 0.5 truncated
  grTransform.coordSize = 2;
}

TEST_F(TransformTest, GraphicsAreaAndPackedViewport) {
  Device(720, 384);
  SetGraphicsArea(720, 384);
  const GraphicsTransform& t = grTransform;
  EXPECT_EQ((std::vector<int>{t.windowLeft, t.windowRight, t.windowBottom, t.windowTop}),
            (std::vector<int>{-360, 359, -192, 191}));
  EXPECT_EQ((std::vector<int>{t.viewLeft, t.viewRight, t.viewBottom, t.viewTop}),
            (std::vector<int>{0, 100, 0, 100}));
  // odd sizes shift arithmetically
  SetGraphicsArea(-7, 5);
  EXPECT_EQ((std::vector<int>{t.windowLeft, t.windowRight, t.windowBottom, t.windowTop}),
            (std::vector<int>{4, -5, -2, 1}));
  // a packed bound: signed high byte low, unsigned low byte high
  SetViewportPacked(0xF650, 100);
  EXPECT_EQ((std::vector<int>{t.viewLeft, t.viewRight}), (std::vector<int>{-10, 80}));
}

TEST_F(TransformTest, ZeroExtentsAreIgnored) {
  Device(720, 384);
  SetWindow(-360, 359, -192, 191);
  SetViewport(0, 100, 0, 100);
  const GraphicsTransform before = grTransform;
  SetWindow(5, 5, -10, 10);
  SetWindow(-10, 10, 3, 3);
  SetViewport(50, 50, 0, 100);
  SetViewport(0, 100, 20, 20);
  SetGraphicsArea(0, 384);
  SetGraphicsArea(720, 0);
  EXPECT_EQ(std::memcmp(&before, &grTransform, sizeof before), 0);
  EXPECT_TRUE(std::isfinite(grTransform.scaleX) && std::isfinite(grTransform.scaleY));
  // the command keeps the area too
  Command(GRC_AREA_SIZE, 0, 0, 100);
  EXPECT_EQ(grLib.areaWidth, 720);
  EXPECT_EQ(grLib.areaHeight, 384);
}

TEST_F(TransformTest, ExtremeValuesStayDefined) {
  // a huge viewport on a large device: quotients beyond 16 bits wrap, and
  // no float beyond the integer range is converted unchecked
  Device(32767, 32767);
  SetWindow(-32768, 32767, -1, 1);
  SetViewport(-32768, 32767, -32768, 32767);
  int16_t dx, dy;
  WorldToDevice(32767, -32768, &dx, &dy);
  grTransform.coordSize = 4;
  WorldToDevice(32767, -32768, &dx, &dy);
  int16_t w, h;
  ScaleSize(32767, 32767, &w, &h);
  grTransform.coordSize = 2;
  EXPECT_EQ(TruncToInt32(NAN), 0);
  EXPECT_EQ(TruncToInt32(1e20f), INT32_MAX);
  EXPECT_EQ(TruncToInt32(-1e20f), INT32_MIN);
  EXPECT_EQ(TruncToInt32(-2.7f), -2);
}

TEST_F(TransformTest, ResetGraphicsStateEndsWithTheAreaWindowAfterSetup) {
  grLib.currentX = 7;
  grLib.startX = 3.5f;
  Setup(0, 640, 480);
  EXPECT_EQ(grLib.currentX, 0);
  EXPECT_EQ(grLib.startX, 0.0f);
  EXPECT_EQ(grTransform.windowLeft, -360);
  EXPECT_EQ(grTransform.windowTop, 191);
  EXPECT_EQ(grTransform.deviceRight, 640);
  EXPECT_EQ(grTransform.deviceTop, 480 - 19);
}

}  // namespace gr

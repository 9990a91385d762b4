// Attribute, control and segment orders and the defaults record.
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "gr_orders.h"

namespace gr {
namespace {

class AttributesTest : public DrawingTest {
 protected:
  void TearDown() override {
    grReader.stopFlag = 0;
    grTransform.coordSize = 2;
    DrawingTest::TearDown();
  }
  void Defaults(std::vector<uint8_t> record) {
    GrDft3179G(GRC_DEFAULT_ATTRS, 0, 0, 0, record.data());
  }
};

TEST_F(AttributesTest, OrderValuesBroughtIntoRange) {
  struct Case {
    std::vector<uint8_t> order;
    uint8_t GraphicsSession::*field;
    int value;
  } cases[] = {
      {{0x26, 2, 0xFF, 7}, &GraphicsSession::colour, 17},
      {{0x26, 2, 0xFF, 8}, &GraphicsSession::colour, 18},
      {{0x26, 2, 0x00, 7}, &GraphicsSession::colour, 7},
      {{0x26, 2, 0xFF, 0}, &GraphicsSession::colour, 7},
      {{0x26, 0}, &GraphicsSession::colour, 7},          // no operands: the default
      {{0x4A, 3}, &GraphicsSession::colour, 3},
      {{0x18, 9}, &GraphicsSession::lineType, 7},
      {{0x58, 0}, &GraphicsSession::lineType, 7},
      {{0x18, 4}, &GraphicsSession::lineType, 4},
      {{0x19, 0xFF}, &GraphicsSession::lineWidth, 1},
      {{0x59, 2}, &GraphicsSession::lineWidth, 2},
      {{0x19, 200}, &GraphicsSession::lineWidth, 1},
      {{0x28, 0}, &GraphicsSession::patternSymbol, 16},
      {{0x39, 0}, &GraphicsSession::charPrecision, 1},
      {{0x79, 3}, &GraphicsSession::charPrecision, 3},
  };
  for (const Case& c : cases) {
    Orders(0, c.order);
    EXPECT_EQ(grSessions[0].*c.field, c.value) << int(c.order[0]) << " " << int(c.order[1]);
  }
}

TEST_F(AttributesTest, PatternSymbolsSelectFillModes) {
  struct Case {
    std::vector<uint8_t> orders;
    int index;
  } cases[] = {
      {{0x09, 40}, 0},          // 17 to 64 count as 0: solid
      {{0x09, 15}, 15},         // no fill
      {{0x09, 3}, 3},
      {{0x09, 16}, 0},
      {{0x09, 70}, 5},          // no symbol set: table pattern 70 - 65
      {{0x09, 97}, 0},          // 32: past the table, (32 & 15) = 0
      {{0x09, 90}, 9},
  };
  for (const Case& c : cases) {
    Orders(0, c.orders);
    EXPECT_EQ(DrawingState().patternIndex, c.index) << int(c.orders[1]);
    EXPECT_EQ(DrawingState().glyphFlag, 0);
  }
}

TEST_F(AttributesTest, DefaultsRecord) {
  Defaults({0x00, 0x80, 0x00, 0x80, 0xFF, 0x08});
  EXPECT_EQ(grDefaults.colour, 18);
  Defaults({0x00, 0x80, 0x00, 0x00});
  EXPECT_EQ(grDefaults.colour, 7);
  Defaults({0x00, 0x30, 0x00, 0x80, 3, 2});
  EXPECT_EQ(grDefaults.mix, 3);
  EXPECT_EQ(grDefaults.backgroundMix, 2);
  Defaults({0x01, 0x40, 0x00, 0x80, 5});
  EXPECT_EQ(grDefaults.lineWidth, 5);
  Defaults({0x01, 0xC0, 0x00, 0x80, 3, 2});
  EXPECT_EQ(grDefaults.lineType, 3);
  EXPECT_EQ(grDefaults.lineWidth, 2);
  // Stepped-over values of the marker group before the symbol.
  Defaults({0x03, 0x59, 0x00, 0x80, 9, 9, 9, 9, 9, 9, 4});
  EXPECT_EQ(grDefaults.markerSymbol, 4);
  Defaults({0x04, 0x09, 0x00, 0x80, 9, 12});
  EXPECT_EQ(grDefaults.patternSymbol, 12);
  Defaults({0x04, 0x01, 0x00, 0x00});
  EXPECT_EQ(grDefaults.patternSymbol, 16);
  // The current attributes stay until an order asks for a default.
  EXPECT_EQ(grSessions[0].lineType, 0);
  Orders(0, {0x18, 0});
  EXPECT_EQ(grSessions[0].lineType, 3);
}

TEST_F(AttributesTest, ControlSubOrders) {
  Orders(0, {0x02, 0x03, 0x02, 0x0C, 0x04});
  EXPECT_EQ(grDefaults.mix, 4);
  Orders(0, {0x02, 0x03, 0x02, 0x19, 0x07});
  EXPECT_EQ(grDefaults.lineWidth, 2);
  Orders(0, {0x02, 0x05, 0x02, 0x26, 0x02, 0xFF, 0x07});
  EXPECT_EQ(grDefaults.colour, 17);
  Orders(0, {0x02, 0x07, 0x02, 0x34, 0x04, 0x00, 0x05, 0xFF, 0xFE});
  EXPECT_EQ(grDefaults.charAngleX, 5);
  EXPECT_EQ(grDefaults.charAngleY, -2);
  // A nested length past the order reads what the order holds, then 0.
  Orders(0, {0x02, 0x07, 0x02, 0x35, 0xF0, 0x00, 0x09, 0x00, 0x03});
  EXPECT_EQ(grDefaults.charShearX, 9);
  EXPECT_EQ(grDefaults.charShearY, 3);
  // Window 0x32: all four bounds flagged.
  Orders(0, {0x02, 0x0D, 0x02, 0x32, 0x0A, 0x00, 0x3C, 0xFF, 0x00, 0x01, 0x00, 0xFF, 0x80,
             0x00, 0x80});
  EXPECT_EQ(grTransform.windowLeft, -256);
  EXPECT_EQ(grTransform.windowRight, 256);
  EXPECT_EQ(grTransform.windowBottom, -128);
  EXPECT_EQ(grTransform.windowTop, 128);
  // Three of the four flags leave the window.
  Orders(0, {0x02, 0x0B, 0x02, 0x32, 0x08, 0x00, 0x38, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03});
  EXPECT_EQ(grTransform.windowLeft, -256);
}

TEST_F(AttributesTest, CoordinateSizeFourStopsTheInterpreter) {
  Orders(0, {0x02, 0x03, 0x02, 0x0E, 0x00});
  EXPECT_EQ(grReader.stopFlag, 0);
  Orders(0, {0x02, 0x03, 0x02, 0x0E, 0x80, 0x0A, 0x02});
  EXPECT_EQ(grReader.stopFlag, 1);
  EXPECT_EQ(grSessions[0].colour, 1);
  // Every later batch sets the colour and drops the line.
  auto calls = Run(Cat({{0x0A, 2}, Points(0xC1, {{1, 1}, {5, 5}})}), {"Polyline"});
  EXPECT_EQ(grSessions[0].colour, 2);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AttributesTest, SegmentsStartFromTheDefaults) {
  Orders(0, {0x02, 0x07, 0x80, 0x01, 0x04, 0x00, 0x0C, 0xFF, 0xF0});   // start position
  Orders(0, {0x0A, 2, 0x18, 3, 0x19, 2, 0x09, 5});
  Orders(0, {0x70, 0});
  GraphicsSession& s = grSessions[0];
  EXPECT_EQ(grLib.currentX, 12);
  EXPECT_EQ(grLib.currentY, -16);
  EXPECT_EQ(s.colour, 0);
  EXPECT_EQ(s.patternSymbol, 16);
  EXPECT_EQ(s.lineType, 7);
  EXPECT_EQ(s.lineWidth, 1);
  EXPECT_EQ(DrawingState().colourIndex, 3);   // colour 0: green
  EXPECT_EQ(DrawingState().widthCode, 0);
  // A second begin without an end resets nothing.
  Orders(0, {0x0A, 2, 0x21, 4, 0, 1, 0, 1, 0x70, 0});
  EXPECT_EQ(s.colour, 2);
  EXPECT_EQ(grLib.currentX, 1);
  Orders(0, {0x71, 0, 0x70, 0});
  EXPECT_EQ(s.colour, 0);
  EXPECT_EQ(grLib.currentX, 12);
}

TEST_F(AttributesTest, SkippedOrdersLeaveTheStreamInStep) {
  // Model transform, comment, fractional width, segment characteristics,
  // unused two-byte orders, then a line.
  auto calls = Run(Cat({{0x24, 4, 1, 2, 3, 4, 0x01, 2, 0xC1, 0xC1, 0x11, 1, 9, 0x04, 0,
                         0x3E, 0xC1, 0x3B, 0xC1, 0x08, 0xC1, 0x64, 1, 0xC1},
                        Points(0xC1, {{1, 1}, {5, 1}})}),
                   {"Polyline"});
  EXPECT_EQ(calls, std::vector<std::string>{"Polyline 2 1,1 5,1"});
}

}  // namespace
}  // namespace gr

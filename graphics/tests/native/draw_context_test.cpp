// The drawing batch, colours, mixes and pens as the orders set them.
#include <string>
#include <vector>

#include "drawing_fixture.h"

namespace gr {
namespace {

// Checks what reaches the device when a batch opens, when orders change colour, mix, line type or
// width, and when the batch closes. The orders mostly go through Run, which opens a batch, clears
// the recorder, sends the bytes and keeps only calls with the given prefixes. Pens are looked at
// after a line order, and the last SetPen counts. Attributes live in the session and outlast a
// batch, so one case can affect the next unless it is reset.
class DrawContextTest : public DrawingTest {};

TEST_F(DrawContextTest, BatchSetsUpTheContextAndGivesItBack) {
  Command(GRC_SCROLL, 0, 5, 7);
  Command(GRC_DRAWING, 0, 0, 0);
  Command(GRC_DRAWING, 0, 1, 0);
  // The whole sequence is compared, so an added, missing or reordered call fails. The originals
  // are taken before the first change, and the origin -5 -7 from the scroll returns to 0 0 before
  // the batch ends.
  EXPECT_EQ(draw.Joined(),
            "BeginBatch 0 256 0; TakeDcOriginals; SetWindowOrigin -5 -7; SetPen 0 1 #ffffff; "
            "SetPolyFillMode 1; SetRop2 13; SetBkColour #000000; SetTextColour #ffffff; "
            "SelectCurrentPen; SetTextColour #ffffff; SetBkColour #000000; "
            "SetMonoBrush 8 8 0000/0000/0000/0000/0000/0000/0000/0000; "
            "SetWindowOrigin 0 0; ReleaseObjects; PutBackDcOriginals; SetBkTransparent 0; "
            "EndBatch 0");
  // A context handed in stays its owner's.
  draw.Clear();
  Command(GRC_DRAWING, 0, 0, 0x777);
  Command(GRC_DRAWING, 0, 1, 0x777);
  // 1911 is the handed-in 0x777, while 256 is still the session window 0x100. EndBatch carries 1
  // for a context from outside and 0 for the batch's own.
  EXPECT_EQ(draw.Matching("BeginBatch"), std::vector<std::string>{"BeginBatch 0 256 1911"});
  EXPECT_EQ(draw.Matching("EndBatch"), std::vector<std::string>{"EndBatch 1"});
}

TEST_F(DrawContextTest, NoBatchOnASessionWithoutAWindow) {
  Setup(3, 640, 480);
  // The fixture gave session 3 the window 0x103, so it has to be taken away first.
  Command(GRC_SET_WINDOW, 3, 0);
  draw.Clear();
  Command(GRC_DRAWING, 3, 0, 0);
  EXPECT_FALSE(draw.InBatch());
  Command(GRC_DRAWING, 3, 1, 0);
  EXPECT_EQ(draw.Count("BeginBatch"), 0);
  EXPECT_EQ(draw.Count("EndBatch"), 0);
  // A context handed in is drawn on all the same.
  Command(GRC_DRAWING, 3, 0, 0x555);
  EXPECT_TRUE(draw.InBatch());
  Command(GRC_DRAWING, 3, 1, 0x555);
}

TEST_F(DrawContextTest, BatchLeftOpenIsClosedBeforeTheNext) {
  Command(GRC_DRAWING, 0, 0, 0);
  Command(GRC_DRAWING, 0, 0, 0);
  Command(GRC_DRAWING, 0, 1, 0);
  EXPECT_EQ(draw.Count("BeginBatch"), 2);
  // One end comes from the second begin closing the first batch, the other from the explicit end.
  EXPECT_EQ(draw.Count("EndBatch"), 2);
  EXPECT_FALSE(draw.InBatch());
}

TEST_F(DrawContextTest, ColourNumbersGiveTableColours) {
  struct Case {
    std::vector<uint8_t> order;
    const char* pen;
  } cases[] = {
      {{0x0A, 0}, "#ffffff"},                 // 0: the default colour 7
      {{0x0A, 2}, "#ff0000"},
      {{0x0A, 4}, "#00ff00"},                 // green as colour 0 gives
      {{0x0A, 8}, "#000000"},
      {{0x0A, 16}, "#808000"},
      {{0x26, 2, 0xFF, 7}, "#ffffff"},        // neutral (17)
      {{0x26, 2, 0xFF, 8}, "#000000"},        // background (18)
      {{0x26, 2, 0x00, 7}, "#ffffff"},
      {{0x0A, 19}, "#ffffff"},                // past the map: the default
      {{0x0A, 200}, "#ffffff"},
  };
  for (const Case& c : cases) {
    auto calls = Run(Cat({c.order, Points(0xC1, {{1, 1}, {5, 1}})}), {"SetPen"});
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::string("SetPen 0 1 ") + c.pen) << int(c.order[1]);
  }
  // A default colour past the map falls back to neutral.
  Orders(0, {0x02, 0x05, 0x02, 0x26, 0x02, 0x00, 0x02});
  // Colour 0 follows the changed default: with default 2 it gives red where the table above gave
  // white.
  auto red = Run(Cat({{0x0A, 0}, Points(0xC1, {{1, 1}, {5, 1}})}), {"SetPen"});
  EXPECT_EQ(red.back(), "SetPen 0 1 #ff0000");
  Orders(0, {0x02, 0x05, 0x02, 0x26, 0x02, 0x00, 0x63});
  // Both steps miss: colour 0x63 = 99 is past the map, and so is the default it falls back to,
  // which leaves neutral.
  auto neutral = Run(Cat({{0x0A, 0x63}, Points(0xC1, {{1, 1}, {5, 1}})}), {"SetPen"});
  EXPECT_EQ(neutral.back(), "SetPen 0 1 #ffffff");
}

TEST_F(DrawContextTest, MixesGiveRasterOperations) {
  struct Case {
    uint8_t mix;
    std::string rop;
  } cases[] = {{1, "SetRop2 15"}, {2, "SetRop2 13"}, {3, "SetRop2 15"}, {4, "SetRop2 7"},
               {5, "SetRop2 13"}, {0, "SetRop2 13"}};
  for (const Case& c : cases) {
    auto calls = Run({0x0C, c.mix}, {"SetRop2"});
    // Exactly one call is expected: inside an open batch the mix order acts on the device at once,
    // with nothing drawn. Numbers 0 and 5 end up at the same operation as 2.
    EXPECT_EQ(calls, std::vector<std::string>{c.rop}) << int(c.mix);
  }
  // The mix is kept for the next batch, and set without a batch.
  Orders(0, {0x0C, 4});
  Command(GRC_DRAWING, 0, 0, 0);
  // The mix order ran with no batch open, so this call can only come from the set-up of the new
  // batch.
  EXPECT_EQ(draw.Matching("SetRop2").back(), "SetRop2 7");
  Command(GRC_DRAWING, 0, 1, 0);
}

TEST_F(DrawContextTest, LineTypesAndWidthsGivePens) {
  struct Case {
    std::vector<uint8_t> attribute;
    const char* pen;
  } cases[] = {
      {{0x18, 0}, "SetPen 0 1"},   // the default, 7: solid
      {{0x18, 7}, "SetPen 0 1"},
      {{0x18, 8}, "SetPen 5 1"},   // invisible
      {{0x18, 9}, "SetPen 0 1"},   // above 8: 7
      {{0x19, 2}, "SetPen 0 2"},
      {{0x19, 1}, "SetPen 0 1"},
      {{0x19, 0}, "SetPen 0 1"},
      {{0x19, 0xFF}, "SetPen 0 1"},
      {{0x19, 200}, "SetPen 0 1"},
  };
  for (const Case& c : cases) {
    auto calls = Run(Cat({c.attribute, Points(0xC1, {{1, 1}, {5, 1}})}), {"SetPen"});
    EXPECT_EQ(calls.back().substr(0, 10), c.pen) << int(c.attribute[0]) << " " << int(c.attribute[1]);
    Orders(0, {0x18, 7, 0x19, 1});
  }
  // The width byte is signed however it reaches the setter: a default of
  // 200 that a segment applies is thin, as the order's 200 is.
  for (uint8_t width : {uint8_t{200}, uint8_t{0x80}}) {
    SetLineWidth(width);
    EXPECT_EQ(DrawingState().widthCode, 0) << int(width);
  }
  SetLineWidth(127);
  EXPECT_EQ(DrawingState().widthCode, 1);
}

TEST_F(DrawContextTest, PositionsAndCellSizeCarryFromBatchToBatch) {
  Command(GRC_DRAWING, 0, 0, 0);
  Orders(0, Points(0x21, {{30, 40}}));
  Command(GRC_DRAWING, 0, 1, 0);
  // Clearing the shared position proves that the next batch takes 30,40 from the session;
  // otherwise the line would start at 0,0.
  grLib.currentX = grLib.currentY = 0;
  int16_t cell = grLib.cellHeight;
  grLib.cellHeight = 99;
  grSessions[0].saved.cellHeight = 0;   // a zero cell is not brought back
  auto calls = Run(Points(0x81, {{60, 40}}), {"Polyline"});
  EXPECT_EQ(calls, std::vector<std::string>{"Polyline 2 30,40 60,40"});
  EXPECT_EQ(grLib.cellHeight, 99);
  grLib.cellHeight = cell;
}

}  // namespace
}  // namespace gr

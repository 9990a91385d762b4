// The drawing primitives of text and symbol cells: font text, glyph blits
// and three-plane cells.
#include <string>
#include <vector>

#include "drawing_fixture.h"

namespace gr {
namespace {

using V = std::vector<std::string>;

class TextPrimitivesTest : public DrawingTest {
 protected:
  void Open() {
    Command(GRC_DRAWING, 0, 0, 0);
    draw.Clear();
  }
  void Close() { Command(GRC_DRAWING, 0, 1, 0); }
};

TEST_F(TextPrimitivesTest, FontTextInTheCurrentColourNotInsideAreas) {
  const uint8_t text[] = {'A', 'b', 'c'};
  DrawFontText(5, 5, text, 9, 15, 3);   // no batch: nothing
  EXPECT_TRUE(draw.calls.empty());
  Open();
  Orders(0, {0x0A, 2});
  draw.Clear();
  DrawFontText(-4, 7, text, 0x109, 0x10F, 3);
  EXPECT_EQ(draw.Joined(), "SetBkTransparent 1; SetTextColour #ff0000; FontText 0 7 9 15 \"Abc\"");
  draw.Clear();
  Orders(0, {0x68, 0x80});
  DrawFontText(4, 7, text, 9, 15, 3);
  EXPECT_TRUE(draw.calls.empty());
  Orders(0, {0x60, 0x00});
  Close();
}

TEST_F(TextPrimitivesTest, GlyphBlitClearsThenPaints) {
  // A 12 x 2 glyph: rows of 2 bytes stay as they are.
  uint8_t bits[8] = {0xF0, 0x10, 0x0F, 0x20};
  Open();
  BlitGlyph(3, 4, bits, 12, 2, 2);
  EXPECT_EQ(draw.Matching("BlitMono"),
            (V{"BlitMono 3 4 12 2 008800c6 0fef/f0df", "BlitMono 3 4 12 2 00ee0086 f010/0f20"}));
  // A 5 x 2 glyph: rows of one byte widened to words; the reverse
  // attribute inverts it.
  uint8_t narrow[8] = {0xA8, 0x50};
  draw.Clear();
  grLib.displayAttribute = 0x70;
  BlitGlyph(0, 0, narrow, 5, 2, 2);
  grLib.displayAttribute = 0;
  EXPECT_EQ(draw.Matching("BlitMono").back(), "BlitMono 0 0 5 2 00ee0086 57ff/afff");
  Close();
}

TEST_F(TextPrimitivesTest, ColourCellSetsEveryPixelFromItsPlanes) {
  // 2 x 1: pixel 0 has planes 2 and 1 (red, blue: magenta), pixel 1 none.
  const uint8_t plane2[] = {0x80}, plane3[] = {0x00}, plane1[] = {0x80};
  Open();
  DrawColourCell(plane2, plane3, plane1, 10, 20, 2, 1);
  EXPECT_EQ(draw.Joined(), "SetPixel 10 20 #ff00ff; SetPixel 11 20 #000000");
  draw.Clear();
  const uint8_t word[] = {0x80, 0x00};   // one row of a whole 16-bit word
  StretchGlyphPlane(1, 2, word, 0x110, 8, 8, 1, kRopSrcPaint, 2);
  EXPECT_EQ(draw.Joined(), "SetTextColour #000000; SetBkColour #ff0000; "
                           "StretchMono 1 2 16 8 8 1 00ee0086 8000");
  Close();
}

}  // namespace
}  // namespace gr

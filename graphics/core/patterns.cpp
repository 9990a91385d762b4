// Fill patterns: the pattern table, the pattern of the session and the
// brush made from it.
#include <cstring>

#include "gr_char_calls.h"
#include "gr_colours.h"
#include "gr_draw.h"
#include "gr_drawing.h"

namespace gr {

// Keeps the session's fill pattern and makes the brush for it. SetPattern only records a table
// index or a glyph choice in the drawing state; SelectPatternBrush later turns that state into a
// brush, from a row of this table or from a glyph of the pattern set. In the table a 0 bit takes
// the text colour, so the all-zero pattern 0 is the solid fill. Text and background colours are
// set only while a batch is open.
const uint8_t kPatternTable[kPatternCount][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0x25, 0x4A, 0x94, 0x29, 0x25, 0x4A, 0x94, 0x29},
    {0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5, 0x5A, 0xA5},
    {0xB7, 0x3F, 0x7B, 0xF3, 0xB7, 0x3F, 0x7B, 0xF3},
    {0x77, 0xBB, 0x77, 0xBB, 0x77, 0xBB, 0x77, 0xBB},
    {0x7F, 0xF7, 0x7F, 0xF7, 0x7F, 0xF7, 0x7F, 0xF7},
    {0x7F, 0x7F, 0xF7, 0xF7, 0x7F, 0x7F, 0xF7, 0xF7},
    {0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF},
    {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77},
    {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF},
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},
    {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77},
    {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE},
    {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
};

namespace {

constexpr int kGlyphRows = 16;

// A three-plane glyph as colour pixels, 9 x 16, black where no plane is
// set; each plane ORs its primary in.
void BuildColourGlyph(const PatternGlyph& g, GrRgb* pixels) {
  // Listed to match the primaries beside it: plane 2 is red, plane 3 green and plane 1 blue, so a
  // pel set in planes 2 and 3 comes out yellow.
  const uint8_t* planes[3] = {g.plane2, g.plane3, g.plane1};
  const GrRgb primaries[3] = {MakeRgb(255, 0, 0), MakeRgb(0, 255, 0), MakeRgb(0, 0, 255)};
  // Cleared first because the planes are ORed in; rows below a short glyph stay black.
  for (int i = 0; i < 9 * kGlyphRows; ++i) pixels[i] = 0;
  int rows = g.height < kGlyphRows ? g.height : kGlyphRows;
  for (int p = 0; p < 3; ++p) {
    if (planes[p] == nullptr) continue;
    for (int r = 0; r < rows; ++r) {
      for (int x = 0; x < 8; ++x)
        if (planes[p][2 * r] & (0x80 >> x)) pixels[r * 9 + x] |= primaries[p];
      // A glyph row takes two bytes, and the ninth column is the top bit of the second.
      if (g.cellWidth == 9 && (planes[p][2 * r + 1] & 0x80)) pixels[r * 9 + 8] |= primaries[p];
    }
  }
}

}  // namespace

void SetPattern(uint8_t kind, uint8_t value) {
  DrawState& d = DrawingState();
  d.patternIndex = value;
  d.glyphFlag = 0;
  if (kind == 0) d.patternIndex = kNoFillPattern;
  if (kind == 1 || kind == 2) d.patternIndex = 0;
  // Rows 0 to 15 can be chosen by number; 16 and up fall back to the solid pattern.
  if (kind == 3 && d.patternIndex >= 16) d.patternIndex = 0;
  if (kind == 4) d.glyphFlag = 1;
}

// Returns 0 when there is nothing to fill with, else 1 with the brush set.
int SelectPatternBrush() {
  DrawState& d = DrawingState();
  GrDraw& draw = Draw();
  bool batch = draw.InBatch();
  PatternGlyph glyph{};
  if (d.glyphFlag != 0 && !GetPatternGlyph(static_cast<uint8_t>(d.patternIndex), &glyph)) {
    // Without a pattern set: a solid fill.
    d.glyphFlag = 0;
    // Written back to the state, so later calls go straight to the solid pattern until SetPattern
    // chooses again.
    d.patternIndex = 0;
  }
  if (d.glyphFlag == 0) {
    if (d.patternIndex == kNoFillPattern) return 0;
    const uint8_t* rows = kPatternTable[d.patternIndex < kPatternCount ? d.patternIndex : 0];
    uint8_t bits[16] = {};
    // Brush rows are two bytes apart, so the eight pattern bits go in the even bytes and the odd
    // ones stay 0.
    for (int r = 0; r < 8; ++r) bits[2 * r] = rows[r];
    if (batch) {
      draw.SetTextColour(kColourTable[d.colourIndex]);
      draw.SetBkColour(kColourTable[0]);
    }
    draw.SetMonoBrush(8, 8, bits);
    return 1;
  }
  int rows = glyph.height < kGlyphRows ? glyph.height : kGlyphRows;
  if (glyph.plane2 == nullptr || glyph.plane3 == nullptr) {
    d.glyphFlag = 1;
    if (batch) {
      // The reverse of the table patterns: in a glyph the set bits are the figure, so the drawing
      // colour goes in as the background.
      draw.SetBkColour(kColourTable[d.colourIndex]);
      draw.SetTextColour(kColourTable[d.bkColourIndex]);
    }
    uint8_t bits[2 * kGlyphRows] = {};
    std::memcpy(bits, glyph.plane1, 2 * rows);
    draw.SetMonoBrush(9, rows, bits);
  } else {
    // Still not 0, so the next call looks the glyph up again.
    d.glyphFlag = 0x80;
    GrRgb pixels[9 * kGlyphRows];
    BuildColourGlyph(glyph, pixels);
    draw.SetColourBrush(9, kGlyphRows, pixels);
  }
  return 1;
}

}  // namespace gr

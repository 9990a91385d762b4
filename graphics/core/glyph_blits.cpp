// Programmed-symbol cells put on the batch context: one-plane glyphs
// blitted, planes stretched, three-plane cells set pixel by pixel.
#include <vector>

#include "gr_char_calls.h"
#include "gr_colours.h"
#include "gr_draw.h"
#include "gr_drawing.h"
#include "gr_session.h"

namespace gr {

namespace {

const uint8_t kSymbolColourMap[8] = {0, 4, 3, 5, 2, 6, 7, 1};

}  // namespace

void BlitGlyph(int16_t x, int16_t y, uint8_t* bits, int16_t w, int16_t h,
               uint8_t set) {
  GrDraw& draw = Draw();
  w &= 0xFF;
  h &= 0xFF;
  if (bits == nullptr || w == 0 || h == 0) return;
  ScaleGlyphPlanes(bits, w, h, set);
  int rowBytes = (w + 7) / 8;
  int wordBytes = rowBytes;
  if (rowBytes % 2 != 0) {
    // Rows become whole 16-bit words, moved from the last to the first.
    wordBytes = rowBytes + 1;
    for (int r = h - 1; r >= 0; --r) {
      for (int b = rowBytes - 1; b >= 0; --b) bits[r * wordBytes + b] = bits[r * rowBytes + b];
      bits[r * wordBytes + rowBytes] = 0;
    }
  }
  int size = wordBytes * h;
  if (grLib.displayAttribute & 0x70)
    for (int i = 0; i < size; ++i) bits[i] = static_cast<uint8_t>(~bits[i]);
  if (!draw.InBatch()) return;
  std::vector<uint8_t> inverted(bits, bits + size);
  for (uint8_t& b : inverted) b = static_cast<uint8_t>(~b);
  GrRgb bk = draw.BkColour();
  GrRgb text = draw.TextColour();
  // Glyph pixels cleared first, then painted in the context's background
  // colour; the others ORed with its text colour.
  draw.SetBkColour(kColourTable[1]);
  draw.SetTextColour(kColourTable[0]);
  draw.BlitMono(x, y, w, h, inverted.data(), kRopSrcAnd);
  draw.SetBkColour(bk);
  draw.SetTextColour(text);
  draw.BlitMono(x, y, w, h, bits, kRopSrcPaint);
}

void StretchGlyphPlane(int16_t x, int16_t y, const uint8_t* bits, int16_t tw,
                       int16_t th, int16_t bw, int16_t bh, uint32_t rop,
                       uint16_t colour) {
  GrDraw& draw = Draw();
  if (!draw.InBatch() || bits == nullptr || bw <= 0 || bh <= 0) return;
  draw.SetTextColour(kColourTable[0]);
  draw.SetBkColour(kColourTable[colour % kColourTableSize]);
  draw.StretchMono(x, y, tw & 0xFF, th & 0xFF, bits, bw, bh, rop);
}

void DrawColourCell(const uint8_t* plane2, const uint8_t* plane3,
                    const uint8_t* plane1, int16_t x, int16_t y, int16_t w,
                    int16_t h) {
  GrDraw& draw = Draw();
  if (!draw.InBatch() || plane1 == nullptr || plane2 == nullptr || plane3 == nullptr) return;
  int rowBytes = (w + 7) / 8;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      int at = r * rowBytes + c / 8;
      uint8_t mask = static_cast<uint8_t>(0x80 >> (c % 8));
      int value = ((plane2[at] & mask) ? 4 : 0) + ((plane3[at] & mask) ? 2 : 0) +
                  ((plane1[at] & mask) ? 1 : 0);
      draw.SetPixel(x + c, y + r, kColourTable[kSymbolColourMap[value]]);
    }
  }
}

}  // namespace gr

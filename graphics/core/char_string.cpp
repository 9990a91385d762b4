// The character-string orders: the text read and translated, the labels
// that turn neutral text black, and the string drawn in the session's
// precision.
#include "gr_colours.h"
#include "gr_draw.h"
#include "gr_drawing.h"
#include "gr_hooks.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_strings.h"
#include "gr_symbols.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Reads a string order into a zero-terminated buffer, translating each byte for the session's
// character set, and draws it. Precision 1 draws the whole string from one device point; the
// others place each character separately in world units, as symbol or font text for precision 2
// and as strokes otherwise.
constexpr int kMaxStringChars = 255;

uint8_t TranslateChar(uint8_t set, uint8_t b) {
  if (set == 0) return grLib.hostCode[b];
  // Codes of set 1 are shifted down by 0x40 before the lookup, so 0xC1 reads entry 0x81; 0 stays
  // 0.
  if (set == 1) return grLib.hostCode[b == 0 ? 0 : static_cast<uint8_t>(b - 0x40)];
  return b;
}

bool NeutralLabelled() {
  return grString.labelFlag && DrawingSession().colour == 7 && grDevice.mix == 0;
}

bool SymbolSet(uint8_t set) { return set >= 2 && set <= 11; }

}  // namespace

void DrawCharString(int16_t x, int16_t y, const uint8_t* text, int16_t count) {
  if (text == nullptr) return;
  const uint8_t set = DrawingSession().charSet;
  const bool large = SymbolSet(set) && (SymbolCellWidth(set) > 9 || SymbolCellHeight(set) > 16);
  // Text and small cells move by one cell height, so y = 100 with height 16 becomes 84; large
  // symbols keep the given point.
  if (!large) {
    if (x < 0) x = 0;
    y = Wrap16(y - (grLib.cellHeight & 0xFF));
  }
  if (!SymbolSet(set)) {
    DrawFontText(x, y, text, grLib.cellWidth, grLib.cellHeight, count);
    return;
  }
  GrDraw& draw = Draw();
  const DrawState& d = DrawingState();
  if (draw.InBatch()) {
    // The two colours are exchanged on purpose for the symbol cells: the background index sets the
    // text colour.
    draw.SetTextColour(kColourTable[d.bkColourIndex % kColourTableSize]);
    draw.SetBkColour(kColourTable[d.colourIndex % kColourTableSize]);
  }
  // Ends at the terminating zero; count is used for font text alone.
  for (; *text != 0; ++text) {
    DrawSymbolCell(*text, x, y);
    x = Wrap16(x + grLib.cellWidth);
  }
}

void OrderCharString() {
  BeginOrderParams();
  if (grReader.code & 0x40) ReadCoordPair(&grLib.currentX, &grLib.currentY);
  GraphicsSession& s = DrawingSession();
  uint8_t text[kMaxStringChars + 1];
  int count = 0;
  while (grReader.left > 0 && count < kMaxStringChars)
    text[count++] = TranslateChar(s.charSet, ReadParamByte());
  text[count] = 0;
  if (text[0] == '=') CheckStringLabel(text);
  const bool labelled = NeutralLabelled();
  if (labelled) SetColour(8);

  int16_t dx, dy;
  if (s.charPrecision == 1) {
    WorldToDevice(grLib.currentX, grLib.currentY, &dx, &dy);
    DrawCharString(dx, dy, text, static_cast<int16_t>(count));
  } else {
    ComputeCharMetrics();
    UpdateStrokeGrid();
    // Advances a copy, so the loop leaves the current position where the string began.
    int16_t px = grLib.currentX, py = grLib.currentY;
    for (int i = 0; i < count; ++i) {
      WorldToDevice(px, py, &dx, &dy);
      const uint8_t one[2] = {text[i], 0};
      if (s.charPrecision == 2)
        DrawCharString(dx, dy, one, 1);
      else
        DrawStrokeText(dx, dy, one);
      AdvanceCharPosition(&px, &py, i);
    }
  }
  if (labelled) grDevice.mix = 2;
  SkipOrderParams();
}

// Read and dropped.
void OrderCharSkip10() { SkipWholeOrder(); }
void OrderCharSkip36() { SkipWholeOrder(); }

}  // namespace gr

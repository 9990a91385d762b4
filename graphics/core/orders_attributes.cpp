// Attribute orders: colour, mix, line type and width, pattern, marker and
// character attributes, and the orders that are read and not used.
#include "gr_char_calls.h"
#include "gr_drawing.h"
#include "gr_hooks.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

// Carries out the attribute orders: an operand is read from the order in hand, a 0 is replaced in
// many of them by the value in grDefaults, and the result goes to the setters of the drawing
// context, often with a copy in the session. grDefaults is shared state: the control order changes
// it, and a segment that opens a new picture state starts from it. Orders with a single value byte
// take it with NextParamByte; those with a length byte must call BeginOrderParams first and
// SkipOrderParams last, so that the reader ends up past the operands.
AttributeDefaults grDefaults;

namespace {

void ResetDefaultsLoadState() {
  grDefaults = AttributeDefaults{7, 7, 1, 1, 0, 16, 0, 0, 1, 0, 1, 0, 0, 1,
                                 1.0f, 1.0f, 0.0f, 0.0f};
}
const GrResetHook kDefaultsReset(ResetDefaultsLoadState);

// An operand of 0 asks for the default, so 0 itself reaches a setter only when the default is 0
// too.
uint8_t OrDefault(uint8_t value, uint8_t fallback) { return value != 0 ? value : fallback; }

}  // namespace

// Class 0xFF moves 7 and 8 to 17 and 18, which kColourIndexMap gives the same table entries as 7
// and 8; other values pass unchanged.
uint8_t MapColourClass(uint8_t colourClass, uint8_t value) {
  if (colourClass == 0xFF) {
    if (value == 7) return 17;
    if (value == 8) return 18;
  }
  return value;
}

// Order values 2, 3 and 4 become codes 3, 1 and 2; 0, 1 and anything above 4 become 0.
uint8_t CharDirectionCode(uint8_t value) {
  switch (value) {
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    default: return 0;
  }
}

void SelectColour(uint16_t value) { SetColour(static_cast<uint8_t>(value & 0xFF)); }

// Reduces a symbol to the kind and value SetPattern takes. Kinds 1 and 2 both end at pattern 0,
// kind 0 is no fill, 3 a table pattern and 4 a glyph of the pattern set.
void SelectPattern(uint8_t symbol) {
  uint8_t p = symbol;
  if (p >= 17 && p <= 64) p = 0;
  uint8_t mode;
  if (p == 0 || p == 16)
    mode = (grDevice.mix == 0 || grDevice.mix == 2) ? 1 : 2;
  else if (p == 15)
    mode = 0;
  else
    mode = 3;
  // Without a pattern set the symbol falls back to the table: 70 gives 5, and 85 gives 20, which
  // the mask brings down to 4.
  if (p >= 65) {
    mode = 4;
    if (!PatternSymbolSetDefined()) {
      mode = 3;
      p = static_cast<uint8_t>(p - 65);
      if (p > 16) p &= 0x0F;
    }
  }
  SetPattern(mode, p);
}

void OrderSetColour() {
  GraphicsSession& s = DrawingSession();
  s.colour = OrDefault(NextParamByte(), grDefaults.colour);
  SelectColour(s.colour);
}

// Operands cut short read as 0, so an order without its value byte selects the default colour.
void OrderSetExtendedColour() {
  BeginOrderParams();
  uint8_t colourClass = ReadParamByte();
  uint8_t value = ReadParamByte();
  GraphicsSession& s = DrawingSession();
  s.colour = OrDefault(MapColourClass(colourClass, value), grDefaults.colour);
  SelectColour(s.colour);
  SkipOrderParams();
}

// The mix is also kept in grDevice because SelectPattern reads it there; a later mix does not redo
// a pattern already selected.
void OrderSetMix() {
  grDevice.mix = OrDefault(NextParamByte(), grDefaults.mix);
  SetMixMode(grDevice.mix);
}

void OrderSetBackgroundMix() {
  grDevice.backgroundMix =
      OrDefault(NextParamByte(), static_cast<uint8_t>(grDefaults.backgroundMix));
}

void OrderSetLineType() {
  uint8_t type = NextParamByte();
  // Clamped before the default is put in, so 9 becomes 7, a solid line, while 0 still takes the
  // default.
  if (type > 8) type = 7;
  GraphicsSession& s = DrawingSession();
  s.lineType = OrDefault(type, grDefaults.lineType);
  SetLineType(s.lineType);
}

void OrderSetLineWidth() {
  GraphicsSession& s = DrawingSession();
  s.lineWidth = LineWidthOf(NextParamByte());
  SetLineWidth(s.lineWidth);
}

void OrderSetPatternSymbol() {
  GraphicsSession& s = DrawingSession();
  s.patternSymbol = OrDefault(NextParamByte(), grDefaults.patternSymbol);
  SelectPattern(s.patternSymbol);
}

void OrderSetMarkerSymbol() { SetMarkerSymbol(OrDefault(NextParamByte(), grDefaults.markerSymbol)); }

void OrderSetMarkerCell() {
  BeginOrderParams();
  SetMarkerCellOrder();
  SkipOrderParams();
}

// Expects BeginOrderParams to have run, as the control order calls this too, after opening the
// nested operand itself. With fewer than four bytes left the pair reads as 0, 0.
void SetMarkerCellOrder() {
  int16_t w, h, dw, dh;
  ReadCoordPair(&w, &h);
  ScaleSize(w, h, &dw, &dh);
  SetMarkerCell(dw, dh);
}

void OrderSetCharSet() { SetCharSet(OrDefault(NextParamByte(), grDefaults.charSet)); }

void OrderSetCharPrecision() {
  DrawingSession().charPrecision = OrDefault(NextParamByte(), grDefaults.charPrecision);
}

void OrderSetCharDirection() {
  uint8_t value = NextParamByte();
  // The default is stored as a direction code already, so only a value from the order goes through
  // CharDirectionCode.
  SetCharDirection(value == 0 ? grDefaults.charDirection : CharDirectionCode(value));
}

void OrderSetCharCell() {
  BeginOrderParams();
  int16_t w, h, a = 0, b = 0;
  uint8_t mode = 0;
  ReadCoordPair(&w, &h);
  // The bytes left after the cell size pick the form of the second pair: an operand of 8 bytes
  // gives two words, which are halved (9 becomes 4), one of 6 gives two signed bytes, and one of 4
  // leaves the pair at 0 with mode 0.
  if (grReader.left >= 4) {
    ReadCoordPair(&a, &b);
    a = static_cast<int16_t>(static_cast<uint16_t>(a) >> 1);
    b = static_cast<int16_t>(static_cast<uint16_t>(b) >> 1);
    mode = 2;
  } else if (grReader.left >= 2) {
    a = ReadParamSignedByte();
    b = ReadParamSignedByte();
    mode = 1;
  }
  SetCharCell(w, h, a, b, mode);
  SkipOrderParams();
}

// An x, y pair of which (0, 0) stands for the default pair.
void PairOrDefault(int16_t defaultX, int16_t defaultY, void (*set)(int16_t, int16_t)) {
  BeginOrderParams();
  int16_t x, y;
  ReadCoordPair(&x, &y);
  if (x == 0 && y == 0) {
    x = defaultX;
    y = defaultY;
  }
  set(x, y);
  SkipOrderParams();
}

void OrderSetCharAngle() { PairOrDefault(grDefaults.charAngleX, grDefaults.charAngleY, SetCharAngle); }

void OrderSetCharShear() { PairOrDefault(grDefaults.charShearX, grDefaults.charShearY, SetCharShear); }

// Read and not used.
void OrderSetPatternSet() { SkipValueOrder(); }
// These orders have one value byte and no length byte; SkipWholeOrder would take that value for a
// length and swallow what follows.
void OrderSetMarkerPrecision() { SkipValueOrder(); }
void OrderSetMarkerSet() { SkipValueOrder(); }
void OrderEndProlog() { SkipValueOrder(); }
void OrderUnused3F() { SkipValueOrder(); }

// Skipped whole, the model transform among them: no model transform is
// applied.
void OrderSetFractionalLineWidth() { SkipWholeOrder(); }
void OrderSegmentCharacteristics() { SkipWholeOrder(); }
void OrderSkip23() { SkipWholeOrder(); }
void OrderModelTransform() { SkipWholeOrder(); }
void OrderFlaggedOperandList() { SkipWholeOrder(); }
void OrderSkip41() { SkipWholeOrder(); }
void OrderSkip53() { SkipWholeOrder(); }
void OrderSkip72() { SkipWholeOrder(); }
void OrderSkip73() { SkipWholeOrder(); }

}  // namespace gr

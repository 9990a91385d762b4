// The control order: sub-orders by class and code that set the attribute
// defaults, the window, the coordinate size, the start position and the
// symbol-set definitions.
#include "gr_char_calls.h"
#include "gr_drawing.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Nested length, class byte, value byte: the colour it names.
uint8_t NestedColour() {
  // The nested length replaces grReader.left, so the reads here and the closing skip in
  // OrderControl are bounded by the nested operand.
  BeginOrderParams();
  uint8_t colourClass = ReadParamByte();
  uint8_t value = ReadParamByte();
  return MapColourClass(colourClass, value);
}

void NestedPair(int16_t* x, int16_t* y) {
  BeginOrderParams();
  ReadCoordPair(x, y);
}

// Window sub-orders 0x27 (with the character box) and 0x32.
void WindowSubOrder(bool withCharBox) {
  BeginOrderParams();
  // Read only to step over it; the flags are in the second byte.
  ReadParamByte();
  uint8_t flags = ReadParamByte();
  int16_t values[8] = {};   // by flag 0x80 down to 0x01
  for (int i = 0; i < 8; ++i) {
    uint8_t flag = static_cast<uint8_t>(0x80 >> i);
    // Bits 0x3C announce the four window edges. The other four words are read only for the
    // sub-order with the character box.
    bool carried = withCharBox || (flag & 0x3C) != 0;
    // Only flagged words are present, packed in flag order, so a word read out of turn would shift
    // the later ones. Flags 0x3C bring four words, which land in values[2] to values[5].
    if (carried && (flags & flag)) values[i] = ReadParamWord();
  }
  int16_t left = values[2], right = values[3], bottom = values[4], top = values[5];
  // A window needs all four edges; with one missing the present window stays.
  if ((flags & 0x3C) == 0x3C) SetWindow(left, right, bottom, top);
  // The cell is a fortieth of the right edge by a sixteenth of the top: 1600 and 1600 give 40 by
  // 100. Doubling in 32 bits keeps edges above 16383 from overflowing.
  if (withCharBox)
    SetCharCell(Wrap16(2 * static_cast<int32_t>(right) / 80),
                Wrap16(2 * static_cast<int32_t>(top) / 32), 0, 0, 0);
}

// Most cases only store a default, which later orders or the next new picture state pick up; the
// session's current attributes stay as they are.
void Class2(uint8_t code) {
  switch (code) {
    case 0x08: ReadParamByte(); break;
    case 0x0C: grDefaults.mix = ReadParamByte(); break;
    case 0x0D: grDefaults.backgroundMix = ReadParamByte(); break;
    case 0x0E: {
      uint8_t size = ReadParamByte();
      // Sizes other than 0 and 0x80 leave coordSize alone. When it is not 2 afterwards the stop
      // flag is raised, since ReadCoordPair reads two-byte coordinates.
      if (size == 0) grTransform.coordSize = 2;
      if (size == 0x80) grTransform.coordSize = 4;
      if (grTransform.coordSize != 2) grReader.stopFlag = 1;
      break;
    }
    case 0x18: grDefaults.lineType = ReadParamByte(); break;
    // Stored already reduced to 1 or 2, unlike the raw bytes kept for the other defaults.
    case 0x19: grDefaults.lineWidth = LineWidthOf(ReadParamByte()); break;
    case 0x20:
      BeginOrderParams();
      for (int i = 0; i < 4; ++i) ReadParamWord();
      break;
    case 0x22: DefaultArcParametersOrder(); break;
    case 0x26: grDefaults.colour = NestedColour(); break;
    case 0x27: WindowSubOrder(true); break;
    case 0x28: grDefaults.patternSymbol = ReadParamByte(); break;
    case 0x29: grDefaults.markerSymbol = ReadParamByte(); break;
    // Takes effect at once, and lasts until SetColour next sets the same field.
    case 0x30: SetGinColour(NestedColour()); break;
    case 0x32: WindowSubOrder(false); break;
    case 0x33: {
      int16_t a, b;
      NestedPair(&a, &b);
      break;
    }
    case 0x34: NestedPair(&grDefaults.charAngleX, &grDefaults.charAngleY); break;
    case 0x35: NestedPair(&grDefaults.charShearX, &grDefaults.charShearY); break;
    case 0x37:
      BeginOrderParams();
      SetMarkerCellOrder();
      break;
    case 0x38: grDefaults.charSet = ReadParamByte(); break;
    case 0x39: grDefaults.charPrecision = ReadParamByte(); break;
    case 0x3A: {
      uint8_t value = ReadParamByte();
      // A value above 4 keeps the old default, which is then made current either way.
      if (value <= 4) grDefaults.charDirection = CharDirectionCode(value);
      SetCharDirection(grDefaults.charDirection);
      break;
    }
    case 0x3B:
    case 0x3C: ReadParamByte(); break;
    // Opening the nested operand is enough: the skip at the end of OrderControl passes over its
    // bytes.
    case 0x10:
    case 0x31:
    case 0x36:
    case 0x43: BeginOrderParams(); break;
    default: break;   // 0x7E, 0x7F and any other: skipped
  }
}

}  // namespace

void OrderControl() {
  BeginOrderParams();
  uint8_t orderClass = ReadParamByte();
  uint8_t code = ReadParamByte();
  if (orderClass == 2) {
    Class2(code);
  } else if (orderClass == 3) {
    if (code == 0x01 || code == 0x03) DefineSymbolSet();
  } else if (orderClass == 0x80 && code == 0x01) {
    int16_t x, y;
    NestedPair(&x, &y);
    // Taken up by OrderBeginSegment, which starts a new picture state from this position; the
    // current position does not move here.
    grLib.startX = static_cast<float>(x);
    grLib.startY = static_cast<float>(y);
  }
  // Drops whatever the sub-order left unread, including the whole rest of an unknown one.
  SkipOrderParams();
}

}  // namespace gr

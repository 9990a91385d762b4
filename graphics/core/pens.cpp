// Colours, mixes, line types and widths of the drawing context, and the
// pen made from them.
#include "gr_colours.h"
#include "gr_draw.h"
#include "gr_drawing.h"
#include "gr_session.h"

namespace gr {

// Keeps the colours, mix, line type and width of the drawing state and builds the pen from them.
// The setters turn order values into table indexes and pen styles; UpdatePen then copies these
// into the pen fields and, inside a batch, sets the pen. While an area is collected with its
// boundary, SetColour, SetLineType and SetLineWidth put the change on a list instead, tied to the
// number of points stored so far.
const uint8_t kColourIndexMap[kColourNumbers] = {3, 4,  2,  6,  3,  5,  7,  1, 0, 9,
                                                 10, 11, 12, 13, 14, 15, 14, 1, 0};

// Indexed by line type. Only 0, 7 and 8 are drawn with the pen itself; SetLineType marks the
// others to be drawn as dashed segments.
const uint8_t kPenStyleMap[kLineTypes] = {kPenSolid, kPenDot,  kPenDash,
                                          kPenDashDot, kPenDot, kPenDash,
                                          kPenDashDotDot, kPenSolid, kPenNull};

namespace {

// Inside an area collected with its boundary, a colour, line-type or
// line-width change is recorded for the boundary instead of applied.
// The list stops taking entries when it is full.
bool RecordAreaChange(uint8_t code, uint8_t value) {
  DrawState& d = DrawingState();
  if (!d.areaCollecting || !d.boundary) return false;
  uint16_t count = grLib.pointCount;
  // A change is preceded by the point count it applies from, written once per count. Two changes
  // after point 5 give three entries: the point 5, then the two changes.
  if (count != d.lastRecorded && d.changeCount < kAreaChangeEntries) {
    d.changeIsPoint[d.changeCount] = 1;
    d.changes[d.changeCount++] = count;
    d.lastRecorded = count;
  }
  // Tested again because the point entry may have taken the last slot.
  if (d.changeCount < kAreaChangeEntries) {
    d.changeIsPoint[d.changeCount] = 0;
    d.changes[d.changeCount++] = static_cast<uint16_t>(code << 8 | value);
  }
  // True even when the list is full, so the caller still leaves the current attributes alone.
  return true;
}

}  // namespace

uint16_t ColourIndexOf(uint8_t colour) {
  if (colour >= kColourNumbers) colour = grDefaults.colour;
  // The default is stored as it came in the control order and can be out of range itself; 7 then
  // gives index 1.
  if (colour >= kColourNumbers) colour = 7;
  return kColourIndexMap[colour];
}

void SetMixMode(uint8_t mix) {
  int rop2 = kRop2CopyPen;
  if (mix == 1 || mix == 3) rop2 = kRop2MergePen;
  if (mix == 4) rop2 = kRop2XorPen;
  // Mixes 5 and above draw as overpaint.
  DrawingState().mix = mix;
  GrDraw& draw = Draw();
  // Outside a batch only the mix number is kept.
  if (draw.InBatch()) draw.SetRop2(rop2);
}

void SetColour(uint8_t colour) {
  if (RecordAreaChange(kChangeColour, colour)) return;
  DrawState& d = DrawingState();
  d.colourIndex = ColourIndexOf(colour);
  // A new colour also replaces one set through SetGinColour.
  d.ginColourIndex = static_cast<uint8_t>(d.colourIndex);
}

void SetBackgroundColour(uint8_t colour) {
  DrawState& d = DrawingState();
  d.bkColourIndex = ColourIndexOf(colour);
  GrDraw& draw = Draw();
  if (draw.InBatch()) draw.SetBkColour(kColourTable[d.bkColourIndex]);
}

void SetGinColour(uint8_t colour) {
  DrawingState().ginColourIndex = static_cast<uint8_t>(ColourIndexOf(colour));
}

void SetLineType(uint8_t type) {
  DrawState& d = DrawingState();
  // Noted before the area test, so that SaveLineAttributes sees the type even when the change is
  // only recorded.
  d.lineTypeSet = type;
  if (RecordAreaChange(kChangeLineType, type)) return;
  if (type < kLineTypes) {
    d.lineStyle = kPenStyleMap[type];
    d.penDrawn = (type == 0 || type == 7 || type == 8) ? 1 : 0;
    d.dashType = type;
  } else {
    // Types past the table get a dashed pen and leave dashType as it was.
    d.lineStyle = kPenDash;
    d.penDrawn = 1;
  }
}

// The byte counts as signed: 0 and 1 give 1, 2 to 127 give 2, and 128 and up are negative and give
// 1.
uint8_t LineWidthOf(uint8_t value) { return static_cast<int8_t>(value) >= 2 ? 2 : 1; }

void SetLineWidth(uint8_t width) {
  DrawState& d = DrawingState();
  d.lineWidthSet = width;
  if (RecordAreaChange(kChangeLineWidth, width)) return;
  // Held as 0 or 1; UpdatePen adds the 1 back for the pen width.
  d.widthCode = LineWidthOf(width) - 1;
}

// Takes both the resolved values and the type and width as set, since RestoreLineAttributes needs
// one or the other.
LineAttributes SaveLineAttributes() {
  const DrawState& d = DrawingState();
  return LineAttributes{d.lineStyle, d.widthCode, d.penDrawn, d.dashType, d.lineTypeSet,
                        d.lineWidthSet};
}

void RestoreLineAttributes(const LineAttributes& a) {
  DrawState& d = DrawingState();
  if (d.areaCollecting && d.boundary) {
    // The boundary goes back to what was set before, as it was recorded.
    SetLineType(a.typeSet);
    // Goes through the setters so that the return to the old values is itself recorded at this
    // point of the boundary.
    SetLineWidth(a.widthSet);
    return;
  }
  d.lineStyle = a.lineStyle;
  d.widthCode = a.widthCode;
  d.penDrawn = a.penDrawn;
  d.dashType = a.dashType;
  d.lineTypeSet = a.typeSet;
  d.lineWidthSet = a.widthSet;
}

void UpdatePen() {
  DrawState& d = DrawingState();
  d.penStyle = d.lineStyle;
  d.penWidthCode = d.widthCode;
  d.penColourIndex = d.colourIndex;
  GrDraw& draw = Draw();
  if (draw.InBatch())
    draw.SetPen(d.penStyle, d.penWidthCode + 1, kColourTable[d.penColourIndex]);
}

}  // namespace gr

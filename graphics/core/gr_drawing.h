// The drawing context of the session being drawn (colours, pens, pattern
// brushes, mixes, areas) and the device-level routines that lines,
// markers, arcs and text draw with.
//
// The setters keep their values whether or not a drawing batch is open;
// the primitives draw only inside a batch.
#pragma once

#include <cstdint>

#include "gr_types.h"

namespace gr {

constexpr int kColourNumbers = 19;       // 3179G colour numbers 0 to 18
constexpr int kLineTypes = 9;            // 0 to 8
constexpr int kPatternCount = 17;        // pattern table entries 0 to 16
constexpr int kNoFillPattern = 15;
constexpr int kAreaChangeEntries = 100;
// Points an area outline may collect: one slot of the point buffer stays
// free for the point that closes the last sub-polygon.
constexpr int kAreaPointLimit = 4095;

extern const uint8_t kColourIndexMap[kColourNumbers];
extern const uint8_t kPenStyleMap[kLineTypes];
extern const uint8_t kPatternTable[kPatternCount][8];

// Codes of AreaChangeList entries.
enum : uint8_t { kChangeColour = 0x0A, kChangeLineType = 0x18, kChangeLineWidth = 0x19 };

// The drawing values of one session.
struct DrawState {
  uint16_t colourIndex;      // lines, markers, text, pattern foreground
  uint16_t penColourIndex;   // of the pen last created
  uint16_t bkColourIndex;
  uint8_t ginColourIndex;
  uint16_t lineStyle;        // pen style of the current line type
  uint8_t penDrawn;          // 1: lines with the pen; 0: dash lists
  uint8_t dashType;          // line type whose dash list patterned lines use
  uint16_t widthCode;        // 0 normal, 1 thick (also the wide-pixel offset)
  uint8_t lineTypeSet, lineWidthSet;   // values the setters last took
  uint16_t penStyle, penWidthCode;
  uint8_t mix;               // last mix applied
  uint16_t patternIndex;     // table index or glyph code
  uint8_t glyphFlag;         // 0 table, 1 one-plane glyph, 0x80 three-plane

  uint8_t areaCollecting;    // 1 while an area outline is collected
  uint8_t boundary;          // outline drawn after the fill
  uint8_t fillColour, fillPattern;   // attributes at the start of the area
  uint16_t changeCount;
  uint16_t lastRecorded;     // last point index recorded, 0xFFFF at start
  uint16_t changes[kAreaChangeEntries];   // code << 8 | value, or a point index
  uint8_t changeIsPoint[kAreaChangeEntries];

  int16_t markerWidth, markerHeight;  // marker cell, pixels
  int16_t arcP, arcQ, arcR, arcS;     // arc parameters, world units
};
extern DrawState grDrawStates[kGrWindowCount];
DrawState& DrawingState();

// Library-wide drawing values: the device positions of the drawing in
// hand, and the attribute defaults.
struct DeviceState {
  int16_t penX, penY;        // where the last device move or line ended
  int16_t targetX, targetY;  // end of the segment DrawToTarget draws
  int16_t pixelX, pixelY;    // the pixel DrawPixel sets
  uint8_t mix, backgroundMix;
  // sub-polygons that FillArea found: vertex counts, in buffer order
  int polygonCount;
  int polygonSizes[kAreaPointLimit / 2 + 1];
};
extern DeviceState grDevice;

// The device pixels that can show, bounds included: the device extents
// and the drawing session's window, moved by its scroll origin.  Pixel
// drawing leaves out what lies outside, by arithmetic where it would
// otherwise step through it.
struct DeviceBox {
  int32_t left, top, right, bottom;
};
DeviceBox VisibleBox();

struct AttributeDefaults {
  uint8_t colour, lineType, lineWidth, markerSymbol, mix, patternSymbol;
  uint16_t backgroundMix;
  uint8_t charDirection, charPrecision, charSet;
  int16_t charAngleX, charAngleY, charShearX, charShearY;
  float arcP, arcQ, arcR, arcS;
};
extern AttributeDefaults grDefaults;

// ---- drawing context ----
void ClearDrawingState();
void SetMixMode(uint8_t mix);
void SetColour(uint8_t colour);
void SetBackgroundColour(uint8_t colour);
void SetGinColour(uint8_t colour);
void SetLineType(uint8_t type);
// A 3179G line width byte, signed: 2 when it is 2 or more, else 1.
uint8_t LineWidthOf(uint8_t value);
void SetLineWidth(uint8_t width);
void SetPattern(uint8_t kind, uint8_t value);
int SelectPatternBrush();
// The line type and width in force, kept and put back around drawing that
// needs its own (stroke text).
struct LineAttributes {
  uint16_t lineStyle, widthCode;
  uint8_t penDrawn, dashType, typeSet, widthSet;
};
LineAttributes SaveLineAttributes();
void RestoreLineAttributes(const LineAttributes& a);
void UpdatePen();
void DrawPixel();
void DrawFontText(int16_t x, int16_t y, const uint8_t* text, int16_t cellWidth,
                  int16_t cellHeight, int16_t count);
void SetTextMapping();
// A one-plane glyph of w x h (rows ceil(w / 8) bytes) drawn into its cell;
// bits must have room for rows of whole 16-bit words.
void BlitGlyph(int16_t x, int16_t y, uint8_t* bits, int16_t w, int16_t h,
               uint8_t set);
void StretchGlyphPlane(int16_t x, int16_t y, const uint8_t* bits, int16_t tw,
                       int16_t th, int16_t bw, int16_t bh, uint32_t rop,
                       uint16_t colour);
void DrawColourCell(const uint8_t* plane2, const uint8_t* plane3,
                    const uint8_t* plane1, int16_t x, int16_t y, int16_t w,
                    int16_t h);
// The 3179G colour number's table colour (numbers past the map give the
// default colour).
uint16_t ColourIndexOf(uint8_t colour);

// ---- areas ----
void BeginAreaState(uint8_t boundary);
void FillArea();
void DrawAreaBoundary();
bool CollectingArea();

// ---- device drawing ----
void DeviceMoveTo(int16_t x, int16_t y);
void DeviceLineTo(int16_t x, int16_t y);
void DrawToTarget();
// One point onto the end of the point buffer; false when it is full.
bool AppendPoint(int16_t x, int16_t y);
// The points held drawn as one polyline with the current pen.
void DrawStoredPolyline();
void LoadDashList();
void ResetDashState();
void DrawPatternedSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// ---- attribute selection ----
void SelectColour(uint16_t value);
void SelectPattern(uint8_t symbol);
uint8_t MapColourClass(uint8_t colourClass, uint8_t value);
// Direction code of a character direction value 1 to 4 (others give 0).
uint8_t CharDirectionCode(uint8_t value);
// Marker cell operands (width, height) read, scaled to pixels and applied.
void SetMarkerCellOrder();
void SetMarkerSymbol(uint8_t symbol);
void SetMarkerCell(int16_t width, int16_t height);
void ResetMarkerGrid();
void DrawMarker(int16_t x, int16_t y);
// Control sub-order: the default arc parameters.
void DefaultArcParametersOrder();

}  // namespace gr

// Markers: the stroke lists of the marker symbols, their grid scaled to
// the marker cell, and the marker orders.
#include "gr_drawing.h"
#include "gr_hooks.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Draws marker symbols from small stroke lists held on a 9 x 9 grid. Setting the marker cell
// precomputes the device offset of each grid line, and drawing a marker then only adds those
// offsets to its centre. Symbol and grid are shared by the sessions while the cell size is kept
// per session, so the grid reflects the cell of whichever session was drawing when it was last
// scaled.
constexpr uint8_t M = 0xFE;   // move to the next point
constexpr uint8_t E = 0xFF;   // end of the list

// Grid width and height, then strokes on the 9 x 9 grid (y upwards).
const uint8_t kMarker0[] = {9, 9, M, 0, 0, E};
// Two strokes: a move to 2,6 with a line to 6,2, then a move to 2,2 with a line to 6,6, which
// makes a diagonal cross.
const uint8_t kMarker1[] = {9, 9, M, 2, 6, 6, 2, M, 2, 2, 6, 6, E};
const uint8_t kMarker2[] = {9, 9, M, 4, 6, 4, 2, M, 2, 4, 6, 4, E};
const uint8_t kMarker3[] = {9, 9, M, 4, 6, 6, 4, 4, 2, 2, 4, 4, 6, E};
const uint8_t kMarker4[] = {9, 9, M, 2, 2, 2, 6, 6, 6, 6, 2, 2, 2, E};
const uint8_t kMarker5[] = {9, 9, M, 4, 6, 4, 2, M, 2, 5, 5, 2, M, 6, 5, 2, 3, E};
const uint8_t kMarker6[] = {9, 9, M, 4, 6, 4, 2, M, 2, 5, 5, 2, M, 6, 5, 2, 3,
                            M, 6, 4, 2, 4, E};
const uint8_t kMarker7[] = {9, 9, M, 4, 6, 6, 4, 4, 2, 2, 4, 4, 6,
                            M, 4, 5, 5, 3, 4, 3, 3, 4, 4, 5, M, 4, 4, 4, 4, E};
const uint8_t kMarker8[] = {9, 9, M, 2, 2, 2, 6, 6, 6, 6, 2, 2, 2, M, 3, 6, 3, 2,
                            M, 4, 6, 4, 2, M, 5, 6, 5, 2, M, 6, 6, 6, 2, E};
const uint8_t kMarker9[] = {9, 9, M, 4, 4, 4, 4, E};
const uint8_t kMarker10[] = {9, 9, M, 3, 6, 2, 5, 2, 3, 3, 2, 5, 2, 6, 3, 6, 5, 5, 6, 3, 6, E};

// Indexed directly by the symbol number. Entry 0 cannot be selected; it supplies the grid size at
// reset.
const uint8_t* const kMarkerTable[] = {kMarker0, kMarker1, kMarker2, kMarker3,
                                       kMarker4, kMarker5, kMarker6, kMarker7,
                                       kMarker8, kMarker9, kMarker10};

// The marker symbol and grid, library-wide.
struct MarkerGrid {
  uint8_t symbol;
  int16_t extentX, extentY;
  int16_t x[9], y[9];
  int16_t halfWidth, halfHeight;
};
MarkerGrid gGrid;

// Multiplying before dividing keeps the rounding error from adding up: a width of 10 gives offsets
// 0, 1, 2, 3, 5, 6, 7, 8, 10 and a half width of 5.
void ScaleMarkerGrid() {
  const DrawState& d = DrawingState();
  for (int i = 0; i <= 8; ++i) {
    gGrid.x[i] = Wrap16(d.markerWidth * i / 8);
    gGrid.y[i] = Wrap16(d.markerHeight * i / 8);
  }
  gGrid.halfWidth = static_cast<int16_t>(gGrid.x[8] >> 1);
  gGrid.halfHeight = static_cast<int16_t>(gGrid.y[8] >> 1);
}

void ResetMarkerLoadState() {
  gGrid = MarkerGrid{};
  ResetMarkerGrid();
}
const GrResetHook kMarkerReset(ResetMarkerLoadState);

// A zero size becomes 1 and a negative one loses its sign, so -9 gives 9.
int16_t Magnitude(int16_t v) {
  int32_t m = v < 0 ? -static_cast<int32_t>(v) : v;
  if (m == 0) m = 1;
  return Wrap16(m);
}

}  // namespace

void ResetMarkerGrid() {
  gGrid.extentX = static_cast<int16_t>(kMarker0[0] - 1);
  gGrid.extentY = static_cast<int16_t>(kMarker0[1] - 1);
  // Each session gets the 8 x 8 cell, at which grid points and device offsets are equal.
  for (DrawState& d : grDrawStates) {
    d.markerWidth = 8;
    d.markerHeight = 8;
  }
  gGrid.symbol = 1;
  ScaleMarkerGrid();
}

void SetMarkerSymbol(uint8_t symbol) {
  // Other numbers leave the previous symbol in force, which keeps the table index in range.
  if (symbol >= 1 && symbol <= 10) gGrid.symbol = symbol;
}

void SetMarkerCell(int16_t width, int16_t height) {
  DrawState& d = DrawingState();
  d.markerWidth = Magnitude(width);
  d.markerHeight = Magnitude(height);
  ScaleMarkerGrid();
}

// The origin is the lower left corner of the cell, and grid y is subtracted because it grows
// upwards. With an 8 x 8 cell at 100,50 the origin is 96,54, so grid point 2,6 lands on 98,48.
void DrawMarker(int16_t x, int16_t y) {
  int16_t ox = Wrap16(x - gGrid.halfWidth);
  int16_t oy = Wrap16(y + gGrid.halfHeight);
  const uint8_t* p = kMarkerTable[gGrid.symbol] + 2;
  while (*p != E) {
    if (*p == M) {
      grDevice.penX = Wrap16(ox + gGrid.x[p[1]]);
      grDevice.penY = Wrap16(oy - gGrid.y[p[2]]);
      p += 3;
      continue;
    }
    grDevice.targetX = Wrap16(ox + gGrid.x[p[0]]);
    grDevice.targetY = Wrap16(oy - gGrid.y[p[1]]);
    // Lists with several lines after one move rely on the pen being left at the target.
    DrawToTarget();
    p += 2;
  }
}

void OrderMarker() {
  BeginOrderParams();
  if (grReader.code & 0x40) ReadCoordPair(&grLib.currentX, &grLib.currentY);
  int16_t x, y;
  WorldToDevice(grLib.currentX, grLib.currentY, &x, &y);
  DrawMarker(x, y);
  // One more marker per coordinate pair; the current position ends at the last one.
  while (grReader.left >= 4) {
    ReadCoordPair(&grLib.currentX, &grLib.currentY);
    WorldToDevice(grLib.currentX, grLib.currentY, &x, &y);
    DrawMarker(x, y);
  }
  SkipOrderParams();
}

}  // namespace gr

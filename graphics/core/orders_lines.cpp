// The current-position order and the line orders, absolute and relative.
#include "gr_draw.h"
#include "gr_drawing.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

// The current position mapped to the device, then taken into the line:
// the outline's move in an area, else the first stored point.
void StartLine() {
  int16_t x, y;
  WorldToDevice(grLib.currentX, grLib.currentY, &x, &y);
  if (CollectingArea())
    DeviceMoveTo(x, y);
  else
    AppendPoint(x, y);
}

void ContinueLine() {
  int16_t x, y;
  WorldToDevice(grLib.currentX, grLib.currentY, &x, &y);
  if (CollectingArea()) {
    DeviceLineTo(x, y);
    return;
  }
  if (grLib.pointCount == 0) {
    AppendPoint(x, y);
    return;
  }
  const GrPoint& last = grLib.points[grLib.pointCount - 1];
  if (last.x != x || last.y != y) AppendPoint(x, y);
}

// Outside an area the stored points are drawn and let go.
void FinishLine() {
  if (CollectingArea()) return;
  DrawState& d = DrawingState();
  uint16_t n = grLib.pointCount;
  if (d.penDrawn) {
    if (n == 1) {
      UpdatePen();
      grDevice.pixelX = grLib.points[0].x;
      grDevice.pixelY = grLib.points[0].y;
      DrawPixel();
    } else if (n > 1) {
      DrawStoredPolyline();
    }
  } else {
    LoadDashList();
    ResetDashState();
    for (uint16_t i = 1; i < n; ++i)
      DrawPatternedSegment(grLib.points[i - 1].x, grLib.points[i - 1].y,
                           grLib.points[i].x, grLib.points[i].y);
  }
  grLib.pointCount = 0;
}

bool GivenPosition() { return (grReader.code & 0x40) != 0; }

}  // namespace

void OrderSetCurrentPosition() {
  BeginOrderParams();
  ReadCoordPair(&grLib.currentX, &grLib.currentY);
  SkipOrderParams();
}

namespace {

// The points of a line order: a pair (4 bytes) or a pair of offsets
// (2 bytes) at a time, each into the current position.
void ReadLinePoint() { ReadCoordPair(&grLib.currentX, &grLib.currentY); }

void ReadLineOffset() {
  int8_t dx = ReadParamSignedByte();
  int8_t dy = ReadParamSignedByte();
  grLib.currentX = Wrap16(grLib.currentX + dx);
  grLib.currentY = Wrap16(grLib.currentY + dy);
}

void LineOfPoints(uint8_t pointBytes, void (*readPoint)()) {
  BeginOrderParams();
  if (GivenPosition()) ReadCoordPair(&grLib.currentX, &grLib.currentY);
  StartLine();
  while (grReader.left >= pointBytes) {
    readPoint();
    ContinueLine();
  }
  FinishLine();
  SkipOrderParams();
}

}  // namespace

void OrderLine() { LineOfPoints(4, ReadLinePoint); }

void OrderRelativeLine() { LineOfPoints(2, ReadLineOffset); }

}  // namespace gr

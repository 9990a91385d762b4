// Drawing at device level: moves and lines that feed an area outline
// while one is collected, and patterned lines stepped pixel by pixel.
#include <cstdlib>

#include "gr_draw.h"
#include "gr_drawing.h"
#include "gr_session.h"

namespace gr {

namespace {

// Dash lists by line type: drawn, skipped, ... lengths in pixels.
struct DashList {
  uint8_t count;
  uint16_t lengths[9];
};
// Indexed by line type. Entries alternate drawn and skipped lengths, beginning with a drawn one:
// type 3 draws 5, skips 3, draws 1, skips 3, then starts over.
const DashList kLineTypeTable[kLineTypes] = {
    {2, {5000, 0}},          {2, {1, 2}},    {2, {3, 2}},
    {4, {5, 3, 1, 3}},       {4, {1, 1, 1, 3}}, {2, {5, 2}},
    {6, {4, 2, 1, 1, 1, 2}}, {2, {5000, 0}}, {2, {0, 5000}},
};

// Place reached in the current dash list. DrawPatternedSegment picks it up and leaves it for the
// next segment, so a pattern runs on round the corners of a chain of lines until ResetDashState is
// called.
struct DashState {
  DashList list;
  bool on;
  int entriesLeft;
  int pixelsLeft;
  int next;
};
DashState gDash;

int gSegmentDx, gSegmentDy;   // of the segment being stepped

// Thickens the line by drawing extra pixels around the stepped one: two columns for a vertical
// segment, two rows for a horizontal one, four pixels for a slanted one. On a slant, (10,10) gives
// (9,9), (9,10), (10,10) and (10,11).
void PlotWidePixel() {
  int16_t x = grDevice.pixelX, y = grDevice.pixelY;
  const int w = 1, o = 1;
  if (gSegmentDx == 0) {
    for (int k = 0; k <= w; ++k) {
      grDevice.pixelX = Wrap16(x - o + k);
      DrawPixel();
    }
  } else if (gSegmentDy == 0) {
    for (int k = 0; k <= w; ++k) {
      grDevice.pixelY = Wrap16(y - o + k);
      DrawPixel();
    }
  } else {
    for (int i = 0; i <= w; ++i)
      for (int j = 0; j <= w; ++j) {
        grDevice.pixelX = Wrap16(x - o + i);
        grDevice.pixelY = Wrap16(y - o + i + j);
        DrawPixel();
      }
  }
  // DrawPixel reads its position from grDevice, and the stepping loop counts on from the same
  // fields, so the centre has to be put back.
  grDevice.pixelX = x;
  grDevice.pixelY = y;
}

void Plot() {
  if (DrawingState().widthCode == 1)
    PlotWidePixel();
  else
    DrawPixel();
}

}  // namespace

bool CollectingArea() { return DrawingState().areaCollecting != 0; }

// Returns false and drops the point when there is no buffer or the limit is reached.
bool AppendPoint(int16_t x, int16_t y) {
  // An area outline keeps one slot for the point that closes it.
  int limit = CollectingArea() ? kAreaPointLimit : kPointBufferPoints;
  if (grLib.points == nullptr || grLib.pointCount >= limit) return false;
  grLib.points[grLib.pointCount++] = GrPoint{x, y};
  return true;
}

void DrawStoredPolyline() {
  UpdatePen();
  Draw().Polyline(grLib.points, grLib.pointCount);
}

void DeviceMoveTo(int16_t x, int16_t y) {
  if (CollectingArea())
    AppendPoint(x, y);
  else
    Draw().MoveTo(x, y);
  // The pen position is kept in both modes, because DrawToTarget starts from it and compares the
  // target with it.
  grDevice.penX = x;
  grDevice.penY = y;
}

void DeviceLineTo(int16_t x, int16_t y) {
  grDevice.targetX = x;
  grDevice.targetY = y;
  DrawToTarget();
}

void DrawToTarget() {
  bool same = grDevice.targetX == grDevice.penX && grDevice.targetY == grDevice.penY;
  if (CollectingArea()) {
    // A line of no length adds nothing, so the outline gets no repeated point from it.
    if (!same) AppendPoint(grDevice.targetX, grDevice.targetY);
  } else {
    GrDraw& draw = Draw();
    draw.MoveTo(grDevice.penX, grDevice.penY);
    UpdatePen();
    if (!same) draw.LineTo(grDevice.targetX, grDevice.targetY);
    // The end pixel, which a pen line leaves out.
    grDevice.pixelX = grDevice.targetX;
    grDevice.pixelY = grDevice.targetY;
    // For a line of no length this is the one pixel drawn.
    DrawPixel();
  }
  grDevice.penX = grDevice.targetX;
  grDevice.penY = grDevice.targetY;
}

void LoadDashList() {
  uint8_t type = DrawingState().dashType;
  // An unknown type falls back to entry 0. The counters in gDash still belong to the former list
  // until ResetDashState runs.
  gDash.list = kLineTypeTable[type < kLineTypes ? type : 0];
}

void ResetDashState() {
  gDash.on = true;
  gDash.entriesLeft = gDash.list.count;
  gDash.pixelsLeft = gDash.list.lengths[0];
  gDash.next = 1;
}

// Integer line stepping along the longer axis, where the sign of e decides whether the shorter
// axis moves too. From (0,0) to (5,2), e starts at -1 with a = 4 and b = -6, giving (1,0), (2,1),
// (3,1), (4,2), (5,2).
void DrawPatternedSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  grDevice.pixelX = x1;
  grDevice.pixelY = y1;
  if (x1 == x2 && y1 == y2) {
    DrawPixel();
    return;
  }
  int dx = std::abs(x2 - x1), sx = x2 > x1 ? 1 : -1;
  int dy = std::abs(y2 - y1), sy = y2 > y1 ? 1 : -1;
  gSegmentDx = dx;
  gSegmentDy = dy;
  bool xSteps = dy < dx;
  int n = xSteps ? dx : dy;
  int32_t e = xSteps ? 2 * dy - dx : 2 * dx - dy;
  int32_t a = xSteps ? 2 * dy : 2 * dx;
  int32_t b = xSteps ? 2 * (dy - dx) : 2 * (dx - dy);
  // Both end pixels are plotted whatever the dash state, so corners show even where a gap falls on
  // them.
  Plot();
  for (int i = 0; i < n; ++i) {
    if (xSteps)
      grDevice.pixelX = Wrap16(grDevice.pixelX + sx);
    else
      grDevice.pixelY = Wrap16(grDevice.pixelY + sy);
    if (e < 0) {
      e += a;
    } else {
      e += b;
      if (xSteps)
        grDevice.pixelY = Wrap16(grDevice.pixelY + sy);
      else
        grDevice.pixelX = Wrap16(grDevice.pixelX + sx);
    }
    if (gDash.on) Plot();
    // The dash is used up by steps along the longer axis, not by true length. At the end of an
    // entry drawing and skipping swap, and after the last entry the list restarts with a drawn
    // length.
    if (--gDash.pixelsLeft <= 0) {
      gDash.on = !gDash.on;
      if (--gDash.entriesLeft <= 0 || gDash.next >= gDash.list.count) {
        ResetDashState();
      } else {
        gDash.pixelsLeft = gDash.list.lengths[gDash.next++];
      }
    }
  }
  Plot();
}

}  // namespace gr

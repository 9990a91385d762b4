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

namespace {

// The pen toggled at the end of a dash entry; true when the list starts
// again.
bool NextDashEntry() {
  gDash.on = !gDash.on;
  if (--gDash.entriesLeft <= 0 || gDash.next >= gDash.list.count) {
    ResetDashState();
    return true;
  }
  gDash.pixelsLeft = gDash.list.lengths[gDash.next++];
  return false;
}

// One pixel stepped: the dash state moves on by one.
void StepDash() {
  if (--gDash.pixelsLeft <= 0) NextDashEntry();
}

// The dash state after `steps` pixels, entry by entry; whole rounds of the
// list are left out once it has started again.
void SkipDash(int64_t steps) {
  bool round = false;
  while (steps > 0) {
    const int64_t take = gDash.pixelsLeft > 1 ? gDash.pixelsLeft : 1;
    if (steps < take) {
      gDash.pixelsLeft -= static_cast<int>(steps);
      return;
    }
    steps -= take;
    gDash.pixelsLeft = 0;
    if (NextDashEntry() && !round) {
      round = true;
      int64_t period = 0;
      for (int i = 0; i < gDash.list.count; ++i)
        period += gDash.list.lengths[i] > 1 ? gDash.list.lengths[i] : 1;
      steps %= period;
    }
  }
}

int64_t CeilDiv(int64_t a, int64_t b) {   // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Steps 1 to n of a Bresenham walk whose pixel lies in lo..hi on one axis:
// the position after step i is from + step * i on the major axis, and
// from + step * m(i) on the minor one, m(i) = (2 * d * i + n) / (2 * n).
void MajorRange(int32_t from, int step, int32_t lo, int32_t hi, int64_t* first, int64_t* last) {
  const int64_t a = step > 0 ? lo - from : from - hi;
  const int64_t b = step > 0 ? hi - from : from - lo;
  if (a > *first) *first = a;
  if (b < *last) *last = b;
}

void MinorRange(int32_t from, int step, int32_t d, int32_t n, int32_t lo, int32_t hi,
                int64_t* first, int64_t* last) {
  const int64_t ml = step > 0 ? lo - from : from - hi;   // m(i) in ml..mh
  const int64_t mh = step > 0 ? hi - from : from - lo;
  if (d == 0) {
    if (ml > 0 || mh < 0) *last = *first - 1;
    return;
  }
  if (ml > 0) {
    const int64_t i = CeilDiv(2 * static_cast<int64_t>(n) * ml - n, 2 * static_cast<int64_t>(d));
    if (i > *first) *first = i;
  }
  if (mh < 0) {
    *last = *first - 1;
  } else if (mh < d) {
    const int64_t i =
        CeilDiv(2 * static_cast<int64_t>(n) * (mh + 1) - n, 2 * static_cast<int64_t>(d)) - 1;
    if (i < *last) *last = i;
  }
}

bool InBox(const DeviceBox& box) {
  return grDevice.pixelX >= box.left && grDevice.pixelX <= box.right &&
         grDevice.pixelY >= box.top && grDevice.pixelY <= box.bottom;
}

}  // namespace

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
  int d = xSteps ? dy : dx;
  int32_t e0 = 2 * d - n;
  int32_t a = 2 * d;
  int32_t b = 2 * (d - n);
  // Only steps whose pixel, or the wide pixel around it, can show are
  // walked; the dash state moves on over the others.
  DeviceBox box = VisibleBox();
  box.left -= 1;
  box.top -= 1;
  box.right += 1;
  box.bottom += 1;
  int64_t first = 1, last = n;
  if (xSteps) {
    MajorRange(x1, sx, box.left, box.right, &first, &last);
    MinorRange(y1, sy, d, n, box.top, box.bottom, &first, &last);
  } else {
    MajorRange(y1, sy, box.top, box.bottom, &first, &last);
    MinorRange(x1, sx, d, n, box.left, box.right, &first, &last);
  }
  if (InBox(box)) Plot();
  if (first > last) {
    SkipDash(n);
  } else {
    const int64_t skipped = first - 1;
    const int64_t m = (2 * d * skipped + n) / (2 * static_cast<int64_t>(n));
    int32_t e = static_cast<int32_t>(e0 + 2 * d * skipped - 2 * static_cast<int64_t>(n) * m);
    const int32_t major = static_cast<int32_t>(skipped), minor = static_cast<int32_t>(m);
    grDevice.pixelX = Wrap16(x1 + sx * (xSteps ? major : minor));
    grDevice.pixelY = Wrap16(y1 + sy * (xSteps ? minor : major));
    SkipDash(skipped);
    for (int64_t i = first; i <= last; ++i) {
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
      StepDash();
    }
    SkipDash(n - last);
  }
  grDevice.pixelX = x2;
  grDevice.pixelY = y2;
  if (InBox(box)) Plot();
}

}  // namespace gr

// Fillets: cubic curves guided by a chain of points, subdivided in
// integer device coordinates and drawn as chords.
#include "gr_drawing.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Coordinates hold 16-bit values in 32-bit fields, which leaves room for weighted sums such as p0
// + 3 p1 + 3 p2 + p3 before they are shifted down.
struct DevicePoint {
  int32_t x, y;
};

DevicePoint Pt(int32_t x, int32_t y) { return DevicePoint{Wrap16(x), Wrap16(y)}; }

void DrawCurveChord(DevicePoint a, DevicePoint b) {
  DeviceMoveTo(static_cast<int16_t>(a.x), static_cast<int16_t>(a.y));
  DeviceLineTo(static_cast<int16_t>(b.x), static_cast<int16_t>(b.y));
}

// Splits a cubic at its middle into two cubics that share the point mid, and draws the three sides
// of the control polygon at depth 0. Depth 3, as used below, gives 8 pieces and so 24 chords.
void SubdivideCurve(DevicePoint p0, DevicePoint p1, DevicePoint p2, DevicePoint p3,
                    int depth) {
  if (depth == 0) {
    DrawCurveChord(p0, p1);
    DrawCurveChord(p1, p2);
    DrawCurveChord(p2, p3);
    return;
  }
  DevicePoint m01 = Pt((p0.x + p1.x) >> 1, (p0.y + p1.y) >> 1);
  DevicePoint m23 = Pt((p2.x + p3.x) >> 1, (p2.y + p3.y) >> 1);
  DevicePoint l2 = Pt((p0.x + 2 * p1.x + p2.x) >> 2, (p0.y + 2 * p1.y + p2.y) >> 2);
  DevicePoint r1 = Pt((p1.x + 2 * p2.x + p3.x) >> 2, (p1.y + 2 * p2.y + p3.y) >> 2);
  // The weights 1, 3, 3, 1 add up to 8, hence the shift by 3: x values 0, 8, 16, 24 give 96 >> 3 =
  // 12.
  DevicePoint mid = Pt((p0.x + 3 * p1.x + 3 * p2.x + p3.x) >> 3,
                       (p0.y + 3 * p1.y + 3 * p2.y + p3.y) >> 3);
  SubdivideCurve(p0, m01, l2, mid, depth - 1);
  SubdivideCurve(mid, r1, m23, p3, depth - 1);
}

DevicePoint NextFilletPoint() {
  int16_t x, y, dx, dy;
  ReadCoordPair(&x, &y);
  WorldToDevice(x, y, &dx, &dy);
  return DevicePoint{dx, dy};
}

}  // namespace

void OrderFillet() {
  BeginOrderParams();
  // With this bit the order carries its own start point, which becomes the current position;
  // without it the curve starts at the current position.
  if (grReader.code & 0x40) ReadCoordPair(&grLib.currentX, &grLib.currentY);
  // Counts the start as well as the 4-byte pairs left: 12 bytes make 4 points.
  int points = grReader.left / 4 + 1;
  int16_t x0, y0;
  WorldToDevice(grLib.currentX, grLib.currentY, &x0, &y0);
  DevicePoint d0{x0, y0};
  DevicePoint d1 = NextFilletPoint();
  if (points == 2) {
    // One point after the start: the straight line to it.
    DrawCurveChord(d0, d1);
  } else if (points > 2) {
    DevicePoint d2 = NextFilletPoint();
    // Each pass draws a curve ending halfway between two guide points. Its last control point and
    // the next curve's first both lie on the line d1 to d2, so the pieces join without a corner.
    // Four points take one pass, then the final curve.
    for (int i = 0; i < points - 3; ++i) {
      DevicePoint mid = Pt((d1.x + d2.x) >> 1, (d1.y + d2.y) >> 1);
      DevicePoint c1 = Pt((d0.x + d1.x) >> 1, (d0.y + d1.y) >> 1);
      DevicePoint c2 = Pt((3 * d1.x + d2.x) >> 2, (3 * d1.y + d2.y) >> 2);
      SubdivideCurve(d0, c1, c2, mid, 3);
      d0 = mid;
      d1 = d2;
      d2 = NextFilletPoint();
    }
    // The last curve's halves are summed in 16 bits.
    DevicePoint c1 = Pt(Wrap16(d1.x + d0.x) >> 1, Wrap16(d1.y + d0.y) >> 1);
    DevicePoint c2 = Pt(Wrap16(d2.x + d1.x) >> 1, Wrap16(d2.y + d1.y) >> 1);
    // Unlike the curves in the loop, the last one ends on the final guide point itself.
    SubdivideCurve(d0, c1, c2, d2, 3);
  }
  SkipOrderParams();
}

}  // namespace gr

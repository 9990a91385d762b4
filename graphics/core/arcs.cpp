// Arc orders: the arc parameters, the arc through three points and the
// full arc about a centre.
#include <cmath>

#include "arc_walk.h"
#include "gr_drawing.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Reads the arc orders and prepares grArc for drawing. A three-point arc has its centre solved
// from the points and its sense taken from their octants; a full arc is centred on the current
// position, scales the parameters by a multiplier, and is drawn by mirroring one quadrant or as
// two clockwise halves. Arcs without a centre, direction or proper ellipse end as straight lines
// through the three points. Each drawing order takes in its parameters before it draws, so an
// early return leaves none of them unread.
bool Collinear(float x1, float y1, float x2, float y2, float x3, float y3) {
  float d1x = x1 - x2, d1y = y1 - y2, d2x = x1 - x3, d2y = y1 - y3;
  if ((d1x == 0 && d1y == 0) || (d2x == 0 && d2y == 0)) return true;
  if (d1x == 0 && d2x == 0) return true;
  if (d1x == 0 || d2x == 0) return false;
  return d1y / d1x == d2y / d2x;
}

// Points that form a triangle in world units can still fall on one line of device pixels, so both
// sets are tested.
bool ArcIsDegenerate() {
  if (Collinear(grArc.x[0], grArc.y[0], grArc.x[1], grArc.y[1], grArc.x[2], grArc.y[2]))
    return true;
  return Collinear(grArc.dx[0], grArc.dy[0], grArc.dx[1], grArc.dy[1], grArc.dx[2],
                   grArc.dy[2]);
}

// The finite test turns away NaN and infinity from the divisions; the open bounds leave a value
// whose whole part fits 16 bits.
bool InPointRange(float v) { return std::isfinite(v) && v > -32768.0f && v < 32768.0f; }

// The centre equally far from the three points in the metric of the
// parameters' ellipse.  False when there is none to be had: points on one
// line (determinant 0), or a centre beyond the coordinate range.
bool FindArcCentre() {
  float p = grArc.p, q = grArc.q, r = grArc.r, s = grArc.s;
  // a, b and c weigh dx * dx, dx * dy and dy * dy in the ellipse's distance. Equal distance from
  // P1 and another point gives one line e * x + f * y = g. With p = q = 1, r = s = 0 and points
  // (13, 4), (3, 14), (-7, 4), the lines are 20x - 20y = -20 and 40x = 120, so the centre is (3,
  // 4).
  float a = s * s + q * q, b = -2 * (r * q + s * p), c = r * r + p * p;
  float x1 = grArc.x[0], y1 = grArc.y[0];
  float e[2], f[2], g[2];
  for (int j = 0; j < 2; ++j) {
    float xj = grArc.x[j + 1], yj = grArc.y[j + 1];
    float dx = x1 - xj, dy = y1 - yj;
    e[j] = 2 * a * dx + b * dy;
    f[j] = b * dx + 2 * c * dy;
    g[j] = a * (x1 * x1 - xj * xj) + b * (x1 * y1 - xj * yj) + c * (y1 * y1 - yj * yj);
  }
  float det = e[0] * f[1] - e[1] * f[0];
  if (det == 0) return false;
  grArc.cx = (g[0] * f[1] - g[1] * f[0]) / det;
  grArc.cy = (e[1] * g[0] - e[0] * g[1]) / (e[1] * f[0] - e[0] * f[1]);
  if (!InPointRange(grArc.cx) || !InPointRange(grArc.cy)) return false;
  WorldToDevice(Wrap16(TruncToInt32(grArc.cx)), Wrap16(TruncToInt32(grArc.cy)), &grArc.dcx,
                &grArc.dcy);
  // A radius above 0 switches the table mapping to circle arithmetic, which leaves p, q, r and s
  // aside; 0 selects the ellipse, whose determinant must then not be 0.
  grArc.radius = 0;
  if (std::fabs(p) == std::fabs(q)) {
    float ddx = x1 - grArc.cx, ddy = y1 - grArc.cy;
    grArc.radius = std::sqrt(ddy * ddy + ddx * ddx);
    if (!(grArc.radius > 0)) return false;
  } else if (q * p - s * r == 0) {
    return false;
  }
  return true;
}

// Rising slots mean clockwise in even octants and the reverse in odd ones. Two points with the
// same octant and slot cannot be ordered, which gives 0xFF.
uint8_t ArcDirection() {
  const uint8_t* o = grArc.octant;
  const uint16_t* i = grArc.slot;
  uint8_t direction = 0;
  if (o[0] == o[1]) {
    if ((o[0] % 2 == 0 && i[1] < i[0]) || (o[0] % 2 == 1 && i[1] > i[0])) direction = 1;
    if (i[1] == i[0]) direction = 0xFF;
  } else if (o[1] == o[2]) {
    if ((o[1] % 2 == 0 && i[2] < i[1]) || (o[1] % 2 == 1 && i[2] > i[1])) direction = 1;
    if (i[2] == i[1]) direction = 0xFF;
  } else if (o[0] == o[2]) {
    // The comparison is reversed here: P2 lies in another octant, so if P3 comes just clockwise of
    // P1, the arc must go the long way round, counter-clockwise.
    if ((o[0] % 2 == 0 && i[2] > i[0]) || (o[0] % 2 == 1 && i[2] < i[0])) direction = 1;
    if (i[2] == i[0]) direction = 0xFF;
  } else {
    int t = o[0];
    // Steps counter-clockwise from P1 until P2 or P3 turns up. Octants 0, 6, 3 meet P2 first and
    // give 1; octants 0, 3, 5 meet P3 first and stay 0.
    for (int step = 0; step < 8; ++step) {
      t = (t + 7) % 8;
      if (t == o[1]) {
        direction = 1;
        break;
      }
      if (t == o[2]) break;
    }
  }
  return direction;
}

// The point read also becomes the current position, so P1 must be set from it before P2 is read.
void ReadArcPoint(int i) {
  ReadCoordPair(&grLib.currentX, &grLib.currentY);
  SetArcPoint(i, grLib.currentX, grLib.currentY);
}

// Maps one quadrant and mirrors it about the device centre, which holds only while r and s are 0.
// The passes alternate between forward and backward so that each quadrant starts where the last
// one ended; with yc = 100, a Y of 130 mirrors to 70.
void DrawSymmetricEllipse() {
  int n = grArc.n, count = 2 * n;
  int16_t X[2 * kMaxChords], Y[2 * kMaxChords];
  for (int j = 0; j < count; ++j) {
    int32_t ia, ib;
    if (j < n) {
      ia = grArc.sines[j];
      ib = grArc.cosines[j];
    } else {
      int h = j - n;
      ia = grArc.cosines[n - h - 1];
      ib = grArc.sines[n - h - 1];
    }
    float a = static_cast<float>(ia), b = static_cast<float>(ib);
    float x = grArc.cx + (b * grArc.r + a * grArc.p) / kChordScale;
    float y = grArc.cy + (b * grArc.q + a * grArc.s) / kChordScale;
    WorldToDevice(Wrap16(TruncToInt32(x)), Wrap16(TruncToInt32(y)), &X[j], &Y[j]);
  }
  int16_t xc = grArc.dcx, yc = grArc.dcy;
  int last = count - 1;
  DeviceMoveTo(grArc.dx[0], grArc.dy[0]);
  for (int j = 0; j <= last; ++j) DeviceLineTo(X[j], Wrap16(2 * yc - Y[j]));
  for (int j = 0; j <= last; ++j) DeviceLineTo(X[last - j], Y[last - j]);
  for (int j = 0; j <= last; ++j) DeviceLineTo(Wrap16(2 * xc - X[j]), Y[j]);
  for (int j = 0; j <= last; ++j)
    DeviceLineTo(Wrap16(2 * xc - X[last - j]), Wrap16(2 * yc - Y[last - j]));
  DeviceLineTo(grArc.dx[0], grArc.dy[0]);
}

// One half of a full arc walked clockwise from P1 to P3, or the lines
// through the points when the centre falls on one of them.
void WalkHalf() {
  if (DeviceCentreOnPoint()) return DrawArcFallback();
  PlaceArcPoints();
  grArc.direction = 0;
  WalkArcClockwise();
}

}  // namespace

void OrderSetArcParameters() {
  BeginOrderParams();
  DrawState& d = DrawingState();
  d.arcP = ReadParamWord();
  d.arcQ = ReadParamWord();
  d.arcR = ReadParamWord();
  d.arcS = ReadParamWord();
  SkipOrderParams();
}

void DefaultArcParametersOrder() {
  grDefaults.arcP = ReadParamWord();
  grDefaults.arcQ = ReadParamWord();
  grDefaults.arcR = ReadParamWord();
  grDefaults.arcS = ReadParamWord();
}

void OrderArcThreePoints() {
  BeginOrderParams();
  if (grReader.code & 0x40) ReadCoordPair(&grLib.currentX, &grLib.currentY);
  SetArcPoint(0, grLib.currentX, grLib.currentY);
  ReadArcPoint(1);
  ReadArcPoint(2);
  SkipOrderParams();
  if (ArcIsDegenerate()) return DrawArcFallback();
  LoadWorkingArcParameters();
  // The table must exist before PlaceArcPoints, which searches it for the slots.
  ComputeChordCount();
  if (!FindArcCentre() || DeviceCentreOnPoint()) return DrawArcFallback();
  PlaceArcPoints();
  grArc.direction = ArcDirection();
  if (grArc.direction == 0xFF) return DrawArcFallback();
  if (grArc.direction == 1)
    WalkArcCounterClockwise();
  else
    WalkArcClockwise();
}

void OrderFullArc() {
  BeginOrderParams();
  ComputeChordCount();
  LoadWorkingArcParameters();
  float a = std::sqrt(grArc.s * grArc.s + grArc.p * grArc.p);
  float b = std::sqrt(grArc.r * grArc.r + grArc.q * grArc.q);
  if (grReader.code & 0x40) ReadCoordPair(&grLib.currentX, &grLib.currentY);
  grArc.cx = grLib.currentX;
  grArc.cy = grLib.currentY;
  WorldToDevice(grLib.currentX, grLib.currentY, &grArc.dcx, &grArc.dcy);
  uint16_t word = static_cast<uint16_t>(ReadParamWord());
  SkipOrderParams();
  // The low byte is read as decimal digits after the point: 0x0219 has 25 there, reduced to 0.25,
  // so m is 2.25.
  float fraction = static_cast<float>(word & 0xFF);
  while (fraction >= 1.0f) fraction *= 0.1f;
  float m = static_cast<float>(word >> 8) + fraction;
  grArc.radius = 0;
  if (m * a == 0 && m * b == 0) return;
  grArc.p *= m;
  grArc.q *= m;
  grArc.r *= m;
  grArc.s *= m;
  float px = grArc.p, py = grArc.s, rx = grArc.r, ry = grArc.q;
  if (grArc.p < 0) {
    px = -px;
    py = -py;
  }
  if (grArc.r < 0) {
    rx = -rx;
    ry = -ry;
  }
  SetArcPoint(0, grArc.cx - rx, grArc.cy - ry);
  SetArcPoint(1, grArc.cx + px, grArc.cy + py);
  SetArcPoint(2, grArc.cx + rx, grArc.cy + ry);
  if (DeviceCentreOnPoint()) return DrawArcFallback();
  // Points in the unit-circle frame need an ellipse that is not flat.
  if (grArc.q * grArc.p - grArc.s * grArc.r == 0) return DrawArcFallback();
  PlaceArcPoints();
  if (grArc.s == 0 && grArc.r == 0) return DrawSymmetricEllipse();
  WalkHalf();
  grArc.continuation = 1;
  // Saved because the next call overwrites P1, which the second half needs as its end.
  float x1 = grArc.x[0], y1 = grArc.y[0];
  SetArcPoint(0, grArc.x[2], grArc.y[2]);
  SetArcPoint(2, std::trunc(x1), std::trunc(y1));
  WalkHalf();
  // Left at 1, it would make the next clockwise arc in an area start with a line instead of a
  // move.
  grArc.continuation = 0;
}

}  // namespace gr

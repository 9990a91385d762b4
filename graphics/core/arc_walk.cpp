// The octant table of an arc and the walks over it from the first to the
// last arc point, clockwise or counter-clockwise.
#include <cmath>

#include "arc_walk.h"
#include "gr_drawing.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

// Turns an arc that is already worked out into a chain of chords. One octant of sines and cosines
// is tabulated, the arc's three points are located in that table, and a walk then steps from P1 to
// P3 through the table points between them, feeding the device or the stored polyline. Everything
// is shared through grArc: parameters, centre, radius and chord table must be set before
// PlaceArcPoints, and that must run before a walk.
ArcWork grArc;

namespace {

// Octant t, index k: the unit-circle point of the table.
void TablePoint(int t, int k, int32_t* a, int32_t* b) {
  const int32_t* S = grArc.sines;
  const int32_t* C = grArc.cosines;
  int n = grArc.n;
  // The walks can arrive with k at 0 or n; the clamp also keeps m inside the table.
  if (k < 0) k = 0;
  if (k > n) k = n;
  int m = n - k;
  // k runs clockwise in every octant, with b pointing up. Odd octants read the table backwards
  // through m: with n = 6, octant 1 begins at k = 0 with entry 6, the 45 degree point, and ends at
  // k = 6 with entry 0, the point (1, 0).
  switch (t & 7) {
    case 0: *a = S[k]; *b = C[k]; break;
    case 1: *a = C[m]; *b = S[m]; break;
    case 2: *a = C[k]; *b = -S[k]; break;
    case 3: *a = S[m]; *b = -C[m]; break;
    case 4: *a = -S[k]; *b = -C[k]; break;
    case 5: *a = -C[m]; *b = -S[m]; break;
    case 6: *a = -C[k]; *b = S[k]; break;
    default: *a = -S[m]; *b = C[m]; break;
  }
}

void ArcTablePoint(int t, int k, int16_t* dx, int16_t* dy) {
  int32_t ia, ib;
  TablePoint(t, k, &ia, &ib);
  float a = static_cast<float>(ia), b = static_cast<float>(ib);
  float x, y;
  if (grArc.radius > 0.0f) {
    x = grArc.cx + (a * grArc.radius) / kChordScale;
    y = grArc.cy + (b * grArc.radius) / kChordScale;
  } else {
    // (p, s) and (r, q) are the images of the unit points (1, 0) and (0, 1); PlaceArcPoints
    // applies the inverse mapping.
    x = grArc.cx + (b * grArc.r + a * grArc.p) / kChordScale;
    y = grArc.cy + (b * grArc.q + a * grArc.s) / kChordScale;
  }
  WorldToDevice(Wrap16(TruncToInt32(x)), Wrap16(TruncToInt32(y)), dx, dy);
}

// Slots count away from the nearest axis, which is clockwise in even octants and counter-clockwise
// in odd ones, so odd ones are mirrored. A slot of n + 1 comes out as n + 1 or -1.
int ClockwiseIndex(int i) {
  int slot = grArc.slot[i];
  return (grArc.octant[i] % 2 == 0) ? slot : grArc.n - slot;
}

// lineToFirst matters only inside an area, where a line instead of a move keeps the second half of
// a full arc joined to the first.
void WalkStart(bool lineToFirst) {
  if (CollectingArea()) {
    if (lineToFirst)
      DeviceLineTo(grArc.dx[0], grArc.dy[0]);
    else
      DeviceMoveTo(grArc.dx[0], grArc.dy[0]);
    return;
  }
  grLib.pointCount = 0;
  AppendPoint(grArc.dx[0], grArc.dy[0]);
}

void WalkPoint(int t, int k) {
  int16_t x, y;
  ArcTablePoint(t, k, &x, &y);
  if (CollectingArea())
    DeviceLineTo(x, y);
  else
    AppendPoint(x, y);
}

void WalkEnd() {
  if (CollectingArea()) {
    DeviceLineTo(grArc.dx[2], grArc.dy[2]);
    return;
  }
  AppendPoint(grArc.dx[2], grArc.dy[2]);
  DrawStoredPolyline();
  grLib.pointCount = 0;
}

// A walk passes at most every table point of the eight octants once; an
// end index the walk cannot meet stops it there.
int WalkLimit() { return 8 * (grArc.n + 1); }

}  // namespace

void ComputeChordCount() {
  const DrawState& d = DrawingState();
  double a1 = std::sqrt(double(d.arcS) * d.arcS + double(d.arcP) * d.arcP);
  double b1 = std::sqrt(double(d.arcR) * d.arcR + double(d.arcQ) * d.arcQ);
  double m = a1 >= b1 ? a1 : b1;
  // Longer axes get more chords: m = 1000 gives about 0.02 radians and n = 39, while m = 100 gives
  // 3, raised to 6. The floor of one degree stops the growth at 45.
  double angle = std::atan2(20.0, m);
  if (angle < 0.017453292) angle = 0.017453292;
  int n = static_cast<int>(3.141592654 / (angle * 4.0));
  if (n <= 6) n = 6;
  if (n > kMaxChords) n = kMaxChords;
  BuildChordTable(n);
}

void BuildChordTable(int n) {
  grArc.n = n;
  double delta = 0.7853981635 / n;
  double angle = 0.0;
  for (int i = 0; i < n; ++i) {
    grArc.sines[i] = static_cast<int32_t>(std::sin(angle) * 256000.0);
    grArc.cosines[i] = static_cast<int32_t>(std::cos(angle) * 256000.0);
    angle += delta;
  }
  // Both entries take one value, 181019, so neighbouring octants agree on the diagonal point. This
  // entry is why the arrays hold kMaxChords + 1 values.
  grArc.sines[n] = grArc.cosines[n] = static_cast<int32_t>(std::sin(0.7853981635) * 256000.0);
}

void LoadWorkingArcParameters() {
  const DrawState& d = DrawingState();
  grArc.p = d.arcP;
  grArc.q = d.arcQ;
  grArc.r = d.arcR;
  grArc.s = d.arcS;
  if (d.arcP == 0 && d.arcQ == 0 && d.arcR == 0 && d.arcS == 0) {
    grArc.p = grDefaults.arcP;
    grArc.q = grDefaults.arcQ;
    grArc.r = grDefaults.arcR;
    grArc.s = grDefaults.arcS;
  }
}

void SetArcPoint(int i, float x, float y) {
  grArc.x[i] = x;
  grArc.y[i] = y;
  WorldToDevice(Wrap16(TruncToInt32(x)), Wrap16(TruncToInt32(y)), &grArc.dx[i], &grArc.dy[i]);
}

void PlaceArcPoints() {
  for (int i = 0; i < 3; ++i) {
    float dx = grArc.x[i] - grArc.cx, dy = grArc.y[i] - grArc.cy;
    float u, v;
    if (grArc.radius > 0.0f) {
      u = dx / grArc.radius;
      v = dy / grArc.radius;
    } else {
      // Zero for a flat ellipse; both arc orders turn that case away before they come here.
      float det = grArc.q * grArc.p - grArc.s * grArc.r;
      u = (dx / det) * grArc.q - (dy / det) * grArc.r;
      v = (dy / det) * grArc.p - (dx / det) * grArc.s;
      if (u > 1) {
        u = 1;
        v = 0;
      } else if (v > 1) {
        u = 0;
        v = 1;
      } else if (u < -1) {
        u = -1;
        v = 0;
      } else if (v < -1) {
        u = 0;
        v = -1;
      }
    }
    grArc.u[i] = u;
    grArc.v[i] = v;
    float au = std::fabs(u), av = std::fabs(v);
    uint8_t o;
    if (u > 0 && v > 0)
      o = av > au ? 0 : 1;
    else if (u > 0)
      o = av > au ? 3 : 2;
    else if (v < 0)
      o = av > au ? 4 : 5;
    else
      o = av > au ? 7 : 6;
    grArc.octant[i] = o;
    float along = (o == 0 || o == 3 || o == 4 || o == 7) ? au : av;
    int32_t key = TruncToInt32(along * kChordScale);
    int slot = grArc.n + 1;
    // The slot is the first entry above the point's smaller coordinate. With n = 6, (0.6, 0.8) is
    // in octant 0 with a key of about 153600, and entry 5 (155842) is the first above it. No such
    // entry leaves n + 1.
    for (int k = 0; k <= grArc.n; ++k)
      if (grArc.sines[k] > key) {
        slot = k;
        break;
      }
    grArc.slot[i] = static_cast<uint16_t>(slot);
  }
}

bool DeviceCentreOnPoint() {
  for (int i = 0; i < 3; ++i)
    if (grArc.dcx == grArc.dx[i] && grArc.dcy == grArc.dy[i]) return true;
  return false;
}

void DrawArcFallback() {
  DeviceMoveTo(grArc.dx[0], grArc.dy[0]);
  DeviceLineTo(grArc.dx[1], grArc.dy[1]);
  DeviceLineTo(grArc.dx[2], grArc.dy[2]);
}

void WalkArcClockwise() {
  int n = grArc.n;
  int m1 = ClockwiseIndex(0), m3 = ClockwiseIndex(2);
  int t = grArc.octant[0], o3 = grArc.octant[2];
  int k = m1 + 1;
  if (t == o3 && k == m3) return DrawArcFallback();
  if (k >= n) {
    k = 1;
    t = (t + 1) % 8;
    if (t == o3 && m3 == 1) return DrawArcFallback();
  }
  int e = m3 - 1, te = o3;
  // The loop tests for the end only after a step, so starting on the end index would carry it
  // round the whole circle.
  if (t == te && k == e) return DrawArcFallback();
  if (e <= 0) {
    e = n - 1;
    te = (te + 7) % 8;
    if (t == te && k == e) return DrawArcFallback();
  }
  WalkStart(grArc.continuation == 1);
  for (int guard = WalkLimit(); guard > 0; --guard) {
    WalkPoint(t, k);
    ++k;
    // Tested before the wrap too, because e can be n when P3 has slot n + 1, and k holds n only at
    // this moment.
    bool last = t == te && k == e;
    if (k >= n) {
      k = 1;
      t = (t + 1) % 8;
      if (t == te && e == 1) last = true;
    }
    if (last) break;
  }
  WalkEnd();
}

// Mirror of the clockwise walk: the index falls, and the octant steps back by adding 7, which
// keeps the remainder from going negative.
void WalkArcCounterClockwise() {
  int n = grArc.n;
  int m1 = ClockwiseIndex(0), m3 = ClockwiseIndex(2);
  int t = grArc.octant[0], o3 = grArc.octant[2];
  int k = m1 - 1;
  if (t == o3 && k == m3) return DrawArcFallback();
  if (k <= 0) {
    k = n - 1;
    t = (t + 7) % 8;
    if (t == o3 && k == m3) return DrawArcFallback();
  }
  int e = m3 + 1, te = o3;
  if (t == te && k == e) return DrawArcFallback();
  if (e >= n) {
    e = 1;
    te = (te + 1) % 8;
    if (t == te && k == e) return DrawArcFallback();
  }
  WalkStart(false);
  for (int guard = WalkLimit(); guard > 0; --guard) {
    WalkPoint(t, k);
    --k;
    bool last = t == te && k == e;
    if (k <= 0) {
      k = n - 1;
      t = (t + 7) % 8;
      if (t == te && k == e) last = true;
    }
    if (last) break;
  }
  WalkEnd();
}

}  // namespace gr

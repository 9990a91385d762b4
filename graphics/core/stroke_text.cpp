// Stroke-font text: the metrics of the string, the grid of device offsets
// scaled to the stroke box, sheared and turned, and the glyph strokes.
#include <cmath>

#include "gr_drawing.h"
#include "gr_session.h"
#include "gr_strings.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Toward zero, in 16 bits.
int16_t Trunc16(double v) { return Wrap16(TruncToInt32(v)); }

// A rounded step: n * k / d, plus one when the remainder is half or more.
int32_t Step(int32_t n, int k, int d) {
  // The division drops the remainder and the next line rounds: Step(10, 2, 8) is 20 / 8, giving 2
  // remainder 4, so 3, while Step(10, 1, 8) leaves 2 and stays 1.
  int32_t v = n * k / d;
  if (n * k % d >= d / 2) v += 1;
  return v;
}

// DrawStrokeText subtracts advanceY, so a positive value moves up the screen. Directions 1 and 3
// also shift the first box by its own width or height, because a glyph extends right and up from
// its position.
void SetStrokeAdvance(int16_t bw, int16_t bh) {
  StrokeGrid& g = grString.grid;
  g.advanceX = g.advanceY = g.offsetX = g.offsetY = 0;
  switch (DrawingCharAttributes().direction) {
    case 1:
      g.advanceX = Wrap16(-bw);
      g.offsetX = Wrap16(-bw);
      break;
    case 2: g.advanceY = bh; break;
    case 3:
      g.advanceY = Wrap16(-bh);
      g.offsetY = bh;
      break;
    default: g.advanceX = bw; break;
  }
}

// Columns run 0 to 8 around centre 4 and rows 0 to 12 around centre 6. A 9 by 16 box has halves 4
// and 8, so the columns fall on 0 to 8 and the rows on 0, 2, 4, 5, 6, 8, 9 and so on up to 17.
void BuildStrokeGrid(int16_t bw, int16_t bh) {
  const int32_t hw = bw >> 1, hh = bh >> 1;
  const int32_t w2 = 2 * hw, h2 = 2 * hh;
  int32_t cx[kStrokeColumns], cy[kStrokeRows];
  cx[4] = hw;
  for (int k = 1; k <= 4; ++k) {
    int32_t v = Step(w2, k, 8);
    cx[4 + k] = hw + v;
    cx[4 - k] = hw - v;
  }
  cy[6] = hh + 1;
  for (int k = 1; k <= 6; ++k) {
    int32_t v = Step(h2, k, 12);
    cy[6 + k] = hh + v + 1;
    cy[6 - k] = hh - v + 1;
  }
  cy[0] = 0;
  StrokeGrid& g = grString.grid;
  for (int i = 0; i < kStrokeColumns; ++i)
    for (int j = 0; j < kStrokeRows; ++j) {
      g.x[i][j] = Wrap16(cx[i]);
      g.y[i][j] = Wrap16(cy[j]);
    }
}

void ShearAndTurnGrid() {
  const CharAttributes& a = DrawingCharAttributes();
  StrokeGrid& g = grString.grid;
  const double r = a.shearY != 0 ? static_cast<double>(a.shearX) / a.shearY : 0.0;
  for (int i = 0; i < kStrokeColumns; ++i)
    for (int j = 0; j < kStrokeRows; ++j) {
      int32_t x = g.x[i][j], y = g.y[i][j];
      if (a.angleClass == 2) {
        double sx = x + y * r;
        g.x[i][j] = Trunc16(sx * grString.cosine - y * grString.sine);
        g.y[i][j] = Trunc16(sx * grString.sine + y * grString.cosine);
        continue;
      }
      // The shear comes before the turn and moves x in proportion to height: y 10 with shearX 1
      // and shearY 2 adds 5.
      if (a.shearFlag && a.shearY != 0) x += y * a.shearX / a.shearY;
      if (a.angleClass == 1) {
        g.x[i][j] = Wrap16(-y);
        g.y[i][j] = Wrap16(x);
      } else {
        g.x[i][j] = Wrap16(x);
      }
    }
}

}  // namespace

void ComputeCharMetrics() {
  const CharAttributes& a = DrawingCharAttributes();
  const double k = a.fractionFormat == 1 ? 256.0 : a.fractionFormat == 2 ? 32768.0 : 1.0;
  int32_t ax = a.angleX, ay = a.angleY;
  if (ax == 0 && ay == 0) ax = 1;
  double c, s;
  // Along an axis the sine and cosine are set exactly; the cosine of a rounded right angle would
  // leave a small residue.
  if (ay == 0) {
    c = ax > 0 ? 1.0 : -1.0;
    s = 0.0;
  } else if (ax == 0) {
    c = 0.0;
    s = ay > 0 ? 1.0 : -1.0;
  } else {
    double angle = std::atan2(static_cast<double>(ay), static_cast<double>(ax));
    c = std::cos(angle);
    s = std::sin(angle);
  }
  grString.cosine = c;
  grString.sine = s;
  const double w = a.cellWidth + a.fractionWidth / k;
  const double h = a.cellHeight + a.fractionHeight / k;
  switch (a.direction) {
    case 1: grString.advanceX = -w * c; grString.advanceY = -w * s; break;
    case 2: grString.advanceX = -h * s; grString.advanceY = h * c; break;
    case 3: grString.advanceX = h * s; grString.advanceY = -h * c; break;
    default: grString.advanceX = w * c; grString.advanceY = w * s; break;
  }
  // The added half turns the later cut by Trunc16 into rounding: 9 units at scale 1.2 give 11.3,
  // then 11.
  grString.boxWidth = w * grTransform.scaleX + 0.5;
  grString.boxHeight = h * grTransform.scaleY + 0.5;
}

// ShearAndTurnGrid changes the grid in place, so it needs a freshly built one; running it twice
// would shear and turn twice.
void SetStrokeBox(int16_t bw, int16_t bh) {
  SetStrokeAdvance(bw, bh);
  BuildStrokeGrid(bw, bh);
  ShearAndTurnGrid();
}

// ComputeCharMetrics must run first: it supplies the box and, for angle class 2, the sine and
// cosine.
void UpdateStrokeGrid() {
  CharAttributes& a = DrawingCharAttributes();
  const int16_t bw = Trunc16(grString.boxWidth), bh = Trunc16(grString.boxHeight);
  // The grid is shared: it is also rebuilt for another session's string
  // and for a box that a new window or area scale has changed.
  const int8_t session = static_cast<int8_t>(grLib.drawingSession & kGrSessionMask);
  if (!a.changed && grString.gridSession == session && grString.gridWidth == bw &&
      grString.gridHeight == bh)
    return;
  SetStrokeBox(bw, bh);
  grString.gridSession = session;
  grString.gridWidth = bw;
  grString.gridHeight = bh;
  a.changed = 0;
}

// Multiplying from the unchanged current position keeps the cut fractions from adding up: an
// advance of 9.5 gives 9, 19 and 28 for i of 0, 1 and 2.
void AdvanceCharPosition(int16_t* x, int16_t* y, int i) {
  *x = Wrap16(grLib.currentX + Trunc16((i + 1) * grString.advanceX));
  *y = Wrap16(grLib.currentY + Trunc16((i + 1) * grString.advanceY));
}

void DrawStrokeGlyph(int16_t x, int16_t y, uint8_t code) {
  const StrokeGrid& g = grString.grid;
  const uint8_t* p = StrokeGlyph(code) + 2;
  auto at = [&](uint8_t c, uint8_t r, int16_t* px, int16_t* py) {
    // Points off the grid have no offset.
    bool on = c < kStrokeColumns && r < kStrokeRows;
    *px = Wrap16(x + (on ? g.x[c][r] : 0));
    int16_t v = Wrap16(y - (on ? g.y[c][r] : 0));
    *py = v < 0 ? 0 : v;
  };
  // A move marker takes three bytes and sets the pen; any other pair is a column and row to draw
  // to. The stream must finish with kStrokeEnd, the one stop for this loop.
  while (*p != kStrokeEnd) {
    if (*p == kStrokeMove) {
      at(p[1], p[2], &grDevice.penX, &grDevice.penY);
      p += 3;
      continue;
    }
    at(p[0], p[1], &grDevice.targetX, &grDevice.targetY);
    if (grDevice.penY < 0) grDevice.penY = 0;
    DrawToTarget();
    p += 2;
  }
}

void DrawStrokeText(int16_t x, int16_t y, const uint8_t* text) {
  if (text == nullptr) return;
  const LineAttributes before = SaveLineAttributes();
  SetLineType(0);
  SetLineWidth(1);
  const StrokeGrid& g = grString.grid;
  for (; *text != 0; ++text) {
    DrawStrokeGlyph(Wrap16(x + g.offsetX), Wrap16(y + g.offsetY), *text);
    x = Wrap16(x + g.advanceX);
    y = Wrap16(y - g.advanceY);
  }
  RestoreLineAttributes(before);
}

}  // namespace gr

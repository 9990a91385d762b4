// Areas: the outline collected between begin and end area, its fill with
// the pattern brush, and its boundary replayed with the attribute changes
// made while it was collected.
#include "gr_colours.h"
#include "gr_draw.h"
#include "gr_drawing.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"

namespace gr {

namespace {

// Points of the outline after FillArea compacted it.
uint16_t gOutlinePoints;

bool SamePoint(const GrPoint& a, const GrPoint& b) { return a.x == b.x && a.y == b.y; }

// Splits the collected points into closed sub-polygons, in place.
void SplitSubPolygons() {
  GrPoint* p = grLib.points;
  int n = p ? grLib.pointCount : 0;
  int out = 0, start = 0;
  bool open = false;
  grDevice.polygonCount = 0;
  for (int i = 0; i < n; ++i) {
    GrPoint point = p[i];
    if (!open) {
      start = out;
      p[out++] = point;
      open = true;
      continue;
    }
    if (SamePoint(point, p[start])) {
      if (out - 1 == start) continue;   // the start repeated at once
      p[out++] = point;
      grDevice.polygonSizes[grDevice.polygonCount++] = out - start;
      open = false;
      continue;
    }
    p[out++] = point;
  }
  if (open) {
    // The collection keeps room for this closing point.
    if (out < kPointBufferPoints) p[out++] = p[start];
    grDevice.polygonSizes[grDevice.polygonCount++] = out - start;
  }
  gOutlinePoints = static_cast<uint16_t>(out);
}

void Polyline(int from, int to) {
  if (to > gOutlinePoints) to = gOutlinePoints;
  if (to - from >= 2) Draw().Polyline(grLib.points + from, to - from);
}

}  // namespace

void BeginAreaState(uint8_t boundary) {
  DrawState& d = DrawingState();
  d.areaCollecting = 1;
  grLib.pointCount = 0;
  d.changeCount = 0;
  d.lastRecorded = 0xFFFF;
  d.boundary = boundary ? 1 : 0;
}

void FillArea() {
  DrawState& d = DrawingState();
  SplitSubPolygons();
  GrDraw& draw = Draw();
  if (draw.InBatch() && grDevice.polygonCount > 0) {
    draw.SelectNullPen();
    if (SelectPatternBrush() != 0) {
      if (grDevice.polygonCount > 1) {
        draw.PolyPolygon(grLib.points, grDevice.polygonSizes, grDevice.polygonCount);
      } else {
        if (grDevice.backgroundMix != 2) {
          // First the pattern's background is masked out, then its
          // foreground merged in: the window shows through the background.
          GrRgb bk = draw.BkColour(), text = draw.TextColour();
          draw.SetBkColour(kColourTable[1]);
          draw.SetTextColour(kColourTable[0]);
          draw.SetRop2(kRop2MaskPen);
          draw.Polygon(grLib.points, gOutlinePoints);
          draw.SetBkColour(bk);
          draw.SetTextColour(text);
          draw.SetRop2(kRop2MergePen);
        }
        draw.Polygon(grLib.points, gOutlinePoints);
        SetMixMode(d.mix);
      }
    }
    draw.SelectCurrentPen();
  }
  d.areaCollecting = 0;
  if (d.boundary && grDevice.polygonCount > 0) DrawAreaBoundary();
  grLib.pointCount = 0;
  d.boundary = 0;
}

void DrawAreaBoundary() {
  DrawState& d = DrawingState();
  UpdatePen();
  if (grDevice.polygonCount >= 2) {
    int from = 0;
    for (int i = 0; i < grDevice.polygonCount; ++i) {
      Polyline(from, from + grDevice.polygonSizes[i]);
      from += grDevice.polygonSizes[i];
    }
    return;
  }
  int last = 0;
  for (int i = 0; i < d.changeCount; ++i) {
    uint16_t entry = d.changes[i];
    if (d.changeIsPoint[i]) {
      UpdatePen();
      Polyline(last, entry);
      last = entry;
      continue;
    }
    uint8_t value = static_cast<uint8_t>(entry & 0xFF);
    switch (entry >> 8) {
      case kChangeColour: SetColour(value); break;
      case kChangeLineType: SetLineType(value); break;
      case kChangeLineWidth: SetLineWidth(value); break;
    }
  }
  // What the list did not reach (the closing point, or points after a
  // full list) is drawn on from the last point drawn.
  if (last < gOutlinePoints) {
    UpdatePen();
    Polyline(last > 0 ? last - 1 : 0, gOutlinePoints);
  }
}

void OrderBeginArea() {
  uint8_t flags = NextParamByte();
  if ((flags & 0x80) == 0 && flags != 0) {
    OrderEndArea();
    return;
  }
  // An area in hand is dropped without a fill.
  BeginAreaState(flags & 0x40);
  DrawState& d = DrawingState();
  GraphicsSession& s = DrawingSession();
  d.fillColour = s.colour;
  d.fillPattern = s.patternSymbol;
}

void OrderEndArea() {
  if (grReader.code == 0x60) {
    BeginOrderParams();
    SkipOrderParams();
  }
  DrawState& d = DrawingState();
  GraphicsSession& s = DrawingSession();
  SelectColour(d.fillColour);
  SelectPattern(d.fillPattern);
  FillArea();
  SelectColour(s.colour);
  SelectPattern(s.patternSymbol);
}

}  // namespace gr

// Segment orders: a segment begun while none is open starts a new picture
// state from the start position and the attribute defaults.
#include "gr_char_calls.h"
#include "gr_drawing.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

void ResetAttributesToDefaults() {
  GraphicsSession& s = DrawingSession();
  s.colour = grDefaults.colour;
  s.lineWidth = grDefaults.lineWidth;
  s.lineType = grDefaults.lineType;
  SetLineType(grDefaults.lineType);
  SetLineWidth(grDefaults.lineWidth);
  SetMarkerSymbol(grDefaults.markerSymbol);
  SelectPattern(grDefaults.patternSymbol);
}

}  // namespace

void OrderBeginSegment() {
  GraphicsSession& s = DrawingSession();
  if (s.segmentOpen == 0) {
    grLib.currentX = Wrap16(TruncToInt32(grLib.startX));
    grLib.currentY = Wrap16(TruncToInt32(grLib.startY));
    ResetAttributesToDefaults();
    ResetCharAttributes();
    s.patternSymbol = 16;
    s.colour = 0;
    SetPattern(1, 0);
    SetLineType(0);
    SetLineWidth(1);
    SetColour(0);
  }
  s.segmentOpen = 1;
  SkipWholeOrder();
}

void OrderEndSegment() {
  DrawingSession().segmentOpen = 0;
  SkipWholeOrder();
}

}  // namespace gr

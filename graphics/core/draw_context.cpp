// The drawing batch: opening and closing it on the session's context,
// the values it carries from one batch to the next, and the reset of
// every session's drawing values.
#include <cstring>

#include "gr_char_calls.h"
#include "gr_colours.h"
#include "gr_draw.h"
#include "gr_drawing.h"
#include "gr_hooks.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

DrawState grDrawStates[kGrWindowCount];
DeviceState grDevice;

namespace {

// The session of the batch in hand.
int8_t gBatchSession;

void ResetDrawingLoadState() {
  std::memset(grDrawStates, 0, sizeof grDrawStates);
  ClearDrawingState();
  for (DrawState& d : grDrawStates) {
    d.penDrawn = 1;
    d.lastRecorded = 0xFFFF;
    d.markerWidth = 8;
    d.markerHeight = 8;
  }
  std::memset(&grDevice, 0, sizeof grDevice);
  gBatchSession = 0;
}
const GrResetHook kDrawingReset(ResetDrawingLoadState);

}  // namespace

DrawState& DrawingState() { return grDrawStates[grLib.drawingSession & kGrSessionMask]; }

void BeginGraphicsDrawing(int8_t session, GrHandle dc) {
  GrDraw& draw = Draw();
  // A batch left open by the emulator is closed first, so that its
  // context and objects are given back.
  CloseOpenBatch();
  int s = session & kGrSessionMask;
  GraphicsSession& gs = grSessions[s];
  // Without a window there is nothing to draw on: the window's own
  // context would be the whole screen's.
  if (dc == 0 && gs.window == 0) return;
  if (!draw.BeginBatch(s, gs.window, dc)) return;
  gBatchSession = session;
  draw.TakeDcOriginals();
  draw.SetWindowOrigin(gs.originX, gs.originY);

  const SavedDrawState& saved = gs.saved;
  grLib.currentX = saved.currentX;
  grLib.currentY = saved.currentY;
  grDevice.penX = saved.penX;
  grDevice.penY = saved.penY;
  grDevice.targetX = saved.targetX;
  grDevice.targetY = saved.targetY;
  grDevice.pixelX = saved.pixelX;
  grDevice.pixelY = saved.pixelY;
  if (saved.cellWidth != 0) grLib.cellWidth = saved.cellWidth;
  if (saved.cellHeight != 0) grLib.cellHeight = saved.cellHeight;

  DrawState& d = grDrawStates[s];
  draw.SetPen(d.penStyle, d.penWidthCode + 1, kColourTable[d.penColourIndex]);
  draw.SetPolyFillMode(kFillAlternate);
  SetMixMode(d.mix);
  draw.SetBkColour(kColourTable[d.bkColourIndex]);
  draw.SetTextColour(kColourTable[d.colourIndex]);
  draw.SelectCurrentPen();
  SelectPatternBrush();
}

void CloseOpenBatch() {
  if (Draw().InBatch()) EndGraphicsDrawing(gBatchSession);
}

void EndGraphicsDrawing(int8_t session) {
  GrDraw& draw = Draw();
  if (!draw.InBatch()) return;
  draw.SetWindowOrigin(0, 0);
  // The context's own pen, brush and raster operation go back; only the
  // pen and brush made here are deleted.
  draw.ReleaseObjects();
  draw.PutBackDcOriginals();
  draw.SetBkTransparent(false);

  SavedDrawState& saved = grSessions[session & kGrSessionMask].saved;
  saved.currentX = grLib.currentX;
  saved.currentY = grLib.currentY;
  saved.penX = grDevice.penX;
  saved.penY = grDevice.penY;
  saved.targetX = grDevice.targetX;
  saved.targetY = grDevice.targetY;
  saved.pixelX = grDevice.pixelX;
  saved.pixelY = grDevice.pixelY;
  saved.cellWidth = grLib.cellWidth;
  saved.cellHeight = grLib.cellHeight;

  draw.EndBatch();
  gBatchSession = 0;
}

void ClearDrawingState() {
  for (DrawState& d : grDrawStates) {
    d.colourIndex = 1;
    d.penColourIndex = 1;
    d.bkColourIndex = 0;
    d.ginColourIndex = 0;
    d.lineStyle = 0;
    d.widthCode = 0;
    d.penStyle = 0;
    d.penWidthCode = 0;
    d.patternIndex = 0;
    d.glyphFlag = 0;
  }
}

void ResetDrawingAttributes() {
  SetColour(7);
  SetBackgroundColour(8);
  ResetMarkerGrid();
  ResetCharacterDefaults();
  SetLineType(0);
  SetLineWidth(0);
  ClearDrawingState();
  SetTextMapping();
}

void SetTextMapping() {
  GrDraw& draw = Draw();
  if (!draw.InBatch()) return;
  draw.SetTextMapMode();
  draw.SetBkTransparent(true);
}

DeviceBox VisibleBox() {
  const GraphicsTransform& t = grTransform;
  const GraphicsSession& s = DrawingSession();
  auto most = [](int32_t a, int32_t b) { return a > b ? a : b; };
  const int32_t width = most(most(t.deviceRight, grLib.currentWidth), most(s.width, 0));
  const int32_t height = most(most(t.deviceTop, grLib.currentHeight), most(s.height, 0));
  const int32_t ox = s.originX, oy = s.originY;
  return DeviceBox{ox < 0 ? ox : 0, oy < 0 ? oy : 0, width + most(ox, 0), height + most(oy, 0)};
}

void DrawPixel() {
  Draw().SetPixel(grDevice.pixelX, grDevice.pixelY,
                  kColourTable[DrawingState().colourIndex]);
}

void DrawFontText(int16_t x, int16_t y, const uint8_t* text, int16_t cellWidth,
                  int16_t cellHeight, int16_t count) {
  GrDraw& draw = Draw();
  if (DrawingState().areaCollecting || !draw.InBatch() || text == nullptr ||
      count <= 0)
    return;
  draw.SetBkTransparent(true);
  draw.SetTextColour(kColourTable[DrawingState().colourIndex]);
  draw.FontText(x < 0 ? 0 : x, y < 0 ? 0 : y, text, count, cellWidth & 0xFF,
                cellHeight & 0xFF);
}

}  // namespace gr

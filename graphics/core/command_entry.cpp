// The command entry: one routine per command code.
#include "gr_draw.h"
#include "gr_entry.h"
#include "gr_gin.h"
#include "gr_hooks.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Carries out numbered commands for one of several graphics sessions. The entry routine stores the
// masked session number in grLib, and the handlers find their session through it, so it must be
// set before any of them runs. Arguments are cut to signed 16 bits, except handles, which are
// taken from the full value. Order batches borrow the session's point buffer for the shared
// library state and hand the point count back afterwards.
int16_t Low16(intptr_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

int Cs() { return grLib.commandSession; }

// The active session named by data byte 0 of a command (unchanged when
// the caller passes no data).
void TakeActiveSession(const uint8_t* data) {
  // The byte is signed, so 0xFF becomes -1, which equals no masked session number.
  if (data) grLib.activeSession = static_cast<int8_t>(data[0]);
}

void CommandWindowSize(int16_t width, int16_t height) {
  GraphicsSession& s = CommandSession();
  // The old size has to be saved before it is overwritten: session setup rescales the cursor from
  // it to the current size.
  s.prevWidth = s.width;
  s.prevHeight = s.height;
  s.width = grLib.currentWidth = width;
  s.height = grLib.currentHeight = height;
}

void SetupGraphicsSession(int session, int16_t cells) {
  grLib.columns = 80;
  const uint16_t model = ModelForCells(cells);
  if (model == 5) grLib.columns = 132;
  grSessions[session].screenModel = model;
  if (model == 4) {
    grGin.aspect1 = static_cast<int16_t>(grLib.areaHeight / 12);
    UpdateGinAspect();
  }
  // The column count, and for model 4 the cursor aspect, are set before this reset; the area and
  // viewport are applied after it.
  ResetGraphicsState(session, model);
  SetGraphicsArea(grLib.areaWidth, grLib.areaHeight);
  SetViewportPacked(100, 100);
}

int16_t CommandSessionSetup(int16_t cells, const uint8_t* data) {
  GraphicsSession& s = CommandSession();
  grLib.currentWidth = s.width;
  grLib.currentHeight = s.height;
  SetupGraphicsSession(Cs(), cells);
  TakeActiveSession(data);
  // This runs after the active session is taken from the data, so the cursor is rescaled only when
  // the command's session is not the active one.
  if (grLib.activeSession != Cs())
    RescaleGinCursor(Cs(), s.prevWidth, s.prevHeight, grLib.currentWidth, grLib.currentHeight);
  grLib.lastSession = static_cast<int8_t>(Cs());
  return grLib.lastSession;
}

void CommandClear(int16_t p1) {
  if ((p1 & 0xFF) != 0 && CommandSession().ginShown) HideGinCursor(Cs());
}

void CommandAreaSize(int16_t width, int16_t height) {
  // A zero side leaves the earlier size in force. The stored size is used again by later session
  // setups.
  if (width == 0 || height == 0) return;
  grLib.areaWidth = width;
  grLib.areaHeight = height;
  SetGraphicsArea(width, height);
}

int16_t CommandOrders(int16_t lastIndex, const uint8_t* data) {
  GraphicsSession& s = CommandSession();
  // A failed allocation is remembered, so later batches for this session return here without
  // asking for memory again.
  if (s.pointState == kPointsRefused) return static_cast<int16_t>(Cs());
  if (s.pointState == kPointsNone) {
    s.pointBlock = Draw().AllocBlock(kPointBufferBytes);
    if (s.pointBlock == nullptr) {
      s.pointState = kPointsRefused;
      return static_cast<int16_t>(Cs());
    }
    s.pointCount = 0;
    s.points = static_cast<GrPoint*>(s.pointBlock);
    s.pointState = kPointsAllocated;
  }
  // The shared state works directly in this session's buffer. The buffer, drawing session and
  // point count must all be switched over before the orders are interpreted.
  grLib.points = s.points;
  // A last index below 0 is a batch without data.
  StartOrderBatch(lastIndex < 0 ? nullptr : data, static_cast<uint16_t>(lastIndex));
  grLib.drawingSession = static_cast<int8_t>(Cs());
  grLib.pointCount = s.pointCount;
  ResumeOrderStream(Cs());
  InterpretOrders();
  // Handing the count back lets the session's next batch go on with points collected in this one,
  // even if another session draws in between.
  s.pointCount = grLib.pointCount;
  grLib.lastSession = static_cast<int8_t>(Cs());
  return grLib.lastSession;
}

int16_t CommandGinVisible(int16_t p1, const uint8_t* data) {
  // Visibility changes only when the data names the command's own session; otherwise the result is
  // 0 and the active session stays as it was.
  if (data == nullptr || static_cast<int8_t>(data[0]) != Cs()) return 0;
  grLib.activeSession = static_cast<int8_t>(data[0]);
  if (p1 == 0) SuspendGinCursor(Cs());
  if (p1 == 1) ResumeGinCursor(Cs());
  return grLib.lastSession;
}

void CommandDrawing(int16_t p1, intptr_t p2) {
  grLib.drawingSession = static_cast<int8_t>(Cs());
  // Only 0 and 1 act; another p1 still changes the drawing session.
  if (p1 == 0) BeginGraphicsDrawing(grLib.drawingSession, static_cast<GrHandle>(p2));
  if (p1 == 1) EndGraphicsDrawing(grLib.drawingSession);
}

}  // namespace

int16_t GrDft3179G(uint16_t command, int16_t session, intptr_t p1, intptr_t p2, uint8_t* data) {
  // The mask keeps the number usable as an index into the session tables.
  grLib.commandSession = static_cast<int8_t>(session & kGrSessionMask);
  const int16_t a = Low16(p1);
  const int16_t b = Low16(p2);
  switch (command) {
    case GRC_WINDOW_SIZE:
      CommandWindowSize(a, b);
      break;
    case GRC_SESSION_SETUP:
      return CommandSessionSetup(b, data);
    case GRC_CLEAR:
      CommandClear(a);
      break;
    case GRC_AREA_SIZE:
      CommandAreaSize(a, b);
      break;
    case GRC_ORDERS:
      return CommandOrders(a, data);
    case GRC_GIN_SHOW:
      TakeActiveSession(data);
      ShowGinCursor(Cs());
      break;
    case GRC_GIN_HIDE:
      TakeActiveSession(data);
      HideGinCursor(Cs());
      break;
    case GRC_GIN_SET:
      TakeActiveSession(data);
      SetGinCursor(Cs(), a, b);
      break;
    case GRC_GIN_TYPE:
      TakeActiveSession(data);
      SetGinCursorType(Cs(), a);
      break;
    case GRC_GIN_STEP:
      TakeActiveSession(data);
      StepGinCursor(Cs(), a, b);
      break;
    case GRC_GIN_MOVE:
      TakeActiveSession(data);
      MoveGinCursor(Cs(), a, b);
      break;
    case GRC_LOAD_SYMBOLS:
      // The model of the command's session is put in place before the load call.
      grLib.symbolModel = static_cast<int8_t>(CommandSession().screenModel);
      LoadSymbolSet(a, b, data);
      break;
    case GRC_SCROLL:
      // The origin moves against the scroll: an argument of 40 stores -40. Negating -32768 does
      // not fit 16 bits, hence Wrap16.
      CommandSession().originX = Wrap16(-a);
      CommandSession().originY = Wrap16(-b);
      break;
    case GRC_SET_WINDOW:
      // Uses p1 itself, because the 16-bit copy could cut a handle short.
      CommandSession().window = static_cast<GrHandle>(p1);
      break;
    case GRC_DEFAULT_ATTRS:
      if (data) SetDefaultAttributes(data);
      break;
    case GRC_GIN_VISIBLE:
      return CommandGinVisible(a, data);
    case GRC_DRAWING:
      CommandDrawing(a, p2);
      break;
    default:
      break;
  }
  return grLib.lastSession;
}

}  // namespace gr

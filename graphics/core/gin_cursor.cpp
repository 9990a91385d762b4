// The graphics-input cursor: its state, the commands that move it, and
// the conversions between its device position and graphics units.
#include <cstring>

#include "gr_gin.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

// Keeps the cursor's device position, shared by all sessions, in step with the graphics-unit
// position, shape and shown flag that each session holds. Commands change the device position, and
// the drawing routines act only for the active session. Drawing inverts pixels, so a second pass
// with the same shape at the same place removes the cursor; each erase must therefore match the
// last draw. GinToDevice and DeviceToGin convert through factors computed afresh from the
// transform, window size and aspect ratio.
GinState grGin;

namespace {

void ResetGin() {
  std::memset(&grGin, 0, sizeof grGin);
  grGin.aspect1 = 32;
  grGin.aspect2 = 45;
}
const GrResetHook kGinReset(ResetGin);

GraphicsSession& Session(int s) { return grSessions[s & kGrSessionMask]; }
bool IsActive(int s) { return grLib.activeSession == (s & kGrSessionMask); }

// Inverts the session's cursor shape at a device position.
void XorCursorAt(int s, int16_t x, int16_t y) {
  if (Session(s).ginShape == 1)
    XorLongCrossHair(s, x, y);
  else
    XorShortCrossHair(s, x, y);
}

// The conversion factors between graphics units and device pixels; false
// when the window or its stretched y range is empty.
struct GinScale {
  float sx, ox, sy, oy;
};
bool GinScaleNow(GinScale* g) {
  const GraphicsTransform& t = grTransform;
  const float w = static_cast<float>(grLib.currentWidth);
  const float h = static_cast<float>(grLib.currentHeight);
  // The view edges are percentages of the window: a viewRight of 50 in a window 400 wide gives
  // 200.
  float right = static_cast<float>(t.viewRight) * w * 0.01f;
  float left = t.viewLeft == 0 ? 0.0f : static_cast<float>(t.viewLeft) * w * 0.01f;
  float top = static_cast<float>(t.viewTop) * h * 0.01f;
  float bottom = t.viewBottom == 0 ? 0.0f : static_cast<float>(t.viewBottom) * h * 0.01f;
  float ay1 = static_cast<float>(t.windowBottom) * grGin.aspectRatio;
  float ay2 = static_cast<float>(t.windowTop) * grGin.aspectRatio;
  // Both divisors below are tested here; a stretched y range shorter than one unit counts as
  // empty.
  if (t.windowLeft == t.windowRight || TruncToInt32(ay2 - ay1) == 0) return false;
  // Each axis becomes pixel = unit * scale + offset. With view 0 to 400 pixels and window 0 to 200
  // units, sx is 2 and ox 0, so unit 50 lands on pixel 100.
  g->sx = (right - left) / static_cast<float>(static_cast<int32_t>(t.windowRight) - t.windowLeft);
  g->ox = left - g->sx * static_cast<float>(t.windowLeft);
  g->sy = (top - bottom) / (ay2 - ay1);
  g->oy = bottom - g->sy * ay1;
  return true;
}

void MoveDeviceBy(int16_t dx, int16_t dy) {
  grGin.deviceX = Wrap16(grGin.deviceX + dx);
  grGin.deviceY = Wrap16(grGin.deviceY + dy);
}

// The last steps of a step or move: the position the host sees, then the
// cursor on the screen.
void FinishCursorMove(int s) {
  DeviceToGin(grGin.deviceX, grGin.deviceY, &Session(s).ginX, &Session(s).ginY);
  if (IsActive(s)) TrackGinCursor(s);
}

}  // namespace

// An area of 720 by 512 with aspects 32 and 45 gives 23040 / 23040 = 1. A zero denominator keeps
// the earlier ratio.
void UpdateGinAspect() {
  float numerator = static_cast<float>(static_cast<int32_t>(grLib.areaWidth) * grGin.aspect1);
  float denominator = static_cast<float>(static_cast<int32_t>(grLib.areaHeight) * grGin.aspect2);
  if (denominator != 0.0f) grGin.aspectRatio = numerator / denominator;
}

void InitGinCursor() {
  grGin.deviceX = grGin.deviceY = 0;
  grGin.drawnX = grGin.drawnY = 0;
  for (GraphicsSession& s : grSessions) {
    s.ginShape = 0;
    s.ginColour = 1;
  }
  if (grGin.aspect1 == 0 || grGin.aspect2 == 0) {
    grGin.aspect1 = 32;
    grGin.aspect2 = 45;
  }
  UpdateGinAspect();
}

void GinToDevice(int16_t gx, int16_t gy, int16_t* dx, int16_t* dy) {
  GinScale g;
  if (!GinScaleNow(&g)) {
    *dx = *dy = 0;
    return;
  }
  *dx = Wrap16(TruncToInt32(static_cast<float>(gx) * g.sx + g.ox + 0.5f));
  *dy = Wrap16(grLib.currentHeight - TruncToInt32(static_cast<float>(gy) * g.sy + g.oy + 0.5f));
}

void DeviceToGin(int16_t dx, int16_t dy, int16_t* gx, int16_t* gy) {
  GinScale g;
  // A view with no width or height makes a scale 0, which could not be divided by below.
  if (grLib.currentWidth == 0 || grLib.currentHeight == 0 || !GinScaleNow(&g) ||
      g.sx == 0.0f || g.sy == 0.0f) {
    *gx = *gy = 0;
    return;
  }
  *gx = Wrap16(TruncToInt32((static_cast<float>(dx) - g.ox) / g.sx));
  // Device y grows downwards and units upwards, hence the flip. The half added or taken by sign
  // rounds negative values to the nearest unit too.
  float t = (static_cast<float>(grLib.currentHeight - dy) - g.oy) / g.sy;
  *gy = Wrap16(t >= 0.0f ? TruncToInt32(t + 0.5f) : TruncToInt32(t - 0.5f));
}

void DrawGinCursor(int s) {
  if (!IsActive(s)) return;
  XorCursorAt(s, grGin.deviceX, grGin.deviceY);
  grGin.drawnX = grGin.deviceX;
  grGin.drawnY = grGin.deviceY;
}

// Uses the current device position, so it must run before that position changes.
void EraseGinCursor(int s) {
  if (!IsActive(s)) return;
  XorCursorAt(s, grGin.deviceX, grGin.deviceY);
}

void TrackGinCursor(int s) {
  if (grGin.deviceX < 0) grGin.deviceX = 0;
  if (grGin.deviceX > grLib.currentWidth) grGin.deviceX = grLib.currentWidth;
  if (grGin.deviceY < 0) grGin.deviceY = 0;
  if (grGin.deviceY > grLib.currentHeight) grGin.deviceY = grLib.currentHeight;
  if (Session(s).ginShown) {
    // The device position has already moved, so the old cursor is removed at the drawn position.
    // If nothing moved, the pair still leaves the cursor visible.
    XorCursorAt(s, grGin.drawnX, grGin.drawnY);
    XorCursorAt(s, grGin.deviceX, grGin.deviceY);
  }
  grGin.drawnX = grGin.deviceX;
  grGin.drawnY = grGin.deviceY;
}

void ShowGinCursor(int s) {
  // Without this test a second call would invert the cursor away.
  if (Session(s).ginShown) return;
  Session(s).ginShown = 1;
  DrawGinCursor(s);
}

void HideGinCursor(int s) {
  if (!Session(s).ginShown) return;
  Session(s).ginShown = 0;
  EraseGinCursor(s);
}

// The shown flag stays set so that ResumeGinCursor knows to draw again. Calls must pair up: two
// suspends in a row would bring the cursor back.
void SuspendGinCursor(int s) {
  if (Session(s).ginShown) EraseGinCursor(s);
}

void ResumeGinCursor(int s) {
  if (Session(s).ginShown) DrawGinCursor(s);
}

void SetGinCursor(int s, int16_t x, int16_t y) {
  GraphicsSession& session = Session(s);
  session.ginX = x;
  session.ginY = y;
  if (!IsActive(s)) return;
  if (session.ginShown) {
    grGin.drawnX = grGin.deviceX;
    grGin.drawnY = grGin.deviceY;
    // Must come before GinToDevice overwrites the position the cursor was drawn at.
    EraseGinCursor(s);
  }
  GinToDevice(x, y, &grGin.deviceX, &grGin.deviceY);
  // If either coordinate is outside, both go to the centre: 200, 150 in a window of 400 by 300.
  // TrackGinCursor limits to the edge instead.
  if (grGin.deviceX < 0 || grGin.deviceX > grLib.currentWidth || grGin.deviceY < 0 ||
      grGin.deviceY > grLib.currentHeight) {
    grGin.deviceX = static_cast<int16_t>(grLib.currentWidth >> 1);
    grGin.deviceY = static_cast<int16_t>(grLib.currentHeight >> 1);
  }
  if (session.ginShown) DrawGinCursor(s);
}

void SetGinCursorType(int s, int16_t type) {
  GraphicsSession& session = Session(s);
  const bool redraw = session.ginShown && IsActive(s);
  // Erased with the old shape, before the new one is stored.
  if (redraw) EraseGinCursor(s);
  // Bit 0 picks the shape and types 2 and 3 the second colour, so type 3 is the long cross-hair in
  // colour 3. Other types change nothing.
  if (type >= 0 && type <= 3) {
    session.ginShape = static_cast<uint8_t>(type & 1);
    session.ginColour = type < 2 ? 1 : 3;
  }
  if (redraw) DrawGinCursor(s);
}

void StepGinCursor(int s, int16_t direction, int16_t step) {
  if (step < 1) step = 1;
  if (step > 20) step = 20;
  // Directions follow a numeric keypad, with y growing downwards: 7 is up and left, 5 stays put.
  // Direction 9 with step 30, limited to 20, moves by 20, -20.
  static const int8_t kMoves[10][2] = {{0, 0},  {-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                                       {0, 0},  {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
  if (direction >= 1 && direction <= 9)
    MoveDeviceBy(static_cast<int16_t>(kMoves[direction][0] * step),
                 static_cast<int16_t>(kMoves[direction][1] * step));
  FinishCursorMove(s);
}

void MoveGinCursor(int s, int16_t dx, int16_t dy) {
  MoveDeviceBy(dx, dy);
  FinishCursorMove(s);
}

// Keeps the cursor at the same fraction of the window: x 100 of 400 becomes 200 of 800. Nothing is
// redrawn here, so an erase belongs before the call and a draw after it.
void RescaleGinCursor(int s, int16_t oldWidth, int16_t oldHeight, int16_t newWidth,
                      int16_t newHeight) {
  if (!Session(s).ginShown) return;
  if (oldWidth <= 0 || oldHeight <= 0) return;
  if (oldWidth != newWidth)
    grGin.deviceX = Wrap16(static_cast<int32_t>(newWidth) * grGin.deviceX / oldWidth);
  if (oldHeight != newHeight)
    grGin.deviceY = Wrap16(static_cast<int32_t>(newHeight) * grGin.deviceY / oldHeight);
  if (grGin.deviceX < 0 || grGin.deviceX > newWidth || grGin.deviceY < 0 ||
      grGin.deviceY > newHeight) {
    grGin.deviceX = static_cast<int16_t>(newWidth >> 1);
    grGin.deviceY = static_cast<int16_t>(newHeight >> 1);
  }
}

void GetGinCursorXY(int16_t* x, int16_t* y) {
  *x = grGin.deviceX;
  *y = grGin.deviceY;
}

}  // namespace gr

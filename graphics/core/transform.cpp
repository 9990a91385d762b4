// The window-to-device transform.
#include <cmath>
#include <cstring>

#include "gr_gin.h"
#include "gr_hooks.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

// ComputeScale fills the scales and offsets here from the window, the viewport and the current
// size; WorldToDevice and ScaleSize only read them.
GraphicsTransform grTransform;

namespace {

const GrResetHook kTransformReset([] { std::memset(&grTransform, 0, sizeof grTransform); });

// A viewport bound in device units: extent x percent x 0.01.
float ViewportBound(int16_t extent, int16_t percent) {
  return static_cast<float>(extent) * static_cast<float>(percent) * 0.01f;
}

int16_t MapAxis(int16_t v, int32_t deviceExtent, int32_t windowExtent, int16_t intOffset) {
  if (deviceExtent == windowExtent) return Wrap16(v + intOffset);
  uint32_t product = static_cast<uint32_t>(static_cast<int32_t>(v)) *
                     static_cast<uint32_t>(deviceExtent);
  // With extents 720 over 640, v = 100 gives 72000 / 640 = 112.5, rounded to 113 before the offset
  // is added.
  int16_t d = Wrap16(RoundDiv(static_cast<int32_t>(product), Wrap16(windowExtent)) + intOffset);
  // A result of -1, one pixel off the edge, is pulled back to 0.
  return d == -1 ? 0 : d;
}

}  // namespace

int32_t TruncToInt32(double v) {
  // Converting NaN or an out-of-range double to an integer is undefined in C++, so NaN gives 0 and
  // large values stop at the limits.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The scales stay at zero here; ComputeScale has to run, directly or through SetWindow or
// SetViewport, before points can be mapped.
void InitTransform() {
  GraphicsTransform& t = grTransform;
  std::memset(&t, 0, sizeof t);
  t.windowRight = t.windowTop = 100;
  t.viewRight = t.viewTop = 100;
  t.deviceRight = t.deviceTop = 100;
  t.yFlip = 1;
  t.coordSize = 2;
  grLib.startX = grLib.startY = 0.0f;
}

// The device size is stored first, since the bounds are percentages of it. Width 720, viewport 0
// to 100 and window -320 to 320 give scaleX 720 / 640 = 1.125 and offsetX 0 + 1.125 * 320 = 360.
void ComputeScale() {
  GraphicsTransform& t = grTransform;
  t.deviceLeft = 0;
  t.deviceBottom = 0;
  t.deviceRight = grLib.currentWidth;
  t.deviceTop = grLib.currentHeight;

  float right = ViewportBound(t.deviceRight, t.viewRight);
  float left = t.viewLeft == 0 ? static_cast<float>(t.deviceLeft) : ViewportBound(t.deviceRight, t.viewLeft);
  float top = ViewportBound(t.deviceTop, t.viewTop);
  float bottom = t.viewBottom == 0 ? static_cast<float>(t.deviceBottom) : ViewportBound(t.deviceTop, t.viewBottom);

  int32_t windowX = static_cast<int32_t>(t.windowRight) - t.windowLeft;
  int32_t windowY = static_cast<int32_t>(t.windowTop) - t.windowBottom;
  t.scaleX = (right - left) / static_cast<float>(windowX);
  t.offsetX = left - t.scaleX * static_cast<float>(t.windowLeft);
  t.scaleY = (top - bottom) / static_cast<float>(windowY);
  t.offsetY = bottom - t.scaleY * static_cast<float>(t.windowBottom);

  t.deviceWidth = TruncToInt32(right) - TruncToInt32(left);
  t.deviceHeight = TruncToInt32(top) - TruncToInt32(bottom);
  t.windowWidth = windowX;
  t.windowHeight = windowY;
  t.intOffsetX = Wrap16(TruncToInt32(t.offsetX));
  t.intOffsetY = Wrap16(TruncToInt32(t.offsetY));
}

namespace {

// Stores a rectangle unless it has no width or height, then rescales.
struct Extent {
  int16_t &left, &right, &bottom, &top;
};
void StoreExtent(Extent to, int16_t left, int16_t right, int16_t bottom, int16_t top) {
  // An empty rectangle is ignored and the old one stays, because a zero window extent would be a
  // divisor in ComputeScale. Reversed bounds pass and turn the sign of the scale.
  if (left == right || bottom == top) return;
  to.left = left;
  to.right = right;
  to.bottom = bottom;
  to.top = top;
  ComputeScale();
}

}  // namespace

void SetWindow(int16_t left, int16_t right, int16_t bottom, int16_t top) {
  GraphicsTransform& t = grTransform;
  StoreExtent({t.windowLeft, t.windowRight, t.windowBottom, t.windowTop}, left, right, bottom, top);
}

void SetViewport(int16_t left, int16_t right, int16_t bottom, int16_t top) {
  GraphicsTransform& t = grTransform;
  StoreExtent({t.viewLeft, t.viewRight, t.viewBottom, t.viewTop}, left, right, bottom, top);
}

// The high byte is the signed lower bound and the low byte the unsigned upper one: 100 is 0x0064,
// so 0 to 100.
void SetViewportPacked(uint16_t horizontal, uint16_t vertical) {
  SetViewport(static_cast<int8_t>(horizontal >> 8), static_cast<int16_t>(horizontal & 0xFF),
              static_cast<int8_t>(vertical >> 8), static_cast<int16_t>(vertical & 0xFF));
}

void SetGraphicsArea(int16_t width, int16_t height) {
  if (width == 0 || height == 0) return;
  UpdateGinAspect();
  int16_t halfW = static_cast<int16_t>(width >> 1);
  int16_t halfH = static_cast<int16_t>(height >> 1);
  // The origin lies in the middle: width 720 gives -360 to 359.
  SetWindow(Wrap16(-halfW), Wrap16(halfW - 1), Wrap16(-halfH), Wrap16(halfH - 1));
  SetViewportPacked(100, 100);
}

int16_t RoundDiv(int32_t dividend, int16_t divisor) {
  if (divisor == 0) return 0;
  // 64 bits hold INT32_MIN / -1, which would overflow in 32.
  int64_t q = static_cast<int64_t>(dividend) / divisor;
  int64_t r = static_cast<int64_t>(dividend) % divisor;
  int64_t h = static_cast<uint16_t>(divisor) >> 1;
  // A half goes upward: 5 / 2 has remainder 1 and gives 3, while -5 / 2 stays at -2.
  if (r >= 0 && r >= h)
    ++q;
  else if (r < 0 && -r - 1 >= h)
    --q;
  return Wrap16(static_cast<int32_t>(q));
}

void WorldToDevice(int16_t x, int16_t y, int16_t* dx, int16_t* dy) {
  const GraphicsTransform& t = grTransform;
  int16_t mx, my;
  if (t.coordSize == 4) {
    float sx = static_cast<float>(x) * t.scaleX + t.offsetX;
    float sy = static_cast<float>(y) * t.scaleY + t.offsetY;
    mx = Wrap16(TruncToInt32(sx + 0.5f));
    my = Wrap16(TruncToInt32(sy + 0.5f));
  } else {
    mx = MapAxis(x, t.deviceWidth, t.windowWidth, t.intOffsetX);
    my = MapAxis(y, t.deviceHeight, t.windowHeight, t.intOffsetY);
  }
  // Device y grows downward: with deviceTop 350, a mapped 350 becomes 0, the top row.
  if (t.yFlip) my = Wrap16(t.deviceTop - my);
  *dx = mx;
  *dy = my;
}

// Sizes take the scale without the offset, which applies to positions alone.
void ScaleSize(int16_t width, int16_t height, int16_t* outWidth, int16_t* outHeight) {
  *outWidth = Wrap16(TruncToInt32(static_cast<float>(width) * grTransform.scaleX + 0.5f));
  *outHeight = Wrap16(TruncToInt32(static_cast<float>(height) * grTransform.scaleY + 0.5f));
}

void ResetGraphicsState(int session, uint16_t model) {
  SetCharacterCell(session, model);
  {
    // The attribute setters act on the drawing session.
    DrawingSessionScope as(session);
    ResetDrawingAttributes();
  }
  grLib.currentX = grLib.currentY = 0;
  grLib.startX = grLib.startY = 0.0f;
  // Each of these two calls rescales, so the transform is settled only after the second.
  SetWindow(-320, 320, -175, 175);
  SetViewport(0, 100, 0, 100);
}

}  // namespace gr

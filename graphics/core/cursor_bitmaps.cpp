// The shared cursor bitmaps and the exclusive-or cross-hairs drawn with
// them on a session window.
#include <algorithm>
#include <vector>

#include "gr_colours.h"
#include "gr_draw.h"
#include "gr_gin.h"
#include "gr_session.h"

namespace gr {

namespace {

struct CursorShape {
  GrCursorBitmap id;
  int width, height;
};
const CursorShape kCursorShapes[kCursorBitmapCount] = {
    {kCursorShortVertical, 8, 32},
    {kCursorShortHorizontal, 32, 1},
    {kCursorLongVertical, 8, 480},
    {kCursorLongHorizontal, 640, 1},
};

// Rows of whole 16-bit words: the vertical bitmaps have their leftmost
// pixel set in every row, the horizontal ones every pixel.
std::vector<uint8_t> CursorBits(const CursorShape& shape) {
  const int rowBytes = (shape.width + 15) / 16 * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * shape.height, 0);
  for (int row = 0; row < shape.height; ++row) {
    uint8_t* p = bits.data() + static_cast<size_t>(row) * rowBytes;
    if (shape.height > 1)
      p[0] = 0x80;
    else
      std::fill(p, p + shape.width / 8, 0xFF);
  }
  return bits;
}

GrRgb CursorColour(int session) {
  return kColourTable[grSessions[session & kGrSessionMask].ginColour & 0x0F];
}

bool BeginCursor(int session) {
  const GraphicsSession& s = grSessions[session & kGrSessionMask];
  return Draw().BeginCursorDraw(session & kGrSessionMask, s.window, s.originX, s.originY);
}

}  // namespace

void CreateSessionBitmaps() {
  for (const CursorShape& shape : kCursorShapes) {
    std::vector<uint8_t> bits = CursorBits(shape);
    Draw().CreateCursorBitmap(shape.id, shape.width, shape.height, bits.data());
  }
  for (int i = 0; i < kGrWindowCount; ++i)
    if (grSessions[i].window != 0) Draw().CreateMemoryDc(i, grSessions[i].window);
}

void DeleteSessionBitmaps() {
  for (int i = 0; i < kGrWindowCount; ++i) Draw().DeleteMemoryDc(i);
  Draw().DeleteCursorBitmaps();
}

namespace {

// The cross-hair toggled on the session window: the long one across the
// whole window, or the short one of 32 pixels each way, shortened where it
// would start above or left of 0.
void XorCrossHair(int session, int16_t x, int16_t y, bool across) {
  if (!BeginCursor(session)) return;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  const GrRgb colour = CursorColour(session);
  if (across) {
    Draw().XorCursorBitmap(kCursorLongVertical, x, 0, 8, grLib.currentHeight, colour);
    Draw().XorCursorBitmap(kCursorLongHorizontal, 0, y, grLib.currentWidth, 1, colour);
  } else {
    const int v = std::min(y + 16, 32);
    const int u = std::min(x + 16, 32);
    Draw().XorCursorBitmap(kCursorShortVertical, x, y + 16 - v, 8, v, colour);
    Draw().XorCursorBitmap(kCursorShortHorizontal, x + 16 - u, y, u, 1, colour);
  }
  Draw().EndCursorDraw();
}

}  // namespace

void XorLongCrossHair(int session, int16_t x, int16_t y) { XorCrossHair(session, x, y, true); }

void XorShortCrossHair(int session, int16_t x, int16_t y) { XorCrossHair(session, x, y, false); }

}  // namespace gr

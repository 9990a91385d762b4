// The one window-to-device transform of the library.
#pragma once

#include <cstdint>

namespace gr {

struct GraphicsTransform {
  int16_t windowLeft, windowRight, windowBottom, windowTop;
  int16_t viewLeft, viewRight, viewBottom, viewTop;       // percent
  int16_t deviceLeft, deviceRight, deviceBottom, deviceTop;
  float scaleX, scaleY;
  float offsetX, offsetY;
  int32_t deviceWidth, deviceHeight;
  int32_t windowWidth, windowHeight;
  int16_t intOffsetX, intOffsetY;
  uint8_t yFlip;
  uint8_t coordSize;    // 2 integer mapping, 4 float mapping
};
extern GraphicsTransform grTransform;

void InitTransform();
// A window or viewport of zero width or height is ignored (the previous
// one stays).
void SetWindow(int16_t left, int16_t right, int16_t bottom, int16_t top);
void SetViewport(int16_t left, int16_t right, int16_t bottom, int16_t top);
// Each word: signed high byte the lower bound, unsigned low byte the upper.
void SetViewportPacked(uint16_t horizontal, uint16_t vertical);
// An area of zero width or height is ignored.
void SetGraphicsArea(int16_t width, int16_t height);
void ComputeScale();
void WorldToDevice(int16_t x, int16_t y, int16_t* dx, int16_t* dy);
void ScaleSize(int16_t width, int16_t height, int16_t* outWidth, int16_t* outHeight);
int16_t RoundDiv(int32_t dividend, int16_t divisor);
void ResetGraphicsState(int session, uint16_t model);

// To a 32-bit integer, toward zero; NaN gives 0, values beyond the 32-bit
// range the nearest bound.  Single-precision values pass exactly.
int32_t TruncToInt32(double v);

}  // namespace gr

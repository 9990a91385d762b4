// Small types shared by the whole portable graphics core.
#pragma once

#include <cstdint>

namespace gr {

// An opaque platform handle: a window, a device context.  0 is none.
using GrHandle = uintptr_t;

// A colour as red | green << 8 | blue << 16 (the platform's RGB layout).
using GrRgb = uint32_t;
constexpr GrRgb MakeRgb(int r, int g, int b) {
  return static_cast<GrRgb>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A device point as held in the point buffer: 16-bit x, then 16-bit y.
struct GrPoint {
  int16_t x;
  int16_t y;
};

// Session counts: 26 emulator sessions, 16 of them with graphics state.
constexpr int kGrWindowCount = 26;
constexpr int kGrSessionMask = 0x0F;

// The 16-bit wrap of a value the library works on as a 16-bit word.
inline int16_t Wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

}  // namespace gr

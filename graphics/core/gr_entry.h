// The library's exports in portable form: the Windows shell passes its
// arguments through unchanged (handles as GrHandle).
#pragma once

#include <cstdint>

#include "gr_types.h"

namespace gr {

// Command codes of GrDft3179G.
enum : uint16_t {
  GRC_WINDOW_SIZE = 0x5709,
  GRC_SESSION_SETUP = 0x5710,
  GRC_CLEAR = 0x5714,
  GRC_AREA_SIZE = 0x5719,
  GRC_ORDERS = 0x5720,
  GRC_GIN_SHOW = 0x5750,
  GRC_GIN_HIDE = 0x5751,
  GRC_GIN_SET = 0x5752,
  GRC_GIN_TYPE = 0x5755,
  GRC_GIN_STEP = 0x5756,
  GRC_GIN_MOVE = 0x5757,
  GRC_LOAD_SYMBOLS = 0x5764,
  GRC_SCROLL = 0x5775,
  GRC_SET_WINDOW = 0x5776,
  GRC_DEFAULT_ATTRS = 0x5777,
  GRC_GIN_VISIBLE = 0x5791,
  GRC_DRAWING = 0x5792,
};

int16_t GrInitDll(const GrHandle* windows26, const uint8_t* codeTable256,
                  uint16_t flag);
int16_t GrExitDll();
uint8_t* GrGetGinSf(int16_t session, int16_t code);
uint8_t* GrGetAidSf(int16_t unused, int16_t code);
int16_t GrDispString(GrHandle dc, int16_t x, int16_t y, const uint8_t* text,
                     int16_t count, uint8_t symbolSet, uint8_t attribute);
int16_t GrGetGinCursorXY(int16_t session, int16_t* x, int16_t* y);
// p1 and p2 are read as their low 16 bits, except the window handle of
// GRC_SET_WINDOW (p1) and the device context of GRC_DRAWING (p2).
int16_t GrDft3179G(uint16_t command, int16_t session, intptr_t p1, intptr_t p2,
                   uint8_t* data);
int16_t GrPrintChar(GrHandle dc, int16_t x, int16_t y, uint8_t ch,
                    uint8_t symbolSet, int16_t cellWidth, int16_t cellHeight);

}  // namespace gr

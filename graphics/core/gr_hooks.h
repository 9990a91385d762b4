// Routines of the drawing areas that the command entry and the session
// reset call.
#pragma once

#include <cstdint>

#include "gr_types.h"

namespace gr {

// drawing context
void BeginGraphicsDrawing(int8_t session, GrHandle dc);
void EndGraphicsDrawing(int8_t session);
// Closes the batch left open, if any, giving its context and objects back.
void CloseOpenBatch();
// attribute defaults record of the emulator
void SetDefaultAttributes(const uint8_t* data);
// drawing attributes at a session's graphics reset
void ResetDrawingAttributes();
// programmed symbols
void LoadSymbolSet(int16_t p1, int16_t p2, const uint8_t* data);
void DrawSymbolCell(uint8_t code, int16_t x, int16_t y);

}  // namespace gr

// What a function handler gets: the call block's words, the caller's
// context and, for the functions that need a connected session, the
// checked block of that session.  The library's settings (settings.h),
// trace (trace.h), emulator link (emulator_link.h) and platform
// (hl_platform.h) are reached through their own headers.
#pragma once

#include <cstdint>

#include "emulator_link.h"
#include "hl_codes.h"
#include "hl_context.h"
#include "session_block.h"
#include "settings.h"
#include "trace.h"

namespace hl {

struct HllCall {
    uint16_t function = 0;
    uint8_t* data = nullptr;      // the caller's data string; may be null
    uint16_t length = 0;          // in: the length word; a handler may set
                                  // the value returned in it
    uint16_t position = 0;        // the position word on entry
    HLLContext* context = nullptr;  // never null in a handler
    // Set for the handlers that run on the connected session (the
    // dispatch's group C): its index, a view that stays mapped until the
    // call returns, and its checked geometry.  Otherwise index -1 and a
    // null view.
    int session = -1;
    SessionBlockView block;
    BlockGeometry geometry;
    TranslateTables xlat;         // the emulator's tables (may be null)
};

// A handler returns the return code, which the dispatch stores into the
// caller's position/return-code word (also for the functions whose handler
// "stores its own" code); call.length goes back into the length word.
using HllHandler = int (*)(HllCall& call);

// A 16-bit word into a data string, low byte first.
inline void PutWord(uint8_t* out, int32_t v) {
    out[0] = static_cast<uint8_t>(v & 0xFF);
    out[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace hl

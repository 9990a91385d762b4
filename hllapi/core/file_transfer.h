// Send File (90) and Receive File (91): the request in the block, the
// start message and the wait for the emulator's result.
#pragma once

#include <cstdint>

#include "hl_context.h"
#include "session_block.h"

namespace hl {

// The transfer itself; asynchronous: no wait, 0 once it is started.
// 0, 2, 9, 302 (send), 305 (receive), or the emulator's result.
int StartFileTransfer(HLLContext* context, uint16_t function, const uint8_t* data,
                      int length, bool asynchronous);
// The index of the session that a command names (no prefix: A), with a
// usable block; -1 when there is none.
int ParseTransferSession(const HLLContext* context, const uint8_t* data, int length);
// Writes the request fields (result -1, flags, quiet).
void ResetTransferStatus(const HLLContext* context, const SessionBlockView& block);
// The block's transfer result while it runs: -1; else its low 16 bits.
int TransferResult(const SessionBlockView& block);

}  // namespace hl

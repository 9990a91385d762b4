// How the watching functions (notification, intercepts, transfers) find
// the session their data string names.
#pragma once

#include <cstdint>

#include "hl_context.h"
#include "session_block.h"

namespace hl {

// data[0] names the session (blank or NUL: the caller's connected one).
// 0 with the index and its block; 1 no such session; 9 emulator absent
// or no usable block.
int SessionOfLetter(const HLLContext* context, const uint8_t* data, int* index,
                    SessionBlockView* block);
// The block of an index, or a null view when it is missing or fails the
// checks of GetCheckedBlock (the one test of a usable block).
SessionBlockView UsableBlock(int index);
// The session letter of a block (its cPSID), or 'A' + index without one.
char SessionLetter(const SessionBlockView& block, int index);

}  // namespace hl

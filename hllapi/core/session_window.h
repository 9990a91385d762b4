// A session's window as the library reaches it: its handle from the block
// and the default title.
#pragma once

#include "hl_platform.h"
#include "session_block.h"

namespace hl {

inline WindowHandle SessionWindow(const SessionBlockView& block) {
    return static_cast<WindowHandle>(static_cast<uint32_t>(block.Get(ScbField::hwndSession)));
}

// Builds the title from the block's title flags and sets it.
void ComposeWindowTitle(const SessionBlockView& block);

}  // namespace hl

// The handlers the dispatch owns: Query Cursor, Set Cursor, Reset System.
#include "handlers.h"

namespace hl {

// 7: the cursor position, 1-based, in the length word.
int HllQueryCursor(HllCall& call) {
    call.length = static_cast<uint16_t>(call.geometry.cursor + 1);
    return HLLRC_OK;
}

// 40: moves the cursor of a block-mode session; a character session keeps
// its cursor.
int HllSetCursor(HllCall& call) {
    int position = call.position;
    if (position < 1 || position > call.geometry.psSize) return HLLRC_BAD_POSITION;
    if (call.block.Get(ScbField::iBlockMode) != 0)
        call.block.Set(ScbField::iCursorPos, position - 1);
    return HLLRC_OK;
}

// 21: the caller's context back to its reset state.
int HllResetSystem(HllCall& call) {
    ResetContext(call.context);
    return HLLRC_OK;
}

}  // namespace hl

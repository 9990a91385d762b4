// Finding the session that a watching function names.
#include "session_lookup.h"

#include "emulator_link.h"
#include "hl_codes.h"

namespace hl {

SessionBlockView UsableBlock(int index) {
    SessionBlockView block;
    BlockGeometry geometry;
    return GetCheckedBlock(index, &block, &geometry) ? block : SessionBlockView();
}

int SessionOfLetter(const HLLContext* context, const uint8_t* data, int* index,
                    SessionBlockView* block) {
    const char letter = data ? static_cast<char>(data[0]) : 0;
    int code = FindSessionIndex(context, letter, true, index);
    if (code) return code;
    *block = UsableBlock(*index);
    // By now *index is set even when the block is unusable and the result is an error.
    return block->IsNull() ? HLLRC_SYSTEM_ERROR : HLLRC_OK;
}

char SessionLetter(const SessionBlockView& block, int index) {
    char id[2] = {0, 0};
    if (!block.IsNull()) block.GetText(ScbField::cPSID, id, sizeof id);
    // A blank, NUL or control character does not count as a letter; the fallback then gives 'C'
    // for index 2 and 'A' for an index out of range.
    if (id[0] > ' ') return id[0];
    return static_cast<char>('A' + (index >= 0 && index < kSessions ? index : 0));
}

}  // namespace hl

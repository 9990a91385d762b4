// Convert Position (99): a position to row and column, or back.
#include <cctype>

#include "ps_view.h"

namespace hl {

// The row goes into the length word, the column or position is the code.
int HllConvertPosition(HllCall& call) {
    if (!call.data) return HLLRC_CONVERT_NO_SESSION;
    int index = -1;
    SessionBlockView view;
    BlockGeometry g;
    if (FindSessionIndex(call.context, static_cast<char>(call.data[0]), false, &index) ||
        !GetCheckedBlock(index, &view, &g))
        return HLLRC_CONVERT_NO_SESSION;
    const int cols = g.cols;
    switch (std::toupper(call.data[1])) {
    case 'P': {
        int position = call.position;
        if (position < 1 || position > g.psSize) return 0;
        call.length = static_cast<uint16_t>((position - 1) / cols + 1);
        return (position - 1) % cols + 1;
    }
    case 'R': {
        int row = call.length, column = call.position;
        if (row < 1 || row > g.rows || column < 1 || column > cols) return 0;
        return (row - 1) * cols + column;
    }
    default:
        return HLLRC_CONVERT_BAD_VALUE;
    }
}

}  // namespace hl

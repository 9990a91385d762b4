// Search PS (6) and Search Field (30).
#include "ps_view.h"
#include "session_parms.h"

namespace hl {

namespace {

// Searches the screen for the caller's string and reports the 1-based position of the first match
// in call.length, or 0 when there is none. Both handlers turn the direction and start flags into a
// first and a last cell, which SearchCells walks. The string's length has to be taken before that
// walk, because the result overwrites the same word.
constexpr int kMaxSearchLength = 255;

// Tries the cells from `first` to `last` (either direction); the found
// position goes into the length word.
int SearchCells(HllCall& call, const PsView& ps, int first, int last, int n) {
    // The direction is inferred from the ends, so callers must weed out empty ranges first;
    // otherwise a forward search would run backward.
    int step = first <= last ? 1 : -1;
    for (int cell = first;; cell += step) {
        if (MatchAtPosition(ps, cell, call.data, n) == 0) {
            call.length = static_cast<uint16_t>(cell + 1);
            return HLLRC_OK;
        }
        if (cell == last) break;
    }
    call.length = 0;
    return HLLRC_NOT_FOUND;
}

// The search string's length, or -1 when it is refused.
int SearchLength(const HllCall& call) {
    // An empty string is accepted and matches at the first cell tried.
    int n = DataLength(call.context, call.data, call.length);
    if (n < 0 || n > kMaxSearchLength || (!call.data && n > 0)) return -1;
    return n;
}

bool Backward(const HllCall& call) { return call.context->dwParmFlags & kParmSRCHBKWD; }
bool FromPosition(const HllCall& call) { return call.context->dwParmFlags & kParmSRCHFROM; }

}  // namespace

int HllSearchPS(HllCall& call) {
    PsView ps = PsOf(call);
    int start;
    if (FromPosition(call)) {
        if (CheckPosition(ps, call.position)) return HLLRC_BAD_POSITION;
        start = call.position - 1;
    } else {
        start = Backward(call) ? ps.Size() - 1 : 0;
    }
    int n = SearchLength(call);
    if (n < 0) return HLLRC_PARAMETER_ERROR;
    if (Backward(call)) return SearchCells(call, ps, start, 0, n);
    // The last cell where the string still fits: 5 characters in 1920 cells give cell 1915.
    int last = ps.Size() - n;
    if (last < start) {
        call.length = 0;
        return HLLRC_NOT_FOUND;
    }
    return SearchCells(call, ps, start, last, n);
}

int HllSearchField(HllCall& call) {
    PsView ps = PsOf(call);
    if (CheckPosition(ps, call.position)) return HLLRC_BAD_POSITION;
    int a = 0;
    IsProtectedPosition(ps, call.position - 1, &a);
    int count = FieldLength(ps, a);
    // Drops the part of a field that wraps to the top of the screen.
    if (count > ps.Size() - a - 1) count = ps.Size() - a - 1;
    int n = SearchLength(call);
    if (n < 0) return HLLRC_PARAMETER_ERROR;
    int here = call.position - 1;
    int first, last;
    if (FromPosition(call)) {
        first = here;
        // The range limits where a match may begin; its remaining characters are bounded only by
        // the end of the screen.
        last = Backward(call) ? a + 1 : a + count;
    } else {
        first = Backward(call) ? a + count : a + 1;
        last = Backward(call) ? a + 1 : a + count;
    }
    bool empty = count <= 0 || (Backward(call) ? first < last : first > last);
    if (empty) {
        call.length = 0;
        return HLLRC_NOT_FOUND;
    }
    return SearchCells(call, ps, first, last, n);
}

}  // namespace hl

// Find Field Position (31), Find Field Length (32) and Query Field
// Attribute (14).
#include <cctype>

#include "ps_view.h"

namespace hl {

namespace {

// A code byte of the data string, upper-cased; NUL reads as a blank.
char CodeLetter(const HllCall& call, int index) {
    // A missing data string counts as a blank code, which FindField takes as the current field.
    if (!call.data) return ' ';
    char c = static_cast<char>(std::toupper(call.data[index]));
    return c == 0 ? ' ' : c;
}

// The attribute cell of the field the two-letter code names; the code.
int FindField(const HllCall& call, const PsView& ps, int* field) {
    if (CheckPosition(ps, call.position)) return HLLRC_BAD_POSITION;
    if (!ps.formatted) return HLLRC_NOT_FOUND;
    // The position word is 1-based and cells are 0-based. The step of -1 looks backward, so a is
    // the attribute cell of the field around the position.
    int a = FieldStart(ps, call.position - 1, -1);
    char first = CodeLetter(call, 0);
    // The second byte is read only when the first is not NUL, so an empty string is not read past
    // its end.
    char second = call.data && call.data[0] ? CodeLetter(call, 1) : ' ';
    if (first == ' ' || first == 'T') {
        *field = a;
        return second == ' ' ? HLLRC_OK : HLLRC_PARAMETER_ERROR;
    }
    if (first != 'N' && first != 'P') return HLLRC_PARAMETER_ERROR;
    int step = first == 'N' ? 1 : -1;
    if (second == ' ') {
        *field = FieldStart(ps, WrapPosition(ps, a, step), step);
        return HLLRC_OK;
    }
    if (second != 'P' && second != 'U') return HLLRC_PARAMETER_ERROR;
    bool wantProtected = second == 'P';
    int f = a;
    // Walks from attribute to attribute and stops on coming back to a; the screen size bounds the
    // number of steps.
    for (int n = 0; n < ps.Size(); ++n) {
        f = FieldStart(ps, WrapPosition(ps, f, step), step);
        if (f == a) break;
        if (((ps.Field(f) & kFaProtected) != 0) == wantProtected) {
            *field = f;
            return HLLRC_OK;
        }
    }
    // The starting field is tried last, so it can still be the answer when no other field matches.
    if (((ps.Field(a) & kFaProtected) != 0) == wantProtected) {
        *field = a;
        return HLLRC_OK;
    }
    return HLLRC_NOT_FOUND;
}

}  // namespace

int HllFindFieldPosition(HllCall& call) {
    PsView ps = PsOf(call);
    int field = 0;
    int code = FindField(call, ps, &field);
    // One step passes the attribute cell and one makes the result 1-based: an attribute at cell 80
    // gives position 82. On failure the length word stays as it came in.
    if (code == HLLRC_OK) call.length = static_cast<uint16_t>(field + 2);
    return code;
}

int HllFindFieldLength(HllCall& call) {
    PsView ps = PsOf(call);
    int field = 0;
    int code = FindField(call, ps, &field);
    if (code == HLLRC_OK) {
        int n = FieldLength(ps, field);
        call.length = static_cast<uint16_t>(n);
        if (n == 0) code = HLLRC_FIELD_LENGTH_ZERO;
    }
    return code;
}

int HllQueryFieldAttribute(HllCall& call) {
    PsView ps = PsOf(call);
    if (CheckPosition(ps, call.position)) return HLLRC_BAD_POSITION;
    if (!ps.formatted) {
        call.length = 0;
        return HLLRC_NOT_FOUND;
    }
    uint8_t byte = 0;
    Read5250Attribute(ps, call.position - 1, &byte);
    call.length = byte;
    return HLLRC_OK;
}

}  // namespace hl

// Copy String to PS (15) and Copy String to Field (33).
#include "ps_view.h"
#include "session_parms.h"
#include "session_window.h"

namespace hl {

namespace {

// The host code written for a caller's character.
uint8_t HostChar(const PsView& ps, uint8_t c, bool hidden) {
    // Text for a non-display field is stored as 0 when NODISPLAY is on, so the screen does not
    // keep the characters.
    if (hidden) return 0;
    uint8_t h = ps.xlat.AsciiToHost(c);
    // A character without a host code becomes 0x40, the EBCDIC blank, rather than an empty cell.
    return (h == 0 && c != 0) ? 0x40 : h;
}

int Write3270(const PsView& ps, uint32_t flags, const uint8_t* string, int count,
              int stride, int cell, int attribute) {
    uint8_t fa = ps.Field(attribute);
    // On a screen without attributes `attribute` is cell 0, ordinary data, so its bits must be
    // neither read as display flags nor changed.
    bool isAttribute = fa & kFaMarker;
    bool hidden = (flags & kParmNODISPLAY) && isAttribute &&
                  (fa & kFaDisplayBits) == kFaDisplayBits;
    for (int i = 0; i < count; ++i, cell = WrapPosition(ps, cell, 1)) {
        // Reaching the next attribute ends the write; the characters already stored remain.
        if (ps.Field(cell) & kFaMarker) return HLLRC_TRUNCATED;
        // With a stride of 2 the characters are taken from bytes 0, 2, 4 and so on, and the bytes
        // between them are not used.
        ps.SetChar(cell, HostChar(ps, string[i * stride], hidden));
        if (isAttribute) ps.SetField(attribute, ps.Field(attribute) | kFaModified);
    }
    return HLLRC_OK;
}

int Write5250(const PsView& ps, uint32_t flags, const uint8_t* string, int count,
              int stride, int cell) {
    // The field entry is looked up once for the whole string; the attribute test in the loop stops
    // the walk before it enters another field.
    int entry = Find5250Field(ps, cell, nullptr);
    bool hidden = (flags & kParmNODISPLAY) && Is5250NonDisplay(Prev5250Attribute(ps, cell));
    for (int i = 0; i < count; ++i, cell = WrapPosition(ps, cell, 1)) {
        if (Is5250AttributeChar(ps.Char(cell))) return HLLRC_TRUNCATED;
        // A refusal of the first character means nothing was written, so it reports inhibited; a
        // later one reports truncation.
        if (Write5250Char(ps, HostChar(ps, string[i * stride], hidden), cell, entry))
            return i == 0 ? HLLRC_INHIBITED : HLLRC_TRUNCATED;
    }
    return HLLRC_OK;
}

}  // namespace

// HLLCopyStringToPS: `length` counts bytes of the caller's string when
// halve is on, characters when off (Copy String to Field has halved it).
int CopyStringToPS(HllCall& call, const PsView& ps, int position, int length,
                   bool halve) {
    const uint32_t flags = call.context->dwParmFlags;
    if (CheckPosition(ps, position)) return HLLRC_BAD_POSITION;
    const int stride = (flags & kParmEAB) ? 2 : 1;
    if (stride == 2 && halve) length /= 2;
    if (InhibitStatus(ps)) return HLLRC_INHIBITED;
    int count = DataLength(call.context, call.data, length);
    if (count == kNoEndOfText) return HLLRC_PARAMETER_ERROR;
    // A null string writes no cells but still passes the protection test and sets the update bits
    // below.
    if (!call.data) count = 0;
    int cell = position - 1;
    int attribute = 0;
    // One call does two jobs: it rejects a protected cell and finds the attribute that Write3270
    // will mark as modified.
    if (IsProtectedPosition(ps, cell, &attribute)) return HLLRC_INHIBITED;
    int code = HLLRC_OK;
    if (ps.kind == PsKind::k3270)
        code = Write3270(ps, flags, call.data, count, stride, cell, attribute);
    else if (ps.kind == PsKind::k5250)
        code = Write5250(ps, flags, call.data, count, stride, cell);
    if (ps.block.Get(ScbField::bRepaintAfterWrite) && settings.updateScreenAfterCopy)
        PlatformRepaintWindow(SessionWindow(ps.block));
    // Set after a truncated write as well, and OR-ed in so that other pending bits survive. The
    // same bit in wHostUpdate can end an interruptible HllPause when the session's notify mask
    // includes it.
    ps.block.Set(ScbField::wPSWritten, ps.block.Get(ScbField::wPSWritten) | kPsWrittenBit);
    ps.block.Set(ScbField::wHostUpdate, ps.block.Get(ScbField::wHostUpdate) | kPsWrittenBit);
    return code;
}

int HllCopyStringToPS(HllCall& call) {
    PsView ps = PsOf(call);
    return CopyStringToPS(call, ps, call.position, call.length, true);
}

int HllCopyStringToField(HllCall& call) {
    PsView ps = PsOf(call);
    if (!ps.formatted) return HLLRC_NOT_FOUND;
    if (InhibitStatus(ps)) return HLLRC_INHIBITED;
    if (CheckPosition(ps, call.position)) return HLLRC_BAD_POSITION;
    int length = call.length;
    if (call.context->dwParmFlags & kParmEAB) length /= 2;
    int cell = call.position - 1;
    int a = 0;
    IsProtectedPosition(ps, cell, &a);
    // Tested here because CopyStringToPS would report an attribute cell as inhibited instead of as
    // a bad position.
    if (cell == a) return HLLRC_BAD_POSITION;
    int n = FieldLength(ps, a);
    if (a + n >= ps.Size()) n = ps.Size() - a - 1;
    // Counts the cells from the target to the field's end: attribute 10, length 5 and cell 12
    // leave 4, cells 12 to 15.
    int room = n + a - cell + 1;
    int code = HLLRC_OK;
    if (length > room) {
        length = room < 0 ? 0 : room;
        code = HLLRC_TRUNCATED;
    }
    int written = CopyStringToPS(call, ps, call.position, length, false);
    // A failure of the write itself takes precedence over the truncation noted above.
    return written ? written : code;
}

}  // namespace hl

// Copy PS (5), Copy PS to String (8) and Copy Field to String (34).
#include "ps_view.h"
#include "session_parms.h"

namespace hl {

namespace {

// Bytes into the caller's string, never past its capacity.
struct Output {
    uint8_t* data;
    int capacity;
    int used = 0;
    // Bytes beyond the capacity are dropped, yet `used` goes on counting them.
    void Put(uint8_t b) {
        if (data && used < capacity) data[used] = b;
        ++used;
    }
};

uint8_t DisplayChar(const PsView& ps, uint8_t host) {
    uint8_t c = ps.xlat.HostToAscii(host);
    // The test is made on the translated byte, so a host code without a translation becomes a
    // blank too when convertNulls is on.
    return (c == 0 && settings.convertNulls) ? ' ' : c;
}

// On entry `attribute` is the cell that governs the first position; it moves on at each marker, so
// hiding and colour follow the field being crossed.
void CopyCells3270(const PsView& ps, uint32_t flags, int cell, int count,
                   int attribute, Output& out) {
    const bool eab = flags & kParmEAB, xlate = flags & kParmXLATE;
    for (int n = 0; n < count; ++n, cell = WrapPosition(ps, cell, 1)) {
        uint8_t fa = ps.Field(cell);
        if (fa & kFaMarker) {
            attribute = cell;
            out.Put((flags & kParmATTRB) ? (fa | 0xC0) : ' ');
            // Without EAB, ALA makes an attribute cell take two bytes: ten cells holding two
            // attributes yield twelve. Output drops whatever no longer fits.
            if (!eab && (flags & kParmALA)) {
                out.Put(fa | 0x80);
                continue;
            }
        } else {
            uint8_t a = ps.Field(attribute);
            // The marker test matters when the screen has no attribute: `attribute` is then cell
            // 0, an ordinary cell whose bits say nothing about display.
            bool hidden = (flags & kParmNODISPLAY) && (a & kFaMarker) &&
                          (a & kFaDisplayBits) == kFaDisplayBits;
            // The hidden 0 bypasses DisplayChar, so convertNulls cannot turn it into a blank.
            out.Put(hidden ? 0 : DisplayChar(ps, ps.Char(cell)));
        }
        if (eab)
            out.Put(xlate ? TranslateEAB(ps, cell, attribute)
                          : Translate5250Attribute(ps, ps.Eab(cell)));
    }
}

void CopyCells5250(const PsView& ps, uint32_t flags, int cell, int count,
                   int attribute, Output& out) {
    const bool eab = flags & kParmEAB, xlate = flags & kParmXLATE;
    for (int n = 0; n < count; ++n, cell = WrapPosition(ps, cell, 1)) {
        uint8_t c = ps.Char(cell);
        if (Is5250AttributeChar(c)) {
            attribute = cell;
            uint8_t byte = ' ';
            if (flags & kParmATTRB) Read5250Attribute(ps, cell, &byte);
            out.Put(byte);
        } else {
            bool hidden = (flags & kParmNODISPLAY) && Is5250NonDisplay(ps.Char(attribute));
            out.Put(hidden ? 0 : DisplayChar(ps, c));
        }
        // Unlike the 3270 walk, the untranslated second byte comes from the governing attribute
        // character, not from the attribute plane.
        if (eab)
            out.Put(xlate ? TranslateEAB(ps, cell, attribute)
                          : Translate5250Attribute(ps, ps.Char(attribute)));
    }
}

// The walk of HLLCopyPS into `out`; the code.
int CopyPS(const HllCall& call, const PsView& ps, int position, int length,
           bool halve, Output& out) {
    const uint32_t flags = call.context->dwParmFlags;
    if (CheckPosition(ps, position)) return HLLRC_BAD_POSITION;
    // With EAB each cell takes two bytes, so a 200-byte string asks for 100 cells.
    if ((flags & kParmEAB) && halve) length /= 2;
    if (length > ps.Size()) return HLLRC_PARAMETER_ERROR;
    int start = position - 1;
    if (ps.kind == PsKind::kCharacter) {
        // A character session is clipped at the end of the screen, where the block-mode walks wrap
        // to cell 0: from cell 1900 of 1920, a length of 50 copies 20.
        int n = length < ps.Size() - start ? length : ps.Size() - start;
        for (int i = 0; i < n; ++i) {
            uint8_t c = ps.StrideChar(start + i);
            out.Put((c == 0 && settings.convertNulls) ? ' ' : c);
            if (flags & kParmEAB) out.Put(0x04);
        }
        // Returned however much was copied; the keyboard lock is not looked at on this path.
        return HLLRC_VT_NOT_UPDATED;
    }
    int attribute = 0;
    // Called only to find the governing attribute; the protection result is not needed for
    // reading.
    IsProtectedPosition(ps, start, &attribute);
    if (ps.kind == PsKind::k3270)
        CopyCells3270(ps, flags, start, length, attribute, out);
    else
        CopyCells5250(ps, flags, start, length, attribute, out);
    if (settings.trace)
        tprintf("EHLLAPI Exiting CopyPS. iKeybLocked = %i\r\n",
                ps.block.Get(ScbField::iKeybLocked));
    return InhibitStatus(ps);
}

int CellBytes(uint32_t flags) { return (flags & kParmEAB) ? 2 : 1; }

}  // namespace

int HllCopyPS(HllCall& call) {
    PsView ps = PsOf(call);
    // The capacity comes from the screen size, not from call.length, so the caller's buffer must
    // hold 1920 bytes for 1920 cells, or 3840 with EAB.
    Output out{call.data, ps.Size() * CellBytes(call.context->dwParmFlags)};
    return CopyPS(call, ps, 1, ps.Size(), false, out);
}

int HllCopyPSToString(HllCall& call) {
    PsView ps = PsOf(call);
    Output out{call.data, call.length};
    return CopyPS(call, ps, call.position, call.length, true, out);
}

int HllCopyFieldToString(HllCall& call) {
    PsView ps = PsOf(call);
    if (!ps.formatted) return HLLRC_NOT_FOUND;
    if (CheckPosition(ps, call.position)) return HLLRC_BAD_POSITION;
    const uint32_t flags = call.context->dwParmFlags;
    int length = call.length;
    if (flags & kParmEAB) length /= 2;
    int a = 0;
    IsProtectedPosition(ps, call.position - 1, &a);
    // The field's cells, none past the last cell of the PS.
    int n = FieldLength(ps, a);
    // A field that wraps is cut at the end of the screen: an attribute at cell 1900 of 1920 leaves
    // at most 19 cells.
    if (n > ps.Size() - a - 1) n = ps.Size() - a - 1;
    int code = HLLRC_OK;
    if (n > length) {
        n = length;
        code = HLLRC_TRUNCATED;
    }
    if (n > 0) {
        Output out{call.data, call.length};
        // The first data cell is a + 1, which is position a + 2. The length is already in cells,
        // hence no halving, and the code of CopyPS is not passed on.
        CopyPS(call, ps, a + 2, n, false, out);
    }
    return code;
}

}  // namespace hl

// Positions and fields of the presentation space, shared by the copy,
// write, search and field handlers.
#include "ps_view.h"

#include "session_parms.h"

namespace hl {

// Classifies a session's screen and answers where its fields begin, how long they are and whether
// a cell may be written. The kind chosen here steers the later routines; a 3270 block lacking its
// attribute or field plane becomes kCharacter even though g.blockMode stays set. Callers pass
// 1-based positions through CheckPosition and then work with 0-based cells, usually taking the
// attribute cell from IsProtectedPosition and handing it to FieldLength.
PsView MakePsView(const SessionBlockView& block, const BlockGeometry& g,
                  const TranslateTables& xlat) {
    PsView ps;
    ps.block = block;
    ps.g = g;
    ps.xlat = xlat;
    if (g.blockMode && g.sessionType == kSessionType3270 && g.eabPlane &&
        g.fieldPlane)
        ps.kind = PsKind::k3270;
    else if (g.blockMode && g.sessionType == kSessionType5250)
        ps.kind = PsKind::k5250;
    else
        ps.kind = PsKind::kCharacter;
    ps.formatted = block.Get(ScbField::iFormatted) != 0;
    ps.twoColour = block.Get(ScbField::bTwoColourMode) != 0;
    return ps;
}

PsView PsOf(const HllCall& call) {
    return MakePsView(call.block, call.geometry, call.xlat);
}

// Turns a packed cell number into an offset with 132-byte rows: with 80 columns, cell 85 is row 1,
// column 5, so byte 137.
uint8_t PsView::StrideChar(int cell) const {
    if (g.cols == kCharacterRowStride) return Char(cell);
    long at = static_cast<long>(cell / g.cols) * kCharacterRowStride + cell % g.cols;
    return Byte(g.charPlane, at);
}

bool PsView::IsAttribute(int cell) const {
    if (kind == PsKind::k3270) return (Field(cell) & kFaMarker) != 0;
    if (kind == PsKind::k5250) return Is5250AttributeChar(Char(cell));
    return false;
}

int CheckPosition(const PsView& ps, int position) {
    return position >= 1 && position <= ps.Size() ? 0 : 1;
}

// Corrects by one screen size at most, so a step must not be larger than the screen.
int WrapPosition(const PsView& ps, int cell, int step) {
    int next = cell + step;
    if (next >= ps.Size()) next -= ps.Size();
    if (next < 0) next += ps.Size();
    return next;
}

int FieldStart(const PsView& ps, int cell, int step) {
    if (!ps.formatted || ps.kind == PsKind::kCharacter) return 0;
    // The count bounds the walk on a screen without attributes. The 0 returned then looks like an
    // attribute in cell 0, so callers must test the cell itself.
    for (int n = 0; n < ps.Size(); ++n) {
        if (ps.IsAttribute(cell)) return cell;
        cell = WrapPosition(ps, cell, step);
    }
    return 0;
}

int FieldLength(const PsView& ps, int attribute) {
    if (!ps.formatted) return ps.Size();
    if (ps.kind == PsKind::kCharacter) return 0;
    int cell = WrapPosition(ps, attribute, 1);
    // Attributes at cells 10 and 15 give 4, adjacent ones give 0, and a lone attribute gives the
    // screen size less one.
    for (int n = 0; n < ps.Size() - 1; ++n) {
        if (ps.IsAttribute(cell)) return n;
        cell = WrapPosition(ps, cell, 1);
    }
    return ps.Size() - 1;
}

int IsProtectedPosition(const PsView& ps, int cell, int* attribute) {
    int a = FieldStart(ps, cell, -1);
    // Stored before the formatted test, so callers get a cell (0) on an unformatted screen too.
    if (attribute) *attribute = a;
    if (!ps.formatted) return 0;
    if (cell == a && ps.IsAttribute(cell)) return 1;
    if (ps.kind == PsKind::k3270) return (ps.Field(a) & kFaProtected) ? 1 : 0;
    return Find5250Field(ps, cell, nullptr) < 0 ? 1 : 0;
}

int InhibitStatus(const PsView& ps) {
    return ps.block.Get(ScbField::iKeybLocked) != 0 ? HLLRC_INHIBITED : HLLRC_OK;
}

int MatchAtPosition(const PsView& ps, int cell, const uint8_t* string, int length) {
    if (cell < 0 || length < 0 || cell + length > ps.Size()) return 1;
    for (int i = 0; i < length; ++i) {
        uint8_t c = ps.g.blockMode ? ps.xlat.HostToAscii(ps.Char(cell + i))
                                   : ps.StrideChar(cell + i);
        // An empty cell compares as a blank, so a zero byte in the string matches nothing.
        if (c == 0) c = ' ';
        if (c != string[i]) return 1;
    }
    return 0;
}

int DataLength(const HLLContext* context, const uint8_t* string, int length) {
    return DataLengthOf(context->dwParmFlags, context->cEOT, string, length);
}

}  // namespace hl

// Erasing unprotected fields, the first unprotected address and the
// Erase/Reset structured field.
#include "ds3270.h"
#include "ds3270_internal.h"

namespace lx {

namespace {

// MDT treatment of an unprotected field attribute.
void TreatModifiedTag(PrinterSession* s, int a, int mdtAction) {
    uint8_t& fa = s->PrinterBuffer[kFieldAttrPlane][a];
    if (mdtAction == 1) fa = static_cast<uint8_t>(fa & ~kFieldModified);
    if (mdtAction == 2) fa = static_cast<uint8_t>(fa | kFieldModified);
}

}  // namespace

void EraseUnprotected(PrinterSession* session, int start, int stop,
                      int mdtAction, int clearAttributes) {
    PrinterSession* s = session;
    if (start < 0 || start >= s->cells || stop < 0 || stop >= s->cells) return;

    // The field attribute that governs start; a buffer without any field
    // attribute is one unprotected field.
    bool on = true;
    int a = start;
    for (int n = 0; n < s->cells; ++n) {
        if (IsFieldAttribute(s, a)) {
            on = !IsProtectedField(s, a);
            if (on) TreatModifiedTag(s, a, mdtAction);
            break;
        }
        a = a == 0 ? s->cells - 1 : a - 1;
    }

    int count = stop - start;
    if (count <= 0) count += s->cells;   // stop == start: the whole buffer
    a = start;
    for (int n = 0; n < count; ++n) {
        if (on && !IsFieldAttribute(s, a)) {
            s->PrinterBuffer[kCharPlane][a] = 0;
            if (clearAttributes) s->PrinterBuffer[kCharAttrPlane][a] = 0;
        }
        a = NextAddress(s, a);
        if (n + 1 < count && IsFieldAttribute(s, a)) {
            on = !IsProtectedField(s, a);
            if (on) TreatModifiedTag(s, a, mdtAction);
        }
    }
}

int FirstUnprotectedAddress(PrinterSession* session) {
    PrinterSession* s = session;
    for (int a = 0; a < s->cells; ++a) {
        int next = NextAddress(s, a);
        if (IsFieldAttribute(s, a) && !IsProtectedField(s, a) &&
            !IsFieldAttribute(s, next))
            return next;
    }
    return 0;
}

void EraseReset(PrinterSession* session, const uint8_t* field, int length) {
    const uint8_t flags = (field != nullptr && length > 3) ? field[3] : 0;
    SetScreenSize(session, (flags & 0x80) ? 0 : 1);
    ClearPrinterBuffer(session);
    session->queryReplied = 0;
    session->replyMode = 0;
}

}  // namespace lx

// The session control block's field table and the bounded view.
#include "session_block.h"

#include <cstring>

#include "hl_codes.h"

namespace hl {

// Gives typed, bounds-checked access to a block of raw memory through a view that holds just an
// address and a size. Numeric accessors look a field up in the table by its enum value and go
// through Read or Write, which test the range before copying; the text routines do their own
// clamping. CheckSessionBlock builds on these accessors to turn the stored sizes and plane offsets
// into a BlockGeometry with limits that agree with each other. Nothing is cached, so two calls for
// the same field can return different values if the memory changes between them.
#define SCB(name, offset, width, kind) \
    {ScbField::name, #name, offset, width, ScbKind::kind}

// FieldSpec indexes this array by enum value and does not compare the field member, so a row out
// of order would silently redirect an accessor to another offset. A row left out would shift those
// after it and leave a zeroed row at the end, which reads as an Int32 at offset 0.
const ScbFieldSpec kScbFields[static_cast<int>(ScbField::kCount)] = {
    SCB(lMagic, 0, 4, Int32),
    SCB(iSessionIndex, 8, 4, Int32),
    SCB(hwndSession, 16, 4, Int32),
    SCB(iExtStatus2, 40, 4, Int32),
    SCB(iExtStatus1, 44, 4, Int32),
    SCB(iExtStatus3, 72, 4, Int32),
    SCB(iExtStatus4, 76, 4, Int32),
    SCB(iXferBusy, 580, 4, Int32),
    SCB(iXferQuiet, 588, 4, Int32),
    SCB(iXferResult, 592, 4, Int32),
    SCB(szXferPCFile, 648, 88, Text),
    SCB(szXferHostSpec, 736, 200, Text),
    SCB(iXferFlag1, 952, 4, Int32),
    SCB(iXferFlag2, 956, 4, Int32),
    SCB(bTwoColourMode, 2380, 4, Int32),
    SCB(offCharPlane, 2416, 4, Int32),
    SCB(offEABPlane, 2420, 4, Int32),
    SCB(offFieldPlane, 2424, 4, Int32),
    SCB(iPSSize, 2440, 4, Int32),
    SCB(iCursorPos, 2448, 4, Int32),
    SCB(iKeybLocked, 2464, 4, Int32),
    SCB(iMsgWaiting, 2468, 4, Int32),
    SCB(iReady1, 2472, 4, Int32),
    SCB(iReady2, 2484, 4, Int32),
    SCB(iFormatted, 2512, 4, Int32),
    SCB(iEABSupport, 2544, 4, Int32),
    SCB(iRows, 2552, 4, Int32),
    SCB(iCols, 2556, 4, Int32),
    SCB(iCfgPSSize, 2568, 4, Int32),
    SCB(iTitleRows, 2572, 4, Int32),
    SCB(iTitleCols, 2576, 4, Int32),
    SCB(aKeyQueue, 2948, 128 * 4, Array),
    SCB(iKeyQueueHead, 3460, 4, Int32),
    SCB(iKeyQueueTail, 3464, 4, Int32),
    SCB(bTitleSystem, 4092, 4, Int32),
    SCB(bTitleShortName, 4096, 4, Int32),
    SCB(bTitleLongName, 4100, 4, Int32),
    SCB(bTitleText, 4104, 4, Int32),
    SCB(bTitleSize, 4108, 4, Int32),
    SCB(bTitleDash, 4112, 4, Int32),
    SCB(iBlockMode, 4216, 4, Int32),
    SCB(bRepaintAfterWrite, 4452, 4, Int32),
    SCB(iSessionType, 4628, 4, Int32),
    SCB(iNotifyState, 6004, 4, Int32),
    SCB(iSendingKeys, 6024, 4, Int32),
    SCB(iNotifyMask, 6032, 4, Int32),
    SCB(wPSWritten, 6036, 2, Word),
    SCB(wHostUpdate, 6038, 2, Word),
    SCB(iReserved, 6044, 4, Int32),
    SCB(iCloseIntercept, 6048, 4, Int32),
    SCB(iCloseRequested, 6052, 4, Int32),
    SCB(iKeyIntercept, 6056, 4, Int32),
    SCB(iConnected, 6060, 4, Int32),
    SCB(cPSID, 6069, 8, Text),
    SCB(szLongName, 6077, 9, Text),
    SCB(szTitleText, 6445, 6776 - 6445, Text),
    SCB(iSessionAlive, 6776, 4, Int32),
    SCB(n5250Fields, 6808, 4, Int32),
    SCB(a5250Fields, 6812, 19101 - 6812, Array),
    SCB(b5250Flags, 19101, 1, Byte),
    SCB(b5250Modified, 19108, 4, Int32),
};

#undef SCB

// The index is not checked, so the argument must be a real field, below kCount.
const ScbFieldSpec& FieldSpec(ScbField field) {
    return kScbFields[static_cast<int>(field)];
}

bool SessionBlockView::Read(size_t offset, void* out, size_t count) const {
    // Testing offset first keeps size_ - offset from wrapping, and the subtraction avoids an
    // offset + count sum that could overflow. With size_ 100, four bytes at 96 pass, while at 98
    // they fail because 4 > 2.
    if (!base_ || offset > size_ || count > size_ - offset) return false;
    // A byte copy asks nothing of the alignment of base_ + offset.
    std::memcpy(out, base_ + offset, count);
    return true;
}

// The method is const because the view itself does not change; the block it points to does.
bool SessionBlockView::Write(size_t offset, const void* in, size_t count) const {
    if (!base_ || offset > size_ || count > size_ - offset) return false;
    std::memcpy(base_ + offset, in, count);
    return true;
}

// A read that falls outside the view and a stored zero both come back as 0, so a caller that must
// tell them apart has to use Read.
int32_t SessionBlockView::Get(ScbField field) const {
    const ScbFieldSpec& spec = FieldSpec(field);
    switch (spec.kind) {
    case ScbKind::Int32: {
        int32_t v = 0;
        return Read(spec.offset, &v, 4) ? v : 0;
    }
    case ScbKind::Word: {
        // The unsigned temporary gives the zero extension: a stored 0xFFFF returns 65535, not -1.
        uint16_t v = 0;
        return Read(spec.offset, &v, 2) ? v : 0;
    }
    case ScbKind::Byte: {
        uint8_t v = 0;
        return Read(spec.offset, &v, 1) ? v : 0;
    }
    default:
        return 0;
    }
}

// Values too wide for the field lose their high bits, so 0x12345 set in a Word stores 0x2345. A
// write that does not fit the view is dropped without a report.
void SessionBlockView::Set(ScbField field, int32_t value) const {
    const ScbFieldSpec& spec = FieldSpec(field);
    switch (spec.kind) {
    case ScbKind::Int32:
        Write(spec.offset, &value, 4);
        break;
    // Exactly two bytes must go out: wPSWritten at 6036 is directly followed by wHostUpdate at
    // 6038, which a four-byte write would overwrite.
    case ScbKind::Word: {
        uint16_t v = static_cast<uint16_t>(value);
        Write(spec.offset, &v, 2);
        break;
    }
    case ScbKind::Byte: {
        uint8_t v = static_cast<uint8_t>(value);
        Write(spec.offset, &v, 1);
        break;
    }
    default:
        break;
    }
}

size_t SessionBlockView::GetText(ScbField field, char* out, size_t outSize) const {
    if (!out || outSize == 0) return 0;
    // Terminating first means every later return leaves a valid string in out.
    out[0] = 0;
    const ScbFieldSpec& spec = FieldSpec(field);
    if (!base_ || spec.offset >= size_) return 0;
    // The limit becomes the smallest of field width, bytes left in the view and room in out less
    // its NUL. For cPSID, 8 wide, read into a two-byte buffer it ends as 1.
    size_t limit = spec.width;
    if (limit > size_ - spec.offset) limit = size_ - spec.offset;
    if (limit > outSize - 1) limit = outSize - 1;
    const uint8_t* p = base_ + spec.offset;
    size_t n = 0;
    // The limit is tested before the byte is read, so a field with no NUL ends the loop at its
    // bound.
    while (n < limit && p[n] != 0) {
        out[n] = static_cast<char>(p[n]);
        ++n;
    }
    out[n] = 0;
    return n;
}

void SessionBlockView::SetText(ScbField field, const char* text) const {
    const ScbFieldSpec& spec = FieldSpec(field);
    // The whole field must lie in the view, whereas GetText accepts a field cut off by the view's
    // end. The zero-width test keeps width - 1 below from wrapping.
    if (!base_ || spec.width == 0 || spec.offset > size_ ||
        spec.width > size_ - spec.offset)
        return;
    size_t n = text ? std::strlen(text) : 0;
    // The 88-byte szXferPCFile therefore takes at most 87 characters.
    if (n > spec.width - 1) n = spec.width - 1;
    if (n) std::memcpy(base_ + spec.offset, text, n);
    // Null text arrives here with n = 0 and empties the field. Bytes after the NUL keep their old
    // contents.
    base_[spec.offset + n] = 0;
}

// The one range test shared by the queue methods: 127 passes through, 128 and negative values
// become -1.
static int QueueIndex(int32_t value) {
    return value >= 0 && value < kKeyQueueEntries ? value : -1;
}

int SessionBlockView::KeyQueueHead() const {
    return QueueIndex(Get(ScbField::iKeyQueueHead));
}

int SessionBlockView::KeyQueueTail() const {
    return QueueIndex(Get(ScbField::iKeyQueueTail));
}

int32_t SessionBlockView::KeyAt(int index) const {
    int32_t v = 0;
    if (QueueIndex(index) < 0) return 0;
    // The index is known to be 0 to 127 here, so the offset stays inside the array: index 3 reads
    // at 2948 + 12 = 2960.
    return Read(FieldSpec(ScbField::aKeyQueue).offset + 4u * index, &v, 4) ? v : 0;
}

void SessionBlockView::ClearKey(int index) const {
    int32_t zero = 0;
    if (QueueIndex(index) < 0) return;
    Write(FieldSpec(ScbField::aKeyQueue).offset + 4u * index, &zero, 4);
}

void SessionBlockView::SetKeyQueueHead(int index) const {
    if (QueueIndex(index) < 0) return;
    Set(ScbField::iKeyQueueHead, index);
}

int SessionBlockView::Field5250Count() const {
    int32_t n = Get(ScbField::n5250Fields);
    if (n <= 0) return 0;
    const uint32_t first = FieldSpec(ScbField::a5250Fields).offset;
    // Without this test size_ - first would wrap for a short view and make fit enormous.
    if (!base_ || size_ <= first) return 0;
    // A view of kScbMinimumSize leaves 19112 - 6812 = 12300 bytes, which is room for 768 whole
    // entries.
    size_t fit = (size_ - first) / k5250FieldEntryBytes;
    return static_cast<size_t>(n) < fit ? n : static_cast<int>(fit);
}

// The count is read from the block again on each call, so an index accepted once can be refused
// later. The out pointer must not be null.
bool SessionBlockView::Get5250Field(int index, Field5250* out) const {
    if (index < 0 || index >= Field5250Count()) return false;
    size_t at = FieldSpec(ScbField::a5250Fields).offset +
                k5250FieldEntryBytes * static_cast<size_t>(index);
    return Read(at, &out->start, 4) && Read(at + 4, &out->length, 4) &&
           Read(at + 8, &out->ffw, 2);
}

void SessionBlockView::Set5250Ffw(int index, uint16_t ffw) const {
    if (index < 0 || index >= Field5250Count()) return;
    // Just the two bytes at +8 change; start and length of the entry stay as they are.
    Write(FieldSpec(ScbField::a5250Fields).offset +
              k5250FieldEntryBytes * static_cast<size_t>(index) + 8,
          &ffw, 2);
}

// A plane offset inside the view gives its start and the bytes up to the
// end of the view; outside it, nothing.
static bool PlaneAt(const SessionBlockView& view, ScbField field,
                    uint8_t** plane, size_t* bytes) {
    int32_t offset = view.Get(field);
    // The sign is tested before the cast, which would turn a negative offset into a huge size.
    if (offset < 0 || static_cast<size_t>(offset) >= view.Size()) return false;
    *plane = view.Base() + offset;
    size_t left = view.Size() - static_cast<size_t>(offset);
    // The caller's value can only shrink, so chaining calls leaves the smallest room of all the
    // planes. In a 30000-byte view, planes at 20000, 24000 and 28000 give 10000, then 6000, then
    // 2000.
    if (left < *bytes) *bytes = left;
    return true;
}

// Later limits depend on earlier ones: planes bound the cell count, which bounds columns, then
// rows, then the cursor. On false the geometry may be partly filled and must not be used.
bool CheckSessionBlock(const SessionBlockView& view, BlockGeometry* g) {
    *g = BlockGeometry();
    if (view.IsNull() || view.Size() < kScbMinimumSize) return false;
    g->sessionType = view.Get(ScbField::iSessionType);
    g->blockMode = view.Get(ScbField::iBlockMode) != 0;

    size_t bytes = view.Size();
    if (!PlaneAt(view, ScbField::offCharPlane, &g->charPlane, &bytes))
        return false;
    if (g->sessionType == kSessionType3270) {
        if (!PlaneAt(view, ScbField::offEABPlane, &g->eabPlane, &bytes) ||
            !PlaneAt(view, ScbField::offFieldPlane, &g->fieldPlane, &bytes))
            return false;
    }
    g->planeBytes = bytes;

    int32_t ps = view.Get(ScbField::iPSSize);
    if (ps > kMaxCells) ps = kMaxCells;
    // Comparing in 64 bits keeps a large byte count from being narrowed before the test.
    if (static_cast<int64_t>(ps) > static_cast<int64_t>(bytes))
        ps = static_cast<int32_t>(bytes);
    if (ps <= 0) return false;
    g->psSize = ps;

    int32_t cols = view.Get(ScbField::iCols);
    int32_t rows = view.Get(ScbField::iRows);
    if (cols <= 0 || rows <= 0) return false;
    if (cols > ps) cols = ps;
    // Dividing avoids a rows x cols product that could overflow. With ps 1920 and 80 columns, 43
    // rows are cut to 1920 / 80 = 24.
    if (rows > ps / cols) rows = ps / cols;
    if (rows <= 0) return false;
    g->rows = rows;
    g->cols = cols;

    int32_t cursor = view.Get(ScbField::iCursorPos);
    if (cursor < 0) cursor = 0;
    // The bound is ps, not rows x cols, so the cursor can lie past the last full row when ps is
    // not a multiple of cols.
    if (cursor >= ps) cursor = ps - 1;
    g->cursor = cursor;
    return true;
}

}  // namespace hl

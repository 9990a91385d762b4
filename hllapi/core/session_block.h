// The emulator's session control block and translation tables: the field
// table (32-bit offsets) and the bounded views through which the library
// reads and writes them.  Both live in shared memory that any process can
// write, so every value read here is untrusted: nothing is read or written
// outside the mapped size, and CheckSessionBlock decides whether a block is
// usable at all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hl {

// Every field of the block that the library uses.
enum class ScbField : int {
    lMagic, iSessionIndex, hwndSession, iExtStatus2, iExtStatus1,
    iExtStatus3, iExtStatus4, iXferBusy, iXferQuiet, iXferResult,
    szXferPCFile, szXferHostSpec, iXferFlag1, iXferFlag2, bTwoColourMode,
    offCharPlane, offEABPlane, offFieldPlane, iPSSize, iCursorPos,
    iKeybLocked, iMsgWaiting, iReady1, iReady2, iFormatted, iEABSupport,
    iRows, iCols, iCfgPSSize, iTitleRows, iTitleCols, aKeyQueue,
    iKeyQueueHead, iKeyQueueTail, bTitleSystem, bTitleShortName,
    bTitleLongName, bTitleText, bTitleSize, bTitleDash, iBlockMode,
    bRepaintAfterWrite, iSessionType, iNotifyState, iSendingKeys,
    iNotifyMask, wPSWritten, wHostUpdate, iReserved, iCloseIntercept,
    iCloseRequested, iKeyIntercept, iConnected, cPSID, szLongName,
    szTitleText, iSessionAlive, n5250Fields, a5250Fields, b5250Flags,
    b5250Modified,
    kCount
};

enum class ScbKind : uint8_t {
    Int32,   // signed 32-bit integer
    Word,    // unsigned 16-bit word
    Byte,    // one byte
    Text,    // characters, NUL-terminated within `width`
    Array    // aKeyQueue, a5250Fields: read through their own accessors
};

struct ScbFieldSpec {
    ScbField field;
    const char* name;
    uint32_t offset;   // from the start of the block
    uint32_t width;    // bytes
    ScbKind kind;
};

// One row per field, in ScbField order.
extern const ScbFieldSpec kScbFields[static_cast<int>(ScbField::kCount)];
const ScbFieldSpec& FieldSpec(ScbField field);

// Every block extends at least to the end of b5250Modified.
constexpr uint32_t kScbMinimumSize = 19108 + 4;
constexpr int kKeyQueueEntries = 128;
constexpr uint32_t k5250FieldEntryBytes = 16;
constexpr int kCharacterRowStride = 132;   // character sessions' plane rows
constexpr int32_t kSessionType3270 = 1;
constexpr int32_t kSessionType5250 = 4;

// One 5250 input field entry.
struct Field5250 {
    int32_t start;    // first input cell
    int32_t length;   // cells
    uint16_t ffw;     // field format word
};

// A bounded view of one block: the mapped address and the mapped size.
// Reads outside the view give 0 (text: empty), writes outside it do
// nothing; the caller never sees a pointer that leaves the view.
class SessionBlockView {
public:
    SessionBlockView() = default;
    SessionBlockView(uint8_t* base, size_t size) : base_(base), size_(size) {}

    bool IsNull() const { return base_ == nullptr; }
    uint8_t* Base() const { return base_; }
    size_t Size() const { return size_; }

    // Int32, Word and Byte fields (a Word reads zero-extended).
    int32_t Get(ScbField field) const;
    void Set(ScbField field, int32_t value) const;
    // Text fields: at most outSize - 1 characters up to the field's NUL or
    // width, then a NUL.  Returns the count copied.
    size_t GetText(ScbField field, char* out, size_t outSize) const;
    // Writes text cut to width - 1 characters and a NUL.
    void SetText(ScbField field, const char* text) const;

    // Raw bytes at an offset; false (nothing copied) when not wholly inside.
    bool Read(size_t offset, void* out, size_t count) const;
    bool Write(size_t offset, const void* in, size_t count) const;

    // The key queue.  Head and tail are -1 when outside 0 to 127, so that
    // they are never used as indexes; KeyAt of an index outside gives 0.
    int KeyQueueHead() const;
    int KeyQueueTail() const;
    int32_t KeyAt(int index) const;
    void ClearKey(int index) const;
    void SetKeyQueueHead(int index) const;

    // The 5250 field entries: n5250Fields clamped to 0 and to the entries
    // that fit in the view.
    int Field5250Count() const;
    bool Get5250Field(int index, Field5250* out) const;
    void Set5250Ffw(int index, uint16_t ffw) const;

private:
    uint8_t* base_ = nullptr;
    size_t size_ = 0;
};

// What a usable block looks like, decided once per call from one reading
// of its fields.  Every plane pointer may be read (and written) over
// planeBytes bytes; psSize, rows and cols are clamped as described.
struct BlockGeometry {
    int32_t sessionType = 0;
    bool blockMode = false;
    int psSize = 0;        // iPSSize clamped to 3564 and to planeBytes
    int rows = 0;          // iRows clamped so that rows x cols <= psSize
    int cols = 0;          // iCols clamped to 1..psSize
    int cursor = 0;        // iCursorPos clamped to 0..psSize - 1
    size_t planeBytes = 0; // bytes readable in every plane in use
    uint8_t* charPlane = nullptr;
    uint8_t* eabPlane = nullptr;    // 3270 sessions only, else null
    uint8_t* fieldPlane = nullptr;  // 3270 sessions only, else null
};

// Checks a block: it must be at least kScbMinimumSize bytes, the planes of
// its session type must start inside the view, and after clamping it must
// have at least one cell, row and column.  False: the session answers as
// unavailable (9).
bool CheckSessionBlock(const SessionBlockView& view, BlockGeometry* geometry);

// The emulator's code tables: 512 bytes, ASCII to host then host to ASCII.
class TranslateTables {
public:
    static constexpr size_t kBytes = 512;
    TranslateTables() = default;
    TranslateTables(const uint8_t* base, size_t size)
        : base_(size >= kBytes ? base : nullptr) {}
    bool IsNull() const { return base_ == nullptr; }
    const uint8_t* Base() const { return base_; }
    // Without tables a code passes unchanged.
    uint8_t AsciiToHost(uint8_t code) const { return base_ ? base_[code] : code; }
    uint8_t HostToAscii(uint8_t code) const {
        return base_ ? base_[256 + code] : code;
    }

private:
    const uint8_t* base_ = nullptr;
};

}  // namespace hl

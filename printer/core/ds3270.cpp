// 3270 data stream records: the record walk, Write Structured Field, the
// command table, the screen size and the plane read-back operations.
#include "ds3270.h"

#include <cstring>

#include "ds3270_internal.h"
#include "lx_platform.h"
#include "telnet.h"
#include "trace.h"

namespace lx {

namespace {

constexpr uint8_t kStartPrint = 0x08;
constexpr uint8_t kWccReset = 0x40;
constexpr uint8_t kWccResetMdt = 0x01;
constexpr uint8_t kNoAid = 0x60;
constexpr int kDefaultRows = 24;
constexpr int kDefaultColumns = 80;

// Structured-field identifiers.
constexpr uint8_t kSfReadPartition = 0x01;
constexpr uint8_t kSfEraseReset = 0x03;
constexpr uint8_t kSfSetReplyMode = 0x09;
constexpr uint8_t kSfOutbound3270ds = 0x40;

constexpr uint8_t kCharacterReplyMode = 2;

enum CommandKind {
    kCmdWrite, kCmdEraseWrite, kCmdEraseWriteAlternate,
    kCmdEraseAllUnprotected, kCmdReadBuffer, kCmdReadModified,
    kCmdReadModifiedAll, kCmdUnknown
};

// Both code sets of every command.
struct CommandCode {
    uint8_t code;
    CommandKind kind;
};
const CommandCode kCommandTable[] = {
    {0x01, kCmdWrite},               {0xF1, kCmdWrite},
    {0x05, kCmdEraseWrite},          {0xF5, kCmdEraseWrite},
    {0x0D, kCmdEraseWriteAlternate}, {0x7E, kCmdEraseWriteAlternate},
    {0x0F, kCmdEraseAllUnprotected}, {0x6F, kCmdEraseAllUnprotected},
    {0x02, kCmdReadBuffer},          {0xF2, kCmdReadBuffer},
    {0x06, kCmdReadModified},        {0xF6, kCmdReadModified},
    {0x0E, kCmdReadModifiedAll},     {0x6E, kCmdReadModifiedAll},
};

CommandKind CommandKindOf(uint8_t code) {
    for (const CommandCode& c : kCommandTable)
        if (c.code == code) return c.kind;
    return kCmdUnknown;
}

bool IsWriteStructuredField(uint8_t code) { return code == 0x11 || code == 0xF3; }

// A write command (W, EW, EWA) was decoded in the record under way.
bool writeDecoded = false;

void SetReplyMode(PrinterSession* s, const uint8_t* field, int length) {
    if (length <= 4) return;            // no mode byte: nothing to set
    s->replyMode = field[4];
    if (s->replyMode != kCharacterReplyMode) return;
    std::memset(s->replyAttributeTypes, 0, sizeof s->replyAttributeTypes);
    for (int k = 0; k < 5; ++k)
        if (length > 5 + k) s->replyAttributeTypes[k] = field[5 + k];
}

// Walk the structured fields of a Write Structured Field record.  Every
// field length is bounded by what is left of the record.
void DecodeStructuredFields(PrinterSession* s, const uint8_t* data,
                            int length) {
    s->queryReplied = 0;
    int at = 1;
    while (at < length && !decodeError) {
        int left = length - at;
        if (left < 3) break;            // not even a length and an identifier
        const uint8_t* field = data + at;
        int fieldLength = (field[0] << 8) | field[1];
        if (fieldLength == 0 || fieldLength > left) fieldLength = left;
        if (fieldLength < 3) break;     // shorter than its own header
        if (traceOn)
            tprintf("[%i] WSF %2.2x %2.2x, SF Len %i\r\n", s->sessionIndex,
                    field[2], fieldLength > 3 ? field[3] : 0, fieldLength);
        switch (field[2]) {
        case kSfReadPartition:
            BuildQueryReply(s, field, fieldLength);
            break;
        case kSfEraseReset:
            EraseReset(s, field, fieldLength);
            break;
        case kSfSetReplyMode:
            SetReplyMode(s, field, fieldLength);
            break;
        case kSfOutbound3270ds:
            if (fieldLength > 4) Decode3270Command(s, field + 4, fieldLength - 4);
            break;
        default:
            break;
        }
        at += fieldLength;
    }
}

void ResetModifiedTags(PrinterSession* s) {
    uint8_t* fa = s->PrinterBuffer[kFieldAttrPlane];
    for (int a = 0; a < s->cells; ++a)
        fa[a] = static_cast<uint8_t>(fa[a] & ~kFieldModified);
}

}  // namespace

void Process3270Stream(PrinterSession* session, const uint8_t* data,
                       int length) {
    if (data == nullptr || length < 0) length = 0;
    if (traceOn) {
        char hex[16 * 2 + 4 + 1];
        TraceHex(data, length < 16 ? length : 16, hex);
        tprintf("[%i] Processing LU3 3270 data stream. Len: %i, 1st 16 bytes %s\r\n",
                session->sessionIndex, length, hex);
    }
    if (length < 2) return;
    if (session->cells < 1 || session->cells > kMaxCells) SetScreenSize(session, 1);

    writeDecoded = false;
    if (IsWriteStructuredField(data[0]))
        DecodeStructuredFields(session, data, length);
    else
        Decode3270Command(session, data, length);

    // Only a record that wrote into the buffer prints it: a query alone
    // leaves the last write's WCC behind.
    if (!decodeError && writeDecoded && (session->wcc & kStartPrint))
        FormatLu3Print(session);
}

void Decode3270Command(PrinterSession* session, const uint8_t* data,
                       int length) {
    if (data == nullptr || length < 1) return;
    PrinterSession* s = session;
    const uint8_t command = data[0];
    const uint8_t wcc = length >= 2 ? data[1] : 0;

    lu3Formatted = 1;
    if (traceOn)
        tprintf("[%i] Decoding 3270 data stream. Len %i, Cmd: %2.2X, Wcc: %2.2X\r\n",
                s->sessionIndex, length, command, wcc);
    lu3LineLength = profile.columnsPerLine;
    if (length >= 2) {
        switch (wcc & 0x30) {
        case 0x10: lu3LineLength = 40; break;
        case 0x20: lu3LineLength = 64; break;
        case 0x30: lu3LineLength = 80; break;
        default: lu3Formatted = 0; break;
        }
    }
    s->wcc = wcc;

    const CommandKind kind = CommandKindOf(command);
    switch (kind) {
    case kCmdWrite:
        s->bufferAddress = s->cursorAddress;
        break;
    case kCmdEraseWrite:
    case kCmdEraseWriteAlternate:
        SetScreenSize(s, kind == kCmdEraseWrite ? 1 : 0);
        ClearPrinterBuffer(s);
        if (wcc & kWccReset) {
            s->replyMode = 0;
            s->lastAid = kNoAid;
        }
        break;
    case kCmdEraseAllUnprotected:
        s->lastAid = kNoAid;
        s->queryReplied = 0;
        EraseUnprotected(s, 0, 0, 1, 1);
        s->cursorAddress = FirstUnprotectedAddress(s);
        break;
    case kCmdReadBuffer:
        s->queryReplied = 0;
        Send3270ReadReply(s, 0, 0);
        return;
    case kCmdReadModified:
        if (s->queryReplied)
            BuildQueryReply(s, nullptr, 0);
        else
            Send3270ReadReply(s, 1, 0);
        return;
    case kCmdReadModifiedAll:
        Send3270ReadReply(s, 3, 0);
        return;
    case kCmdUnknown:
        decodeError = 1;
        decodeErrorCode = 0;
        return;
    }

    s->queryReplied = 0;
    if (kind != kCmdEraseAllUnprotected) writeDecoded = true;
    if (kind == kCmdWrite && (wcc & kWccResetMdt)) ResetModifiedTags(s);
    if (length > 2) DecodeOrders(s, data + 2, length - 2);
}

void SetScreenSize(PrinterSession* session, int useDefault) {
    int rows = kDefaultRows, columns = kDefaultColumns;
    if (!useDefault) {
        rows = session->alternateRows;
        columns = session->alternateColumns;
        // An alternate size the buffer cannot hold is not used.
        if (rows < 1 || columns < 1 || rows > kMaxCells ||
            columns > kMaxCells || rows * columns > kMaxCells) {
            rows = kDefaultRows;
            columns = kDefaultColumns;
        }
    }
    if (rows != session->rows || columns != session->columns ||
        session->cells != rows * columns) {
        // Nothing is ever written past the cells in use, and what the
        // larger size left past the new end is cleared here: so the planes
        // are clear past the cells in use, and ClearPrinterBuffer need
        // clear no more than those.
        int old = session->cells > kMaxCells ? kMaxCells : session->cells;
        if (old > rows * columns)
            for (int p = 0; p < kPlanes; ++p)
                std::memset(session->PrinterBuffer[p] + rows * columns, 0,
                            static_cast<size_t>(old - rows * columns));
        session->rows = rows;
        session->columns = columns;
        session->cells = rows * columns;
    }
}

void ClearPrinterBuffer(PrinterSession* session) {
    // The cells in use (the rest is clear already, see SetScreenSize); all
    // of every plane when the size is not one the buffer holds.
    int cells = session->cells;
    if (cells < 1 || cells > kMaxCells) cells = kMaxCells;
    for (int p = 0; p < kPlanes; ++p)
        std::memset(session->PrinterBuffer[p], 0, static_cast<size_t>(cells));
    session->bufferAddress = 0;
    session->cursorAddress = 0;
    session->lastFieldAddress = 0;
}

int FieldCellCount(PrinterSession* session, int address) {
    int count = 0;
    int a = NextAddress(session, address);
    while (count < session->cells && !IsFieldAttribute(session, a)) {
        ++count;
        a = NextAddress(session, a);
    }
    // The attribute cell itself; never more than one pass of the buffer.
    return count + 1 > session->cells ? session->cells : count + 1;
}

uint8_t HighlightOf(PrinterSession* session, int address) {
    uint8_t bits = session->PrinterBuffer[kCharAttrPlane][address] & 0xC0;
    if (bits == 0xC0) return 0xF4;
    if (bits & 0x80) return 0xF2;
    if (bits & 0x40) return 0xF1;
    return 0x00;
}

uint8_t ColourOf(PrinterSession* session, int address) {
    int n = (session->PrinterBuffer[kCharAttrPlane][address] & 0x3E) >> 1;
    return n == 0 ? 0x00 : static_cast<uint8_t>(0xF0 + n - 1);
}

uint8_t CharacterSetOf(PrinterSession*, int) { return 0x00; }

uint8_t TransparencyOf(PrinterSession* session, int address) {
    switch (session->PrinterBuffer[kCharExtPlane][address] & 0xF0) {
    case 0x10: return 0xF0;
    case 0x20: return 0xF1;
    case 0x40: return 0xFF;
    default: return 0x00;
    }
}

}  // namespace lx

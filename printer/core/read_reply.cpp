// Read replies: Read Buffer, Read Modified and Read Modified All.
#include "ds3270.h"
#include "ds3270_internal.h"
#include "telnet.h"

namespace lx {

// Builds the reply to a 3270 read command in one shared buffer and passes it to SendToHost.
// Send3270ReadReply writes the AID and cursor address, then walks either the whole screen buffer
// or just the modified fields. ReadReplyCell encodes one cell and moves the address on, and the
// helpers that write take the output position and return the new one. The attribute cache spans
// the cells of one reply, so it must be cleared before the first of them.
uint8_t replyBuffer[kReplyBufferSize];

namespace {

// Every other readKind takes the modified path, so Read Modified and Read Modified All are encoded
// alike.
constexpr int kReadBuffer = 0;
constexpr uint8_t kOrderSba = 0x11;
constexpr uint8_t kOrderSf = 0x1D;
constexpr uint8_t kOrderSfe = 0x29;
constexpr uint8_t kOrderSa = 0x28;
constexpr uint8_t kOrderGe = 0x08;
constexpr uint8_t kCharacterReplyMode = 2;

// Attribute types of character reply mode, in the order they are sent.
const uint8_t kReplyAttributeTypeOrder[4] = {0x41, 0x42, 0x43, 0x46};

// The values last sent per type in character reply mode.
uint8_t replyAttributeCache[4];

// Sends the low 12 bits as two six-bit table indexes: address 80 gives entries 1 and 16.
uint8_t* PutAddress(uint8_t* out, int address) {
    *out++ = BufferAddressCodes[(address >> 6) & 0x3F];
    *out++ = BufferAddressCodes[address & 0x3F];
    return out;
}

bool AttributeTypeAsked(const PrinterSession* s, uint8_t type) {
    for (uint8_t t : s->replyAttributeTypes)
        if (t == type) return true;
    return false;
}

// The cases follow kReplyAttributeTypeOrder, and k also indexes the cache, so all three must
// change together.
uint8_t AttributeValueOf(PrinterSession* s, int k, int address) {
    switch (k) {
    case 0: return HighlightOf(s, address);
    case 1: return ColourOf(s, address);
    case 2: return CharacterSetOf(s, address);
    default: return TransparencyOf(s, address);
    }
}

uint8_t* FieldAttributeCell(PrinterSession* s, int address, uint8_t* out,
                            int readKind) {
    const uint8_t code =
        BufferAddressCodes[s->PrinterBuffer[kFieldAttrPlane][address] & kFieldKeptBits];
    // A modified read sends no attribute, only an SBA to the cell behind it, where the field's
    // data starts.
    if (readKind != kReadBuffer) {
        *out++ = kOrderSba;
        return PutAddress(out, NextAddress(s, address));
    }
    if (s->replyMode == 0) {
        *out++ = kOrderSf;
        *out++ = code;
        return out;
    }
    *out++ = kOrderSfe;
    // The count byte is reserved here and raised per pair; with highlight and colour both set it
    // ends at 3, in an order of 8 bytes.
    uint8_t* count = out++;
    *count = 1;
    *out++ = 0xC0;
    *out++ = code;
    if (uint8_t h = HighlightOf(s, address)) {
        *out++ = 0x41;
        *out++ = h;
        ++*count;
    }
    if (uint8_t c = ColourOf(s, address)) {
        *out++ = 0x42;
        *out++ = c;
        ++*count;
    }
    return out;
}

uint8_t* CharacterCell(PrinterSession* s, int address, uint8_t* out,
                       int readKind) {
    if (s->replyMode == kCharacterReplyMode) {
        for (int k = 0; k < 4; ++k) {
            const uint8_t type = kReplyAttributeTypeOrder[k];
            if (!AttributeTypeAsked(s, type)) continue;
            const uint8_t value = AttributeValueOf(s, k, address);
            // An SA goes out only on a change: highlights 0, 0xF2, 0xF2, 0 from a cleared cache
            // send one at the second cell and one at the fourth.
            if (value == replyAttributeCache[k]) continue;
            *out++ = kOrderSa;
            *out++ = type;
            *out++ = value;
            replyAttributeCache[k] = value;
        }
    }
    if ((s->PrinterBuffer[kCharExtPlane][address] & 0x0F) == kExtGraphicEscape)
        *out++ = kOrderGe;
    const uint8_t c = s->PrinterBuffer[kCharPlane][address];
    // Read Buffer keeps nulls so that the host can count positions; modified reads drop them.
    if (c != 0 || readKind == kReadBuffer) *out++ = c;
    return out;
}

bool HasFieldAttribute(const PrinterSession* s) {
    for (int a = 0; a < s->cells; ++a)
        if (IsFieldAttribute(s, a)) return true;
    return false;
}

bool IsModifiedField(const PrinterSession* s, int a) {
    return IsFieldAttribute(s, a) &&
           (s->PrinterBuffer[kFieldAttrPlane][a] & kFieldModified);
}

uint8_t* ModifiedFields(PrinterSession* s, uint8_t* out, int readKind) {
    if (!HasFieldAttribute(s)) {
        int a = 0;
        for (int n = 0; n < s->cells; ++n) out = ReadReplyCell(s, &a, out, readKind);
        return out;
    }
    int first = -1;
    for (int a = 0; a < s->cells; ++a) {
        if (IsModifiedField(s, a)) {
            first = a;
            break;
        }
    }
    // With no modified field the reply is just the AID and cursor address.
    if (first < 0) return out;
    // Once around the buffer from the first modified field.
    int a = first;
    int covered = 0;
    // Counts cells, not addresses, so the walk ends after one full turn even when a field wraps
    // past the end.
    while (covered < s->cells) {
        if (IsModifiedField(s, a)) {
            int n = FieldCellCount(s, a);
            if (n > s->cells - covered) n = s->cells - covered;
            for (int k = 0; k < n; ++k) out = ReadReplyCell(s, &a, out, readKind);
            covered += n;
        } else {
            a = NextAddress(s, a);
            ++covered;
        }
    }
    return out;
}

}  // namespace

uint8_t* ReadReplyCell(PrinterSession* session, int* address, uint8_t* out,
                       int readKind) {
    const int a = *address;
    if (IsFieldAttribute(session, a))
        out = FieldAttributeCell(session, a, out, readKind);
    else
        out = CharacterCell(session, a, out, readKind);
    *address = NextAddress(session, a);
    return out;
}

void Send3270ReadReply(PrinterSession* session, int readKind, uint8_t aid) {
    PrinterSession* s = session;
    for (uint8_t& v : replyAttributeCache) v = 0;
    // A zero AID repeats the last one sent.
    if (aid != 0)
        s->lastAid = aid;
    else
        aid = s->lastAid;

    uint8_t* out = replyBuffer;
    *out++ = aid;
    out = PutAddress(out, s->cursorAddress);
    if (readKind == kReadBuffer) {
        int a = s->lastOrderWasSba ? s->bufferAddress : 0;
        if (a < 0 || a >= s->cells) a = 0;
        for (int n = 0; n < s->cells; ++n) out = ReadReplyCell(s, &a, out, readKind);
    } else {
        out = ModifiedFields(s, out, readKind);
    }
    // The bytes go in undoubled: with raw 0, SendToHost doubles each 0xFF and adds any header and
    // end-of-record mark. It copies them into the queue, so the buffer is free for the next reply.
    SendToHost(replyBuffer, static_cast<int>(out - replyBuffer), s, 0, 1);
}

}  // namespace lx

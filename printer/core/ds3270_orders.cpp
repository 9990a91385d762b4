// The orders of a 3270 write: one routine per order, and the attribute
// types that SA, SFE and MF carry.  An order whose operands are cut off by
// the end of the record ends the record.
#include <cstring>

#include "ds3270.h"
#include "ds3270_internal.h"

namespace lx {

namespace {

// Decodes the byte stream of a 3270 write into the planes of the session's buffer. DecodeOrders
// takes a byte, with a GE in front of it if there is one, checks that the buffer address can be
// written at, and passes the byte to an order routine or to the character routines. These share
// one OrderDecoder, which holds the read position and the attributes in force, while the write
// position is bufferAddress in the session. A routine checks for its operands before it reads
// them, and its result tells the loop to go on or to end the record. Cut-off operands end the
// record quietly; a bad address also sets decodeError.
enum OrderCode : uint8_t {
    kOrderGraphicEscape = 0x08,
    kOrderProgramTab = 0x05,
    kOrderSetBufferAddress = 0x11,
    kOrderEraseUnprotectedToAddress = 0x12,
    kOrderInsertCursor = 0x13,
    kOrderStartField = 0x1D,
    kOrderSetAttribute = 0x28,
    kOrderStartFieldExtended = 0x29,
    kOrderModifyField = 0x2C,
    kOrderRepeatToAddress = 0x3C,
    kIgnoredByte = 0xFF,
};

enum OrderResult { kGoOn = 0, kEndRecord = 1 };

// State of the orders of one command.
struct OrderDecoder {
    PrinterSession* s;
    const uint8_t* data;
    int length;
    int at;                    // next byte to take
    // Starts at zero for each DecodeOrders call. SA changes the two character bytes, which then
    // hold for later text and RA; fieldExtBits passes from an SFE to the MFs after it.
    AttributeValues current;   // for characters; fieldExtBits as collected
    uint8_t graphicEscape;     // 0x01 for the one step after a GE
    // Read by ProgramTab alone, which leaves it unchanged: a second PT straight after "character,
    // PT" still counts as following a character.
    bool previousWasOrder;
};

bool HasOperands(const OrderDecoder* d, int count) {
    return d->length - d->at >= count;
}

// Only records the error; the caller must still end the record itself.
void InvalidAddress() {
    decodeError = 1;
    decodeErrorCode = 2;
}

// Needed for decoded addresses, since two operand bytes can give up to 16383, whatever the size of
// the buffer.
bool InBuffer(const PrinterSession* s, int address) {
    return address >= 0 && address < s->cells;
}

// Unlike PutCharacter, this also clears the field-extension plane.
void ClearCell(PrinterSession* s, int a) {
    for (int p = 0; p < kPlanes; ++p) s->PrinterBuffer[p][a] = 0;
}

// Zeroing the field-attribute plane is what removes a field when text overwrites its attribute
// cell. CharacterRun writes the same four planes by itself, so a change here must be made there
// too.
void PutCharacter(PrinterSession* s, int a, uint8_t c, uint8_t attr,
                  uint8_t ext) {
    s->PrinterBuffer[kCharPlane][a] = c;
    s->PrinterBuffer[kFieldAttrPlane][a] = 0;
    s->PrinterBuffer[kCharAttrPlane][a] = attr;
    s->PrinterBuffer[kCharExtPlane][a] = ext;
}

void MarkOrder(OrderDecoder* d) {
    d->s->lastOrderWasSba = 0;
    d->previousWasOrder = true;
}

// Searches from the current address to the buffer's end without wrapping, then goes to the cell
// behind the unprotected attribute found: an attribute at 100 gives 101. With none found, or one
// in the last cell, the target is 0.
int ProgramTab(OrderDecoder* d) {
    PrinterSession* s = d->s;
    const int start = s->bufferAddress;
    int found = -1;
    for (int a = start; a < s->cells; ++a) {
        if (IsFieldAttribute(s, a) && !IsProtectedField(s, a)) {
            found = a;
            break;
        }
    }
    const int target = (found < 0 || found == s->cells - 1) ? 0 : found + 1;
    if (!d->previousWasOrder && !IsFieldAttribute(s, start)) {
        // The rest of the field after a character is cleared; at most one
        // pass of the buffer.
        int a = start;
        int n = 0;
        // Clears before it tests, because start and target can both be 0 and a test in front would
        // then clear nothing. Any field attribute stops it, protected or not.
        do {
            ClearCell(s, a);
            a = NextAddress(s, a);
        } while (++n < s->cells && a != target && !IsFieldAttribute(s, a));
    }
    s->bufferAddress = target;
    s->lastOrderWasSba = 0;
    return kGoOn;
}

// Operands 0xC1 0x50 give 1 * 64 + 16 = 80. An address outside the buffer leaves bufferAddress as
// it was and ends the record.
int SetBufferAddress(OrderDecoder* d) {
    if (!HasOperands(d, 2)) return kEndRecord;
    int address = DecodeBufferAddress(d->data[d->at], d->data[d->at + 1]);
    d->at += 2;
    if (!InBuffer(d->s, address)) {
        InvalidAddress();
        return kEndRecord;
    }
    d->s->bufferAddress = address;
    d->s->lastOrderWasSba = 1;
    d->previousWasOrder = true;
    return kGoOn;
}

int EraseUnprotectedToAddress(OrderDecoder* d) {
    PrinterSession* s = d->s;
    if (!InBuffer(s, s->bufferAddress)) {
        InvalidAddress();
        return kEndRecord;
    }
    if (!HasOperands(d, 2)) return kEndRecord;
    int stop = DecodeBufferAddress(d->data[d->at], d->data[d->at + 1]);
    d->at += 2;
    // A stop address outside the buffer is passed over without an error, unlike in SBA: nothing is
    // erased, the address stays and the record goes on.
    if (InBuffer(s, stop)) {
        EraseUnprotected(s, s->bufferAddress, stop, 0, 1);
        s->bufferAddress = stop;
    }
    MarkOrder(d);
    return kGoOn;
}

int InsertCursor(OrderDecoder* d) {
    d->s->cursorAddress = d->s->bufferAddress;
    MarkOrder(d);
    return kGoOn;
}

int StartField(OrderDecoder* d) {
    if (!HasOperands(d, 1)) return kEndRecord;
    PrinterSession* s = d->s;
    const uint8_t attribute = d->data[d->at++];
    const int a = s->bufferAddress;
    s->PrinterBuffer[kCharPlane][a] = 0;
    // The mark bit is forced on, since it is what makes the cell a field attribute: 0xF0 is stored
    // as 0x80 | 0x30 = 0xB0.
    s->PrinterBuffer[kFieldAttrPlane][a] =
        static_cast<uint8_t>(kFieldAttributeMark | (attribute & kFieldKeptBits));
    s->PrinterBuffer[kCharAttrPlane][a] = 0;
    s->PrinterBuffer[kCharExtPlane][a] = 0;
    s->lastFieldAddress = a;
    // Otherwise a later MF would start from the bits of an earlier SFE.
    d->current.fieldExtBits = 0;
    s->bufferAddress = NextAddress(s, a);
    MarkOrder(d);
    return kGoOn;
}

int SetAttribute(OrderDecoder* d) {
    if (!HasOperands(d, 2)) return kEndRecord;
    const uint8_t type = d->data[d->at];
    const uint8_t value = d->data[d->at + 1];
    d->at += 2;
    // The pair 0x00 0x00 resets all character attributes at once; it must be caught here, as
    // ApplyAttributePair ignores type 0x00.
    if (type == 0x00 && value == 0x00) {
        d->current.charAttr = 0;
        d->current.charExt = 0;
    } else {
        ApplyAttributePair(&d->current, type, value, false);
    }
    MarkOrder(d);
    return kGoOn;
}

// The count byte and its pairs are there in full; returns the count.
int PairCount(const OrderDecoder* d) {
    if (!HasOperands(d, 1)) return -1;
    int count = d->data[d->at];
    // The count byte has not been taken yet, so it is counted too: three pairs need 7 bytes.
    if (!HasOperands(d, 1 + 2 * count)) return -1;
    return count;
}

// Relies on PairCount having found the pairs complete, with the read position still on the count
// byte.
void ApplyPairs(OrderDecoder* d, int count, AttributeValues* values) {
    const uint8_t* pair = d->data + d->at + 1;
    for (int k = 0; k < count; ++k, pair += 2)
        ApplyAttributePair(values, pair[0], pair[1], true);
    d->at += 1 + 2 * count;
}

int StartFieldExtended(OrderDecoder* d) {
    int count = PairCount(d);
    if (count < 0) return kEndRecord;
    PrinterSession* s = d->s;
    const int a = s->bufferAddress;
    // Built from nothing, so attributes set by SA do not reach the field. A count of 0 is valid
    // and leaves a bare mark.
    AttributeValues v = {0, 0, kFieldAttributeMark, 0};
    ApplyPairs(d, count, &v);
    s->PrinterBuffer[kCharPlane][a] = 0;
    s->PrinterBuffer[kCharAttrPlane][a] = v.charAttr;
    s->PrinterBuffer[kFieldAttrPlane][a] = v.fieldAttr;
    s->PrinterBuffer[kCharExtPlane][a] = v.charExt;
    s->PrinterBuffer[kFieldExtPlane][a] = v.fieldExtBits;
    s->lastFieldAddress = a;
    d->current.fieldExtBits = v.fieldExtBits;
    s->bufferAddress = NextAddress(s, a);
    MarkOrder(d);
    return kGoOn;
}

int ModifyField(OrderDecoder* d) {
    int count = PairCount(d);
    if (count < 0) return kEndRecord;
    PrinterSession* s = d->s;
    const int a = s->bufferAddress;
    // Without a field attribute here the pairs are skipped, but the address still moves on by one.
    if (!IsFieldAttribute(s, a)) {
        d->at += 1 + 2 * count;
    } else {
        // Starts from what the cell holds, so attributes that no pair names keep their values.
        AttributeValues v = {s->PrinterBuffer[kCharAttrPlane][a],
                             s->PrinterBuffer[kCharExtPlane][a],
                             s->PrinterBuffer[kFieldAttrPlane][a],
                             d->current.fieldExtBits};
        ApplyPairs(d, count, &v);
        s->PrinterBuffer[kCharAttrPlane][a] = v.charAttr;
        s->PrinterBuffer[kCharExtPlane][a] = v.charExt;
        s->PrinterBuffer[kFieldAttrPlane][a] = v.fieldAttr;
        uint8_t& ext = s->PrinterBuffer[kFieldExtPlane][a];
        // Only the high four bits are replaced: 0x05 in the plane with 0x30 collected gives 0x35.
        ext = static_cast<uint8_t>((ext & 0x0F) | (v.fieldExtBits & 0xF0));
        d->current.fieldExtBits = v.fieldExtBits;
    }
    s->bufferAddress = NextAddress(s, a);
    MarkOrder(d);
    return kGoOn;
}

int RepeatToAddress(OrderDecoder* d) {
    PrinterSession* s = d->s;
    if (!InBuffer(s, s->bufferAddress)) {
        InvalidAddress();
        return kEndRecord;
    }
    if (!HasOperands(d, 3)) return kEndRecord;
    int stop = DecodeBufferAddress(d->data[d->at], d->data[d->at + 1]);
    d->at += 2;
    // The GE may stand in front of the RA itself or, as handled below, in front of the repeated
    // character.
    uint8_t ext = static_cast<uint8_t>(d->current.charExt | d->graphicEscape);
    uint8_t c = d->data[d->at++];
    if (c == kOrderGraphicEscape) {
        // The check for three operands covered the GE but not the character behind it.
        if (!HasOperands(d, 1)) return kEndRecord;
        c = d->data[d->at++];
        ext |= kExtGraphicEscape;
    }
    if (InBuffer(s, stop)) {
        int a = s->bufferAddress;
        // A stop address equal to the start fills the whole buffer, which is why the test comes
        // last. With 1920 cells, 1918 to 2 fills 1918, 1919, 0 and 1.
        do {
            PutCharacter(s, a, c, d->current.charAttr, ext);
            a = NextAddress(s, a);
        } while (a != stop);
        s->bufferAddress = stop;
    }
    MarkOrder(d);
    return kGoOn;
}

int Character(OrderDecoder* d, uint8_t c) {
    PrinterSession* s = d->s;
    PutCharacter(s, s->bufferAddress, c, d->current.charAttr,
                 static_cast<uint8_t>(d->current.charExt | d->graphicEscape));
    s->bufferAddress = NextAddress(s, s->bufferAddress);
    if (s->sscpLuMode) s->cursorAddress = s->bufferAddress;
    s->lastOrderWasSba = 0;
    d->previousWasOrder = false;
    return kGoOn;
}

// Where a run of text goes: the planes from its first cell on, and the
// character attributes it takes.
struct TextCells {
    uint8_t* chars;
    uint8_t* fa;
    uint8_t* attr;
    uint8_t* ext;
    uint8_t charAttr;
    uint8_t charExt;
};

// The text bytes from[n] to from[n + 7] into their cells.
inline void PutEightCells(const TextCells& t, const uint8_t* from, int n) {
    std::memcpy(t.chars + n, from + n, 8);
    std::memset(t.fa + n, 0, 8);
    std::memset(t.attr + n, t.charAttr, 8);
    std::memset(t.ext + n, t.charExt, 8);
}

// A run of text bytes (no orders, no GE) from the byte just taken: the
// same as Character for each, up to the buffer's end at most.
void CharacterRun(OrderDecoder* d) {
    PrinterSession* s = d->s;
    const int a = s->bufferAddress;
    // The loop has already taken the first byte, so the run starts one back.
    const uint8_t* from = d->data + d->at - 1;
    int most = s->cells - a;
    if (most > d->length - d->at + 1) most = d->length - d->at + 1;
    const TextCells t = {s->PrinterBuffer[kCharPlane] + a,
                         s->PrinterBuffer[kFieldAttrPlane] + a,
                         s->PrinterBuffer[kCharAttrPlane] + a,
                         s->PrinterBuffer[kCharExtPlane] + a,
                         d->current.charAttr, d->current.charExt};
    // Eight bytes a step while they are all text: 0x40 or more and not
    // 0xFF (whose complement is not 0).  The eight the text ends in tell
    // where it ends; else the last few bytes are looked at one by one.
    int n = 0;
    int end = -1;
    while (end < 0 && most - n >= 8) {
        const uint64_t x = LoadEight(from + n);
        const uint64_t text = MarkFromBlank(x) & MarkNonZero(~x);
        if (text != kByteHighBits) {
            // The XOR turns the marks round to the bytes that are not text: three text bytes and
            // then 0x11 give n + 3.
            end = n + FirstMarkedByte(text ^ kByteHighBits);
        } else {
            PutEightCells(t, from, n);
            n += 8;
        }
    }
    if (end < 0)
        for (end = n; end < most && from[end] >= 0x40 && from[end] != kIgnoredByte;)
            ++end;
    // At least eight cells are already written here, so the last eight can be written again with
    // equal values: n = 8 and end = 13 rewrites 5 to 12. A shorter run would reach back before its
    // first cell.
    if (n < end && end >= 8) {
        PutEightCells(t, from, end - 8);   // the last eight again
        n = end;
    }
    for (; n < end; ++n) {
        t.chars[n] = from[n];
        t.fa[n] = 0;
        t.attr[n] = t.charAttr;
        t.ext[n] = t.charExt;
    }
    // Text left over when the buffer's end is reached goes on at 0 in a new run, started by the
    // main loop.
    s->bufferAddress = a + n >= s->cells ? 0 : a + n;
    if (s->sscpLuMode) s->cursorAddress = s->bufferAddress;
    s->lastOrderWasSba = 0;
    d->previousWasOrder = false;
    // The first byte is already counted: a run of 5 moves on by 4. DecodeOrders sends only a text
    // byte at an address inside the buffer, so n is at least 1.
    d->at += n - 1;
}

uint8_t HighlightBits(uint8_t value) {
    switch (value) {
    case 0xF1: return 0x40;
    case 0xF2: return 0x80;
    case 0xF4: return 0xC0;
    default: return 0x00;
    }
}

uint8_t TransparencyBits(uint8_t value) {
    switch (value) {
    case 0xF0: return 0x10;
    case 0xF1: return 0x20;
    case 0xFF: return 0x40;
    default: return 0x00;
    }
}

}  // namespace

// Each type replaces only its own bits, so pairs add up, but their order can matter: a 0x43 after
// a 0xFE clears the input-control bit again.
void ApplyAttributePair(AttributeValues* v, uint8_t type, uint8_t value,
                        bool forField) {
    switch (type) {
    case 0x41:
        v->charAttr = static_cast<uint8_t>((v->charAttr & 0x3F) | HighlightBits(value));
        break;
    case 0x42: {
        // One is added so that 0xF0 differs from no colour: 0xF0 gives 2, 0xF2 gives 6 and 0xFF
        // gives 0x20, all within mask 0x3E.
        uint8_t colour = value >= 0xF0
            ? static_cast<uint8_t>(((value & 0x0F) + 1) << 1) : 0;
        v->charAttr = static_cast<uint8_t>((v->charAttr & ~0x3E) | colour);
        break;
    }
    case 0x43:
        v->charExt &= 0xF0;
        if (forField)
            v->fieldExtBits = value == 0xF8
                ? static_cast<uint8_t>(v->fieldExtBits | 0x10) : 0;
        break;
    case 0x46:
        v->charExt = static_cast<uint8_t>((v->charExt & ~0x70) | TransparencyBits(value));
        break;
    case 0xC0:
        if (forField)
            v->fieldAttr = static_cast<uint8_t>(kFieldAttributeMark | (value & kFieldKeptBits));
        break;
    case 0xFE:
        if (!forField) break;
        v->charExt &= 0xF0;
        if (value == 0x01) {
            v->charExt |= kExtInputControl;
            v->fieldExtBits |= 0x20;
        } else {
            v->fieldExtBits = 0;
        }
        break;
    default:
        break;
    }
}

void DecodeOrders(PrinterSession* session, const uint8_t* data, int length) {
    OrderDecoder d = {};
    d.s = session;
    d.data = data;
    d.length = length;
    // A PT at the very start of the data therefore clears nothing.
    d.previousWasOrder = true;

    while (d.at < d.length) {
        uint8_t b = data[d.at++];
        d.graphicEscape = 0;
        if (b == kOrderGraphicEscape) {
            if (d.at >= d.length) break;
            // The byte after a GE still goes through the switch, so an order code there is carried
            // out as that order.
            b = data[d.at++];
            d.graphicEscape = kExtGraphicEscape;
        }
        // Whatever writes at the current address needs it inside the buffer.
        if (b != kOrderSetBufferAddress && b != kOrderInsertCursor &&
            b != kIgnoredByte && !InBuffer(session, session->bufferAddress)) {
            InvalidAddress();
            break;
        }
        int result = kGoOn;
        switch (b) {
        case kOrderProgramTab: result = ProgramTab(&d); break;
        case kOrderSetBufferAddress: result = SetBufferAddress(&d); break;
        case kOrderEraseUnprotectedToAddress: result = EraseUnprotectedToAddress(&d); break;
        case kOrderInsertCursor: result = InsertCursor(&d); break;
        case kOrderStartField: result = StartField(&d); break;
        case kOrderSetAttribute: result = SetAttribute(&d); break;
        case kOrderStartFieldExtended: result = StartFieldExtended(&d); break;
        case kOrderModifyField: result = ModifyField(&d); break;
        case kOrderRepeatToAddress: result = RepeatToAddress(&d); break;
        // Leaves both previous-order flags alone, so it does not come between a character and a
        // PT.
        case kIgnoredByte: break;
        default:
            // A run writes charExt without the GE bit, so a character after a GE goes alone, as do
            // codes below 0x40 that are no order.
            if (b >= 0x40 && !d.graphicEscape)
                CharacterRun(&d);
            else
                result = Character(&d, b);
            break;
        }
        // What was written before this point stays in the buffer.
        if (result == kEndRecord) break;
    }
}

}  // namespace lx

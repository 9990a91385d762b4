// Helpers shared by the 3270 decoder's own files (orders, erase, replies).
#pragma once

#include <cstdint>

#include "lx_session.h"

namespace lx {

// Field-attribute plane bits.
constexpr uint8_t kFieldAttributeMark = 0x80;
constexpr uint8_t kFieldProtected = 0x20;
constexpr uint8_t kFieldModified = 0x01;
constexpr uint8_t kFieldKeptBits = 0x3D;

// Character-extension plane bits.
constexpr uint8_t kExtGraphicEscape = 0x01;
constexpr uint8_t kExtInputControl = 0x08;

inline bool IsFieldAttribute(const PrinterSession* s, int address) {
    return (s->PrinterBuffer[kFieldAttrPlane][address] & kFieldAttributeMark) != 0;
}

inline bool IsProtectedField(const PrinterSession* s, int address) {
    return (s->PrinterBuffer[kFieldAttrPlane][address] & kFieldProtected) != 0;
}

inline int NextAddress(const PrinterSession* s, int address) {
    return address + 1 >= s->cells ? 0 : address + 1;
}

// 12-bit or 14-bit buffer address from its two operand bytes.
inline int DecodeBufferAddress(uint8_t b1, uint8_t b2) {
    if (b1 & 0xC0) return ((b1 & 0x3F) << 6) + (b2 & 0x3F);
    return ((b1 & 0x3F) << 8) + b2;
}

// Values being built for a character or a field while one command is
// decoded: the plane-2 and plane-4 bytes, the field attribute of an SFE or
// MF, and the field-extension bits collected for plane 5.
struct AttributeValues {
    uint8_t charAttr;
    uint8_t charExt;
    uint8_t fieldAttr;
    uint8_t fieldExtBits;
};

// Apply one attribute type/value pair.  forField is set for SFE and MF
// (which also take 0xC0 and 0xFE and collect field-extension bits).
void ApplyAttributePair(AttributeValues* values, uint8_t type, uint8_t value,
                        bool forField);

// Decode the orders and data of a write from data[0] to data[length - 1].
void DecodeOrders(PrinterSession* session, const uint8_t* data, int length);

}  // namespace lx

namespace lx {

// The one outbound buffer that query and read replies are built in.  Its
// size fits the largest reply: a Read Buffer in character reply mode, where
// a cell takes at most four SA orders, a GE and the character (an SFE with
// three pairs is shorter), behind the AID and the cursor address.
constexpr int kReplyBytesPerCell = 4 * 3 + 1 + 1;
constexpr int kReplyBufferSize = 3 + kMaxCells * kReplyBytesPerCell;
extern uint8_t replyBuffer[kReplyBufferSize];

// The AID in front of inbound structured fields.
constexpr uint8_t kAidStructuredField = 0x88;

}  // namespace lx

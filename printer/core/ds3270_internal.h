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

// Eight bytes at once, byte k in bits 8k to 8k+7 whatever the machine's
// byte order, for the scans that look at eight cells or bytes in one step.
// The marks these scans make are bit 7 of a byte, one per byte looked at.
constexpr uint64_t kByteHighBits = 0x8080808080808080ULL;

inline uint64_t LoadEight(const uint8_t* p) {
    return static_cast<uint64_t>(p[0]) | static_cast<uint64_t>(p[1]) << 8 |
           static_cast<uint64_t>(p[2]) << 16 | static_cast<uint64_t>(p[3]) << 24 |
           static_cast<uint64_t>(p[4]) << 32 | static_cast<uint64_t>(p[5]) << 40 |
           static_cast<uint64_t>(p[6]) << 48 | static_cast<uint64_t>(p[7]) << 56;
}

// A mark on every byte of x that is 0x40 or more.
inline uint64_t MarkFromBlank(uint64_t x) {
    return (x | x << 1) & kByteHighBits;
}

// A mark on every byte of x that is not 0.
inline uint64_t MarkNonZero(uint64_t x) {
    return (((x & ~kByteHighBits) + ~kByteHighBits) | x) & kByteHighBits;
}

// The number of the first marked byte of marks (which has one at least).
inline int FirstMarkedByte(uint64_t marks) {
    const uint64_t lowest = marks & (~marks + 1);
    return static_cast<int>(((lowest >> 7) * 0x0001020304050607ULL) >> 56);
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

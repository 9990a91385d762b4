// The one-byte extended attribute form of a cell, with and without XLATE.
#include "ps_view.h"

namespace hl {

namespace {

// Packs a cell's colour and highlighting into one byte, working from the field attribute and the
// extended attributes of the field and the cell. TranslateEAB builds the form with background in
// the high half and foreground in the low half, while Translate5250Attribute recodes a single
// attribute byte. Both branch on the kind of presentation space and share no changing state, just
// the constant tables.
constexpr int kColourEntries = 34;
// Indexes 0-15: the 3270 attribute's bits 5-2; 15 + k: colour code k.
constexpr uint8_t kForegroundTable[kColourEntries] = {
    2, 2, 4, 2, 2, 2, 4, 2, 1, 1, 7, 1, 1, 1, 7, 1,
    2, 1, 4, 5, 2, 3, 14, 7, 0, 9, 12, 13, 10, 11, 6, 15,
    14, 0};
// Parallel to the foreground table: one index reads both, so they must keep the same length and
// order.
constexpr uint8_t kBackgroundTable[kColourEntries] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 0};
constexpr int kDefaultColourCode = 1;
// 15 + 18 = 33 is the last table index, so raising this limit needs longer tables.
constexpr int kHighestColourCode = 18;

// By the 5250 attribute character 0x20-0x3F.
constexpr uint8_t kColour5250Table[32] = {
    0x0A, 0xA0, 0x0F, 0xF0, 0x0A, 0xA0, 0x0F, 0x00,
    0x0C, 0xC0, 0x0C, 0xC0, 0x0C, 0xC0, 0x0C, 0x00,
    0x0B, 0xB0, 0x0E, 0xE0, 0x0B, 0xB0, 0x0E, 0x00,
    0x0D, 0xD0, 0x09, 0x90, 0x0D, 0xD0, 0x09, 0x00};
// 0x01 reverse, 0x04 underscore, 0x08 blink, 0x10 column separators,
// 0x80 non-display.
constexpr uint8_t kAttribute5250Table[32] = {
    0x00, 0x01, 0x00, 0x01, 0x04, 0x05, 0x04, 0x80,
    0x00, 0x01, 0x08, 0x09, 0x04, 0x05, 0x0C, 0x80,
    0x10, 0x11, 0x10, 0x11, 0x04, 0x05, 0x04, 0x80,
    0x00, 0x01, 0x00, 0x01, 0x04, 0x05, 0x04, 0x90};

constexpr uint8_t kEabColourBits = 0x3E;
constexpr uint8_t kEabHighlightBits = 0xC0;
constexpr uint8_t kHighlightBlink = 0x40;
constexpr uint8_t kHighlightReverse = 0x80;
constexpr uint8_t kOtherSessionColour = 2;

}  // namespace

uint8_t TranslateEAB(const PsView& ps, int cell, int attribute) {
    if (ps.kind == PsKind::k5250) {
        uint8_t a = ps.Char(attribute);
        // The range test must come first, since the subtraction is the table index: 0x20 reads
        // entry 0.
        return Is5250AttributeChar(a) ? kColour5250Table[a - 0x20] : kOtherSessionColour;
    }
    if (ps.kind != PsKind::k3270) return kOtherSessionColour;
    uint8_t fa = ps.Field(attribute);
    int d = 0;
    uint8_t e = 0;
    // Without the marker the byte is no field attribute, so d and e stay 0 and the cell's own bits
    // decide.
    if (fa & kFaMarker) {
        d = (fa >> 2) & 0x0F;
        e = ps.Eab(attribute);
    }
    uint8_t c = ps.Eab(cell);
    // Colour and highlight are overridden separately: a cell that sets just one of them inherits
    // the other from its field.
    if (c & kEabColourBits) e = (e & ~kEabColourBits) | (c & kEabColourBits);
    if (c & kEabHighlightBits) e = (e & ~kEabHighlightBits) | (c & kEabHighlightBits);
    int k = (e >> 1) & 0x1F;
    if (k > kHighestColourCode) k = kDefaultColourCode;
    int index;
    // An explicit colour wins over the field's. For c = 0x84, k is 2 and index 17 gives foreground
    // 1 on 0; the reverse bit swaps them and the result is 0x10.
    if (k != 0)
        index = 15 + k;
    else if (ps.twoColour)
        index = (fa & kFaIntensified) ? 23 : 16;
    else
        index = d;
    uint8_t fg = kForegroundTable[index];
    uint8_t bg = kBackgroundTable[index];
    uint8_t highlight = e & kEabHighlightBits;
    if (highlight == kHighlightReverse) {
        uint8_t t = fg;
        fg = bg;
        bg = t;
    }
    // Background keeps 3 bits because bit 7 is left for blink.
    uint8_t result = static_cast<uint8_t>(((bg & 7) << 4) | (fg & 0x0F));
    if (highlight == kHighlightBlink) result |= 0x80;
    return result;
}

uint8_t Translate5250Attribute(const PsView& ps, uint8_t byte) {
    if (ps.kind == PsKind::k3270) {
        int k = (byte >> 1) & 0x1F;
        // Codes 1 to 8 become 0 to 7, and 0 stays 0: byte 0x84 has k = 2, colour 1, and gives
        // 0x88.
        int colour = k ? ((k - 1) & 7) : 0;
        return static_cast<uint8_t>((byte & 0xC0) | (colour << 3));
    }
    if (ps.kind == PsKind::k5250) {
        if (!Is5250AttributeChar(byte)) return 0;
        uint8_t t = kAttribute5250Table[byte - 0x20];
        if (t & 0x01) return 0x80;
        if (t & 0x04) return 0x40;
        if (t & 0x08) return 0x20;
        if (t & 0x10) return 0x10;
        return 0;
    }
    return 0;
}

}  // namespace hl

// 5250 input fields: the field table lookup, attribute bytes and the
// field format checks of a character written into a field.
#include "ps_view.h"

namespace hl {

namespace {

// Finds the 5250 input field at a position, reports its attribute byte and writes a character into
// it if the field's format allows. A writer first gets a table index from Find5250Field and then
// passes it with the same position to Write5250Char, which doesn't check that the two belong
// together. The character tests work on EBCDIC host codes through a table built at compile time.
// Fields and screen cells live in the session block, so a write changes shared memory.
enum : uint8_t {
    kClassLower = 0x01,
    kClassUpper = 0x02,
    kClassDigit = 0x04,
    kClassBlankPeriodComma = 0x08,
};

// One bit per class lets a single lookup answer a combined test such as letter in either case.
// EBCDIC letters lie in three separate runs, hence the three loops for each case.
struct CharClassTable {
    uint8_t cls[256] = {};
    constexpr CharClassTable() {
        for (int c = 0x81; c <= 0x89; ++c) cls[c] = kClassLower;
        for (int c = 0x91; c <= 0x99; ++c) cls[c] = kClassLower;
        // The third run starts at 0xA2, not 0xA1, because it holds eight letters, s to z.
        for (int c = 0xA2; c <= 0xA9; ++c) cls[c] = kClassLower;
        for (int c = 0xC1; c <= 0xC9; ++c) cls[c] = kClassUpper;
        for (int c = 0xD1; c <= 0xD9; ++c) cls[c] = kClassUpper;
        for (int c = 0xE2; c <= 0xE9; ++c) cls[c] = kClassUpper;
        for (int c = 0xF0; c <= 0xF9; ++c) cls[c] = kClassDigit;
        cls[0x40] = cls[0x4B] = cls[0x6B] = kClassBlankPeriodComma;
        cls[0x00] = 0xFF;   // a NUL passes every test
    }
};
constexpr CharClassTable kCharClass;

bool IsLower(uint8_t c) { return kCharClass.cls[c] & kClassLower; }
bool IsLetter(uint8_t c) { return kCharClass.cls[c] & (kClassLower | kClassUpper); }
bool IsDigit(uint8_t c) { return kCharClass.cls[c] & kClassDigit; }
bool IsBlankPeriodComma(uint8_t c) { return kCharClass.cls[c] & kClassBlankPeriodComma; }

constexpr uint8_t kHostDup = 0x1C;
constexpr uint8_t kHostMinus = 0x60;
constexpr uint8_t kHostPlus = 0x4E;

// Shift/edit types of the field format word.
enum : uint16_t {
    kShiftAlphaOnly = 0x0100,
    kShiftNumericOnly = 0x0300,
    kShiftDigitsOnly = 0x0500,
    kShiftIO = 0x0600,
    kShiftSignedNumeric = 0x0700,
};

bool ShiftAccepts(uint16_t shift, uint8_t c) {
    switch (shift) {
    case kShiftAlphaOnly: return IsLetter(c) || IsBlankPeriodComma(c) || c == kHostMinus;
    case kShiftNumericOnly: return IsDigit(c) || IsBlankPeriodComma(c) || c == kHostPlus;
    case kShiftDigitsOnly: return IsDigit(c) || c == kHostDup;
    case kShiftSignedNumeric: return IsDigit(c);
    case kShiftIO: return false;
    // Shift types without a case of their own put no limit on the character.
    default: return true;
    }
}

}  // namespace

int Find5250Field(const PsView& ps, int position, Field5250* entry) {
    int n = ps.block.Field5250Count();
    for (int i = 0; i < n; ++i) {
        Field5250 f{};
        if (!ps.block.Get5250Field(i, &f)) break;
        // The end is exclusive: start 10 and length 5 cover positions 10 to 14. The sum is made in
        // 64 bits so that large table values can't overflow.
        if (f.length <= 0 || position < f.start ||
            static_cast<int64_t>(position) >= static_cast<int64_t>(f.start) + f.length)
            continue;
        // The search goes on, so an input field later in the table can still match the same
        // position.
        if (f.ffw & kFfwBypass) continue;
        if (entry) *entry = f;
        return i;
    }
    return -1;
}

uint8_t Prev5250Attribute(const PsView& ps, int position) {
    // The cell itself counts, and the walk stops at cell 0 without wrapping to the end of the
    // screen.
    for (int cell = position; cell >= 0; --cell)
        if (Is5250AttributeChar(ps.Char(cell))) return ps.Char(cell);
    // With no attribute before it, the position is treated as having the normal one, which is
    // displayed.
    return 0x20;
}

int Read5250Attribute(const PsView& ps, int position, uint8_t* byte) {
    if (ps.kind == PsKind::k5250) {
        Field5250 f{};
        bool input = Find5250Field(ps, position, &f) >= 0;
        bool nonDisplay = (Prev5250Attribute(ps, position) & 7) == 7;
        uint8_t b = 0x80;
        if (!nonDisplay) b |= 0x40;
        if (!input) b |= 0x20;
        if (input) {
            // Moves the shift type, bits 8 to 10, down to bits 1 to 3. A displayed, unmodified
            // input field with format word 0x0300 gives 0xC0 + 0x06 = 0xC6.
            b |= (f.ffw >> 7) & 0x0E;
            if (f.ffw & kFfwModified) b |= 0x01;
        }
        *byte = b;
        return (input ? 0 : kAttrProtected) | (nonDisplay ? kAttrNonDisplay : 0);
    }
    int a = 0;
    // The call also yields the position of the governing field attribute in a, which the next line
    // reads.
    int flags = IsProtectedPosition(ps, position, &a) ? kAttrProtected : 0;
    uint8_t fa = ps.Field(a);
    if ((fa & kFaMarker) && (fa & kFaDisplayBits) == kFaDisplayBits)
        flags |= kAttrNonDisplay;
    *byte = fa | 0xC0;
    return flags;
}

int Write5250Char(const PsView& ps, uint8_t host, int position, int entryIndex) {
    Field5250 f{};
    // The refusals all come before the first write, so a return of 1 leaves the block unchanged.
    if (entryIndex < 0 || !ps.block.Get5250Field(entryIndex, &f)) return 1;
    if (f.ffw & kFfwBypass) return 1;
    if (host == kHostDup && !(f.ffw & kFfwDupEnable)) return 1;
    // EBCDIC capitals lie 0x40 above the small letters: 0x81 becomes 0xC1.
    if ((f.ffw & kFfwMonocase) && IsLower(host)) host += 0x40;
    uint16_t shift = f.ffw & kFfwShiftMask;
    // The last position of a signed numeric field is for the sign: with start 10 and length 5,
    // position 14 is refused.
    if (shift == kShiftSignedNumeric &&
        static_cast<int64_t>(f.start) + f.length - position == 1)
        return 1;
    if (!ShiftAccepts(shift, host)) return 1;
    // The field's own modified bit and the session-wide one are both set, so they must stay
    // together with the character write.
    ps.block.Set5250Ffw(entryIndex, f.ffw | kFfwModified);
    ps.block.Set(ScbField::b5250Modified, 1);
    ps.SetChar(position, host);
    return 0;
}

}  // namespace hl

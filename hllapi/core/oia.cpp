// Copy OIA (13): the operator information area in the old (3270) or new
// format.
#include <cstring>

#include "ps_view.h"
#include "session_parms.h"

namespace hl {

namespace {

// Builds a 103-byte status image of the session: the text row gets a fill byte, the bit bytes are
// cleared, and indicators for keyboard lock, waiting message and session letter are then laid over
// them. A 5250 session gets the new format whatever the NEWOIA flag says. A locked keyboard
// changes the return code, but the image is still filled in.
constexpr int kOiaBytes = 103;
constexpr int kOiaTextBytes = 81;   // 0-80: the text row; 81-102 the bits

}  // namespace

int HllCopyOIA(HllCall& call) {
    PsView ps = PsOf(call);
    if (call.length < kOiaBytes || !call.data) return HLLRC_PARAMETER_ERROR;
    uint8_t* o = call.data;
    const bool is5250 = ps.kind == PsKind::k5250;
    const bool newFormat = (call.context->dwParmFlags & kParmNEWOIA) || is5250;
    const int32_t locked = ps.block.Get(ScbField::iKeybLocked);
    const bool waiting = ps.block.Get(ScbField::iMsgWaiting) != 0;
    char id[8] = {};
    ps.block.GetText(ScbField::cPSID, id, sizeof id);
    const uint8_t letter = static_cast<uint8_t>(id[0]);

    std::memset(o, newFormat ? 0x20 : 0xF6, kOiaTextBytes);
    std::memset(o + kOiaTextBytes, 0, kOiaBytes - kOiaTextBytes);
    if (newFormat) {
        o[0] = is5250 ? '9' : '1';
        o[1] = 0x34, o[2] = 0x2D, o[3] = 0xA9;
        // Value 5 must be tested before the catch-all. Value 6 has a text of its own only in the
        // old format; here it shows as X SYSTEM.
        if (locked == 5)
            std::memcpy(o + 9, "X CLOCK", 7);
        else if (locked)
            std::memcpy(o + 9, "X SYSTEM", 8);
        o[18] = letter;
        if (waiting) o[53] = 0x5E;
        o[81] = 0x10;
        if (is5250 && (ps.block.Get(ScbField::b5250Flags) & 0x04)) {
            o[55] = 'M', o[56] = 'W';
            o[97] = 0x01;
        }
    } else {
        static const uint8_t kClock[] = {0xC6, 0x10, 0xC4, 0xC5};
        static const uint8_t kSix[] = {0xC6, 0x10, 0xC8, 0xE4, 0xE2};
        static const uint8_t kSystem[] = {0xC6, 0x10, 0xB2, 0xB8, 0xB2, 0xB3, 0xA4, 0xAC};
        o[0] = '1';
        o[1] = 0xF4, o[2] = 0xF6, o[3] = 0xCF;
        if (locked == 5)
            std::memcpy(o + 9, kClock, sizeof kClock);
        else if (locked == 6)
            std::memcpy(o + 9, kSix, sizeof kSix);
        else if (locked)
            std::memcpy(o + 9, kSystem, sizeof kSystem);
        // The old format shifts the letter by 0x5F, so 'A' (0x41) becomes 0xA0.
        o[18] = static_cast<uint8_t>(letter + 0x5F);
        if (waiting) o[53] = 0xD0;
        o[81] = ps.g.blockMode ? 0x10 : 0x11;
    }
    // These two bytes are set alike in both formats, after the clearing above.
    if (waiting) o[87] = 0x80;
    if (locked) o[91] = 0x20;
    return InhibitStatus(ps);
}

}  // namespace hl

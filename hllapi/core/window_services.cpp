// The window services (101 to 105): claim a session window, query and
// change its place, size and state, and set or recompose its title.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "handlers.h"
#include "session_window.h"

namespace hl {

// Lets a caller claim a session's window and then query or change it. A claim is held twice, in
// the session's entry and in the caller's context; the entry keeps other callers out and the
// context proves the right to use the window. The connect and disconnect calls look up the session
// directly, while the other three go through ClaimedBlock, which also delivers the checked block.
// Requests and replies share the caller's buffer, with the session letter in byte 0 and, for
// status and title, a request number in byte 1.
PlatformWindowOps platformWindows;

namespace {

// The letter and four 4-byte coordinates.
constexpr int kCoordinatesBytes = 17;
constexpr int kStatusSetBytes = 12;
constexpr int kStatusQueryBytes = 16;
constexpr int kStatusExtendedBytes = 20;
constexpr int kTitleTextMax = 61;
constexpr int kTitleMax = 127;

// PM Window Status flag and status bits.
enum : uint16_t {
    kPmSize = 0x0001,
    kPmMove = 0x0002,
    kPmShow = 0x0008,
    kPmHide = 0x0010,
    kPmActivate = 0x0080,
    kPmDeactivate = 0x0100,
    kPmMinimize = 0x0400,
    kPmMaximize = 0x0800,
    kPmRestore = 0x1000,
};

void PutLong(uint8_t* out, int32_t v) {
    PutWord(out, v);
    PutWord(out + 2, v >> 16);
}
int Word(const uint8_t* in) { return in[0] | (in[1] << 8); }

// The common lookup: *index is the session (or -1); the code is 0 only
// when this caller holds the window-services claim of it.
int FindWindowServicesSession(const HLLContext* context, const uint8_t* data, int* index) {
    *index = -1;
    // Without the emulator no session can be resolved, so this precedes even the blank-letter
    // case.
    if (!FindEmulator()) return HLLRC_SYSTEM_ERROR;
    char letter = data ? static_cast<char>(std::toupper(data[0])) : 0;
    int found = -1;
    // A blank letter or null data stands for the session the caller is connected to.
    if (letter == 0 || letter == ' ') {
        if (!context->bConnected) return HLLRC_NOT_CONNECTED;
        found = context->iSession;
    } else {
        if (letter < 'A' || letter > 'Z') return HLLRC_NOT_CONNECTED;
        int tries = emulator.sessionCount > 0 ? emulator.sessionCount : kSessions;
        // The lookup is repeated until it succeeds or the tries run out; a failed try resets found
        // so that no leftover index is taken.
        for (int n = 0; n < tries && found < 0; ++n)
            if (FindSessionIndex(context, letter, false, &found) != HLLRC_OK) found = -1;
    }
    if (found < 0 || found >= kSessions) return HLLRC_NOT_CONNECTED;
    SessionBlockView block;
    BlockGeometry g;
    if (!GetCheckedBlock(found, &block, &g)) return HLLRC_NOT_CONNECTED;
    *index = found;
    // The index is already set here, so a caller can tell an unclaimed session from one that was
    // not found.
    return context->aWindowServices[found] ? HLLRC_OK : HLLRC_NOT_CONNECTED;
}

// The claimed session's block; its code.
int ClaimedBlock(const HllCall& call, SessionBlockView* block) {
    int index = -1;
    int code = FindWindowServicesSession(call.context, call.data, &index);
    if (code) return code;
    // Null data gets this far when it stood for the connected session, and is refused before the
    // services read or write through it.
    if (!call.data) return HLLRC_PARAMETER_ERROR;
    BlockGeometry g;
    return GetCheckedBlock(index, block, &g) ? HLLRC_OK : HLLRC_SYSTEM_ERROR;
}

uint16_t StatusWord(WindowHandle window) {
    int state = PlatformWindowState(window);
    // One bit is taken from each group: a visible, active window that is neither iconic nor zoomed
    // gives 0x0008 + 0x0080 + 0x1000 = 0x1088.
    uint16_t s = (state & kWindowVisible) ? kPmShow : kPmHide;
    s |= (state & kWindowActive) ? kPmActivate : kPmDeactivate;
    if (state & kWindowIconic) s |= kPmMinimize;
    else if (state & kWindowZoomed) s |= kPmMaximize;
    else s |= kPmRestore;
    return s;
}

void SetWindowStatus(WindowHandle window, const uint8_t* d) {
    const int flags = Word(d + 2);
    // At most one of these five acts, in this order, so a state change wins over a new size or
    // place.
    if (flags & kPmMinimize) PlatformShowWindow(window, ShowHow::Minimize);
    else if (flags & kPmMaximize) PlatformShowWindow(window, ShowHow::Maximize);
    else if (flags & kPmRestore) PlatformShowWindow(window, ShowHow::Restore);
    else if (flags & kPmSize) PlatformSizeWindow(window, Word(d + 8), Word(d + 10));
    else if (flags & kPmMove) PlatformMoveWindow(window, Word(d + 4), Word(d + 6));
    // Visibility is handled apart from the chain above, so it can accompany any of those changes;
    // hide wins over show.
    if (flags & kPmHide) PlatformShowWindow(window, ShowHow::Hide);
    else if (flags & kPmShow) PlatformShowWindow(window, ShowHow::Show);
    if (flags & kPmActivate) PlatformFocusWindow(window);
}

// Appends a part of the title, with the separator after a non-empty title.
void AppendTitle(char (&title)[kTitleMax + 1], const char* part, const char* separator) {
    size_t used = std::strlen(title);
    // A part that does not fit is cut at 127 characters. used never exceeds that, so at least the
    // NUL has room.
    std::snprintf(title + used, sizeof title - used, "%s%s", used ? separator : "", part);
}

}  // namespace

void ComposeWindowTitle(const SessionBlockView& block) {
    char title[kTitleMax + 1] = {};
    char shortName[9], longName[9], text[kTitleMax + 1];
    block.GetText(ScbField::cPSID, shortName, sizeof shortName);
    block.GetText(ScbField::szLongName, longName, sizeof longName);
    block.GetText(ScbField::szTitleText, text, sizeof text);
    const char* sep = block.Get(ScbField::bTitleDash) ? " - " : " ";
    if (block.Get(ScbField::bTitleSystem)) {
        char system[48];
        // At most 31 + 12 characters and the NUL, within the 48 bytes.
        std::snprintf(system, sizeof system, "%s for Windows", settings.systemName);
        AppendTitle(title, system, sep);
    }
    if (block.Get(ScbField::bTitleShortName)) AppendTitle(title, shortName, sep);
    if (block.Get(ScbField::bTitleLongName)) AppendTitle(title, longName, sep);
    if (block.Get(ScbField::bTitleText)) AppendTitle(title, text, sep);
    if (block.Get(ScbField::bTitleSize)) {
        char size[32];
        std::snprintf(size, sizeof size, "[%ix%i]", block.Get(ScbField::iTitleRows),
                      block.Get(ScbField::iTitleCols));
        AppendTitle(title, size, sep);
    }
    // Reached when no flag is set or the chosen parts are all empty. The widths 8 + 3 + 116 fill
    // the 127 characters exactly.
    if (!title[0]) std::snprintf(title, sizeof title, "%.8s - %.116s", shortName, text);
    PlatformSetWindowTitle(SessionWindow(block), title);
}

int HllConnectPMServices(HllCall& call) {
    int index = -1;
    int code = FindWindowServicesSession(call.context, call.data, &index);
    // The index is tested, not the code: a first claim normally arrives with HLLRC_NOT_CONNECTED
    // but a valid index.
    if (index < 0) return code;
    HLLSessionEntry& entry = sessionEntries[index];
    // Another caller's claim blocks this one; repeating one's own claim succeeds.
    if (entry.bWindowServices && !call.context->aWindowServices[index])
        return HLLRC_UNAVAILABLE;
    entry.bWindowServices = 1;
    call.context->aWindowServices[index] = 1;
    return HLLRC_OK;
}

int HllDisconnectPMServices(HllCall& call) {
    int index = -1;
    int code = FindWindowServicesSession(call.context, call.data, &index);
    if (code) return code;
    // Both marks must go together, or the entry would keep refusing other callers.
    sessionEntries[index].bWindowServices = 0;
    call.context->aWindowServices[index] = 0;
    return HLLRC_OK;
}

int HllQueryPMWindowCoordinates(HllCall& call) {
    SessionBlockView block;
    int code = ClaimedBlock(call, &block);
    if (code) return code;
    if (call.length < kCoordinatesBytes) return HLLRC_PARAMETER_ERROR;
    WindowRect r;
    PlatformWindowRect(SessionWindow(block), &r);
    // The order is left, bottom, right, top, starting after the letter, so the last one ends at
    // byte 16.
    PutLong(call.data + 1, r.left);
    PutLong(call.data + 5, r.bottom);
    PutLong(call.data + 9, r.right);
    PutLong(call.data + 13, r.top);
    return HLLRC_OK;
}

int HllPMWindowStatus(HllCall& call) {
    SessionBlockView block;
    int code = ClaimedBlock(call, &block);
    if (code) return code;
    uint8_t* d = call.data;
    const WindowHandle window = SessionWindow(block);
    // The length is tested before byte 1 is read; a shorter buffer counts as request 0 and is a
    // parameter error.
    switch (call.length >= 2 ? d[1] : 0) {
    case 1:
        if (call.length < kStatusSetBytes) return HLLRC_PARAMETER_ERROR;
        SetWindowStatus(window, d);
        return HLLRC_OK;
    case 2: {
        if (call.length < kStatusQueryBytes) return HLLRC_PARAMETER_ERROR;
        // Bytes 0 and 1 keep the letter and request; bytes 12 to 15 are not filled below and stay
        // zero.
        std::memset(d + 2, 0, kStatusQueryBytes - 2);
        WindowRect r;
        PlatformWindowRect(window, &r);
        PutWord(d + 2, StatusWord(window));
        PutWord(d + 4, r.left);
        PutWord(d + 6, r.top);
        // Width and height, not edges: left 100 and right 740 give 640.
        PutWord(d + 8, r.right - r.left);
        PutWord(d + 10, r.bottom - r.top);
        return HLLRC_OK;
    }
    case 3:
        if (call.length < kStatusExtendedBytes) return HLLRC_PARAMETER_ERROR;
        std::memset(d + 2, 0, kStatusExtendedBytes - 2);
        PutWord(d + 2, StatusWord(window));
        PutWord(d + 4, block.Get(ScbField::iExtStatus1));
        PutWord(d + 6, block.Get(ScbField::iExtStatus2));
        PutWord(d + 8, block.Get(ScbField::iExtStatus3));
        PutWord(d + 10, block.Get(ScbField::iExtStatus4));
        PutWord(d + 12, 1);
        PutWord(d + 14, 1);
        // The handle takes bytes 16 to 19, the last of the 20 required.
        PutLong(d + 16, block.Get(ScbField::hwndSession));
        return HLLRC_OK;
    default:
        return HLLRC_PARAMETER_ERROR;
    }
}

int HllChangePSWindowName(HllCall& call) {
    SessionBlockView block;
    int code = ClaimedBlock(call, &block);
    if (code) return code;
    const uint8_t* d = call.data;
    switch (call.length >= 2 ? d[1] : 0) {
    case 1: {
        char title[kTitleTextMax + 1] = {};
        int n = 0;
        // The text starts at byte 2 and ends at 61 characters, the caller's length or a NUL,
        // whichever comes first. The zeroed array supplies the terminator.
        while (n < kTitleTextMax && 2 + n < call.length && d[2 + n]) {
            title[n] = static_cast<char>(d[2 + n]);
            ++n;
        }
        PlatformSetWindowTitle(SessionWindow(block), title);
        return HLLRC_OK;
    }
    case 2:
        // Builds the title from the block again, replacing any text set through request 1.
        ComposeWindowTitle(block);
        return HLLRC_OK;
    default:
        return HLLRC_PARAMETER_ERROR;
    }
}

}  // namespace hl

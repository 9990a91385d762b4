// The link to the running emulator: its presence, the session index of a
// letter, the mapped session blocks and translation tables, and what the
// transport window hears.
#pragma once

#include <cstdint>

#include "hl_codes.h"
#include "hl_platform.h"
#include "session_block.h"

namespace hl {

struct HLLContext;

struct EmulatorLink {
    bool found = false;
    bool searchAnnounced = false;
    WindowHandle timingWindow = 0;
    int sessionCount = 0;                 // 26 once found; kept when lost
    SharedMapping translate;              // "<SYS>-Translate"
    SharedMapping sessions[kSessions];    // "<SYS>-Session-<i>", lazily
    bool transportTried = false;        // created once per process
    RegisteredMessages messages;
};

extern EmulatorLink emulator;

// Class and title of the emulator's timing window.
constexpr const char* kTimingClass = "VELTERM_TIMER";
constexpr const char* kTimingTitle = "VELTERM TIMING WINDOW";
// Messages sent to the emulator.
constexpr unsigned EMU_STARTTRANSFER = 0x4D5;
constexpr unsigned EMU_SENDKEY = 0x4DD;
constexpr unsigned EMU_ENDKEYS = 0x4E5;
constexpr unsigned EMU_FINDSESSION = 0x4E6;

// True when the emulator is present; searches when it is not known to be.
bool FindEmulator();
bool FindInstalledAtom();
// 0 and *index, 1 no such session, 9 emulator absent.
int FindSessionIndex(const HLLContext* context, char letter, bool allowCurrent,
                     int* index);
// The session's block (mapped on first use and kept), or a null view.
// The running call of this thread holds the view until it ends.
SessionBlockView GetSessionBlock(int index);
// Whether the view is still the session's (not released since).
bool SessionViewCurrent(int index, const SessionBlockView& view);
// Whether the found emulator's timing window still exists; when it has
// gone (the emulator was killed) every view is released as after
// XM_SYSTEMCLOSE and the next call searches again.
bool EmulatorStillThere();
// Whether the session's window still exists; when it has gone the view is
// released as after XM_SESSIONCLOSE.
bool SessionWindowThere(int index, const SessionBlockView& block);
// Sends to a window of the emulator; false when the send failed, and the
// emulator then counts as gone when its timing window has gone too.
bool SendToEmulator(WindowHandle window, unsigned message, uintptr_t wParam,
                    intptr_t lParam, intptr_t* reply);
// GetSessionBlock and CheckSessionBlock together: false when the block is
// missing or fails the checks (the session is unavailable, code 9).
bool GetCheckedBlock(int index, SessionBlockView* view, BlockGeometry* geometry);
// The emulator's code tables (null while it is absent).
TranslateTables GetTranslateTables();
// Opens "<SYS>-<part>"; false when it cannot be opened and mapped.
bool OpenSharedBlock(const char* part, SharedMapping* out);
void CloseSharedBlock(SharedMapping* mapping);
// Releases every view and marks the emulator absent.
void UnmapAllBlocks();

// What the transport window hears (the registered numbers are compared
// only when non-zero).  Returns true when the message was the library's.
bool TransportMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
// Creates the transport window once per process.
void CreateTransportWindow();
// The window dies with the thread it was made on: thread detach notes it
// (TransportThreadEnded), and the next call of any thread makes it again on
// its own thread (RenewTransportWindow), looks whether the emulator found
// before still runs and sets the timers of the pending requests again.
void TransportThreadEnded();
void RenewTransportWindow();
void DestroyTransportWindow();

// Held for the length of a call (and of a timer tick): the views the call
// gets are counted as held by it, and a view released meanwhile stays
// mapped until no running call holds it, so no call ever reads a view
// that was unmapped under it.  A call nested in a wait gives back at its
// end what it took itself.
class LinkUse {
public:
    LinkUse();
    ~LinkUse();
    LinkUse(const LinkUse&) = delete;
    LinkUse& operator=(const LinkUse&) = delete;

private:
    int mark_;
};

// Released views that running calls still hold.
int KeptViewCount();

}  // namespace hl

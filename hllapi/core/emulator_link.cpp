// Finding the emulator, its session indexes, the shared views and what the
// transport window hears.  The views table is guarded by one lock: calls on
// other threads and the transport window's messages can meet here.
#include "emulator_link.h"

#include <cstdio>
#include <mutex>

#include "hl_context.h"
#include "session_window.h"
#include "settings.h"
#include "trace.h"

namespace hl {

EmulatorLink emulator;

namespace {

std::recursive_mutex linkLock;

// A view that running calls hold: how many, and whether it has been
// released meanwhile (it is unmapped when the last holder ends).
struct ViewHold {
    SharedMapping mapping;   // kept here once released
    int holders = 0;
    bool released = false;
};
constexpr int kHoldSlots = 512;
ViewHold holds[kHoldSlots];   // holders 0: a free entry
int holdsUsed = 0;            // entries past this one are all free

// The views the calls running on this thread hold, innermost last; each
// LinkUse gives back what was taken after it began.
constexpr int kHeldPerThread = 256;
thread_local uint8_t* heldHere[kHeldPerThread];
thread_local int heldCount = 0;
thread_local int usesHere = 0;

ViewHold* HoldOf(const uint8_t* view) {
    for (int i = 0; i < holdsUsed; ++i)
        if (holds[i].holders > 0 && holds[i].mapping.view == view) return &holds[i];
    return nullptr;
}

// The calling thread's running call holds the view from now to its end;
// false when no more holds can be counted (the view is then not used).
bool Hold(const SharedMapping& m) {
    if (!m.view || usesHere == 0) return true;
    for (int i = 0; i < heldCount; ++i)
        if (heldHere[i] == m.view) return true;
    if (heldCount == kHeldPerThread) return false;
    ViewHold* hold = HoldOf(m.view);
    for (int i = 0; !hold && i < kHoldSlots; ++i)
        if (holds[i].holders == 0) {
            holds[i] = ViewHold();
            holds[i].mapping = m;
            hold = &holds[i];
            if (i >= holdsUsed) holdsUsed = i + 1;
        }
    if (!hold) return false;
    ++hold->holders;
    heldHere[heldCount++] = m.view;
    return true;
}

void GiveBack(uint8_t* view) {
    ViewHold* hold = HoldOf(view);
    if (!hold || --hold->holders > 0) return;
    if (hold->released) CloseSharedBlock(&hold->mapping);
    *hold = ViewHold();
    while (holdsUsed > 0 && holds[holdsUsed - 1].holders == 0) --holdsUsed;
}

// Releases a view: unmapped now, or when the last call holding it ends.
void Release(SharedMapping* m) {
    if (!m->view) return;
    if (ViewHold* hold = HoldOf(m->view)) hold->released = true;
    else CloseSharedBlock(m);
    *m = SharedMapping();
}

bool AnySessionMapped() {
    for (const SharedMapping& m : emulator.sessions)
        if (m.view) return true;
    return false;
}

// The session's view has been released (XM_SESSIONCLOSE or its window
// gone); without session views the emulator counts as absent.
void SessionClosed(int index) {
    if (index >= 0 && index < kSessions) Release(&emulator.sessions[index]);
    if (!AnySessionMapped()) UnmapAllBlocks();
}

// How often a call looks whether a found emulator's timing window still
// exists: a killed emulator sends no XM_SYSTEMCLOSE.
constexpr uint32_t kLookEveryMs = 100;
uint32_t lastLook = 0;

}  // namespace

LinkUse::LinkUse() : mark_(heldCount) { ++usesHere; }

LinkUse::~LinkUse() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    while (heldCount > mark_) GiveBack(heldHere[--heldCount]);
    --usesHere;
}

int KeptViewCount() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    int n = 0;
    for (int i = 0; i < holdsUsed; ++i) n += holds[i].holders > 0 && holds[i].released ? 1 : 0;
    return n;
}

bool OpenSharedBlock(const char* part, SharedMapping* out) {
    char name[80];
    std::snprintf(name, sizeof name, "%s-%s", settings.systemName, part);
    *out = SharedMapping();
    if (!PlatformOpenMapping(name, out)) {
        *out = SharedMapping();
        return false;
    }
    return true;
}

void CloseSharedBlock(SharedMapping* mapping) {
    if (mapping->view || mapping->handle) PlatformCloseMapping(mapping);
    *mapping = SharedMapping();
}

bool FindInstalledAtom() {
    return PlatformAtomExists(settings.installedAtom);
}

bool FindEmulator() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    if (emulator.found) {
        const uint32_t now = PlatformTickCount();
        if (now - lastLook < kLookEveryMs) return true;
        lastLook = now;
        if (PlatformWindowExists(emulator.timingWindow)) return true;
        UnmapAllBlocks();
    }
    if (settings.trace && !emulator.searchAnnounced) {
        tprintf("Searching for \"%s\" emulator in memory\r\n",
                settings.systemName);
        emulator.searchAnnounced = true;
    }
    if (!FindInstalledAtom()) return false;
    emulator.timingWindow = PlatformFindWindow(kTimingClass, kTimingTitle);
    if (!emulator.timingWindow) return false;
    if (!OpenSharedBlock("Translate", &emulator.translate)) return false;
    if (emulator.translate.size < TranslateTables::kBytes) {
        CloseSharedBlock(&emulator.translate);   // too small to be the pair
        return false;
    }
    emulator.searchAnnounced = false;
    emulator.sessionCount = kSessions;
    emulator.found = true;
    lastLook = PlatformTickCount();
    if (settings.trace) tprintf("Found emulator in memory!\r\n");
    return true;
}

int FindSessionIndex(const HLLContext* context, char letter, bool allowCurrent,
                     int* index) {
    WindowHandle timing;
    {
        std::lock_guard<std::recursive_mutex> hold(linkLock);
        if (!emulator.found) return HLLRC_SYSTEM_ERROR;
        timing = emulator.timingWindow;
    }
    if (allowCurrent && (letter == 0 || letter == ' ')) {
        if (!context) return HLLRC_NOT_CONNECTED;
        *index = context->iSession;
        return context->bConnected ? HLLRC_OK : HLLRC_NOT_CONNECTED;
    }
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (!timing) return HLLRC_NOT_CONNECTED;
    intptr_t reply = -1;
    if (!SendToEmulator(timing, EMU_FINDSESSION, static_cast<unsigned char>(letter), 0,
                        &reply))
        return HLLRC_SYSTEM_ERROR;
    if (reply < 0 || reply >= kSessions) return HLLRC_NOT_CONNECTED;
    *index = static_cast<int>(reply);
    return HLLRC_OK;
}

SessionBlockView GetSessionBlock(int index) {
    if (index < 0 || index >= kSessions) return SessionBlockView();
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    if (!emulator.found) return SessionBlockView();
    SharedMapping& m = emulator.sessions[index];
    if (!m.view) {
        char part[16];
        std::snprintf(part, sizeof part, "Session-%i", index);
        OpenSharedBlock(part, &m);   // a failure is tried again next time
    }
    if (!Hold(m)) return SessionBlockView();
    return SessionBlockView(m.view, m.size);
}

bool SessionViewCurrent(int index, const SessionBlockView& view) {
    if (index < 0 || index >= kSessions || view.IsNull()) return false;
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    return emulator.found && emulator.sessions[index].view == view.Base();
}

bool EmulatorStillThere() {
    WindowHandle timing;
    {
        std::lock_guard<std::recursive_mutex> hold(linkLock);
        if (!emulator.found) return false;
        timing = emulator.timingWindow;
    }
    if (PlatformWindowExists(timing)) return true;
    UnmapAllBlocks();
    return false;
}

bool SessionWindowThere(int index, const SessionBlockView& block) {
    if (PlatformWindowExists(SessionWindow(block))) return true;
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    if (emulator.sessions[index].view == block.Base()) SessionClosed(index);
    return false;
}

bool SendToEmulator(WindowHandle window, unsigned message, uintptr_t wParam,
                    intptr_t lParam, intptr_t* reply) {
    if (PlatformSendMessage(window, message, wParam, lParam, reply)) return true;
    EmulatorStillThere();
    return false;
}

bool GetCheckedBlock(int index, SessionBlockView* view, BlockGeometry* geometry) {
    *view = GetSessionBlock(index);
    return CheckSessionBlock(*view, geometry);
}

TranslateTables GetTranslateTables() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    if (!emulator.found || !Hold(emulator.translate)) return TranslateTables();
    return TranslateTables(emulator.translate.view, emulator.translate.size);
}

void UnmapAllBlocks() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    for (SharedMapping& m : emulator.sessions) Release(&m);
    Release(&emulator.translate);
    emulator.found = false;
}

bool TransportMessage(unsigned message, uintptr_t wParam, intptr_t) {
    if (message == 0) return false;
    const RegisteredMessages& r = emulator.messages;
    if (message == r.systemClose) {
        UnmapAllBlocks();
        if (settings.trace) tprintf("XM_SYSTEMCLOSE message received\r\n");
        return true;
    }
    if (message == r.sessionClose) {
        {
            std::lock_guard<std::recursive_mutex> hold(linkLock);
            SessionClosed(wParam < static_cast<uintptr_t>(kSessions)
                              ? static_cast<int>(wParam) : -1);
        }
        if (settings.trace)
            tprintf("XM_SESSIONCLOSE message received for session %i\r\n",
                    static_cast<int>(wParam));
        return true;
    }
    if (message == r.sessionStart) {
        if (settings.trace)
            tprintf("XM_SESSIONSTART message received for session %i\r\n",
                    static_cast<int>(wParam));
        return true;
    }
    return false;
}

void CreateTransportWindow() {
    if (emulator.transportTried) return;
    emulator.transportTried = true;
    int rc = PlatformCreateTransportWindow(&emulator.messages);
    if (settings.trace)
        tprintf("WinHLLAPI32 Hidden window initialized. Rc: %i\r\n", rc);
}

void DestroyTransportWindow() {
    PlatformDestroyTransportWindow();
}

}  // namespace hl

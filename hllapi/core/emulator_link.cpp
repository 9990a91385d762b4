// Finding the emulator, its session indexes, the shared views and what the
// transport window hears.  The views table is guarded by one lock: calls on
// other threads and the transport window's messages can meet here.
#include "emulator_link.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "handlers.h"
#include "hl_context.h"
#include "settings.h"
#include "trace.h"

namespace hl {

EmulatorLink emulator;

namespace {

std::recursive_mutex linkLock;
int linkUsers = 0;                          // calls and ticks under way
SharedMapping deferred[kDeferredViews];     // released while in use
int deferredCount = 0;

int MappedCount() {
    int n = emulator.translate.view ? 1 : 0;
    for (const SharedMapping& m : emulator.sessions) n += m.view ? 1 : 0;
    return n;
}

// Whether one more view may be mapped: every mapped view must find room in
// the deferred list should it be released during a call.
bool RoomForView() {
    return deferredCount + MappedCount() < kDeferredViews;
}

// Releases a view now, or at the end of the running calls.
void Release(SharedMapping* m) {
    if (!m->view) return;
    if (linkUsers > 0 && deferredCount < kDeferredViews) {
        deferred[deferredCount++] = *m;
        *m = SharedMapping();
    } else {
        CloseSharedBlock(m);
    }
}

bool AnySessionMapped() {
    for (const SharedMapping& m : emulator.sessions)
        if (m.view) return true;
    return false;
}

}  // namespace

LinkUse::LinkUse() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    ++linkUsers;
}

LinkUse::~LinkUse() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    if (--linkUsers > 0) return;
    while (deferredCount > 0) CloseSharedBlock(&deferred[--deferredCount]);
}

int DeferredViewCount() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    return deferredCount;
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
    if (emulator.found) return true;
    if (settings.trace && !emulator.searchAnnounced) {
        tprintf("Searching for \"%s\" emulator in memory\r\n",
                settings.systemName);
        emulator.searchAnnounced = true;
    }
    if (!FindInstalledAtom()) return false;
    emulator.timingWindow = PlatformFindWindow(kTimingClass, kTimingTitle);
    if (!emulator.timingWindow) return false;
    if (!RoomForView()) return false;
    if (!OpenSharedBlock("Translate", &emulator.translate)) return false;
    if (emulator.translate.size < TranslateTables::kBytes) {
        CloseSharedBlock(&emulator.translate);   // too small to be the pair
        return false;
    }
    emulator.searchAnnounced = false;
    emulator.sessionCount = kSessions;
    emulator.found = true;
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
    intptr_t reply = PlatformSendMessage(
        timing, EMU_FINDSESSION, static_cast<unsigned char>(letter), 0);
    if (reply < 0 || reply >= kSessions) return HLLRC_NOT_CONNECTED;
    *index = static_cast<int>(reply);
    return HLLRC_OK;
}

SessionBlockView GetSessionBlock(int index) {
    if (index < 0 || index >= kSessions) return SessionBlockView();
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    if (!emulator.found) return SessionBlockView();
    SharedMapping& m = emulator.sessions[index];
    if (!m.view && RoomForView()) {
        char part[16];
        std::snprintf(part, sizeof part, "Session-%i", index);
        OpenSharedBlock(part, &m);   // a failure is tried again next time
    }
    return SessionBlockView(m.view, m.size);
}

bool GetCheckedBlock(int index, SessionBlockView* view, BlockGeometry* geometry) {
    *view = GetSessionBlock(index);
    return CheckSessionBlock(*view, geometry);
}

TranslateTables GetTranslateTables() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    if (!emulator.found) return TranslateTables();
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
            if (wParam < static_cast<uintptr_t>(kSessions))
                Release(&emulator.sessions[wParam]);
            if (!AnySessionMapped()) UnmapAllBlocks();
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

namespace {

// The thread the transport window lives on (0: none), and whether that
// thread has ended, so that the window died with it.  Thread detach sets
// these under the loader lock: it takes no lock.
std::atomic<uint32_t> transportThread{0};
std::atomic<bool> transportLost{false};
std::mutex renewLock;   // one renewal at a time

int MakeTransportWindow() {
    int rc = PlatformCreateTransportWindow(&emulator.messages);
    if (rc == 0) transportThread = PlatformThreadId();
    if (settings.trace)
        tprintf("WinHLLAPI32 Hidden window initialized. Rc: %i\r\n", rc);
    return rc;
}

// Whether the emulator found before is still the one running: its atom and
// the same timing window.
bool SameEmulatorRunning() {
    WindowHandle timing;
    {
        std::lock_guard<std::recursive_mutex> hold(linkLock);
        if (!emulator.found) return true;
        timing = emulator.timingWindow;
    }
    return FindInstalledAtom() && PlatformFindWindow(kTimingClass, kTimingTitle) == timing;
}

}  // namespace

void CreateTransportWindow() {
    if (emulator.transportTried) return;
    emulator.transportTried = true;
    MakeTransportWindow();
}

void TransportThreadEnded() {
    const uint32_t me = PlatformThreadId();
    if (me == 0 || transportThread != me) return;
    transportThread = 0;
    transportLost = true;
}

void RenewTransportWindow() {
    if (!transportLost.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(renewLock);
    if (!transportLost) return;
    transportLost = false;
    MakeTransportWindow();
    // What the emulator said while there was no window is lost: when it is
    // not the one found before, the next call searches again.
    if (!SameEmulatorRunning()) UnmapAllBlocks();
    RestartAsyncTimers();
}

void DestroyTransportWindow() {
    PlatformDestroyTransportWindow();
}

}  // namespace hl

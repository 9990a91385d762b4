// Finding the emulator, its session indexes, the shared views and what the
// transport window hears.  The views table is guarded by one lock: calls on
// other threads and the transport window's messages can meet here.
#include "emulator_link.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "handlers.h"
#include "hl_context.h"
#include "session_window.h"
#include "settings.h"
#include "trace.h"

namespace hl {

// Tracks whether the emulator is running and maps its shared memory on demand. FindEmulator sets
// the found flag once the atom, the timing window and the translation tables are all there;
// session blocks are mapped later, when GetSessionBlock first asks for them. Close messages
// release views and can clear the flag, after which the next search starts afresh. Code that reads
// through a view should hold a LinkUse, because a release during a call is then put off until the
// last holder ends.
EmulatorLink emulator;

namespace {

std::recursive_mutex linkLock;

// How many running calls hold each mapped view: the 26 session views and,
// in the last entry, the tables.
constexpr int kTablesEntry = kSessions;
int holders[kSessions + 1];

SharedMapping* MappingOf(int entry) {
    return entry == kTablesEntry ? &emulator.translate : &emulator.sessions[entry];
}

// Views released while running calls held them: unmapped when the last
// holder ends.
struct KeptView {
    SharedMapping mapping;
    int holders = 0;         // 0: a free entry
};
constexpr int kKeptViews = 512;
KeptView kept[kKeptViews];
int keptUsed = 0;            // entries past this one are all free

// The views the calls running on this thread hold, innermost last; each
// LinkUse gives back what was taken after it began.
constexpr int kHeldPerThread = 256;
struct ThreadHolds {
    int uses;                // LinkUse depth
    int count;
    uint8_t* view[kHeldPerThread];
    uint8_t entry[kHeldPerThread];
};
thread_local ThreadHolds here;

// The calling thread's running call holds the entry's view from now to its
// end; false when no more holds can be counted (the view is then not used).
bool Hold(int entry) {
    const SharedMapping* m = MappingOf(entry);
    ThreadHolds& t = here;
    if (!m->view || t.uses == 0) return true;
    for (int i = 0; i < t.count; ++i)
        if (t.view[i] == m->view) return true;
    if (t.count == kHeldPerThread) return false;
    ++holders[entry];
    t.view[t.count] = m->view;
    t.entry[t.count++] = static_cast<uint8_t>(entry);
    return true;
}

void GiveBack(uint8_t* view, int entry) {
    if (MappingOf(entry)->view == view) {
        --holders[entry];
        return;
    }
    for (int i = 0; i < keptUsed; ++i) {
        KeptView& k = kept[i];
        if (k.holders == 0 || k.mapping.view != view) continue;
        if (--k.holders == 0) CloseSharedBlock(&k.mapping);
        break;
    }
    while (keptUsed > 0 && kept[keptUsed - 1].holders == 0) --keptUsed;
}

// Releases the entry's view: unmapped now, or when the last call holding
// it ends.  (Should every kept entry be taken, the view stays mapped for
// good rather than be unmapped under a call.)
void Release(int entry) {
    SharedMapping* m = MappingOf(entry);
    if (!m->view) return;
    if (holders[entry] == 0) {
        CloseSharedBlock(m);
        return;
    }
    for (int i = 0; i < kKeptViews; ++i) {
        if (kept[i].holders) continue;
        kept[i].mapping = *m;
        kept[i].holders = holders[entry];
        if (i >= keptUsed) keptUsed = i + 1;
        break;
    }
    holders[entry] = 0;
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
    if (index >= 0 && index < kSessions) Release(index);
    if (!AnySessionMapped()) UnmapAllBlocks();
}

// How often a call looks whether a found emulator's timing window still
// exists: a killed emulator sends no XM_SYSTEMCLOSE.
constexpr uint32_t kLookEveryMs = 100;
uint32_t lastLook = 0;

}  // namespace

LinkUse::LinkUse() {
    ThreadHolds& t = here;
    mark_ = t.count;
    ++t.uses;
}

LinkUse::~LinkUse() {
    ThreadHolds& t = here;
    if (t.count > mark_) {
        std::lock_guard<std::recursive_mutex> hold(linkLock);
        while (t.count > mark_) {
            --t.count;
            GiveBack(t.view[t.count], t.entry[t.count]);
        }
    }
    --t.uses;
}

int KeptViewCount() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    int n = 0;
    for (int i = 0; i < keptUsed; ++i) n += kept[i].holders > 0 ? 1 : 0;
    return n;
}

bool OpenSharedBlock(const char* part, SharedMapping* out) {
    char name[80];
    // Index 3 arrives here as part "Session-3", after the system name and a hyphen. A name over 79
    // characters is cut.
    std::snprintf(name, sizeof name, "%s-%s", settings.systemName, part);
    *out = SharedMapping();
    if (!PlatformOpenMapping(name, out)) {
        *out = SharedMapping();
        return false;
    }
    return true;
}

void CloseSharedBlock(SharedMapping* mapping) {
    // The handle is tested as well as the view, so a half-open mapping is closed too. Clearing the
    // record afterwards makes a second close do nothing.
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
    if (!Hold(index)) return SessionBlockView();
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
    // The view is stored even when the check fails, so the geometry is to be used only after true.
    return CheckSessionBlock(*view, geometry);
}

TranslateTables GetTranslateTables() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    if (!emulator.found || !Hold(kTablesEntry)) return TranslateTables();
    return TranslateTables(emulator.translate.view, emulator.translate.size);
}

void UnmapAllBlocks() {
    std::lock_guard<std::recursive_mutex> hold(linkLock);
    for (int entry = 0; entry <= kTablesEntry; ++entry) Release(entry);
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

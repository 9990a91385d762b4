// The end of the process (or the library's unload) while callers are still
// connected: what they hold in the emulator's blocks is given back, so the
// callers of other processes can connect.  Other threads may have been
// ended holding the library's locks, so this takes none and waits on
// nothing: it reads the views already mapped and writes the blocks only.
#include "async_requests.h"
#include "emulator_link.h"
#include "handlers.h"

namespace hl {

namespace {

SessionBlockView MappedBlock(int index) {
    if (index < 0 || index >= kSessions) return SessionBlockView();
    const SharedMapping& m = emulator.sessions[index];
    return SessionBlockView(m.view, m.size);
}

}  // namespace

void GiveBackConnections() {
    for (HLLContext& c : contexts) {
        if (!c.dwOwner) continue;
        if (c.bConnected && c.iSession >= 0 && c.iSession < kSessions)
            ReleaseConnection(MappedBlock(c.iSession), sessionEntries[c.iSession]);
        for (int i = 0; i < kSessions; ++i)
            if (c.aKeyIntercept[i]) MappedBlock(i).Set(ScbField::iKeyIntercept, 0);
    }
    for (const HLLAsyncRequest& r : asyncRequests) {
        if (r.wFunction == HLL_START_HOST_NOTIFY)
            MappedBlock(r.iSession).Set(ScbField::iNotifyMask, 0);
        else if (r.wFunction == HLL_START_CLOSE_INTERCEPT)
            MappedBlock(r.iSession).Set(ScbField::iCloseIntercept, 0);
    }
}

}  // namespace hl

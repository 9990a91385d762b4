// Pause (18): waits the length in half-seconds (at least one second);
// with IPAUSE a host update ends it early.
#include "handlers.h"
#include "intercepts.h"
#include "session_lookup.h"
#include "wait_clock.h"

namespace hl {

int HllPause(HllCall& call) {
    HLLContext* context = call.context;
    const bool interruptible = (context->dwParmFlags & kParmIPause) != 0;
    const int index = context->iSession;
    if (interruptible && UsableBlock(index).IsNull()) return HLLRC_SYSTEM_ERROR;
    uint32_t seconds = call.length / 2u;
    if (seconds < 1) seconds = 1;
    const uint32_t start = WaitClockMs();
    while (!WaitElapsed(start, seconds * 1000u)) {
        if (interruptible) {
            SessionBlockView block = UsableBlock(index);
            const uint32_t events = static_cast<uint32_t>(block.Get(ScbField::wHostUpdate)) &
                                    static_cast<uint32_t>(block.Get(ScbField::iNotifyMask));
            if (events & kHostUpdateAll) return HLLRC_HOST_EVENT;
        }
        if (BlockingYield(context)) return HLLRC_SYSTEM_ERROR;
    }
    return HLLRC_OK;
}

}  // namespace hl

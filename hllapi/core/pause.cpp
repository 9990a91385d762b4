// Pause (18): waits the length in half-seconds (at least one second);
// with IPAUSE a host update ends it early.
#include "handlers.h"
#include "intercepts.h"
#include "session_lookup.h"
#include "wait_clock.h"
#include "wait_step.h"

namespace hl {

int HllPause(HllCall& call) {
    HLLContext* context = call.context;
    const bool interruptible = (context->dwParmFlags & kParmIPause) != 0;
    WaitReason reason;
    reason.context = context;
    if (interruptible) {
        reason.session = context->iSession;
        reason.view = UsableBlock(reason.session);
        if (reason.view.IsNull()) return HLLRC_SYSTEM_ERROR;
    }
    const SessionBlockView& block = reason.view;
    uint32_t seconds = call.length / 2u;
    if (seconds < 1) seconds = 1;
    const uint32_t start = WaitClockMs();
    while (!WaitElapsed(start, seconds * 1000u)) {
        if (interruptible) {
            const uint32_t events = static_cast<uint32_t>(block.Get(ScbField::wHostUpdate)) &
                                    static_cast<uint32_t>(block.Get(ScbField::iNotifyMask));
            if (events & kHostUpdateAll) return HLLRC_HOST_EVENT;
        }
        if (int code = WaitRoundCode(reason)) return code;
    }
    return HLLRC_OK;
}

}  // namespace hl

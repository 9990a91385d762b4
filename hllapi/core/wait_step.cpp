// The wait round shared by Wait, Get Key, Pause, the transfers and the
// automatic start.
#include "wait_step.h"

#include "emulator_link.h"

namespace hl {

namespace {

int ReasonGone(const WaitReason& r) {
    if (ContextCleanedUp(r.context)) return HLLRC_SYSTEM_ERROR;
    if (r.emulator && !EmulatorStillThere()) return HLLRC_SYSTEM_ERROR;
    if (r.session < 0) return HLLRC_OK;
    if (!SessionViewCurrent(r.session, r.view) || !SessionWindowThere(r.session, r.view))
        return HLLRC_SYSTEM_ERROR;
    if (r.keyIntercept && !r.context->aKeyIntercept[r.session]) return HLLRC_NOT_STARTED;
    return HLLRC_OK;
}

}  // namespace

int WaitRound(const WaitReason& reason) {
    if (int code = ReasonGone(reason)) return code;
    return BlockingYield(reason.context) ? kWaitStopped : HLLRC_OK;
}

int WaitRoundCode(const WaitReason& reason) {
    const int code = WaitRound(reason);
    return code == kWaitStopped ? HLLRC_SYSTEM_ERROR : code;
}

}  // namespace hl

// Wait (4), Reserve (11) and Release (12).
#include "ps_view.h"
#include "wait_clock.h"
#include "wait_step.h"

namespace hl {

namespace {

// Waits for the session's keyboard lock to end and sets or clears the session's reserved mark.
constexpr uint32_t kTimedWaitMs = 60 * 1000;

// Any other lock value ends the wait at once.
bool WaitedFor(int32_t locked) { return locked == 1 || locked == 5; }

}  // namespace

int HllWait(HllCall& call) {
    PsView ps = PsOf(call);
    const int mode = call.context->iWaitMode;
    if (mode == kWaitLong || mode == kWaitTimed) {
        WaitReason reason;
        reason.context = call.context;
        reason.session = call.session;
        reason.view = ps.block;
        const uint32_t start = WaitClockMs();
        while (WaitedFor(ps.block.Get(ScbField::iKeybLocked))) {
            if (mode == kWaitTimed && WaitElapsed(start, kTimedWaitMs)) break;
            if (int code = WaitRoundCode(reason)) return code;
        }
    }
    return InhibitStatus(ps);
}

int HllReserve(HllCall& call) {
    call.block.Set(ScbField::iReserved, 1);
    return HLLRC_OK;
}

int HllRelease(HllCall& call) {
    call.block.Set(ScbField::iReserved, 0);
    return HLLRC_OK;
}

}  // namespace hl

// Wait (4), Reserve (11) and Release (12).
#include "hl_platform.h"
#include "ps_view.h"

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
        const uint32_t start = PlatformTickCount();
        while (WaitedFor(ps.block.Get(ScbField::iKeybLocked))) {
            // Unsigned subtraction stays right when the tick counter wraps.
            if (mode == kWaitTimed && PlatformTickCount() - start >= kTimedWaitMs) break;
            if (BlockingYield(call.context)) return HLLRC_SYSTEM_ERROR;
        }
    }
    // After a time-out too, the result reflects the state at this moment.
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

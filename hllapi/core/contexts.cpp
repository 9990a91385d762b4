// The caller contexts: ten slots keyed by thread, and the library wait step.
#include "hl_context.h"

#include <cstring>
#include <mutex>

#include "emulator_link.h"
#include "handlers.h"
#include "hl_platform.h"
#include "settings.h"
#include "trace.h"

namespace hl {

// Holds the per-thread caller contexts and the state shared per session. A thread claims a slot by
// writing its id into dwOwner, and later calls find the context by that id, with 0 marking a free
// slot. Resetting a context first gives back what it holds on the sessions, then restores the
// defaults. BlockingYield is the step that waiting loops repeat until it reports an abort.
HLLContext contexts[kContextSlots];
HLLSessionEntry sessionEntries[kSessions];

HLLContext* FindContext(int* slot) {
    uint32_t me = PlatformThreadId();
    for (int i = 0; i < kContextSlots; ++i) {
        if (me != 0 && contexts[i].dwOwner == me && !contexts[i].bCleanedUp) {
            if (slot) *slot = i;
            return &contexts[i];
        }
    }
    return nullptr;
}

// Threads starting up at the same moment must not take the same slot.
static std::mutex slotLock;

HLLContext* CreateContext(int* slot) {
    for (int i = 0; i < kContextSlots; ++i) {
        HLLContext* c = &contexts[i];
        {
            std::lock_guard<std::mutex> hold(slotLock);
            // The test and the claim share one lock; apart, two threads could both see the slot
            // free.
            if (c->dwOwner != 0) continue;
            c->dwOwner = PlatformThreadId();   // claimed
        }
        c->iIndex = i;
        ResetContext(c);
        if (settings.trace)
            tprintf("Context created for HLLWin. Task %4.4X, Index %i\r\n",
                    static_cast<unsigned>(c->dwOwner & 0xFFFF), i);
        if (slot) *slot = i;
        return c;
    }
    return nullptr;
}

void DeleteContext(HLLContext* context) {
    if (!context) return;
    if (settings.trace)
        tprintf("Context deleted for HLLWin. Task %4.4X, Index %i\r\n",
                static_cast<unsigned>(context->dwOwner & 0xFFFF),
                context->iIndex);
    // Zeroing dwOwner is what frees the slot, so the trace above has to read it first.
    std::memset(context, 0, sizeof *context);
}

void CleanupContext(HLLContext* context) {
    if (!context) return;
    ResetContext(context);
    if (context->iCallsRunning > 0) context->bCleanedUp = 1;
    else DeleteContext(context);
}

ContextUse::ContextUse(HLLContext* context) : context_(context) {
    if (context_) ++context_->iCallsRunning;
}

ContextUse::~ContextUse() {
    if (!context_) return;
    if (--context_->iCallsRunning == 0 && context_->bCleanedUp) DeleteContext(context_);
}

void ResetContext(HLLContext* context) {
    if (!context) return;
    if (context->bConnected) DisconnectContext(context);
    int sessions = emulator.sessionCount < kSessions ? emulator.sessionCount
                                                     : kSessions;
    for (int i = 0; i < sessions; ++i) {
        if (context->aWindowServices[i]) {
            context->aWindowServices[i] = 0;
            sessionEntries[i].bWindowServices = 0;
        }
        if (context->aKeyIntercept[i]) {
            context->aKeyIntercept[i] = 0;
            sessionEntries[i].bKeyIntercept = 0;
            SessionBlockView block = GetSessionBlock(i);
            block.Set(ScbField::iKeyIntercept, 0);
        }
    }
    CancelContextRequests(context);
    const int32_t index = context->iIndex;
    const int32_t running = context->iCallsRunning;
    const int32_t cleanedUp = context->bCleanedUp;
    std::memset(context, 0, sizeof *context);
    context->iIndex = index;
    context->iCallsRunning = running;
    context->bCleanedUp = cleanedUp;
    context->dwOwner = PlatformThreadId();
    context->cESC = '@';
    context->cEOT = 0;
    context->iWaitMode = kWaitTimed;
}

int BlockingYield(HLLContext* context) {
    RenewTransportWindow();   // a wait that outlives the window's thread
    if (context && context->lpfnBlockingHook)
        return PlatformCallBlockingHook(context->lpfnBlockingHook) ? 0 : 1;
    if (PlatformPumpMessages()) return 1;   // WM_QUIT stays queued
    PlatformWaitForMessage(kYieldWaitMs);
    return 0;
}

}  // namespace hl

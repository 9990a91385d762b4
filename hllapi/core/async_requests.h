// The table of pending asynchronous requests.  A request is named by its
// session index and its slot, never by the address of a mapped view (a
// view mapped again can land elsewhere).
#pragma once

#include <cstdint>

#include "hl_context.h"
#include "hl_platform.h"

namespace hl {

constexpr int kAsyncSlots = 50;

struct HLLAsyncRequest {
    unsigned idTimer;          // slot + 1, the request handle
    WindowHandle hwndNotify;   // receives the completion message
    uint16_t wFunction;        // 4, 23, 41, 50, 90, 91; 0 a free slot
    uint16_t wOption;          // notify mask (23), key option (50)
    int32_t iCountdown;        // ticks left of a timed Wait, -1 none
    int32_t iSession;          // session index 0-25
    HLLContext* lpContext;     // the caller that started it
};

extern HLLAsyncRequest asyncRequests[kAsyncSlots];

// Timer periods of the wait clock.
constexpr unsigned kFastPollMs = 250;   // Wait, host notify, key intercept
constexpr unsigned kSlowPollMs = 500;   // close intercept, transfers
constexpr int kTimedWaitTicks = 240;    // 60 seconds of 250 ms

// The first free slot, taken and filled with the request in one step (two
// threads never take the same slot), its handle kept; null when all are in
// use.
HLLAsyncRequest* AllocAsyncRequest(const HLLAsyncRequest& request);
// The first slot of this caller, session and function, or null.
HLLAsyncRequest* FindAsyncRequest(const HLLContext* context, int session,
                                  uint16_t function);
// Ends the polling of one request: the slot given, or the one found by
// caller, session and function (none: nothing happens).
void FreeAsyncRequest(const HLLContext* context, HLLAsyncRequest* slot,
                      int session, uint16_t function);

}  // namespace hl

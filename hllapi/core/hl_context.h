// The per-caller context table and the library's per-session entries.
#pragma once

#include <cstdint>

#include "hl_codes.h"

namespace hl {

// One caller (thread) of the library.
struct HLLContext {
    uint32_t dwParmFlags;        // Set Session bits; 0x10 IPAUSE
    void* lpfnBlockingHook;      // caller's BOOL (WINAPI*)(void), or null
    uint32_t dwOwner;            // owning thread id; 0 marks a free slot
    int32_t iTimeout;            // TIMEOUT= of Set Session
    int32_t iWaitMode;           // 1 TWAIT, 2 LWAIT, 3 NWAIT
    int32_t iWriteAccess;        // access keyword of Set Session
    int32_t iSession;            // index of the connected session
    int32_t iIndex;              // slot number 0-9
    int32_t aKeyIntercept[kSessions];    // 0 none, 1 'D', 2 'L'
    int32_t aWindowServices[kSessions];  // window services claimed
    int32_t bConnected;          // connected to iSession
    char cEOT;                   // STREOT end character
    char cESC;                   // Send Key escape character
    // Kept by ResetContext: the library's own bookkeeping of the slot.
    int32_t iCallsRunning;       // entries of the owner running now
    int32_t bCleanedUp;          // cleaned up under a running call
};

// The library's own record of one session index.
struct HLLSessionEntry {
    int32_t bConnected;
    int32_t bAutoStarted;
    int32_t bWindowServices;
    int32_t bKeyIntercept;
    uint16_t wKeyNotice;         // bit 15: key notice posted
    HLLContext* lpOwner;         // the caller that connected last
};

extern HLLContext contexts[kContextSlots];
extern HLLSessionEntry sessionEntries[kSessions];

// The calling thread's first (lowest) slot, or null; *slot gets its number.
HLLContext* FindContext(int* slot = nullptr);
// Takes the first free slot for the calling thread; null when all are used.
HLLContext* CreateContext(int* slot = nullptr);
// Frees the slot.
void DeleteContext(HLLContext* context);
// WinHLLAPICleanup: resets the context and frees it, or, under a running
// call of its thread (a window procedure called inside a wait), frees it
// when the outermost call returns; the thread has no context from now on.
void CleanupContext(HLLContext* context);
// Whether Cleanup ended the context under a running call (its waits end).
inline bool ContextCleanedUp(const HLLContext* context) {
    return context && context->bCleanedUp;
}

// Held by each entry that runs with the caller's context.
class ContextUse {
public:
    explicit ContextUse(HLLContext* context);
    ~ContextUse();
    ContextUse(const ContextUse&) = delete;
    ContextUse& operator=(const ContextUse&) = delete;

private:
    HLLContext* context_;
};
// Ends the caller's connection, claims, intercepts and requests and sets
// every field to its reset value (also Reset System).
void ResetContext(HLLContext* context);
// One step of a library wait: the caller's hook, or one round of its
// messages with a short wait when there are none.  Non-zero aborts.
int BlockingYield(HLLContext* context);
// How long BlockingYield waits for a message when the queue is empty.
constexpr uint32_t kYieldWaitMs = 10;

}  // namespace hl

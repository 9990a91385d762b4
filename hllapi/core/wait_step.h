// The one round of every library wait: it ends the wait when its reason
// is gone, else yields to the caller (its hook or its messages).
#pragma once

#include "hl_context.h"
#include "session_block.h"

namespace hl {

// What a wait needs to go on besides the clock.
struct WaitReason {
    HLLContext* context = nullptr;
    bool emulator = true;        // the emulator must stay
    int session = -1;            // with its view and window; -1 none
    SessionBlockView view;       // the session's view the wait reads
    bool keyIntercept = false;   // the caller's intercept of `session` (Get Key)
};

// The code of a wait stopped by the caller's hook or WM_QUIT.
constexpr int kWaitStopped = -1;

// One round: 0 go on; kWaitStopped; HLLRC_SYSTEM_ERROR when the context
// was cleaned up, the emulator has gone (XM_SYSTEMCLOSE, or its timing
// window no longer exists) or the session has (its view released, or its
// window no longer exists); HLLRC_NOT_STARTED when the key intercept
// ended.
int WaitRound(const WaitReason& reason);
// The same, a stop by the hook or WM_QUIT given as HLLRC_SYSTEM_ERROR.
int WaitRoundCode(const WaitReason& reason);

}  // namespace hl

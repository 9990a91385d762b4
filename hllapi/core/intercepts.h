// Host notification, the close and key intercepts: the pieces that the
// asynchronous starters share with the synchronous handlers.
#pragma once

#include <cstdint>

#include "hl_context.h"
#include "session_block.h"

namespace hl {

// Host-update bits of wHostUpdate and iNotifyMask.
constexpr uint32_t kHostUpdatePS = 0x0D;
constexpr uint32_t kHostUpdateOIA = 0x02;
constexpr uint32_t kHostUpdateAll = kHostUpdatePS | kHostUpdateOIA;

// 13 'P', 2 'O', 15 'B'; 0 for any other letter.
int NotifyOptionMask(uint8_t letter);
// 1 'D', 2 'L'; 0 for any other letter.
int KeyInterceptOption(uint8_t letter);
// The code of a host-update value already masked: 23, 22, 21 or 0.
int HostUpdateCode(uint32_t masked);

// Bit 15 of a session entry's wKeyNotice: a key notice was posted.
constexpr uint16_t kKeyNoticePosted = 0x8000;
// True when another caller holds the key intercept of the session.
bool KeyInterceptHeldByOther(const HLLContext* context, int session);
// Takes the key intercept of the session for the caller.
void TakeKeyIntercept(HLLContext* context, int session,
                      const SessionBlockView& block, int option);
// Turns host notification on with this mask.
void StartNotify(const SessionBlockView& block, int mask);
// Turns the close intercept on; bytes 1-4 of the data string are cleared,
// none past the caller's length word.
void StartCloseIntercept(uint8_t* data, int length, const SessionBlockView& block);

// The next queued key (0 when the queue is empty or its indexes are not
// inside 0 to 127); the entry is zeroed and the head advanced.
int32_t PopKeyQueue(const SessionBlockView& block);
// 0 with *key, 25 (none and NWAIT) or 9 (emulator gone, wait stopped).
int WaitForKey(HLLContext* context, int session, int32_t* key);

}  // namespace hl

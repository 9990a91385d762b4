// Host notification (23-25), the close intercept (41-43) and the key
// intercept (50-53).
#include "intercepts.h"

#include <cstring>

#include "async_requests.h"
#include "handlers.h"
#include "key_mnemonics.h"
#include "session_lookup.h"
#include "wait_step.h"

namespace hl {

namespace {

uint8_t DataByte(const HllCall& call, int i) { return call.data ? call.data[i] : 0; }

// AID keys: PF1-PF24, Enter, PA1-PA3 and Clear.
bool IsAidKey(int32_t key) {
    return (key >= kKeyPF1 && key <= kKeyPF24) || (key >= kKeyEnter && key <= kKeyClear);
}

}  // namespace

int NotifyOptionMask(uint8_t letter) {
    switch (letter) {
    case 'P': return 13;
    case 'O': return 2;
    case 'B': return 15;
    default: return 0;
    }
}

int KeyInterceptOption(uint8_t letter) {
    return letter == 'D' ? 1 : letter == 'L' ? 2 : 0;
}

int HostUpdateCode(uint32_t masked) {
    if (masked == kHostUpdateAll) return HLLRC_BOTH_UPDATED;
    if (masked & kHostUpdatePS) return HLLRC_PS_UPDATED;
    if (masked & kHostUpdateOIA) return HLLRC_OIA_UPDATED;
    return HLLRC_OK;
}

void StartNotify(const SessionBlockView& block, int mask) {
    block.Set(ScbField::iNotifyMask, mask);
    block.Set(ScbField::wPSWritten, 0);
    block.Set(ScbField::wHostUpdate, 0);
}

void StartCloseIntercept(uint8_t* data, int length, const SessionBlockView& block) {
    for (int i = 1; data && i <= 4 && i < length; ++i) data[i] = 0;
    block.Set(ScbField::iCloseIntercept, 1);
    block.Set(ScbField::iCloseRequested, 0);
}

bool KeyInterceptHeldByOther(const HLLContext* context, int session) {
    // The session entry is shared by all callers while the context belongs to one, so a set entry
    // without an own claim means that another caller holds it. The holder itself passes and may
    // start again with another option.
    return sessionEntries[session].bKeyIntercept && !context->aKeyIntercept[session];
}

// The claim is kept in three places, the caller's context, the session block and the library's
// entry; HllStopIntercept clears the same three. An old key notice is dropped as well.
void TakeKeyIntercept(HLLContext* context, int session,
                      const SessionBlockView& block, int option) {
    context->aKeyIntercept[session] = option;
    block.Set(ScbField::iKeyIntercept, 1);
    sessionEntries[session].bKeyIntercept = 1;
    sessionEntries[session].wKeyNotice &= static_cast<uint16_t>(~kKeyNoticePosted);
}

// ---- host notification ----

int HllStartHostNotify(HllCall& call) {
    int mask = NotifyOptionMask(DataByte(call, 1));
    if (!mask) return HLLRC_PARAMETER_ERROR;
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    FreeAsyncRequest(call.context, nullptr, index, HLL_START_HOST_NOTIFY);
    block.Set(ScbField::iNotifyMask, mask);
    block.Set(ScbField::wHostUpdate, 0);
    block.Set(ScbField::iNotifyState, 0);
    return HLLRC_OK;
}

int HllQueryHostUpdate(HllCall& call) {
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    const uint32_t mask = static_cast<uint32_t>(block.Get(ScbField::iNotifyMask));
    const uint32_t u = mask & static_cast<uint32_t>(block.Get(ScbField::wHostUpdate));
    if (!block.Get(ScbField::iBlockMode)) {
        if (!(u & kHostUpdatePS)) return HLLRC_VT_NOT_UPDATED;
        block.Set(ScbField::wHostUpdate, 0);
        return HLLRC_VT_UPDATED;
    }
    if (!mask) return HLLRC_NOT_STARTED;
    block.Set(ScbField::wHostUpdate, 0);
    return HostUpdateCode(u & kHostUpdateAll);
}

int HllStopHostNotify(HllCall& call) {
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    if (!block.Get(ScbField::iNotifyMask)) return HLLRC_NOT_STARTED;
    block.Set(ScbField::iNotifyMask, 0);
    block.Set(ScbField::wHostUpdate, 0);
    block.Set(ScbField::iNotifyState, 0);
    FreeAsyncRequest(call.context, nullptr, index, HLL_START_HOST_NOTIFY);
    return HLLRC_OK;
}

// ---- close intercept ----

int HllStartCloseIntercept(HllCall& call) {
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    FreeAsyncRequest(call.context, nullptr, index, HLL_START_CLOSE_INTERCEPT);
    StartCloseIntercept(call.data, call.length, block);
    return HLLRC_OK;
}

int HllQueryCloseIntercept(HllCall& call) {
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    if (!block.Get(ScbField::iCloseIntercept)) return HLLRC_NOT_STARTED;
    // A close request outranks a stopped session. The query does not clear the flag; starting or
    // stopping the intercept does.
    if (block.Get(ScbField::iCloseRequested) == 1) return HLLRC_HOST_EVENT;
    if (!block.Get(ScbField::iSessionAlive)) return HLLRC_SESSION_STOPPED;
    return HLLRC_OK;
}

int HllStopCloseIntercept(HllCall& call) {
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    // Unlike in HllStopHostNotify, the pending request is freed even when the intercept turns out
    // not to be started.
    FreeAsyncRequest(call.context, nullptr, index, HLL_START_CLOSE_INTERCEPT);
    if (!block.Get(ScbField::iCloseIntercept)) return HLLRC_NOT_STARTED;
    block.Set(ScbField::iCloseIntercept, 0);
    block.Set(ScbField::iCloseRequested, 0);
    return HLLRC_OK;
}

// ---- key intercept ----

int32_t PopKeyQueue(const SessionBlockView& block) {
    const int head = block.KeyQueueHead();
    const int tail = block.KeyQueueTail();
    // Zero serves as the empty answer, so it cannot be a key code; a negative index counts as an
    // empty queue too.
    if (head < 0 || tail < 0 || head == tail) return 0;
    const int32_t key = block.KeyAt(head);
    block.ClearKey(head);
    // The head moves on only after the slot is read and cleared, and wraps from the last entry to
    // 0.
    block.SetKeyQueueHead((head + 1) % kKeyQueueEntries);
    return key;
}

int WaitForKey(HLLContext* context, int session, int32_t* key) {
    const bool aidOnly = context->aKeyIntercept[session] == 1;
    WaitReason reason;
    reason.context = context;
    reason.session = session;
    reason.view = UsableBlock(session);
    reason.keyIntercept = true;
    const SessionBlockView& block = reason.view;
    if (!emulator.found || block.IsNull()) return HLLRC_SYSTEM_ERROR;
    for (;;) {
        int32_t k = PopKeyQueue(block);
        // With 'D' the other keys are dropped; the rest of the queue is
        // still looked at in this round.
        while (aidOnly && k && !IsAidKey(k)) k = PopKeyQueue(block);
        if (aidOnly && k) {
            *key = k;
            return HLLRC_OK;
        }
        if (!k && context->iWaitMode == kWaitNone) return HLLRC_NO_KEYSTROKES;
        if (int code = WaitRoundCode(reason)) return code;
        if (k) {
            *key = k;
            return HLLRC_OK;
        }
    }
}

int HllStartKeyIntercept(HllCall& call) {
    const int option = KeyInterceptOption(DataByte(call, 1));
    if (!option) return HLLRC_PARAMETER_ERROR;
    int index = -1;
    const char letter = static_cast<char>(DataByte(call, 0));
    if (int code = FindSessionIndex(call.context, letter, true, &index)) return code;
    if (KeyInterceptHeldByOther(call.context, index)) return HLLRC_NOT_CONNECTED;
    SessionBlockView block = UsableBlock(index);
    // This refusal and those above come before any change, so a failed start leaves an earlier
    // request and claim as they were.
    if (block.IsNull()) return HLLRC_SYSTEM_ERROR;
    FreeAsyncRequest(call.context, nullptr, index, HLL_START_KEY_INTERCEPT);
    TakeKeyIntercept(call.context, index, block, option);
    return HLLRC_OK;
}

int HllStopIntercept(HllCall& call) {
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    if (!call.context->aKeyIntercept[index]) return HLLRC_NOT_STARTED;
    call.context->aKeyIntercept[index] = 0;
    block.Set(ScbField::iKeyIntercept, 0);
    sessionEntries[index].bKeyIntercept = 0;
    sessionEntries[index].wKeyNotice &= static_cast<uint16_t>(~kKeyNoticePosted);
    FreeAsyncRequest(call.context, nullptr, index, HLL_START_KEY_INTERCEPT);
    return HLLRC_OK;
}

int HllGetKey(HllCall& call) {
    // Byte 0 keeps the session letter for the lookup below. A non-null string must have room for 8
    // bytes, and bytes 1 to 7 are zero after any failure.
    if (call.data) std::memset(call.data + 1, 0, 7);
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    if (!call.context->aKeyIntercept[index]) return HLLRC_NOT_STARTED;
    int32_t key = 0;
    const int code = WaitForKey(call.context, index, &key);
    sessionEntries[index].wKeyNotice &= static_cast<uint16_t>(~kKeyNoticePosted);
    if (code) return code;
    uint8_t* out = call.data;
    // A code that fits one byte goes out as itself after 'A'; other codes need the mnemonic table.
    if (key >= 1 && key <= 255) {
        if (out) {
            out[1] = 'A';
            out[2] = static_cast<uint8_t>(key);
        }
        return HLLRC_OK;
    }
    for (int i = 0; i < kKeyMnemonicRows; ++i) {
        const HLLKeyMnemonic& row = HLLKeyMnemonicTable[i];
        if (row.code != key) continue;
        if (out) {
            const uint8_t esc = static_cast<uint8_t>(call.context->cESC);
            out[1] = 'M';
            // Group 0 gives M, escape, mnemonic in bytes 1 to 3. The other groups put escape and A
            // (group 1) or S before the second escape, filling bytes 1 to 5.
            if (row.group == 0) {
                out[2] = esc;
                out[3] = static_cast<uint8_t>(row.mnemonic);
            } else {
                out[2] = esc;
                out[3] = row.group == 1 ? 'A' : 'S';
                out[4] = esc;
                out[5] = static_cast<uint8_t>(row.mnemonic);
            }
        }
        return HLLRC_OK;
    }
    // The key has already left the queue, so the next call goes on with the one after it.
    return HLLRC_UNDEFINED_KEY;
}

int HllPostInterceptStatus(HllCall& call) {
    int index = -1;
    SessionBlockView block;
    if (int code = SessionOfLetter(call.context, call.data, &index, &block)) return code;
    if (!call.context->aKeyIntercept[index]) return HLLRC_NOT_STARTED;
    // Neither answer touches the key queue or the claim; a null data string reads as 0 and takes
    // the default.
    switch (DataByte(call, 1)) {
    case 'R':
        if (platformStart.beep) platformStart.beep();
        return HLLRC_OK;
    case 'A':
        return HLLRC_OK;
    default:
        return HLLRC_PARAMETER_ERROR;
    }
}

}  // namespace hl

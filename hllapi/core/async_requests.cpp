// WinHLLAPIAsync: the request table, the five starters, the polling of the
// transport window's timers and the cancelling of requests.
#include "async_requests.h"

#include <cstring>
#include <mutex>

#include "file_transfer.h"
#include "handlers.h"
#include "intercepts.h"
#include "session_lookup.h"
#include "wait_clock.h"

namespace hl {

// Keeps a fixed table of pending requests and polls each through its own timer. HllAsyncCall picks
// a starter, which checks its arguments, takes a slot, fills it and arms the timer last; the
// slot's number goes back as the handle, and 0 means that nothing is being polled. AsyncTimerTick
// finds the slot by that number, looks at the session block and posts a message to the caller's
// window when there is something to report. Waits, close intercepts and transfers are freed after
// their message, while host notify and key intercept stay armed.
HLLAsyncRequest asyncRequests[kAsyncSlots];

namespace {

// The table's lock: callers of several threads start, stop and cancel
// requests while the transport window's thread polls them.  Slots are
// taken and filled in one step under it; nothing that sends or waits runs
// under it.
std::recursive_mutex tableLock;
using TableHold = std::lock_guard<std::recursive_mutex>;

// A timed Wait counts down from a positive number and is freed on reaching 0, so it does not run
// into this value.
constexpr int kDead = -1;   // iCountdown: no countdown

// Handles are slot numbers plus one: handle 3 is asyncRequests[2]. Handle 0 and anything above
// kAsyncSlots give null, so callers must test the result.
HLLAsyncRequest* SlotOf(unsigned handle) {
    return handle >= 1 && handle <= kAsyncSlots ? &asyncRequests[handle - 1] : nullptr;
}

void ClearSlot(HLLAsyncRequest* slot) {
    // The id comes from the slot's position, not its old contents, so it is right even for a slot
    // that was never used. The third slot gives 2 + 1 = 3.
    const unsigned id = static_cast<unsigned>(slot - asyncRequests) + 1;
    *slot = HLLAsyncRequest();
    slot->idTimer = id;
}

HLLAsyncRequest Request(HLLContext* context, int session, uint16_t function,
                        WindowHandle window, int option, int countdown) {
    HLLAsyncRequest r = {};
    r.lpContext = context;
    r.iSession = session;
    r.wFunction = function;
    r.hwndNotify = window;
    r.wOption = static_cast<uint16_t>(option);
    r.iCountdown = countdown;
    return r;
}

// The request into the slot, which keeps its handle.
HLLAsyncRequest* Put(HLLAsyncRequest* slot, const HLLAsyncRequest& request) {
    const unsigned id = slot->idTimer;
    *slot = request;
    slot->idTimer = id;
    return slot;
}

HLLAsyncRequest* FirstFree() {
    for (HLLAsyncRequest& slot : asyncRequests)
        if (!slot.wFunction) {
            ClearSlot(&slot);
            return &slot;
        }
    return nullptr;
}

unsigned PeriodOf(uint16_t function) {
    return function == HLL_WAIT || function == HLL_START_HOST_NOTIFY ||
                   function == HLL_START_KEY_INTERCEPT
               ? kFastPollMs
               : kSlowPollMs;
}

// Starts the slot's timer at its function's period; its handle.
uint32_t Arm(HLLAsyncRequest* slot) {
    PlatformSetTimer(slot->idTimer, ScaledPeriod(PeriodOf(slot->wFunction)));
    return slot->idTimer;
}

// The slot of the pending request of the same caller, session and
// function, ended and taken again (the same handle comes back), else a new
// one; filled with the request.
HLLAsyncRequest* TakeSlot(const HLLAsyncRequest& request) {
    TableHold hold(tableLock);
    HLLAsyncRequest* slot =
        FindAsyncRequest(request.lpContext, request.iSession, request.wFunction);
    if (!slot) return AllocAsyncRequest(request);
    PlatformKillTimer(slot->idTimer);
    return Put(slot, request);
}

// The session of data[0] for the starters of 23, 41 and 50: an unknown
// letter is started from its profile first.  0 or 9.
int StarterSession(HLLContext* context, const uint8_t* data, int* index,
                   SessionBlockView* block) {
    const char letter = data ? static_cast<char>(data[0]) : 0;
    if (FindSessionIndex(context, letter, true, index) != HLLRC_OK) {
        // The result is not looked at, because the second lookup decides. The auto start can yield
        // to the message loop for a long time, and it runs before the starter has taken a slot, so
        // no half-filled request exists meanwhile.
        AutoStartSession(context, letter);
        if (FindSessionIndex(context, letter, true, index) != HLLRC_OK)
            return HLLRC_SYSTEM_ERROR;
    }
    *block = UsableBlock(*index);
    return block->IsNull() ? HLLRC_SYSTEM_ERROR : HLLRC_OK;
}

struct Start {
    uint32_t handle = 0;
    int code = HLLRC_OK;
};

Start Fail(int code) { return {0, code}; }

Start StartHostNotify(HLLContext* context, WindowHandle window, const uint8_t* data) {
    int index = -1;
    SessionBlockView block;
    if (int code = StarterSession(context, data, &index, &block)) return Fail(code);
    const uint8_t letter = data ? (data[1] == 'A' ? data[6] : data[1]) : 0;
    const int mask = NotifyOptionMask(letter);
    if (!mask) return Fail(HLLRC_PARAMETER_ERROR);
    HLLAsyncRequest* slot =
        TakeSlot(Request(context, index, HLL_START_HOST_NOTIFY, window, mask, kDead));
    if (!slot) return Fail(HLLRC_SYSTEM_ERROR);
    StartNotify(block, mask);
    return {Arm(slot), HLLRC_OK};
}

Start StartKeyIntercept(HLLContext* context, WindowHandle window, const uint8_t* data) {
    int index = -1;
    SessionBlockView block;
    if (int code = StarterSession(context, data, &index, &block)) return Fail(code);
    if (KeyInterceptHeldByOther(context, index)) return Fail(HLLRC_NOT_CONNECTED);
    const int option = KeyInterceptOption(data ? data[1] : 0);
    if (!option) return Fail(HLLRC_PARAMETER_ERROR);
    HLLAsyncRequest* slot =
        TakeSlot(Request(context, index, HLL_START_KEY_INTERCEPT, window, option, kDead));
    if (!slot) return Fail(HLLRC_SYSTEM_ERROR);
    TakeKeyIntercept(context, index, block, option);
    return {Arm(slot), HLLRC_OK};
}

Start StartCloseIntercept(HLLContext* context, WindowHandle window, uint8_t* data,
                          uint16_t length) {
    int index = -1;
    SessionBlockView block;
    if (int code = StarterSession(context, data, &index, &block)) return Fail(code);
    HLLAsyncRequest* slot = TakeSlot(
        Request(context, index, HLL_START_CLOSE_INTERCEPT, window, 0, kDead));
    if (!slot) return Fail(HLLRC_SYSTEM_ERROR);
    StartCloseIntercept(data, length, block);
    return {Arm(slot), HLLRC_OK};
}

Start StartTransfer(HLLContext* context, WindowHandle window, uint16_t function,
                    const uint8_t* data, uint16_t length) {
    const int index = ParseTransferSession(context, data, length);
    if (index < 0) return Fail(HLLRC_SYSTEM_ERROR);
    if (FindAsyncRequest(context, index, function)) return Fail(HLLRC_NO_SUCH_REQUEST);
    HLLAsyncRequest* slot =
        AllocAsyncRequest(Request(context, index, function, window, 0, kDead));
    if (!slot) return Fail(HLLRC_SYSTEM_ERROR);
    if (int code = StartFileTransfer(context, function, data, length, true)) {
        FreeAsyncRequest(context, slot, index, function);
        return Fail(code);
    }
    return {Arm(slot), HLLRC_OK};
}

Start StartWait(HLLContext* context, WindowHandle window, uint8_t* data, uint16_t length) {
    if (!context->bConnected) return Fail(HLLRC_NOT_CONNECTED);
    HllCall call;
    call.function = HLL_WAIT;
    call.data = data;
    call.length = length;
    call.context = context;
    if (!GetCheckedBlock(context->iSession, &call.block, &call.geometry))
        return Fail(HLLRC_SYSTEM_ERROR);
    call.session = context->iSession;
    call.xlat = GetTranslateTables();
    const int countdown = context->iWaitMode == kWaitTimed ? kTimedWaitTicks : kDead;
    HLLAsyncRequest* slot =
        TakeSlot(Request(context, context->iSession, HLL_WAIT, window, 0, countdown));
    if (!slot) return Fail(HLLRC_SYSTEM_ERROR);
    if (context->iWaitMode == kWaitNone) {
        FreeAsyncRequest(context, slot, context->iSession, HLL_WAIT);
        return Fail(HllWait(call));
    }
    return {Arm(slot), HLLRC_OK};
}

// ---- the polling ----

void Posted(const char* what, const HLLAsyncRequest& r, char letter, uintptr_t wParam,
            intptr_t lParam) {
    if (!settings.trace) return;
    tprintf("Async %s posted. Handle: %i, cPSID %c, wParam %x, lParam %lx\r\n", what,
            static_cast<int>(r.idTimer), letter, static_cast<unsigned>(wParam),
            static_cast<unsigned long>(lParam));
}

// The message carries the handle in wParam, and the return code in the high word of lParam above
// the function number in the low word. A Wait (function 4) that ends with code 9 gives 0x00090004.
void PostAsync(HLLAsyncRequest& r, const char* what, const SessionBlockView& block,
               int code) {
    const uintptr_t wParam = r.idTimer;
    const intptr_t lParam = static_cast<intptr_t>(
        (static_cast<uint32_t>(code & 0xFFFF) << 16) | r.wFunction);
    PlatformPostMessage(r.hwndNotify, emulator.messages.async, wParam, lParam);
    Posted(what, r, SessionLetter(block, r.iSession), wParam, lParam);
}

void TickWait(HLLAsyncRequest& r, const SessionBlockView& block) {
    if (r.iCountdown != kDead) --r.iCountdown;
    const int32_t locked = block.Get(ScbField::iKeybLocked);
    // Lock states 1 and 5 keep the wait going while ticks are left; another non-zero state ends it
    // at once as inhibited. With 240 ticks the 240th call brings the countdown to 0 and the
    // request finishes whatever the state is.
    if (!block.IsNull() && r.iCountdown != 0 && (locked == 1 || locked == 5)) return;
    const int code = block.IsNull() ? HLLRC_SYSTEM_ERROR
                                    : locked ? HLLRC_INHIBITED : HLLRC_OK;
    PostAsync(r, "WAIT", block, code);
    FreeAsyncRequest(r.lpContext, &r, r.iSession, r.wFunction);
}

void TickHostNotify(HLLAsyncRequest& r, const SessionBlockView& block) {
    int code = HLLRC_SYSTEM_ERROR;
    if (!block.IsNull()) {
        code = HostUpdateCode(static_cast<uint32_t>(block.Get(ScbField::wHostUpdate)) &
                              r.wOption & kHostUpdateAll);
        if (!code) return;
        block.Set(ScbField::wHostUpdate, 0);
    }
    PostAsync(r, "HOST UPDATE", block, code);
}

void TickCloseIntercept(HLLAsyncRequest& r, const SessionBlockView& block) {
    int code = HLLRC_SYSTEM_ERROR;
    if (!block.IsNull()) {
        // A close request is tested first, so it wins when the session has also stopped. With
        // neither, the request keeps polling.
        if (block.Get(ScbField::iCloseRequested)) code = HLLRC_HOST_EVENT;
        else if (!block.Get(ScbField::iSessionAlive)) code = HLLRC_SESSION_STOPPED;
        else return;
    }
    PostAsync(r, "CLOSE INTERCEPT", block, code);
    FreeAsyncRequest(r.lpContext, &r, r.iSession, r.wFunction);
}

void TickKeyIntercept(HLLAsyncRequest& r, const SessionBlockView& block) {
    if (block.IsNull()) return;
    const int head = block.KeyQueueHead(), tail = block.KeyQueueTail();
    // Equal head and tail mean an empty queue, and a negative index means there is no queue to
    // read; both wait for the next tick.
    if (head < 0 || tail < 0 || head == tail) return;
    uint16_t& notice = sessionEntries[r.iSession].wKeyNotice;
    // The flag limits the caller to one message for keys that are waiting. While it is set,
    // further ticks and further keys post nothing.
    if (notice & kKeyNoticePosted) return;
    notice |= kKeyNoticePosted;
    PostAsync(r, "KEYSTROKE INTERCEPT", block, HLLRC_OK);
}

void TickTransfer(HLLAsyncRequest& r, const SessionBlockView& block) {
    int result = HLLRC_SYSTEM_ERROR;
    if (!block.IsNull()) {
        result = TransferResult(block);
        // A negative result or a busy flag means the transfer is not over, so the timer goes on.
        if (result < 0 || block.Get(ScbField::iXferBusy)) return;
    }
    const char letter = SessionLetter(block, r.iSession);
    // This message has its own layout: the session letter sits in the second byte above a constant
    // 1, so session A gives 0x4101. The handle is not part of it.
    const uintptr_t wParam = (static_cast<uint8_t>(letter) << 8) | 1u;
    const intptr_t lParam = result & 0xFFFF;
    PlatformPostMessage(r.hwndNotify, emulator.messages.asyncTransfer, wParam, lParam);
    Posted("XFER", r, letter, wParam, lParam);
    FreeAsyncRequest(r.lpContext, &r, r.iSession, r.wFunction);
}

}  // namespace

HLLAsyncRequest* AllocAsyncRequest(const HLLAsyncRequest& request) {
    TableHold hold(tableLock);
    HLLAsyncRequest* slot = FirstFree();
    return slot ? Put(slot, request) : nullptr;
}

HLLAsyncRequest* FindAsyncRequest(const HLLContext* context, int session,
                                  uint16_t function) {
    TableHold hold(tableLock);
    for (HLLAsyncRequest& slot : asyncRequests)
        if (slot.wFunction && slot.wFunction == function && slot.lpContext == context &&
            slot.iSession == session)
            return &slot;
    return nullptr;
}

void FreeAsyncRequest(const HLLContext* context, HLLAsyncRequest* slot, int session,
                      uint16_t function) {
    TableHold hold(tableLock);
    if (!slot) slot = FindAsyncRequest(context, session, function);
    if (!slot) return;
    ClearSlot(slot);
    PlatformKillTimer(slot->idTimer);
}

void CancelContextRequests(HLLContext* context) {
    TableHold hold(tableLock);
    for (HLLAsyncRequest& slot : asyncRequests)
        if (slot.wFunction && slot.lpContext == context)
            FreeAsyncRequest(context, &slot, slot.iSession, slot.wFunction);
}

uint32_t HllAsyncCall(WindowHandle window, uint16_t* lpwFunction, uint8_t* data,
                      uint16_t* lpwLength, uint16_t* lpwReturnCode) {
    HLLContext* context = FindContext();
    const uint16_t function = lpwFunction ? *lpwFunction : 0;
    const int traced = function + kAsyncFunctionOffset;
    Start start;
    if (!context) {
        start.code = HLLRC_NO_CONTEXT;
        if (lpwReturnCode) *lpwReturnCode = static_cast<uint16_t>(start.code);
        if (settings.trace) TraceExit(context, traced, data, lpwLength, lpwReturnCode);
    } else {
        ContextUse running(context);
        RenewTransportWindow();
        FindEmulator();
        if (settings.trace) TraceCall(context, traced, data, lpwLength, lpwReturnCode);
        const uint16_t length = lpwLength ? *lpwLength : 0;
        switch (function) {
        case HLL_START_HOST_NOTIFY: start = StartHostNotify(context, window, data); break;
        case HLL_START_CLOSE_INTERCEPT:
            start = StartCloseIntercept(context, window, data, length);
            break;
        case HLL_START_KEY_INTERCEPT: start = StartKeyIntercept(context, window, data); break;
        case HLL_SEND_FILE:
        case HLL_RECEIVE_FILE:
            start = StartTransfer(context, window, function, data, length);
            break;
        default:
            if (!context->bConnected) start = Fail(HLLRC_NOT_CONNECTED);
            else if (UsableBlock(context->iSession).IsNull()) start = Fail(HLLRC_SYSTEM_ERROR);
            else if (function == HLL_WAIT) start = StartWait(context, window, data, length);
            else start = Fail(HLLRC_UNKNOWN_FUNCTION);
            break;
        }
        if (lpwReturnCode) *lpwReturnCode = static_cast<uint16_t>(start.code);
        if (settings.trace) TraceExit(context, traced, data, lpwLength, lpwReturnCode);
    }
    if (settings.trace) tprintf("Async event initiated. Handle %i\r\n", static_cast<int>(start.handle));
    return start.handle;
}

uint16_t HllCancelAsyncRequest(uint32_t handle, uint16_t function) {
    if (!FindContext()) return HLLRC_BAD_REQUEST;
    TableHold hold(tableLock);
    HLLAsyncRequest* slot = SlotOf(handle);
    if (!slot) return HLLRC_BAD_REQUEST;
    if (!slot->wFunction) return HLLRC_NO_SUCH_REQUEST;
    if (slot->wFunction != function) return HLLRC_BAD_REQUEST;
    FreeAsyncRequest(slot->lpContext, slot, slot->iSession, slot->wFunction);
    return HLLRC_OK;
}

void AsyncTimerTick(unsigned handle) {
    HLLAsyncRequest* slot = SlotOf(handle);
    if (!slot) return;
    TableHold hold(tableLock);
    HLLAsyncRequest& r = *slot;
    if (!r.wFunction) return;
    // A killed emulator sends no close message: the tick looks itself.
    SessionBlockView block;
    if (EmulatorStillThere()) block = UsableBlock(r.iSession);
    if (!block.IsNull() && !SessionWindowThere(r.iSession, block)) block = SessionBlockView();
    switch (r.wFunction) {
    case HLL_WAIT: TickWait(r, block); break;
    case HLL_START_HOST_NOTIFY: TickHostNotify(r, block); break;
    case HLL_START_CLOSE_INTERCEPT: TickCloseIntercept(r, block); break;
    case HLL_START_KEY_INTERCEPT: TickKeyIntercept(r, block); break;
    case HLL_SEND_FILE:
    case HLL_RECEIVE_FILE: TickTransfer(r, block); break;
    default: FreeAsyncRequest(r.lpContext, &r, r.iSession, r.wFunction); break;
    }
}

void RestartAsyncTimers() {
    TableHold hold(tableLock);
    for (HLLAsyncRequest& slot : asyncRequests)
        if (slot.wFunction) Arm(&slot);
}

}  // namespace hl

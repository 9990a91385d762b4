// The socket notifications of the host connection (UM_SOCKET_EVENT): the
// connect result, receiving, write-ready, the host closing; Hold; and the
// socket work held back while a print job is being written.
#include "connection_internal.h"
#include "trace.h"

namespace lx {

int printBusy = 0;

namespace {

// Socket work that arrived while it could not be done: one pending flag
// per kind of notification (of the current socket) and per command, each
// with the order it arrived in, so nothing is ever dropped for want of
// room.  A command that comes again moves behind what came meanwhile.
enum PendingKind { kPendConnected, kPendRead, kPendWrite, kPendClose,
                   kPendTerminate, kPendConnect, kPendKinds };
struct PendingWork {
    bool pending;
    unsigned order;
    int kind;                    // DeferredKind
    WPARAM wParam;
    LPARAM lParam;
};
PendingWork pendingWork[kPendKinds];
unsigned nextOrder = 0;

int workDepth = 0;               // socket handlers running (nested calls)
UINT_PTR retryTimer = 0;         // drains work stored while no handler ran
UINT_PTR allocationTimer = 0;    // retries a read that found no memory
constexpr UINT kRetryMs = 100;
constexpr int kReadsPerEvent = 16;   // receives taken per read event at most

bool AnyPendingWork() {
    for (const PendingWork& w : pendingWork)
        if (w.pending) return true;
    return false;
}

// The pending work that arrived first; false when there is none.
bool TakePendingWork(PendingWork* out) {
    PendingWork* first = nullptr;
    for (PendingWork& w : pendingWork)
        if (w.pending && (!first || w.order - first->order > 0x7FFFFFFFu))
            first = &w;
    if (!first) return false;
    *out = *first;
    first->pending = false;
    return true;
}

int PendingKindOf(int kind, LPARAM lParam) {
    if (kind == kDeferredTerminate) return kPendTerminate;
    if (kind == kDeferredConnect) return kPendConnect;
    switch (WSAGETSELECTEVENT(lParam)) {
    case FD_CONNECT: return kPendConnected;
    case FD_READ: return kPendRead;
    case FD_WRITE: return kPendWrite;
    case FD_CLOSE: return kPendClose;
    default: return -1;
    }
}

VOID CALLBACK RetryDeferredWork(HWND, UINT, UINT_PTR id, DWORD) {
    RunDeferredSocketEvents();
    if (!AnyPendingWork()) {
        KillTimer(nullptr, id);
        if (retryTimer == id) retryTimer = 0;
    }
}

// A read that could not get its receive buffer tries again a little later
// (not at once, which would spin while memory is short).
VOID CALLBACK RetryAllocation(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (allocationTimer == id) allocationTimer = 0;
    TelnetBlock* b = GetTelnetBlock(0);
    if (b->socket != -1)
        OnSocketEvent(GetPrinterSession(0), static_cast<WPARAM>(b->socket),
                      WSAMAKESELECTREPLY(FD_READ, 0));
}

void OnConnected(PrinterSession* s);

void OnConnectComplete(HWND, PrinterSession* s, int error) {
    if (traceOn)
        tprintf("[%i] WinSock connection complete. Session %s, Rc: %i or %4.4X\r\n",
                s->sessionIndex, s->profilePath, error, error);
    if (error == 0) {
        OnConnected(s);
        return;
    }
    if (error == kErrRefused || error == kErrTimedOut) {
        ConnectNextAddress(s);
        return;
    }
    // The attempt has failed for good: its socket is of no further use.
    CloseSessionSocket(GetTelnetBlock(s->sessionIndex));
    StopConnectProgressTimer();
    ShowConnectionError(IDS_CONNECTION_LOST, error, MB_ICONINFORMATION);
    CloseConnectProgress(false);
}

void OnConnected(PrinterSession* s) {
    CloseConnectProgress(true);
    if (traceOn) tprintf("[%i] NVT terminal type mode\r\n", s->sessionIndex);
    s->connectedMark = s->sessionIndex + 1;
    ShowConnectionState(1);
    // Hold pressed while the connection was being made holds it now.
    if (holdMode) HoldReceive(s, 1);
}

void ReceiveFromHost(PrinterSession* s);

void OnSocketWrite(PrinterSession* s) {
    TelnetBlock* b = GetTelnetBlock(s->sessionIndex);
    if (b->queueLength > 0) FlushSendQueue(s->sessionIndex);
    // The host takes its replies again: reading resumes once they are
    // below the bound.
    if (b->readPaused && !SendQueueFull(b)) {
        b->readPaused = 0;
        if (traceOn)
            tprintf("[%i] Send queue drained; receiving again.\r\n",
                    s->sessionIndex);
        if (b->receiveHeld)
            b->storedReadPending = 1;   // Release takes the read up
        else
            ReceiveFromHost(s);
    }
}

// One receive into the buffer and its processing; false when nothing
// was received (error, would block, or the end of the stream).  *asked
// and *got are the bytes asked for and received.
bool ReceiveOnce(PrinterSession* s, TelnetBlock* b, int* asked, int* got) {
    int size = 0;
    uint8_t* at = ReceiveSpace(b, &size);
    *asked = size;
    *got = 0;
    if (at == nullptr) return false;
    int rc = recv(static_cast<SOCKET>(b->socket), reinterpret_cast<char*>(at),
                  size, 0);
    int error = rc == SOCKET_ERROR ? WSAGetLastError() : 0;
    if (traceOn)
        tprintf("[%i] Socket Recv. Session %s, Rc: %i, WSA Rc %i, Input Size %i\r\n",
                s->sessionIndex, s->profilePath, rc, error, size);
    if (rc == SOCKET_ERROR) {
        if (error != kErrWouldBlock && error != kErrBadHandle &&
            error != kErrNotSocket)
            ShowConnectionError(IDS_RECEIVE_FAILED, error, MB_ICONERROR);
        return false;
    }
    if (rc == 0) return false;           // the close notification follows
    if (rc > size) rc = size;
    *got = rc;
    if (dumpOn) TraceHexDump("Recv completed. Data follows:", at, rc);
    ReceiveDone(s->sessionIndex, b, rc);
    return true;
}

void ReceiveFromHost(PrinterSession* s) {
    TelnetBlock* b = GetTelnetBlock(s->sessionIndex);
    if (b->socket == -1) {
        if (traceOn)
            tprintf("[%i] In Recv but socket value is -1!\r\n", s->sessionIndex);
        return;
    }
    if (!EnsureReceiveBuffer(b)) {
        if (allocationTimer == 0)
            allocationTimer = SetTimer(nullptr, 0, kRetryMs, RetryAllocation);
        if (traceOn)
            tprintf("[%i] Unable to allocate memory for Recv\r\n", s->sessionIndex);
        return;
    }
    // Replies the host does not take stop the reading (nothing is read
    // that would add to them) until the write-ready notification.
    if (SendQueueFull(b)) {
        if (!b->readPaused && traceOn)
            tprintf("[%i] Send queue full; receiving paused.\r\n", s->sessionIndex);
        b->readPaused = 1;
        return;
    }
    // A read that filled what was asked for usually leaves more waiting:
    // take a few more before going back to the message loop, which costs
    // far more per event than a receive.
    // The replies to all of it leave together afterwards.
    SetInReceive(s, 1);
    for (int round = 0; round < kReadsPerEvent; ++round) {
        int asked = 0, got = 0;
        if (!ReceiveOnce(s, b, &asked, &got)) break;
        if (got < asked || b->receiveHeld || b->socket == -1 || printBusy ||
            SendQueueFull(b))
            break;
    }
    SetInReceive(s, 0);
}

void OnHostClose(PrinterSession* s, int error) {
    // A read held back by Hold stays stored: the socket is kept, and
    // Release still takes in what the host sent before it closed.
    if (traceOn)
        tprintf("[%i] Shutting session %s down from host. Socket Rc %i\r\n",
                s->sessionIndex, s->profilePath, error);
    ShowConnectionState(0);
}

void DispatchSocketEvent(PrinterSession* s, WPARAM wParam, LPARAM lParam) {
    TelnetBlock* b = GetTelnetBlock(s->sessionIndex);
    if (traceOn)
        tprintf("[%i] WinSock event completed. Session %s, LPARAM = %8.8lx\r\n",
                s->sessionIndex, s->profilePath,
                static_cast<unsigned long>(lParam));
    // Notifications of an earlier socket (closed since) are stale.
    if (b->socket == -1 || static_cast<WPARAM>(b->socket) != wParam) return;
    const int event = WSAGETSELECTEVENT(lParam);
    const int error = WSAGETSELECTERROR(lParam);
    switch (event) {
    case FD_CONNECT:
        OnConnectComplete(SocketWindow(s), s, error);
        break;
    case FD_READ:
        if (b->receiveHeld) {
            if (traceOn)
                tprintf("[%i] WinSock event delayed for processing\r\n",
                        s->sessionIndex);
            b->storedWParam = static_cast<uint32_t>(wParam);
            b->storedLParam = static_cast<uint32_t>(lParam);
            b->storedReadPending = 1;
        } else {
            ReceiveFromHost(s);
        }
        break;
    case FD_WRITE:
        OnSocketWrite(s);
        break;
    case FD_CLOSE:
        OnHostClose(s, error);
        break;
    default:
        break;
    }
}

void RunWork(const PendingWork& work) {
    PrinterSession* s = GetPrinterSession(0);
    EnterSocketWork();
    switch (work.kind) {
    case kDeferredEvent: DispatchSocketEvent(s, work.wParam, work.lParam); break;
    case kDeferredTerminate: TerminateSessionNow(s); break;
    case kDeferredConnect: ConnectToHostNow(s); break;
    }
    LeaveSocketWork();
}

}  // namespace

bool SocketWorkBusy() { return printBusy != 0 || workDepth > 0; }

void EnterSocketWork() { ++workDepth; }
void LeaveSocketWork() {
    if (workDepth > 0) --workDepth;
}

void DeferSocketWork(int kind, WPARAM wParam, LPARAM lParam) {
    const int slot = PendingKindOf(kind, lParam);
    if (slot < 0) return;
    PendingWork& w = pendingWork[slot];
    // The same notification twice is handled once (a read takes in all
    // that is there); a command repeated is done once, after what came
    // between.
    if (!w.pending || kind != kDeferredEvent) w.order = nextOrder++;
    w.pending = true;
    w.kind = kind;
    w.wParam = wParam;
    w.lParam = lParam;
    // Stored while no handler runs (a job printed from a menu command):
    // nothing on the stack drains it, so a timer does.
    if (workDepth == 0 && retryTimer == 0)
        retryTimer = SetTimer(nullptr, 0, kRetryMs, RetryDeferredWork);
}

void DropDeferredEvents(WPARAM socket) {
    for (PendingWork& w : pendingWork)
        if (w.pending && w.kind == kDeferredEvent && w.wParam == socket)
            w.pending = false;
}

void ForgetDeferredWork() {
    for (PendingWork& w : pendingWork) w.pending = false;
    if (retryTimer) KillTimer(nullptr, retryTimer);
    retryTimer = 0;
    if (allocationTimer) KillTimer(nullptr, allocationTimer);
    allocationTimer = 0;
}

void RunDeferredSocketEvents() {
    PendingWork work;
    while (!SocketWorkBusy() && TakePendingWork(&work))
        RunWork(work);
}

void OnSocketEvent(PrinterSession* session, WPARAM socket, LPARAM event) {
    // Never nested: while a job is being written or another notification
    // is handled (printing and message boxes dispatch messages), the
    // notification is stored and handled after, in order.
    if (SocketWorkBusy()) {
        DeferSocketWork(kDeferredEvent, socket, event);
        return;
    }
    RunDeferredSocketEvents();           // earlier ones first
    if (SocketWorkBusy()) {
        DeferSocketWork(kDeferredEvent, socket, event);
        return;
    }
    EnterSocketWork();
    DispatchSocketEvent(session, socket, event);
    LeaveSocketWork();
    RunDeferredSocketEvents();
}

void HoldReceive(PrinterSession* s, int hold) {
    TelnetBlock* b = GetTelnetBlock(s->sessionIndex);
    if (s->connectedMark == 0 || b->socket == -1) return;
    b->receiveHeld = hold ? 1 : 0;
    if (hold) {
        if (traceOn) tprintf("[%i] Blocking Receive events...\r\n", s->sessionIndex);
        b->storedReadPending = 0;
        return;
    }
    if (b->storedReadPending) {
        if (traceOn)
            tprintf("[%i] Unblocking Receive events...\r\n", s->sessionIndex);
        b->storedReadPending = 0;
        HWND window = SocketWindow(s);
        if (window)
            PostMessageA(window, UM_SOCKET_EVENT, b->storedWParam, b->storedLParam);
    }
}

}  // namespace lx

// The socket notifications of the host connection (UM_SOCKET_EVENT): the
// connect result, receiving, write-ready, the host closing; Hold; and the
// socket work held back while a print job is being written.
#include <cstring>

#include "connection_internal.h"
#include "trace.h"

namespace lx {

int printBusy = 0;

namespace {

// Socket work that arrived while it could not be done: notifications
// (wParam the socket, lParam the event word) and the Disconnect and
// Connect commands, in arrival order.
struct DeferredWork {
    int kind;
    WPARAM wParam;
    LPARAM lParam;
};
constexpr int kDeferredSlots = 16;
DeferredWork deferred[kDeferredSlots];
int deferredCount = 0;

int workDepth = 0;               // socket handlers running (nested calls)
UINT_PTR retryTimer = 0;         // drains work stored while no handler ran
constexpr UINT kRetryMs = 100;
constexpr int kReadsPerEvent = 16;   // receives taken per read event at most

VOID CALLBACK RetryDeferredWork(HWND, UINT, UINT_PTR id, DWORD) {
    RunDeferredSocketEvents();
    if (deferredCount == 0) {
        KillTimer(nullptr, id);
        if (retryTimer == id) retryTimer = 0;
    }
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
    ShowConnectionError(42, error, MB_ICONINFORMATION);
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

void OnSocketWrite(PrinterSession* s) {
    if (GetTelnetBlock(s->sessionIndex)->queueLength > 0)
        FlushSendQueue(s->sessionIndex);
}

// One receive into the buffer and its processing; false when nothing
// was received (error, would block, or the end of the stream).
bool ReceiveOnce(PrinterSession* s, TelnetBlock* b, int* asked) {
    // Never past the buffer's end, never zero bytes (that would read as
    // the end of the stream).
    uint8_t* const end = b->receiveBuffer + b->receiveSize;
    if (b->receiveWrite < b->receiveBuffer || b->receiveWrite >= end)
        b->receiveWrite = b->receiveBuffer;
    if (b->receiveMax > end - b->receiveWrite)
        b->receiveMax = static_cast<int32_t>(end - b->receiveWrite);
    if (b->receiveMax < 1) b->receiveMax = maxReceive > 0 ? maxReceive : 1;
    *asked = b->receiveMax;

    int rc = recv(static_cast<SOCKET>(b->socket),
                  reinterpret_cast<char*>(b->receiveWrite), b->receiveMax, 0);
    int error = rc == SOCKET_ERROR ? WSAGetLastError() : 0;
    if (traceOn)
        tprintf("[%i] Socket Recv. Session %s, Rc: %i, WSA Rc %i, Input Size %i\r\n",
                s->sessionIndex, s->profilePath, rc, error, b->receiveMax);
    if (rc == SOCKET_ERROR) {
        if (error != kErrWouldBlock && error != kErrBadHandle &&
            error != kErrNotSocket)
            ShowConnectionError(53, error, MB_ICONERROR);
        return false;
    }
    if (rc == 0) return false;           // the close notification follows
    b->receiveCount = rc;
    if (dumpOn) TraceHexDump("Recv completed. Data follows:", b->receiveWrite, rc);
    TelnetReceive(s->sessionIndex, b);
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
        HWND window = SocketWindow(s);
        if (window)
            PostMessageA(window, UM_SOCKET_EVENT, static_cast<WPARAM>(b->socket),
                         WSAMAKESELECTREPLY(FD_READ, 0));
        if (traceOn)
            tprintf("[%i] Unable to allocate memory for Recv\r\n", s->sessionIndex);
        return;
    }
    // A read that filled what was asked for usually leaves more waiting:
    // take a few more before going back to the message loop, which costs
    // far more per event than a receive.
    // The replies to all of it leave together afterwards.
    SetInReceive(s, 1);
    for (int round = 0; round < kReadsPerEvent; ++round) {
        int asked = 0;
        if (!ReceiveOnce(s, b, &asked)) break;
        if (b->receiveCount < asked || b->receiveHeld || b->socket == -1 ||
            printBusy)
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

void RunWork(const DeferredWork& work) {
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
    // The same notification twice is handled once (a read takes in all
    // that is there); a command repeated at once is done once.
    if (kind == kDeferredEvent) {
        for (int i = 0; i < deferredCount; ++i)
            if (deferred[i].kind == kind && deferred[i].wParam == wParam &&
                deferred[i].lParam == lParam)
                return;
    } else if (deferredCount > 0 && deferred[deferredCount - 1].kind == kind) {
        return;
    }
    // Only the current socket's few kinds of notification and the two
    // commands are stored, so the slots do not run out.
    if (deferredCount == kDeferredSlots) return;
    deferred[deferredCount++] = DeferredWork{kind, wParam, lParam};
    // Stored while no handler runs (a job printed from a menu command):
    // nothing on the stack drains it, so a timer does.
    if (workDepth == 0 && retryTimer == 0)
        retryTimer = SetTimer(nullptr, 0, kRetryMs, RetryDeferredWork);
}

void DropDeferredEvents(WPARAM socket) {
    int kept = 0;
    for (int i = 0; i < deferredCount; ++i)
        if (!(deferred[i].kind == kDeferredEvent && deferred[i].wParam == socket))
            deferred[kept++] = deferred[i];
    deferredCount = kept;
}

void ForgetDeferredWork() {
    deferredCount = 0;
    if (retryTimer) KillTimer(nullptr, retryTimer);
    retryTimer = 0;
}

void RunDeferredSocketEvents() {
    while (!SocketWorkBusy() && deferredCount > 0) {
        DeferredWork work = deferred[0];
        --deferredCount;
        std::memmove(deferred, deferred + 1,
                     sizeof deferred[0] * static_cast<size_t>(deferredCount));
        RunWork(work);
    }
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

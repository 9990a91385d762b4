// Routines the host connection's own files share: connection.cpp (WinSock,
// the connect steps, ending the session, sending), socket_events.cpp (the
// socket notifications, Hold, work held back while printing) and
// connect_popup.cpp (the connect progress popup).
#pragma once

// windows.h brings the WinSock 1.1 interface (winsock.h).
#include "lx_win.h"

namespace lx {

// WinSock error codes the connection acts on.
enum WinSockError {
    kErrBadHandle = 10009,    // invalid socket handle
    kErrNotSocket = 10038,    // a closed socket (real WinSock)
    kErrWouldBlock = 10035,
    kErrInProgress = 10036,
    kErrTimedOut = 10060,
    kErrRefused = 10061
};

// ---- connection.cpp ----
void ConnectNextAddress(PrinterSession* session);
// Cancel the socket's notifications, close it and forget every
// notification of it still waiting; socket = -1.  Returns the close result
// (0 when there was no socket).
int CloseSessionSocket(TelnetBlock* block);
// The undelayed forms of ConnectToHost and TerminateSession.
int ConnectToHostNow(PrinterSession* session);
void TerminateSessionNow(PrinterSession* session);
// Each error message of a connection is shown once: false when string
// `number` was shown already since the last connect, else marks it shown.
bool FirstShowing(int number);
// Message box of string `number` formatted with an error code, owned by
// the main window, caption appCaption; once per connection.
void ShowConnectionError(int number, int code, UINT icon);
// Post UM_CONNECT_FAILED (IDS_CONNECT_CANCELLED), once per connection.
void PostConnectFailed();
HWND SocketWindow(PrinterSession* session);

// ---- socket_events.cpp ----
// True while socket work must wait: a print job is being written, or a
// socket handler is running (its message boxes and printing dispatch
// messages).
bool SocketWorkBusy();
enum DeferredKind { kDeferredEvent = 0, kDeferredTerminate, kDeferredConnect };
void DeferSocketWork(int kind, WPARAM wParam, LPARAM lParam);
// Forget stored notifications of a socket that has been closed.
void DropDeferredEvents(WPARAM socket);
// Forget all stored work (WinSock is stopping).
void ForgetDeferredWork();
// Count one level of socket work (guards against nesting).
void EnterSocketWork();
void LeaveSocketWork();

// ---- connect_popup.cpp ----
bool RegisterConnectPopupClass();
void UnregisterConnectPopupClass();
// Text shown by the next popup (IDS_CONNECTING_TO with the address).
void SetConnectProgressText(const char* text);
void ShowConnectProgress(PrinterSession* session, const char* title);
bool ConnectProgressOpen();
void ResetConnectProgress();      // UM_RESET_CONNECT_TIMER
void StopConnectProgressTimer();
// Quiet: just close.  Not quiet (Cancel, a failed connect): IDS_CONNECT_CANCELLED
// follows.
void CloseConnectProgress(bool quiet);

}  // namespace lx

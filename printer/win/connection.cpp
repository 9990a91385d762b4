// The host connection over WinSock: start and stop, resolving the host,
// trying its addresses one after another, ending the session, and the
// socket send that the send queue calls.
#include <cstdio>
#include <cstring>

#include "connection_internal.h"
#include "trace.h"

namespace lx {

namespace {

constexpr int kMessageSize = 512;

// The host text the current connect resolved (for the trace of each
// address tried: hostAddress is replaced by the address itself).
char resolvedName[128] = "";

// Error strings already shown for the current connection: bit n for
// string n (they are all below 64).
unsigned long long shownErrors = 0;

void ShowNlsText(HWND owner, const char* text, UINT icon) {
    MessageBoxA(owner, text, appCaption, MB_OK | icon);
}

void ShowHostNameError(const char* name) {
    if (!FirstShowing(IDS_HOST_NOT_RESOLVED)) return;
    char text[kMessageSize];
    FormatNlsString(text, sizeof text, IDS_HOST_NOT_RESOLVED, "%s", name);
    ShowNlsText(mainWindow, text, MB_ICONERROR);
}

void ShowSocketError() {
    if (!FirstShowing(IDS_NO_SOCKET)) return;
    char text[kMessageSize];
    FormatNlsString(text, sizeof text, IDS_NO_SOCKET, "");
    ShowNlsText(mainWindow, text, MB_ICONERROR);
}

void TraceLocalHost() {
    char name[256];
    if (gethostname(name, sizeof name) != 0) {
        tprintf("Unable to retrieve local host name\r\n");
        return;
    }
    name[sizeof name - 1] = '\0';
    tprintf("Local Host Name is \"%s\"\r\n", name);
    hostent* host = gethostbyname(name);
    if (host && host->h_addrtype == AF_INET && host->h_length == 4 &&
        host->h_addr_list[0]) {
        in_addr address;
        std::memcpy(&address, host->h_addr_list[0], sizeof address);
        tprintf("Initializing IP. Name \"%s\", Address \"%s\"\r\n", name,
                inet_ntoa(address));
    }
}

// Fill addressList from hostAddress: a dotted address is the only entry,
// a name gives up to kMaxAddresses of its addresses in the order given.
// False when the name cannot be resolved.
bool ResolveHost(PrinterSession* s, TelnetBlock* b) {
    unsigned long dotted = inet_addr(s->hostAddress);
    if (dotted != INADDR_NONE) {
        b->addressList[0] = dotted;
        return true;
    }
    hostent* host = gethostbyname(s->hostAddress);
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4)
        return false;
    int n = 0;
    for (char** entry = host->h_addr_list; *entry && n < kMaxAddresses; ++entry) {
        uint32_t address;
        std::memcpy(&address, *entry, sizeof address);
        if (address != 0) b->addressList[n++] = address;   // 0 ends the list
    }
    return true;
}

}  // namespace

bool FirstShowing(int number) {
    if (number < 0 || number >= 64) return true;
    const unsigned long long bit = 1ULL << number;
    if (shownErrors & bit) return false;
    shownErrors |= bit;
    return true;
}

void ShowConnectionError(int number, int code, UINT icon) {
    if (!FirstShowing(number)) return;
    char text[kMessageSize];
    FormatNlsString(text, sizeof text, number, "%i", code);
    ShowNlsText(mainWindow, text, icon);
}

void PostConnectFailed() {
    if (!FirstShowing(IDS_CONNECT_CANCELLED)) return;
    HWND window = SocketWindow(GetPrinterSession(0));
    if (window) PostMessageA(window, UM_CONNECT_FAILED, 0, 0);
}

HWND SocketWindow(PrinterSession* session) {
    if (session && session->mainWindow)
        return static_cast<HWND>(session->mainWindow);
    return mainWindow;
}

int InitWinSock(HWND mainWnd) {
    TelnetBlock* b = GetTelnetBlock(0);
    b->socket = -1;
    SetMaxReceive(static_cast<int32_t>(GetPrivateProfileIntA(
        kSystemSection, "Max Winsock Receive Size", kDefaultMaxReceive,
        kGlobalIni)));
    SetTn3270OptionSets();
    RegisterConnectPopupClass();

    WSADATA data;
    std::memset(&data, 0, sizeof data);
    int rc = WSAStartup(MAKEWORD(1, 1), &data);
    if (rc != 0) {
        char text[kMessageSize];
        FormatNlsString(text, sizeof text, IDS_NETWORK_NOT_STARTED, "%i", rc);
        ShowNlsText(mainWnd, text, MB_ICONERROR);
        return 1;
    }
    if (traceOn) {
        data.szDescription[sizeof data.szDescription - 1] = '\0';
        data.szSystemStatus[sizeof data.szSystemStatus - 1] = '\0';
        tprintf("WinSock Initialized. Version %i.%i\r\n", LOBYTE(data.wVersion),
                HIBYTE(data.wVersion));
        tprintf("WinSock Description: \"%s\", Status: \"%s\"\r\n",
                data.szDescription, data.szSystemStatus);
        TraceLocalHost();
    }
    return 0;
}

void CleanupWinSock() {
    ForgetDeferredWork();
    TerminateSessionNow(GetPrinterSession(0));
    int rc = WSACleanup();
    if (rc != 0) rc = WSAGetLastError();
    if (traceOn) tprintf("De-initializing IP. WSACleanup Rc: %i\r\n", rc);
    UnregisterConnectPopupClass();
}

int ConnectToHost(PrinterSession* session) {
    // A connect chosen while a print job is being written, or from inside
    // a socket handler, waits: it would free the receive buffer in use.
    if (SocketWorkBusy()) {
        DeferSocketWork(kDeferredConnect, 0, 0);
        return 0;
    }
    EnterSocketWork();
    int rc = ConnectToHostNow(session);
    LeaveSocketWork();
    RunDeferredSocketEvents();
    return rc;
}

int ConnectToHostNow(PrinterSession* s) {
    TelnetBlock* b = GetTelnetBlock(s->sessionIndex);
    // A session that still stands (the host may have closed it) is ended
    // first; an attempt still pending is abandoned.
    if (s->connectedMark != 0) {
        TerminateSessionNow(s);
        if (mainWindow) SetDlgItemTextA(mainWindow, IDC_HOSTTEXT, s->hostName);
    } else {
        CloseSessionSocket(b);
    }
    CloseConnectProgress(true);

    s->tn3270Mode = 0;
    s->sscpLuMode = 0;
    ResetTelnetBlock(b);
    shownErrors = 0;
    CopyField(resolvedName, s->hostAddress);

    // No host name: nothing to connect to (an empty name would otherwise
    // resolve to this machine).
    if (s->hostAddress[0] == '\0' || !ResolveHost(s, b)) {
        ShowHostNameError(s->hostAddress);
        return 1;
    }
    ConnectNextAddress(s);
    return 0;
}

void ConnectNextAddress(PrinterSession* s) {
    TelnetBlock* b = GetTelnetBlock(s->sessionIndex);
    HWND window = SocketWindow(s);
    CloseSessionSocket(b);
    for (;;) {
        uint32_t address = 0;
        if (b->nextAddress >= 0 && b->nextAddress < kMaxAddresses)
            address = b->addressList[b->nextAddress];
        if (address == 0) {                      // every address was tried
            CloseConnectProgress(true);
            PostConnectFailed();
            return;
        }
        ++b->nextAddress;

        in_addr inAddress;
        inAddress.s_addr = address;
        char dotted[32];
        CopyField(dotted, inet_ntoa(inAddress));
        if (traceOn)
            tprintf("[%i] Resolved %s to: %s, Port %i\r\n", s->sessionIndex,
                    resolvedName, dotted, s->tcpPort);
        CopyField(s->hostAddress, dotted);

        SOCKET sock = socket(AF_INET, SOCK_STREAM, 0);
        if (sock == INVALID_SOCKET) {
            CloseConnectProgress(true);
            ShowSocketError();
            return;
        }
        b->socket = static_cast<intptr_t>(sock);
        b->receiveState = 0;
        if (WSAAsyncSelect(sock, window, UM_SOCKET_EVENT,
                           FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) != 0) {
            int error = WSAGetLastError();
            CloseSessionSocket(b);
            CloseConnectProgress(true);
            ShowConnectionError(IDS_SELECT_FAILED, error, MB_ICONERROR);
            return;
        }

        sockaddr_in peer;
        std::memset(&peer, 0, sizeof peer);
        peer.sin_family = AF_INET;
        peer.sin_port = htons(s->tcpPort);
        peer.sin_addr.s_addr = address;
        if (connect(sock, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
            int error = WSAGetLastError();
            if (error == kErrRefused) {          // refused at once: next one
                CloseSessionSocket(b);
                continue;
            }
            if (error != kErrWouldBlock && error != kErrInProgress) {
                CloseSessionSocket(b);
                CloseConnectProgress(true);
                ShowConnectionError(IDS_CONNECT_FAILED, error, MB_ICONERROR);
                return;
            }
        }

        if (!ConnectProgressOpen()) {
            char text[256];
            FormatNlsString(text, sizeof text, IDS_CONNECTING_TO, "%s", s->hostAddress);
            SetConnectProgressText(text);
            ShowConnectProgress(s, LoadNlsString(IDS_CONNECTING));
        } else {
            ResetConnectProgress();
        }
        return;
    }
}

int CloseSessionSocket(TelnetBlock* b) {
    if (b->socket == -1) return 0;
    SOCKET sock = static_cast<SOCKET>(b->socket);
    b->socket = -1;
    HWND window = SocketWindow(GetPrinterSession(0));
    if (window) WSAAsyncSelect(sock, window, 0, 0);
    int rc = closesocket(sock);
    // Notifications of the closed socket still in the queue are dropped:
    // the next socket may get the same handle.  The closed one was the
    // only current socket, so every waiting notification is stale.
    MSG message;
    if (window)
        while (PeekMessageA(&message, window, UM_SOCKET_EVENT, UM_SOCKET_EVENT,
                            PM_REMOVE)) {
        }
    DropDeferredEvents(static_cast<WPARAM>(sock));
    return rc;
}

void TerminateSession(PrinterSession* session) {
    // A Disconnect dispatched while a job is being written (or from inside
    // a socket handler) waits until that work is over: ending the job under
    // the printing code would pull it away from under it.
    if (SocketWorkBusy()) {
        DeferSocketWork(kDeferredTerminate, 0, 0);
        return;
    }
    EnterSocketWork();
    TerminateSessionNow(session);
    LeaveSocketWork();
    RunDeferredSocketEvents();
}

void TerminateSessionNow(PrinterSession* s) {
    TelnetBlock* b = GetTelnetBlock(s->sessionIndex);
    if (currentJob) {
        if (traceOn) tprintf("[%i] Implied End of Bracket.\r\n", s->sessionIndex);
        EndPrintJob();
    }
    CloseConnectProgress(true);
    ShowConnectionState(0);
    if (traceOn)
        tprintf("[%i] Terminating session %s, Lsn %i\r\n", s->sessionIndex,
                s->profilePath, s->connectedMark);
    if (b->socket != -1) {
        int rc = CloseSessionSocket(b);
        if (traceOn)
            tprintf("[%i] Socket Close. Session %s, Rc: %i\r\n", s->sessionIndex,
                    s->profilePath, rc);
    }
    s->connectedMark = 0;
    std::memset(b->myOptions, 0, sizeof b->myOptions);
    std::memset(b->hostOptions, 0, sizeof b->hostOptions);
    b->modeFlag = 0;
    b->receiveState = -1;
    b->receiveHeld = 0;
    b->storedReadPending = 0;
    ReleaseTelnetBuffers(b);
}

int NetSend(int sessionIndex, const uint8_t* data, int length, int* error) {
    TelnetBlock* b = GetTelnetBlock(sessionIndex);
    if (b->socket == -1) {
        if (error) *error = kErrNotSocket;
        return -1;
    }
    int rc = send(static_cast<SOCKET>(b->socket),
                  reinterpret_cast<const char*>(data), length, 0);
    if (rc != SOCKET_ERROR) return rc;
    int code = WSAGetLastError();
    // The send queue shows IDS_SEND_FAILED for every other error; a connection
    // shows it once, later failures are reported as the quiet kind.
    if (code != kErrWouldBlock && code != kErrBadHandle && code != kErrNotSocket &&
        !FirstShowing(IDS_SEND_FAILED))
        code = kErrNotSocket;
    if (error) *error = code;
    return -1;
}

}  // namespace lx

// The WinHLLAPITrace window: its log list, the menu dispatch and the
// registered completion messages.
#include "tester.h"
#include "tester_ids.h"
#include "tester_win.h"

namespace tester {

// Handles the main window's messages: it creates the log list, keeps it sized to the client area,
// and turns menu commands into actions. A command goes from the window procedure to MenuCommand,
// which tries the fixed commands, then the table of direct requests, then the function dialogs.
// Registered completion messages are reported in a message box, and whatever is left goes to
// DefWindowProcA.
HWND logList = nullptr;

namespace {

// Menu commands that run a request builder at once.
struct DirectRow {
    int command;
    void (*run)();
};
// The row with command 0 ends the table, as the search in MenuCommand has no count; new rows go
// before it.
const DirectRow kDirect[] = {
    {IDM_DISCONNECTPS, DoDisconnectPS},   {IDM_QUERYSYSTEM, DoQuerySystem},
    {IDM_QUERYSESSIONS, DoQuerySessions}, {IDM_RESETSYSTEM, DoResetSystem},
    {IDM_COPYPS, DoCopyPS},               {IDM_COPYOIA, DoCopyOIA},
    {IDM_QUERYCURSOR, DoQueryCursor},     {IDM_RESERVE, DoReserve},
    {IDM_RELEASE, DoRelease},             {0, nullptr},
};

// Posted to the main window when a notice box closes and more wait.
const UINT kNextNotice = WM_APP + 1;
const char kNoticeCaption[] = "Asynchronous Event Occurred";

char noticeText[kNoticeTextSize];
bool noticeOpen = false;

void NoticeArrived(int kind, WPARAM wParam, LPARAM lParam) {
    Notice notice = {kind, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam)};
    if (!PushNotice(notice)) {
        // no room to keep it: shown at once rather than lost
        char text[kNoticeTextSize];
        MessageBoxA(mainWindow, NoticeText(notice, text), kNoticeCaption, MB_OK);
        return;
    }
    ShowWaitingNotice();
}

bool MenuCommand(HWND window, int command) {
    // while a request runs the menu cannot be used
    if (RequestRunning()) return true;
    switch (command) {
    case IDM_SAVE: SaveLogDialog(); return true;
    case IDM_EXIT: PostQuitMessage(0); return true;
    case IDM_COPY: CopyLogLines(nullptr); return true;
    case IDM_CLEAR: ClearLog(); return true;
    case IDM_ABOUT:
        DialogBoxParamA(programInstance, "ABOUTBOX", window, AboutDlgProc, 0);
        return true;
    }
    for (const DirectRow* row = kDirect; row->command; ++row) {
        if (row->command == command) {
            BeginRequest(nullptr);
            row->run();
            EndRequest();
            return true;
        }
    }
    if (const DialogSpec* spec = FindDialog(command)) {
        RunFunctionDialog(spec);
        return true;
    }
    return false;
}

}  // namespace

// One notice box at a time: a notice that comes while one is open waits,
// and the next is shown once the box before it has closed.
void ShowWaitingNotice() {
    Notice notice;
    if (noticeOpen || !PopNotice(&notice)) return;
    noticeOpen = true;
    MessageBoxA(mainWindow, NoticeText(notice, noticeText), kNoticeCaption, MB_OK);
    noticeOpen = false;
    if (WaitingNotices() > 0) PostMessageA(mainWindow, kNextNotice, 0, 0);
}

LRESULT CALLBACK WinHLLAPITraceWndProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        mainWindow = window;
        RECT client;
        GetClientRect(window, &client);
        logList = CreateWindowA("LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL |
                                    LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT |
                                    LBS_DISABLENOSCROLL,
                                0, 0, client.right, client.bottom, window, nullptr,
                                programInstance, nullptr);
        StartLibrary();
        return 0;
    }
    case WM_SIZE:
        SetWindowPos(logList, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                     SWP_NOMOVE | SWP_NOZORDER);
        return 0;
    case WM_CLOSE:
        if (RequestRunning()) {
            CloseMainAfterRequest();
            return 0;
        }
        if (ConnectedPS != 0) {
            BeginRequest(nullptr);
            DoDisconnectPS();
            EndRequest();
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        if (MenuCommand(window, LOWORD(wParam))) return 0;
        break;
    case kNextNotice:
        ShowWaitingNotice();
        return 0;
    default:
        if (message == systemCloseMessage && message != 0) {
            NoticeArrived(kNoticeSystemClose, wParam, lParam);
            return 0;
        }
        if (message == asyncMessage && message != 0) {
            NoticeArrived(kNoticeAsync, wParam, lParam);
            return 0;
        }
        if (message == asyncTransferMessage && message != 0) {
            NoticeArrived(kNoticeAsyncTransfer, wParam, lParam);
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace tester

// The WinHLLAPITrace window: its log list, the menu dispatch and the
// registered completion messages.
#include <cstdio>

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

// The format must take an unsigned and then an unsigned long, matching the casts. A wParam of 0x12
// prints as 0012. Whatever scratchText held is overwritten.
void ShowAsyncEvent(const char* format, WPARAM wParam, LPARAM lParam) {
    std::snprintf(scratchText, kScratchSize, format,
                  static_cast<unsigned>(wParam),
                  static_cast<unsigned long>(lParam));
    MessageBoxA(mainWindow, scratchText, "Asynchronous Event Occurred", MB_OK);
}

// Returns false for an unknown command, so that the window procedure can pass it to
// DefWindowProcA.
bool MenuCommand(HWND window, int command) {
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
            row->run();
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

LRESULT CALLBACK WinHLLAPITraceWndProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        // Set here because CreateWindowA has not yet returned to WinMain, and code called from
        // this handler may need the handle.
        mainWindow = window;
        RECT client;
        GetClientRect(window, &client);
        // LBS_EXTENDEDSEL lets CopyLogLines ask for several selected lines; LBS_NOINTEGRALHEIGHT
        // lets the list fill the client area exactly instead of rounding to whole lines.
        logList = CreateWindowA("LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL |
                                    LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT |
                                    LBS_DISABLENOSCROLL,
                                0, 0, client.right, client.bottom, window, nullptr,
                                programInstance, nullptr);
        // Comes after the list box is created, so that a startup line has somewhere to go.
        StartLibrary();
        return 0;
    }
    case WM_SIZE:
        SetWindowPos(logList, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                     SWP_NOMOVE | SWP_NOZORDER);
        return 0;
    case WM_CLOSE:
        // Disconnects while the window still exists; DefWindowProcA then destroys it, and
        // WM_DESTROY ends the message loop.
        if (ConnectedPS != 0) DoDisconnectPS();
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        if (MenuCommand(window, LOWORD(wParam))) return 0;
        break;
    default:
        // Registered numbers are known only at run time, so they cannot be case labels.
        if (message == systemCloseMessage && message != 0) {
            MessageBoxA(mainWindow, "XM_SYSTEMCLOSE Received",
                        "Asynchronous Event Occurred", MB_OK);
            return 0;
        }
        if (message == asyncMessage && message != 0) {
            ShowAsyncEvent("WinHLLAPIAsync Received. wParam %4.4X, lParam %8.8lX",
                           wParam, lParam);
            return 0;
        }
        if (message == asyncTransferMessage && message != 0) {
            ShowAsyncEvent("WinHLLAPIAsyncFileTransfer Received. wParam %4.4X, "
                           "lParam %8.8lX", wParam, lParam);
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace tester

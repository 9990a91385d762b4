// The request in progress.  A request that waits inside the library lets
// the library dispatch this thread's messages; meanwhile its dialog's
// Close, Esc and close box and the main window's close wait until it
// returns and take effect then, and the menu does nothing, so that no
// request runs inside another.
#include "tester_win.h"

namespace tester {

namespace {

bool running = false;
HWND runningDialog = nullptr;
bool dialogClosePending = false;
bool mainClosePending = false;
HHOOK escapeHook = nullptr;

// Esc in the request's dialog: the dialog's own loop would make it
// Cancel, but the library's loop does not, so it is taken here.
LRESULT CALLBACK EscapeDuringRequest(int code, WPARAM removal, LPARAM lParam) {
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && running && runningDialog &&
        msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
        (msg->hwnd == runningDialog || IsChild(runningDialog, msg->hwnd))) {
        dialogClosePending = true;
        msg->message = WM_NULL;
    }
    return CallNextHookEx(escapeHook, code, removal, lParam);
}

}  // namespace

void WatchEscapeDuringRequests() {
    escapeHook = SetWindowsHookExA(WH_GETMESSAGE, EscapeDuringRequest, nullptr,
                                   GetCurrentThreadId());
}

bool RequestRunning() { return running; }

void BeginRequest(HWND dialog) {
    running = true;
    runningDialog = dialog;
    dialogClosePending = false;
}

bool EndRequest() {
    running = false;
    runningDialog = nullptr;
    if (mainClosePending) {
        mainClosePending = false;
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    }
    bool close = dialogClosePending;
    dialogClosePending = false;
    return close;
}

void CloseDialogAfterRequest() { dialogClosePending = true; }
void CloseMainAfterRequest() { mainClosePending = true; }

}  // namespace tester

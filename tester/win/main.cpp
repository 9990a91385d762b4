// Start and end of the tester: the window class, the 3-D controls when
// they are installed, the registered messages, the main window and its
// message loop.
#include <cstring>

#include "tester.h"
#include "tester_ids.h"
#include "tester_win.h"
#include "whllapi.h"

namespace tester {

HINSTANCE programInstance = nullptr;
HWND mainWindow = nullptr;
// The three message numbers are 0 until registered and stay 0 if that fails. The window procedure
// therefore checks for nonzero, or WM_NULL would match.
UINT systemCloseMessage = 0;
UINT asyncMessage = 0;
UINT asyncTransferMessage = 0;

namespace {

const char kMainClass[] = "WinHLLAPITrace";

// The 3-D dialog controls library is optional: used when it is there.
typedef BOOL(WINAPI* Ctl3dProc)(HANDLE);
HMODULE ctl3d = nullptr;

// A missing library or a missing export gives FALSE, so callers need no check of their own.
BOOL Ctl3dCall(const char* name) {
    if (!ctl3d) return FALSE;
    auto proc = reinterpret_cast<Ctl3dProc>(
        reinterpret_cast<void*>(GetProcAddress(ctl3d, name)));
    return proc ? proc(programInstance) : FALSE;
}

}  // namespace
}  // namespace tester

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR,
                   int show) {
    using namespace tester;
    // Must be set before the window is created: WM_CREATE uses it for the log list.
    programInstance = instance;
    if (!previousInstance) {
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = WinHLLAPITraceWndProc;
        wc.hInstance = instance;
        wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_TESTER));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MAINMENU);
        wc.lpszClassName = kMainClass;
        RegisterClassA(&wc);
    }
    ctl3d = LoadLibraryA("CTL3D32.DLL");
    if (Ctl3dCall("Ctl3dRegister")) Ctl3dCall("Ctl3dAutoSubclass");

    // Registered ahead of the window so that its procedure can recognise these messages from the
    // start.
    systemCloseMessage = RegisterWindowMessageA("XM_SYSTEMCLOSE");
    asyncMessage = RegisterWindowMessageA("WinHLLAPIAsync");
    asyncTransferMessage = RegisterWindowMessageA("WinHLLAPIAsyncFileTransfer");

    // WM_CREATE runs inside this call. By the time it returns, the window procedure has already
    // set mainWindow, created the log list and called StartLibrary.
    mainWindow = CreateWindowA(kMainClass, "Interactive WinHLLAPI Test Program",
                               WS_OVERLAPPEDWINDOW, 0, 0, 620, 400, nullptr,
                               nullptr, instance, nullptr);
    ShowWindow(mainWindow, show);
    UpdateWindow(mainWindow);
    EnableSessionMenuItems(0);
    EnablePMMenuItems(0);

    WatchEscapeDuringRequests();
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 on error; testing for > 0 ends the loop on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // Returns at once when no notice waits or a box is already open.
        ShowWaitingNotice();
    }

    // The library has to be loaded for this call, so it comes before FreeLibrary.
    Ctl3dCall("Ctl3dUnregister");
    if (ctl3d) FreeLibrary(ctl3d);
    WinHLLAPICleanup();
    return static_cast<int>(msg.wParam);
}

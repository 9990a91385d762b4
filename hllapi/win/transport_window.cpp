// The hidden transport window: its class, the window, the registered
// messages, its procedure and its timers.
#include <windows.h>

#include <atomic>

#include "dispatch.h"
#include "emulator_link.h"
#include "handlers.h"
#include "hl_platform.h"

namespace {

const char kClassName[] = "WHLLAPI32 Window";
const char kWindowTitle[] = "WHLLAPI32 Transport Window";
// Written when the window is made again on another thread, read by the
// timer calls of every thread.
std::atomic<HWND> transportWindow{nullptr};

}  // namespace

extern "C" LRESULT CALLBACK EHLLAPIWNDPROC(HWND window, UINT message,
                                          WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        hl::LinkUse use;
        // wParam carries the id given to PlatformSetTimer.
        hl::AsyncTimerTick(static_cast<unsigned>(wParam));
        return 0;
    }
    // True means the core has dealt with the message; the rest gets the default handling.
    if (hl::TransportMessage(message, wParam, lParam)) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace hl {

int PlatformCreateTransportWindow(RegisteredMessages* messages) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(LibraryInstance());
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = EHLLAPIWNDPROC;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    // Made again on another thread when its thread has ended: the class
    // stays registered for the process.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 1;
    HWND window = CreateWindowA(kClassName, kWindowTitle, WS_POPUP, 0, 0,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                instance, nullptr);
    if (!window) return 2;
    transportWindow = window;
    messages->sessionStart = RegisterWindowMessageA("XM_SESSIONSTART");
    messages->sessionClose = RegisterWindowMessageA("XM_SESSIONCLOSE");
    messages->systemClose = RegisterWindowMessageA("XM_SYSTEMCLOSE");
    messages->async = RegisterWindowMessageA("WinHLLAPIAsync");
    messages->asyncTransfer = RegisterWindowMessageA("WinHLLAPIAsyncFileTransfer");
    if (!messages->systemClose || !messages->async || !messages->asyncTransfer)
        return 3;
    return 0;
}

void PlatformDestroyTransportWindow() {
    if (HWND window = transportWindow.exchange(nullptr)) DestroyWindow(window);
    UnregisterClassA(kClassName, reinterpret_cast<HINSTANCE>(LibraryInstance()));
}

bool PlatformSetTimer(unsigned id, unsigned milliseconds) {
    HWND window = transportWindow;
    return window && SetTimer(window, id, milliseconds, nullptr);
}

void PlatformKillTimer(unsigned id) {
    if (HWND window = transportWindow) KillTimer(window, id);
}

}  // namespace hl

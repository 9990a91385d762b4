// The platform services of the core on Windows.
#include <windows.h>

#include "hl_platform.h"

namespace hl {

// Wraps the Win32 calls the core needs, turning handles into plain integers so that the core sees
// no Windows types. Shared memory is opened and closed as a pair through SharedMapping, while the
// pump and the wait serve a caller that must keep its thread's messages moving.
uint32_t PlatformThreadId() { return GetCurrentThreadId(); }

uint32_t PlatformTickCount() { return GetTickCount(); }

bool PlatformAtomExists(const char* name) {
    return GlobalFindAtomA(name) != 0;
}

WindowHandle PlatformFindWindow(const char* className, const char* title) {
    return reinterpret_cast<WindowHandle>(FindWindowA(className, title));
}

// Opens an existing mapping only; out is written on success alone and then owns both view and
// handle until PlatformCloseMapping.
bool PlatformOpenMapping(const char* name, SharedMapping* out) {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
    if (!mapping) return false;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
    if (!view) {
        CloseHandle(mapping);
        return false;
    }
    // The real size of the view, whatever the block claims.
    MEMORY_BASIC_INFORMATION info;
    // The size stays 0 if the query fails. RegionSize counts whole pages, so a 5000-byte block
    // shows as 8192 with 4 KB pages.
    size_t size = 0;
    if (VirtualQuery(view, &info, sizeof info) == sizeof info)
        size = info.RegionSize;
    out->view = static_cast<uint8_t*>(view);
    out->size = size;
    out->handle = reinterpret_cast<uintptr_t>(mapping);
    return true;
}

// Resetting the struct makes a second close do nothing.
void PlatformCloseMapping(SharedMapping* mapping) {
    if (mapping->view) UnmapViewOfFile(mapping->view);
    if (mapping->handle) CloseHandle(reinterpret_cast<HANDLE>(mapping->handle));
    *mapping = SharedMapping();
}

// Long enough for any reply of a working emulator.
static const UINT kSendTimeoutMs = 10000;

bool PlatformSendMessage(WindowHandle window, unsigned message, uintptr_t wParam,
                         intptr_t lParam, intptr_t* reply) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(reinterpret_cast<HWND>(window), message, wParam, lParam,
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        return false;
    *reply = static_cast<intptr_t>(result);
    return true;
}

bool PlatformWindowExists(WindowHandle window) {
    return window && IsWindow(reinterpret_cast<HWND>(window));
}

bool PlatformPostMessage(WindowHandle window, unsigned message,
                         uintptr_t wParam, intptr_t lParam) {
    return PostMessageA(reinterpret_cast<HWND>(window), message, wParam, lParam) != 0;
}

// The hook must not be null; any nonzero answer becomes 1.
int PlatformCallBlockingHook(void* hook) {
    typedef BOOL(WINAPI * Hook)(void);
    return reinterpret_cast<Hook>(hook)() ? 1 : 0;
}

// At most this many messages per round, so that a window that never
// validates its paint region cannot hold the wait here.
static const int kMessagesPerRound = 64;

// Returns 1 once WM_QUIT is seen, otherwise 0.
int PlatformPumpMessages() {
    MSG msg;
    for (int n = 0; n < kMessagesPerRound &&
                    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
         ++n) {
        // The first look leaves WM_QUIT in the queue, so the application's own loop still finds
        // it.
        if (msg.message == WM_QUIT) return 1;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        if (msg.message == WM_QUIT) {   // arrived between the two looks
            // This WM_QUIT has already been removed, so it is posted again with its exit code.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 1;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

void PlatformWaitForMessage(uint32_t milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

}  // namespace hl

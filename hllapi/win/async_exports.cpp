// The asynchronous exports: thin WINAPI entries over the core.
#include <windows.h>

#include "handlers.h"

extern "C" {

// Passes the asynchronous calls to the core, casting the Windows types to the core's fixed-width
// ones and back. The returned HANDLE is just the core's 32-bit number widened through uintptr_t,
// and the cancel entry narrows it again to find the request. The entries ending in 32 forward to
// their plain counterparts.
HANDLE WINAPI WinHLLAPIAsync(HWND hWnd, LPWORD lpwFunction, LPBYTE lpbyString,
                             LPWORD lpwLength, LPWORD lpwReturnCode) {
    hl::LinkUse use;
    uint32_t handle = hl::HllAsyncCall(
        reinterpret_cast<hl::WindowHandle>(hWnd),
        reinterpret_cast<uint16_t*>(lpwFunction), lpbyString,
        reinterpret_cast<uint16_t*>(lpwLength),
        reinterpret_cast<uint16_t*>(lpwReturnCode));
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle));
}

HANDLE WINAPI WinHLLAPIAsync32(HWND hWnd, LPWORD lpwFunction, LPBYTE lpbyString,
                               LPWORD lpwLength, LPWORD lpwReturnCode) {
    return WinHLLAPIAsync(hWnd, lpwFunction, lpbyString, lpwLength,
                          lpwReturnCode);
}

int WINAPI WinHLLAPICancelAsyncRequest(HANDLE hAsyncTask, WORD wFunction) {
    return hl::HllCancelAsyncRequest(
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hAsyncTask)), wFunction);
}

// Only the low 16 bits of dwFunction reach the core: 0x00010005 arrives as 5.
int WINAPI WinHLLAPICancelAsyncRequest32(HANDLE hAsyncTask, DWORD dwFunction) {
    return WinHLLAPICancelAsyncRequest(hAsyncTask, static_cast<WORD>(dwFunction));
}

}  // extern "C"

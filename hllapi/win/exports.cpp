// The DLL's exports: thin WINAPI entries over the core's dispatch.
#include <windows.h>

#include "dispatch.h"
#include "whllapi.h"

// Gives C callers the synchronous entry points, each casting its arguments and calling one core
// routine or answering with a constant. The casts copy nothing, so the core works directly on the
// caller's own words and buffers.
static uint16_t* Word(LPWORD p) { return reinterpret_cast<uint16_t*>(p); }

extern "C" {

void WINAPI WinHLLAPI(LPWORD lpwFunction, LPBYTE lpbyString, LPWORD lpwLength,
                      LPWORD lpwReturnCode) {
    hl::WinHLLAPICall(Word(lpwFunction), lpbyString, Word(lpwLength),
                      Word(lpwReturnCode));
}

int WINAPI WinHLLAPIStartup(WORD wVersionRequired, LPWHLLAPIDATA lpData) {
    return hl::StartupCall(wVersionRequired, reinterpret_cast<uint8_t*>(lpData));
}

// The requested version is ignored: WHLLAPI_VERSION is passed on in its place.
int WINAPI WinHLLAPIStartup32(DWORD, LPWHLLAPIDATA lpData) {
    return WinHLLAPIStartup(WHLLAPI_VERSION, lpData);
}

BOOL WINAPI WinHLLAPICleanup(void) { return hl::CleanupCall() ? TRUE : FALSE; }

BOOL WINAPI WinHLLAPIIsBlocking(void) { return FALSE; }

int WINAPI WinHLLAPICancelBlockingCall(void) { return 0; }

// The hook crosses the core as a void pointer, and the value the core returns is cast back the
// same way.
FARPROC WINAPI WinHLLAPISetBlockingHook(FARPROC lpBlockFunc) {
    return reinterpret_cast<FARPROC>(
        hl::SetBlockingHookCall(reinterpret_cast<void*>(lpBlockFunc)));
}

BOOL WINAPI WinHLLAPIUnhookBlockingHook(void) {
    return hl::UnhookBlockingHookCall() ? TRUE : FALSE;
}

}  // extern "C"

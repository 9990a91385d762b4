// WinHLLAPI's dispatch, start-up and clean-up, the blocking-hook entries
// and the library's load and unload.
#include "dispatch.h"

#include <cstring>

#include "handlers.h"
#include "hl_platform.h"

namespace hl {

namespace {

// Turns a call made through raw pointers into an HllCall, runs the handler for its function number
// and writes the results back through the same pointers. WinHLLAPICall looks for the emulator and
// the caller's context first, then RunHandler applies the checks of the function's group. Start-up
// creates the context that later calls look up, and clean-up resets and deletes it. The instance
// value is kept here for the trace lines and LibraryInstance.
uintptr_t moduleInstance = 0;

// The checks of groups B and C and the handler; the code to store.
int RunHandler(const FunctionEntry* entry, HllCall& call) {
    // Group A runs before the checks, so its handlers get no session, block or translation tables
    // in the call.
    if (entry && entry->group == CallGroup::A) return entry->handler(call);
    if (!emulator.found && entry && entry->autoStart)
        AutoStartSession(call.context,
                         call.data ? static_cast<char>(call.data[0]) : 0);
    // Read again because the automatic start above may have brought the emulator up.
    if (!emulator.found) return HLLRC_SYSTEM_ERROR;
    if (entry && entry->group == CallGroup::B) return entry->handler(call);
    if (!call.context->bConnected) return HLLRC_NOT_CONNECTED;
    if (!GetCheckedBlock(call.context->iSession, &call.block, &call.geometry))
        return HLLRC_SYSTEM_ERROR;
    // Tested this late, an unknown number gives HLLRC_NOT_CONNECTED to an unconnected caller and
    // HLLRC_UNKNOWN_FUNCTION to a connected one with a usable block.
    if (!entry) return HLLRC_UNKNOWN_FUNCTION;
    call.session = call.context->iSession;
    call.xlat = GetTranslateTables();
    return entry->handler(call);
}

}  // namespace

void WinHLLAPICall(uint16_t* lpwFunction, uint8_t* lpbyString,
                   uint16_t* lpwLength, uint16_t* lpwReturnCode) {
    LinkUse use;
    int slot = 0;
    HLLContext* context = FindContext(&slot);
    if (context) RenewTransportWindow();
    FindEmulator();
    uint16_t function = lpwFunction ? *lpwFunction : 0;
    TraceCall(context, function, lpbyString, lpwLength, lpwReturnCode);
    if (!context) {
        if (lpwReturnCode) *lpwReturnCode = HLLRC_NO_CONTEXT;
        return;
    }
    ContextUse running(context);
    HllCall call;
    call.function = function;
    call.data = lpbyString;
    call.length = lpwLength ? *lpwLength : 0;
    call.position = lpwReturnCode ? *lpwReturnCode : 0;
    call.context = context;
    int code = RunHandler(FindFunction(function), call);
    if (function == HLL_DISCONNECT_PS && code == HLLRC_OK)
        context->bConnected = 0;
    if (lpwLength) *lpwLength = call.length;
    if (lpwReturnCode) *lpwReturnCode = static_cast<uint16_t>(code);
    TraceExit(context, function, lpbyString, lpwLength, lpwReturnCode);
}

int StartupCall(uint16_t version, uint8_t* hllData) {
    if (settings.trace)
        tprintf("WinHLLAPIStartup. wVersion %lX, lpHLLData %lX\r\n",
                static_cast<unsigned long>(version),
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hllData)));
    CreateTransportWindow();
    RenewTransportWindow();
    if (hllData) {
        static const char kDescription[] = "WinHLLAPI - Version 1.1";
        uint16_t v = settings.version;
        std::memcpy(hllData, &v, 2);
        std::memcpy(hllData + 2, kDescription, sizeof kDescription);
    }
    return CreateContext() ? HLLRC_OK : HLLRC_NO_CONTEXT;
}

bool CleanupCall() {
    LinkUse use;
    HLLContext* context = FindContext();
    if (!context) return false;
    CleanupContext(context);
    return true;
}

void* SetBlockingHookCall(void* hook) {
    HLLContext* context = FindContext();
    // Null also comes back when no hook was set, so the caller can't tell the two cases apart.
    if (!context) return nullptr;
    void* previous = context->lpfnBlockingHook;
    context->lpfnBlockingHook = hook;
    return previous;
}

bool UnhookBlockingHookCall() {
    HLLContext* context = FindContext();
    if (!context) return false;
    context->lpfnBlockingHook = nullptr;
    return true;
}

void LibraryAttach(uintptr_t instance) {
    moduleInstance = instance;
    settings.version = kLibraryVersion;
    LoadSettings();
    if (settings.trace)
        tprintf("Loading WinHLLAPI32 DLL. System \"%s\"\r\n", settings.systemName);
}

void LibraryDetach() {
    GiveBackConnections();
    DestroyTransportWindow();
    UnmapAllBlocks();
    if (settings.trace) {
        tprintf("Unloading WinHLLAPI32 DLL\r\n");
        LibraryThreadNotice(0);
    }
}

void LibraryThreadNotice(unsigned reason) {
    if (settings.trace)
        tprintf("DllMain entered. hInst %lx, fdwReason %lx\r\n",
                static_cast<unsigned long>(moduleInstance),
                static_cast<unsigned long>(reason));
}

void LibraryThreadDetach() {
    TransportThreadEnded();
    // A thread that ends without WinHLLAPICleanup: its contexts go as at a
    // clean-up.  The loader lock is held: nothing of this sends or waits.
    while (HLLContext* context = FindContext()) {
        ResetContext(context);
        DeleteContext(context);
    }
}

uintptr_t LibraryInstance() { return moduleInstance; }

}  // namespace hl

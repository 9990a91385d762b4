// ZIZAZOD16: the 16-bit WinHLLAPI library (module name WHLLAPI) that hands
// every call to the 32-bit DUDEVE32 through the kernel's thunk services.
// Each export here is the body of the 16-bit export of the same name.
#pragma once

#include "trace.h"

#include <cstdint>

#include "thunk_services.h"

namespace zz {

// Capability bits.
enum : uint32_t {
    kCapLoadLibrary = 0x01,
    kCapFreeLibrary = 0x02,
    kCapGetProcAddress = 0x04,
    kCapCallProc = 0x08,
    kCapGetVdmPointer = 0x10,
    kCapPreset20 = 0x20,
    kCapWideHwnd = 0x40,   // a window handle passes as 0xFFFF:handle
};

// The library-wide state, one for the system.  The trace flag and path are
// the library's (hl::settings.trace, hl::settings.traceFile), the only two
// settings the forwarder reads.
struct ForwarderState {
    uint16_t instance = 0;
    FarProc loadLibraryEx32W = 0;
    FarProc freeLibrary32W = 0;
    FarProc getProcAddress32W = 0;
    FarProc getVdmPointer32W = 0;
    FarProc callProc32W = 0;
    uint32_t capabilities = 0;
    uint32_t module32 = 0;   // DUDEVE32, 0 when not loaded
};
extern ForwarderState forwarder;

// One forwarding export: the 32-bit entry it looks up, what it passes and
// what a missing entry gives.
struct ForwardedEntry {
    const char* exportName;
    int ordinal;
    const char* entryName;      // looked up in DUDEVE32
    int count;                  // 32-bit parameters passed
    uint32_t mask;              // which of them are far pointers
    uint16_t missingResult;     // result when the entry cannot be used
    const char* missingLine;    // traced then
};
enum ForwardedIndex { kFwdWinHLLAPI, kFwdAsync, kFwdStartup, kFwdCleanup,
                      kFwdCancelAsync, kFwdEntries };
extern const ForwardedEntry kForwardedEntries[kFwdEntries];

// Exports (ordinals 1001-1009, LIBMAIN 2, WEP 1).
uint16_t LIBMAIN(uint16_t hInstance, uint16_t wDataSeg, uint16_t cbHeapSize,
                 FarPtr lpszCmdLine);
uint16_t WEP(int16_t nParam);
void WINHLLAPI(FarPtr lpwFunction, FarPtr lpbyString, FarPtr lpwLength,
               FarPtr lpwReturnCode);
uint16_t WINHLLAPIASYNC(uint16_t hWnd, FarPtr lpwFunction, FarPtr lpbyString,
                        FarPtr lpwLength, FarPtr lpwReturnCode);
uint16_t WINHLLAPISTARTUP(uint16_t wVersion, FarPtr lpData);
uint16_t WINHLLAPICLEANUP();
uint16_t WINHLLAPIISBLOCKING();
FarPtr WINHLLAPISETBLOCKINGHOOK(FarPtr lpBlockFunc);
uint16_t WINHLLAPIUNHOOKBLOCKINGHOOK();
uint16_t WINHLLAPICANCELASYNCREQUEST(uint16_t hAsyncTask, uint16_t wFunction);
uint16_t WINHLLAPICANCELBLOCKINGCALL();

// Internal operations.
uint32_t CallLoadLibraryEx32W(const char* name, uint32_t file, uint32_t flags);
uint32_t CallFreeLibrary32W(uint32_t module);
uint32_t CallGetProcAddress32W(uint32_t module, const char* name);
uint32_t ThunkCallProc32(uint32_t entry, uint32_t mask, int count,
                         const uint32_t* params);
uint32_t ThunkHwnd(uint16_t window);
void ThunkTraceCall(int function, FarPtr data, FarPtr lpLength,
                    FarPtr lpPosition);
void ThunkTraceExit(int function, FarPtr data, FarPtr lpLength,
                    FarPtr lpReturnCode);

// Trace: the library's writer (hllapi/core/trace_write.cpp).
using hl::tprintf;
using hl::TraceWrite;
using hl::FunctionName;
// The word behind a caller's pointer; 0 for a null pointer or one that
// reaches no memory.
uint16_t WordAtOrZero(FarPtr p);

}  // namespace zz

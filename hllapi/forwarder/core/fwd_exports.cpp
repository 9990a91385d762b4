// The WinHLLAPI exports of the forwarder: each forwarded call looks its
// 32-bit entry up anew and calls it with the far pointers converted; the
// blocking-hook entries answer at once.
#include "forwarder.h"
#include "hl_codes.h"
#include "settings.h"

namespace zz {

const ForwardedEntry kForwardedEntries[kFwdEntries] = {
    {"WINHLLAPI", 1001, "WinHLLAPI", 4, 0xF, 0,
     "ZIZAZOD16 - Unable to retrieve lpfnWHLLAPI!\r\n"},
    {"WINHLLAPIASYNC", 1002, "WinHLLAPIAsync32", 5, 0xF, 0,
     "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPIAsync32!\r\n"},
    {"WINHLLAPISTARTUP", 1003, "WinHLLAPIStartup32", 2, 0x1,
     hl::HLLRC_NO_CONTEXT,
     "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPIStartup32!\r\n"},
    {"WINHLLAPICLEANUP", 1004, "WinHLLAPICleanup", 0, 0x0, 0,
     "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPICleanup!\r\n"},
    {"WINHLLAPICANCELASYNCREQUEST", 1008, "WinHLLAPICancelAsyncRequest32", 2,
     0x0, hl::HLLRC_NO_CONTEXT,
     "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPICancelAsyncRequest32!\r\n"},
};

namespace {

// One forwarded call with the entry's parameters.  A missing entry (or no
// CallProc32W to call it with) gives the table's result and, when
// lpReturnCode is given, return code 9.  Far pointers that are null pass
// as null, unconverted.
uint16_t Forward(ForwardedIndex which, const uint32_t* params,
                 FarPtr lpReturnCode) {
    const ForwardedEntry& e = kForwardedEntries[which];
    uint16_t result = e.missingResult;
    GlobalFix16(forwarder.instance);
    uint32_t entry = forwarder.module32
                         ? CallGetProcAddress32W(forwarder.module32,
                                                 e.entryName)
                         : 0;
    if (entry != 0 && (forwarder.capabilities & kCapCallProc)) {
        uint32_t mask = e.mask;
        for (int i = 0; i < e.count; ++i)
            if (params[i] == 0) mask &= ~(1u << (e.count - 1 - i));
        result = static_cast<uint16_t>(
            ThunkCallProc32(entry, mask, e.count, params) & 0xFFFF);
    } else {
        if (hl::settings.trace) tprintf("%s", e.missingLine);
        if (lpReturnCode != 0)
            WriteFarWord(lpReturnCode, hl::HLLRC_SYSTEM_ERROR);
    }
    GlobalUnfix16(forwarder.instance);
    return result;
}

}  // namespace

void WINHLLAPI(FarPtr lpwFunction, FarPtr lpbyString, FarPtr lpwLength,
               FarPtr lpwReturnCode) {
    int function = WordAtOrZero(lpwFunction);
    ThunkTraceCall(function, lpbyString, lpwLength, lpwReturnCode);
    const uint32_t params[] = {lpwFunction, lpbyString, lpwLength,
                               lpwReturnCode};
    Forward(kFwdWinHLLAPI, params, lpwReturnCode);
    ThunkTraceExit(function, lpbyString, lpwLength, lpwReturnCode);
}

uint16_t WINHLLAPIASYNC(uint16_t hWnd, FarPtr lpwFunction, FarPtr lpbyString,
                        FarPtr lpwLength, FarPtr lpwReturnCode) {
    int function = WordAtOrZero(lpwFunction) + 1000;
    ThunkTraceCall(function, lpbyString, lpwLength, lpwReturnCode);
    const uint32_t params[] = {ThunkHwnd(hWnd), lpwFunction, lpbyString,
                               lpwLength, lpwReturnCode};
    uint16_t handle = Forward(kFwdAsync, params, lpwReturnCode);
    ThunkTraceExit(function, lpbyString, lpwLength, lpwReturnCode);
    return handle;
}

uint16_t WINHLLAPISTARTUP(uint16_t wVersion, FarPtr lpData) {
    const uint32_t params[] = {wVersion, lpData};
    return Forward(kFwdStartup, params, 0);
}

uint16_t WINHLLAPICLEANUP() {
    return Forward(kFwdCleanup, nullptr, 0);
}

uint16_t WINHLLAPICANCELASYNCREQUEST(uint16_t hAsyncTask, uint16_t wFunction) {
    const uint32_t params[] = {hAsyncTask, wFunction};
    return Forward(kFwdCancelAsync, params, 0);
}

// The blocking-hook entries stay here: the 32-bit library's waits dispatch
// messages, so a 16-bit hook is never passed on.
uint16_t WINHLLAPIISBLOCKING() { return 0; }
FarPtr WINHLLAPISETBLOCKINGHOOK(FarPtr /*lpBlockFunc*/) { return 0; }
uint16_t WINHLLAPIUNHOOKBLOCKINGHOOK() { return 0; }
uint16_t WINHLLAPICANCELBLOCKINGCALL() { return 0; }

}  // namespace zz

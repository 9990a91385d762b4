// Load and unload of the forwarder, and its calls into the kernel's thunk
// services, each made only when its entry was found at load.
#include <cstring>

#include "forwarder.h"
#include "hl_platform.h"
#include "settings.h"

namespace zz {

ForwarderState forwarder;

namespace {
const char kSection[] = "EHLLAPI.Settings";
const char kSettingsFile[] = "CORVAN.INI";
}  // namespace

uint32_t CallLoadLibraryEx32W(const char* name, uint32_t file,
                              uint32_t flags) {
    // Without the kernel entry this gives 0, the same answer as a failed load, so LIBMAIN needs
    // only its one test of module32.
    if (!(forwarder.capabilities & kCapLoadLibrary)) return 0;
    return LoadLibraryEx32W(forwarder.loadLibraryEx32W, name, file, flags);
}

uint32_t CallFreeLibrary32W(uint32_t module) {
    if (!(forwarder.capabilities & kCapFreeLibrary)) return 0;
    return FreeLibrary32W(forwarder.freeLibrary32W, module);
}

uint32_t CallGetProcAddress32W(uint32_t module, const char* name) {
    // A 0 here looks to Forward like an entry DUDEVE32 lacks, so a kernel without
    // GetProcAddress32W takes the same missing-entry path.
    if (!(forwarder.capabilities & kCapGetProcAddress)) return 0;
    return GetProcAddress32W(forwarder.getProcAddress32W, module, name);
}

uint32_t ThunkCallProc32(uint32_t entry, uint32_t mask, int count,
                         const uint32_t* params) {
    if (!(forwarder.capabilities & kCapCallProc)) return 0;
    return CallProc32W(forwarder.callProc32W, params, count, entry, mask);
}

uint32_t ThunkHwnd(uint16_t window) {
    // Handle 0x1234 becomes 0xFFFF1234; without the bit the window is dropped and 0 is passed. The
    // mask WINHLLAPIASYNC uses leaves this parameter out, so it is not converted as a far pointer.
    if (!(forwarder.capabilities & kCapWideHwnd)) return 0;
    return 0xFFFF0000u | window;
}

uint16_t LIBMAIN(uint16_t hInstance, uint16_t /*wDataSeg*/,
                 uint16_t cbHeapSize, FarPtr /*lpszCmdLine*/) {
    if (cbHeapSize != 0) UnlockData16();
    forwarder.instance = hInstance;

    hl::LibrarySettings& s = hl::settings;
    // The settings are read before the load because the lines traced below about DUDEVE32 depend
    // on the flag and the path.
    s.trace = hl::ReadOnOffSetting(kSection, "Trace", 0, kSettingsFile);
    hl::PlatformProfileString(kSection, "Trace Filename", "C:\\EHLLAPI.TRC",
                              s.traceFile, sizeof s.traceFile, kSettingsFile);
    s.traceFile[sizeof s.traceFile - 1] = '\0';

    struct KernelEntry { const char* name; FarProc* slot; uint32_t bit; };
    const KernelEntry entries[] = {
        {"LoadLibraryEx32W", &forwarder.loadLibraryEx32W, kCapLoadLibrary},
        {"FreeLibrary32W", &forwarder.freeLibrary32W, kCapFreeLibrary},
        {"GetProcAddress32W", &forwarder.getProcAddress32W,
         kCapGetProcAddress},
        {"GetVDMPointer32W", &forwarder.getVdmPointer32W, kCapGetVdmPointer},
        {"CallProc32W", &forwarder.callProc32W, kCapCallProc},
    };
    // A plain assignment, so bits from an earlier load do not linger. The two preset bits depend
    // on no kernel entry; with all five entries found the value ends as 0x7F.
    forwarder.capabilities = kCapWideHwnd | kCapPreset20;
    uint16_t kernel = GetModuleHandle16("KERNEL");
    for (const KernelEntry& e : entries) {
        *e.slot = kernel ? GetProcAddress16(kernel, e.name) : 0;
        if (*e.slot) forwarder.capabilities |= e.bit;
    }

    // Must follow the loop: CallLoadLibraryEx32W tests the bit set there and uses the stored
    // entry.
    forwarder.module32 = CallLoadLibraryEx32W("DUDEVE32.DLL", 0, 0);
    if (hl::settings.trace) {
        if (forwarder.module32 == 0)
            tprintf("ZIZAZOD16 - Unable to load DUDEVE32.DLL\r\n");
        else
            tprintf("ZIZAZOD16 - Loaded DUDEVE32.DLL - hInst32: %lx, "
                    "CapBits %lx\r\n",
                    static_cast<unsigned long>(forwarder.module32),
                    static_cast<unsigned long>(forwarder.capabilities));
    }
    // Success is reported even when DUDEVE32 did not load; forwarded calls then give their
    // missing-entry results.
    return 1;
}

uint16_t WEP(int16_t /*nParam*/) {
    if (forwarder.module32 != 0) {
        CallFreeLibrary32W(forwarder.module32);
        // Cleared so that a second WEP frees nothing and a later Forward skips the lookup.
        forwarder.module32 = 0;
    }
    if (hl::settings.trace) tprintf("ZIZAZOD16 - Unloading DLL\r\n");
    return 1;
}

}  // namespace zz

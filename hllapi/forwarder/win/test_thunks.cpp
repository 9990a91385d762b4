/*
 * Implements the thunk services in a 32-bit process, so that the forwarder can call the real
 * library without a 16-bit kernel. GetProcAddress16 hands out entry values, and the services that
 * take one pass it to Handed, which counts and refuses a wrong one before the Windows loader or
 * the library is reached. CallProc32W turns simulated far pointers into flat ones and then calls
 * the procedure. The switches in setup decide what seems to be missing, and record collects the
 * counts and the last call's parameters.
 */
#include "test_thunks.h"

#include <windows.h>

#include <cstring>

#include "hl_platform.h"
#include "thunk_services.h"

namespace zzwin {

Setup setup;
Record record;
uint16_t instance = 0;

namespace {

// True when entry is what GetProcAddress16 handed out for name.
bool Handed(zz::FarProc entry, const char* name) {
    // The value is worked out from the name alone, so it could match even for an entry that setup
    // leaves out; the switches have to be tested as well.
    if (entry != 0 && entry == zztest::KernelEntryValue(name) &&
        !setup.kernelAbsent &&
        !setup.missingKernelEntries.count(name))
        return true;
    ++record.badKernelEntry;
    return false;
}

typedef uint32_t(__stdcall* Proc0)();
typedef uint32_t(__stdcall* Proc1)(uintptr_t);
typedef uint32_t(__stdcall* Proc2)(uintptr_t, uintptr_t);
typedef uint32_t(__stdcall* Proc3)(uintptr_t, uintptr_t, uintptr_t);
typedef uint32_t(__stdcall* Proc4)(uintptr_t, uintptr_t, uintptr_t,
                                   uintptr_t);
typedef uint32_t(__stdcall* Proc5)(uintptr_t, uintptr_t, uintptr_t,
                                   uintptr_t, uintptr_t);

}  // namespace
}  // namespace zzwin

namespace zz {

using zzwin::record;
using zzwin::setup;

uint16_t GetModuleHandle16(const char* name) {
    return !setup.kernelAbsent && std::strcmp(name, "KERNEL") == 0
               ? zztest::kKernelModule
               : 0;
}

FarProc GetProcAddress16(uint16_t module, const char* name) {
    if (module != zztest::kKernelModule ||
        setup.missingKernelEntries.count(name))
        return 0;
    return zztest::KernelEntryValue(name);
}

uint32_t LoadLibraryEx32W(FarProc entry, const char* name, uint32_t file,
                          uint32_t flags) {
    if (!zzwin::Handed(entry, "LoadLibraryEx32W") || setup.libraryAbsent)
        return 0;
    return reinterpret_cast<uint32_t>(LoadLibraryExA(
        name, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(file)), flags));
}

uint32_t FreeLibrary32W(FarProc entry, uint32_t module) {
    if (!zzwin::Handed(entry, "FreeLibrary32W")) return 0;
    return FreeLibrary(reinterpret_cast<HMODULE>(module)) ? 1 : 0;
}

uint32_t GetProcAddress32W(FarProc entry, uint32_t module, const char* name) {
    if (!zzwin::Handed(entry, "GetProcAddress32W")) return 0;
    return reinterpret_cast<uint32_t>(
        GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}

uint32_t CallProc32W(FarProc entry, const uint32_t* params, int count,
                     uint32_t proc32, uint32_t mask) {
    if (!zzwin::Handed(entry, "CallProc32W") || proc32 == 0 || count < 0 ||
        count > 5)
        return 0;
    // Recorded before the conversion, so the raw far pointers are kept even when the conversion
    // fails and nothing is called.
    record.lastRaw.assign(params, params + count);
    record.lastMask = mask;
    uintptr_t a[5] = {0, 0, 0, 0, 0};
    if (!zztest::ConvertParameters(zztest::memory, params, count, mask, a,
                                   &record.conversion))
        return 0;
    // A __stdcall procedure removes its own arguments from the stack, so the type used must have
    // exactly count parameters. A startup call with two parameters goes through Proc2.
    switch (count) {
    case 0: return reinterpret_cast<zzwin::Proc0>(proc32)();
    case 1: return reinterpret_cast<zzwin::Proc1>(proc32)(a[0]);
    case 2: return reinterpret_cast<zzwin::Proc2>(proc32)(a[0], a[1]);
    case 3: return reinterpret_cast<zzwin::Proc3>(proc32)(a[0], a[1], a[2]);
    case 4:
        return reinterpret_cast<zzwin::Proc4>(proc32)(a[0], a[1], a[2], a[3]);
    default:
        return reinterpret_cast<zzwin::Proc5>(proc32)(a[0], a[1], a[2], a[3],
                                                      a[4]);
    }
}

void GlobalFix16(uint16_t handle) {
    if (handle != zzwin::instance) ++record.badFixHandle;
    ++record.fixes;
    // A maxDepth above 1 means that a second fix came before the first was undone.
    if (++record.depth > record.maxDepth) record.maxDepth = record.depth;
}

void GlobalUnfix16(uint16_t handle) {
    if (handle != zzwin::instance) ++record.badFixHandle;
    ++record.unfixes;
    --record.depth;
}

void UnlockData16() {}

}  // namespace zz

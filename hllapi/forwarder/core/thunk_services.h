// What the forwarder asks of the 16-bit kernel.  The 16-bit library takes
// these from KERNEL directly; here they sit behind one small interface so
// the forwarding logic runs over a recording fake (native tests) or over a
// 32-bit test implementation on the real DUDEVE32 (Wine tests).
//
// The settings file, the clock, the trace file and the fatal exit are the
// library's own platform calls (hl_platform.h: PlatformProfileString,
// PlatformTimeOfDay, PlatformAppendFile, PlatformFatalExit), as the
// forwarder shares the library's settings and trace code.
//
// 16-bit values: a far pointer is selector:offset in one 32-bit word, 0 is
// the null pointer.  A FarProc is an entry found by name, 0 when not found.
#pragma once

#include <cstdint>

namespace zz {

using FarPtr = uint32_t;
using FarProc = uint32_t;

// ---- the kernel's module services ----
uint16_t GetModuleHandle16(const char* moduleName);
FarProc GetProcAddress16(uint16_t module, const char* entryName);

// ---- the generic thunk services, called through the entry found ----
// LoadLibraryEx32W(name, file, flags): 32-bit module handle or 0.
uint32_t LoadLibraryEx32W(FarProc entry, const char* name, uint32_t file,
                          uint32_t flags);
uint32_t FreeLibrary32W(FarProc entry, uint32_t module);
// GetProcAddress32W(module, name): 32-bit entry address or 0.
uint32_t GetProcAddress32W(FarProc entry, uint32_t module, const char* name);
// CallProc32W: params holds the count 32-bit parameters in the order they
// are pushed; bit 0 of mask stands for the last of them, bit 1 for the one
// before, and so on: those are far pointers the kernel turns into flat ones.
// Returns the 32-bit result of proc32.
uint32_t CallProc32W(FarProc entry, const uint32_t* params, int count,
                     uint32_t proc32, uint32_t mask);

// ---- memory ----
void GlobalFix16(uint16_t handle);
void GlobalUnfix16(uint16_t handle);
void UnlockData16();
// Words behind the caller's far pointers (a plain dereference in the
// 16-bit library).  False when the pointer does not reach memory.
bool ReadFarWord(FarPtr p, uint16_t* value);
bool WriteFarWord(FarPtr p, uint16_t value);

}  // namespace zz

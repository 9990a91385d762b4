// The library's entries as the Windows exports call them.  Kept free of the
// core's other headers so that the export file can include the public
// header beside it.
#pragma once

#include <cstdint>

namespace hl {

// Load and unload of the library, and the thread notices.
void LibraryAttach(uintptr_t instance);
void LibraryDetach();
void LibraryThreadNotice(unsigned reason);
// The end of a thread: its contexts are reset and freed as by a clean-up.
void LibraryThreadDetach();
uintptr_t LibraryInstance();

// WinHLLAPI: the four caller pointers, any of which may be null.
void WinHLLAPICall(uint16_t* lpwFunction, uint8_t* lpbyString,
                   uint16_t* lpwLength, uint16_t* lpwReturnCode);
// WinHLLAPIStartup: fills the start-up record (version word, then the
// description) when it is not null; 0 or 0xF003.
int StartupCall(uint16_t version, uint8_t* hllData);
// WinHLLAPICleanup: true, or false without a context.
bool CleanupCall();
// The blocking-hook entries.
void* SetBlockingHookCall(void* hook);
bool UnhookBlockingHookCall();

}  // namespace hl

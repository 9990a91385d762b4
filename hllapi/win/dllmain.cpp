// The DLL entry: process and thread attach and detach.
#include <windows.h>

#include "dispatch.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        hl::LibraryAttach(reinterpret_cast<uintptr_t>(instance));
        break;
    case DLL_PROCESS_DETACH:
        hl::LibraryDetach();
        break;
    case DLL_THREAD_DETACH:
        hl::LibraryThreadNotice(reason);
        hl::LibraryThreadDetach();
        break;
    default:
        hl::LibraryThreadNotice(reason);
        break;
    }
    return TRUE;
}

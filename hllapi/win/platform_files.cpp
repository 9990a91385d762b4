// The platform services of the trace and the settings on Windows: the
// time of day, the profile, appending to a file, the fatal exit.  The
// library and the forwarder's test program both use these.
#include <windows.h>

#include "hl_platform.h"

namespace hl {

void PlatformTimeOfDay(int* hours, int* minutes, int* seconds) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    *hours = now.wHour;
    *minutes = now.wMinute;
    *seconds = now.wSecond;
}

void PlatformFatalExit(const char* text) {
    FatalAppExitA(0, text);
    ExitProcess(1);
}

int PlatformProfileString(const char* section, const char* key,
                          const char* fallback, char* out, int size,
                          const char* file) {
    if (!out || size <= 0) return 0;
    return static_cast<int>(
        GetPrivateProfileStringA(section, key, fallback, out, size, file));
}

int PlatformAppendFile(const char* path, const char* bytes, int length) {
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
    return ok ? static_cast<int>(written) : -1;
}

}  // namespace hl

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

// The file is shared for writing, so the callers of several processes can
// trace to one file at once.  They take turns through a lock on one byte
// far past any end of file (the lock goes with the handle, so a caller that
// dies frees it): seek to the end and write the line whole.  A program that
// holds the file without sharing it (an editor, say) is waited for briefly
// before the line is dropped.
int PlatformAppendFile(const char* path, const char* bytes, int length) {
    const DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const int kTries = 50;   // about 50 ms in all
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int i = 0; i < kTries; ++i) {
        file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION)
            break;
        Sleep(1);
    }
    if (file == INVALID_HANDLE_VALUE) return -1;
    OVERLAPPED turn = {};
    turn.OffsetHigh = 0x7FFFFFFF;
    const bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn) != 0;
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr);
    if (locked) UnlockFileEx(file, 0, 1, 0, &turn);
    CloseHandle(file);
    return ok ? static_cast<int>(written) : -1;
}

}  // namespace hl

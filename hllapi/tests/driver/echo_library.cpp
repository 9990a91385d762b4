// calldrv_echo.dll: a stand-in library for the call driver's own test.
// WinHLLAPI answers the function number as the return code (9999 for a
// null data pointer), flips bit 0x20 of the first `length` data bytes and
// adds 1 to the length word.  WinHLLAPIStartup stores the requested version
// and "echo", and returns the number of start-ups not yet cleaned up before
// this one.
#include <windows.h>

static volatile LONG g_live;

extern "C" __declspec(dllexport) int WINAPI WinHLLAPIStartup(WORD version, void* data) {
  BYTE* d = (BYTE*)data;
  d[0] = (BYTE)version;
  d[1] = (BYTE)(version >> 8);
  lstrcpyA((char*)d + 2, "echo");
  return InterlockedIncrement(&g_live) - 1;
}

extern "C" __declspec(dllexport) void WINAPI WinHLLAPI(WORD* function, BYTE* data,
                                                        WORD* length, WORD* rc) {
  if (!data) {
    *rc = 9999;
    return;
  }
  for (WORD i = 0; i < *length; ++i) data[i] ^= 0x20;
  *rc = *function;
  *length = (WORD)(*length + 1);
}

extern "C" __declspec(dllexport) BOOL WINAPI WinHLLAPICleanup(void) {
  InterlockedDecrement(&g_live);
  return TRUE;
}

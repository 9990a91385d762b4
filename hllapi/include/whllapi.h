/* WinHLLAPI 1.1 for callers of DUDEVE32.DLL: the entry points, the
   start-up record, function numbers and return codes. */
#ifndef WHLLAPI_H
#define WHLLAPI_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Lets C and C++ programs bind to the library through WINAPI entries with C linkage. A caller
   hands WinHLLAPIStartup a WHLLAPIDATA record, makes its requests through WinHLLAPI or the
   asynchronous entries, and ends with WinHLLAPICleanup. A request travels as pointers to the
   function, length and return-code words and to the data, so an answer can come back in the same
   variables. The numbers below select the request in the first word and name the results in the
   last. */
#define WHLLDESCRIPTION_LEN 127

/* The record takes 130 bytes: the version word at offset 0 and 128 characters from offset 2, with
   no padding. A caller that lays it out by hand relies on these offsets, so order and sizes must
   stay. */
typedef struct tagWHLLAPIDATA {
    WORD wVersion;
    char szDescription[WHLLDESCRIPTION_LEN + 1];
} WHLLAPIDATA, *PWHLLAPIDATA, FAR *LPWHLLAPIDATA;

/* The caller's blocking hook: TRUE goes on waiting, FALSE aborts. */
typedef BOOL (WINAPI *WHLLAPIBLOCKINGHOOK)(void);

/* Synchronous and start-up entries. */
void WINAPI WinHLLAPI(LPWORD lpwFunction, LPBYTE lpbyString,
                      LPWORD lpwLength, LPWORD lpwReturnCode);
int WINAPI WinHLLAPIStartup(WORD wVersionRequired, LPWHLLAPIDATA lpData);
int WINAPI WinHLLAPIStartup32(DWORD dwVersionRequired, LPWHLLAPIDATA lpData);
BOOL WINAPI WinHLLAPICleanup(void);

/* Asynchronous entries: the completion arrives as the registered message
   "WinHLLAPIAsync" (or "WinHLLAPIAsyncFileTransfer") posted to hWnd. */
HANDLE WINAPI WinHLLAPIAsync(HWND hWnd, LPWORD lpwFunction,
                             LPBYTE lpbyString, LPWORD lpwLength,
                             LPWORD lpwReturnCode);
HANDLE WINAPI WinHLLAPIAsync32(HWND hWnd, LPWORD lpwFunction,
                               LPBYTE lpbyString, LPWORD lpwLength,
                               LPWORD lpwReturnCode);
int WINAPI WinHLLAPICancelAsyncRequest(HANDLE hAsyncTask, WORD wFunction);
/* Differs from the form above just in the width of the function number, a DWORD instead of a WORD. */
int WINAPI WinHLLAPICancelAsyncRequest32(HANDLE hAsyncTask, DWORD dwFunction);

/* Blocking hook entries. */
BOOL WINAPI WinHLLAPIIsBlocking(void);
int WINAPI WinHLLAPICancelBlockingCall(void);
FARPROC WINAPI WinHLLAPISetBlockingHook(FARPROC lpBlockFunc);
BOOL WINAPI WinHLLAPIUnhookBlockingHook(void);

#define WHLLAPI_VERSION 0x0101

/* Function numbers. */
#define HLL_OEM_FUNCTION                0
#define HLL_CONNECT_PS                  1
#define HLL_DISCONNECT_PS               2
#define HLL_SEND_KEY                    3
#define HLL_WAIT                        4
#define HLL_COPY_PS                     5
#define HLL_SEARCH_PS                   6
#define HLL_QUERY_CURSOR                7
#define HLL_COPY_PS_TO_STRING           8
#define HLL_SET_SESSION                 9
#define HLL_QUERY_SESSIONS              10
#define HLL_RESERVE                     11
#define HLL_RELEASE                     12
#define HLL_COPY_OIA                    13
#define HLL_QUERY_FIELD_ATTRIBUTE       14
#define HLL_COPY_STRING_TO_PS           15
#define HLL_PAUSE                       18
#define HLL_QUERY_SYSTEM                20
#define HLL_RESET_SYSTEM                21
#define HLL_QUERY_SESSION_STATUS        22
#define HLL_START_HOST_NOTIFY           23
#define HLL_QUERY_HOST_UPDATE           24
#define HLL_STOP_HOST_NOTIFY            25
#define HLL_SEARCH_FIELD                30
#define HLL_FIND_FIELD_POSITION         31
#define HLL_FIND_FIELD_LENGTH           32
#define HLL_COPY_STRING_TO_FIELD        33
#define HLL_COPY_FIELD_TO_STRING        34
#define HLL_SET_CURSOR                  40
#define HLL_START_CLOSE_INTERCEPT       41
#define HLL_QUERY_CLOSE_INTERCEPT       42
#define HLL_STOP_CLOSE_INTERCEPT        43
#define HLL_START_KEY_INTERCEPT         50
#define HLL_GET_KEY                     51
#define HLL_POST_INTERCEPT_STATUS       52
#define HLL_STOP_INTERCEPT              53
#define HLL_SEND_FILE                   90
#define HLL_RECEIVE_FILE                91
#define HLL_CONVERT_POSITION            99
#define HLL_CONNECT_PM_SERVICES         101
#define HLL_DISCONNECT_PM_SERVICES      102
#define HLL_QUERY_PM_WINDOW_COORDINATES 103
#define HLL_PM_WINDOW_STATUS            104
#define HLL_CHANGE_PS_WINDOW_NAME       105
#define HLL_CLOSE_SESSION               201

/* Data-string sizes of the functions with a fixed layout: the library
   reads (and Get Key writes) these bytes whatever the length word says,
   so the caller's string must hold them. */
#define HLL_START_HOST_NOTIFY_LEN     2  /* letter, 'P', 'O' or 'B' */
#define HLL_START_KEY_INTERCEPT_LEN   2  /* letter, 'D' or 'L' */
#define HLL_GET_KEY_LEN               8  /* letter; bytes 1-7 cleared, then the key */
#define HLL_POST_INTERCEPT_STATUS_LEN 2  /* letter, 'A' or 'R' */

/* Return codes. */
#define HLLRC_OK                   0
#define HLLRC_NOT_CONNECTED        1
#define HLLRC_PARAMETER_ERROR      2
#define HLLRC_INHIBITED            5
#define HLLRC_TRUNCATED            6
#define HLLRC_BAD_POSITION         7
#define HLLRC_NOT_STARTED          8
#define HLLRC_SYSTEM_ERROR         9
#define HLLRC_UNAVAILABLE          11
#define HLLRC_SESSION_STOPPED      12
#define HLLRC_UNDEFINED_KEY        20
#define HLLRC_OIA_UPDATED          21
#define HLLRC_PS_UPDATED           22
#define HLLRC_BOTH_UPDATED         23
#define HLLRC_NOT_FOUND            24
#define HLLRC_NO_KEYSTROKES        25
#define HLLRC_HOST_EVENT           26
#define HLLRC_FIELD_LENGTH_ZERO    28
#define HLLRC_VT_NOT_UPDATED       101
#define HLLRC_VT_UPDATED           102
#define HLLRC_UNKNOWN_FUNCTION     301
#define HLLRC_PC_FILE_UNREADABLE   302
#define HLLRC_PC_FILE_UNWRITABLE   305
#define HLLRC_CONVERT_NO_SESSION   9998
#define HLLRC_CONVERT_BAD_VALUE    9999
#define HLLRC_NO_SUCH_REQUEST      0xF000
#define HLLRC_BAD_REQUEST          0xF001
#define HLLRC_NO_CONTEXT           0xF003

#ifdef __cplusplus
}
#endif

#endif /* WHLLAPI_H */

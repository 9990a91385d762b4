// Function numbers, return codes and table sizes of the WinHLLAPI library.
#pragma once

#include <cstdint>

namespace hl {

// The contexts array has this size; one caller more finds no free slot and CreateContext gives
// null.
constexpr int kContextSlots = 10;   // callers with a context at one time
// Sizes sessionEntries and both per-session arrays in HLLContext, so an index must be checked
// against it before use; letter C is index 2.
constexpr int kSessions = 26;       // session indexes 0 to 25 (A to Z)
constexpr int kMaxCells = 3564;     // the largest screen model, 27 x 132
constexpr uint16_t kLibraryVersion = 0x0101;

// Return codes.
enum ReturnCode : int {
    // Must stay zero: handlers pass a failure on with "if (int code = ...) return code", which
    // takes any other value as an error.
    HLLRC_OK = 0,
    HLLRC_NOT_CONNECTED = 1,
    HLLRC_PARAMETER_ERROR = 2,
    HLLRC_INHIBITED = 5,
    HLLRC_TRUNCATED = 6,
    HLLRC_BAD_POSITION = 7,
    // The answer of query, stop and get functions when the notification or intercept they need is
    // not active.
    HLLRC_NOT_STARTED = 8,
    HLLRC_SYSTEM_ERROR = 9,
    HLLRC_UNAVAILABLE = 11,
    HLLRC_SESSION_STOPPED = 12,
    HLLRC_UNDEFINED_KEY = 20,
    HLLRC_OIA_UPDATED = 21,
    HLLRC_PS_UPDATED = 22,
    HLLRC_BOTH_UPDATED = 23,
    HLLRC_NOT_FOUND = 24,
    HLLRC_NO_KEYSTROKES = 25,
    HLLRC_HOST_EVENT = 26,
    HLLRC_FIELD_LENGTH_ZERO = 28,
    // This and 102 replace codes 0 and 21 to 23 when the session's iBlockMode is zero.
    HLLRC_VT_NOT_UPDATED = 101,
    HLLRC_VT_UPDATED = 102,
    HLLRC_UNKNOWN_FUNCTION = 301,
    HLLRC_PC_FILE_UNREADABLE = 302,
    HLLRC_PC_FILE_UNWRITABLE = 305,
    HLLRC_CONVERT_NO_SESSION = 9998,
    HLLRC_CONVERT_BAD_VALUE = 9999,
    // Codes travel in a 16-bit word, so a new one must not exceed 0xFFFF.
    HLLRC_NO_SUCH_REQUEST = 0xF000,
    HLLRC_BAD_REQUEST = 0xF001,
    HLLRC_NO_CONTEXT = 0xF003,
};

// Function numbers.
enum FunctionNumber : uint16_t {
    HLL_OEM_FUNCTION = 0,
    HLL_CONNECT_PS = 1,
    HLL_DISCONNECT_PS = 2,
    HLL_SEND_KEY = 3,
    HLL_WAIT = 4,
    HLL_COPY_PS = 5,
    HLL_SEARCH_PS = 6,
    HLL_QUERY_CURSOR = 7,
    HLL_COPY_PS_TO_STRING = 8,
    HLL_SET_SESSION = 9,
    HLL_QUERY_SESSIONS = 10,
    HLL_RESERVE = 11,
    HLL_RELEASE = 12,
    HLL_COPY_OIA = 13,
    HLL_QUERY_FIELD_ATTRIBUTE = 14,
    HLL_COPY_STRING_TO_PS = 15,
    HLL_PAUSE = 18,
    HLL_QUERY_SYSTEM = 20,
    HLL_RESET_SYSTEM = 21,
    HLL_QUERY_SESSION_STATUS = 22,
    // Also the number under which both starting and stopping host notification free a pending
    // asynchronous request.
    HLL_START_HOST_NOTIFY = 23,
    HLL_QUERY_HOST_UPDATE = 24,
    HLL_STOP_HOST_NOTIFY = 25,
    HLL_SEARCH_FIELD = 30,
    HLL_FIND_FIELD_POSITION = 31,
    HLL_FIND_FIELD_LENGTH = 32,
    HLL_COPY_STRING_TO_FIELD = 33,
    HLL_COPY_FIELD_TO_STRING = 34,
    HLL_SET_CURSOR = 40,
    HLL_START_CLOSE_INTERCEPT = 41,
    HLL_QUERY_CLOSE_INTERCEPT = 42,
    HLL_STOP_CLOSE_INTERCEPT = 43,
    HLL_START_KEY_INTERCEPT = 50,
    HLL_GET_KEY = 51,
    HLL_POST_INTERCEPT_STATUS = 52,
    HLL_STOP_INTERCEPT = 53,
    HLL_SEND_FILE = 90,
    HLL_RECEIVE_FILE = 91,
    HLL_CONVERT_POSITION = 99,
    HLL_CONNECT_PM_SERVICES = 101,
    HLL_DISCONNECT_PM_SERVICES = 102,
    HLL_QUERY_PM_WINDOW_COORDINATES = 103,
    HLL_PM_WINDOW_STATUS = 104,
    HLL_CHANGE_PS_WINDOW_NAME = 105,
    // The highest number: with kAsyncFunctionOffset added it traces as 1201, and the offset keeps
    // such numbers clear of the synchronous ones.
    HLL_CLOSE_SESSION = 201,
};

// Asynchronous entries trace function number + this.
constexpr int kAsyncFunctionOffset = 1000;

// Session-parameter bits of HLLContext::dwParmFlags that the frame reads.
constexpr uint32_t kParmStrEot = 0x0001;
constexpr uint32_t kParmIPause = 0x0010;

// Wait modes.
enum WaitMode : int32_t { kWaitTimed = 1, kWaitLong = 2, kWaitNone = 3 };

}  // namespace hl

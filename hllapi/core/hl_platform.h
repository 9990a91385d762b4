// What the portable library core asks of the platform.  The Windows shell
// (hllapi/win/) implements these; the native tests and the fuzz targets
// link a recording fake instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hl {

using WindowHandle = uintptr_t;   // an HWND; 0 is none

// One opened named file mapping and its view.
struct SharedMapping {
    uint8_t* view = nullptr;   // null: nothing mapped
    size_t size = 0;           // the view's real (queried) size
    uintptr_t handle = 0;      // the mapping handle
};

// The numbers of the registered window messages (0: not registered).
struct RegisteredMessages {
    unsigned sessionStart = 0;      // "XM_SESSIONSTART"
    unsigned sessionClose = 0;      // "XM_SESSIONCLOSE"
    unsigned systemClose = 0;       // "XM_SYSTEMCLOSE"
    unsigned async = 0;             // "WinHLLAPIAsync"
    unsigned asyncTransfer = 0;     // "WinHLLAPIAsyncFileTransfer"
};

// ---- process, clock ----
uint32_t PlatformThreadId();
// Milliseconds from a monotonic clock; waits compare differences.
uint32_t PlatformTickCount();
// The local time of day.
void PlatformTimeOfDay(int* hours, int* minutes, int* seconds);
// Ends the process at once with this text (the fatal application exit).
[[noreturn]] void PlatformFatalExit(const char* text);

// ---- settings file ----
// A private profile string: the key's text, or `fallback` when the key is
// missing; at most size - 1 characters and a NUL.  Returns the length.
int PlatformProfileString(const char* section, const char* key,
                          const char* fallback, char* out, int size,
                          const char* file);

// ---- trace file ----
// Opens (or creates) the file, appends the bytes at its end and closes it.
// Returns the count written, or -1 when the line is dropped.
int PlatformAppendFile(const char* path, const char* bytes, int length);

// ---- the emulator ----
// Whether a global atom of this name exists.
bool PlatformAtomExists(const char* name);
// A top-level window of this class and title, or 0.
WindowHandle PlatformFindWindow(const char* className, const char* title);
// Opens the named mapping for reading and writing and maps all of it;
// false (and nothing held) when either fails.
bool PlatformOpenMapping(const char* name, SharedMapping* out);
// Unmaps the view and closes the handle; clears *mapping.
void PlatformCloseMapping(SharedMapping* mapping);
// Sends and waits for the reply (with a time-out); false when the send
// failed: the window is gone, or its thread hangs or does not answer.
bool PlatformSendMessage(WindowHandle window, unsigned message, uintptr_t wParam,
                         intptr_t lParam, intptr_t* reply);
// Whether the window still exists.
bool PlatformWindowExists(WindowHandle window);
bool PlatformPostMessage(WindowHandle window, unsigned message,
                         uintptr_t wParam, intptr_t lParam);

// ---- the caller's thread ----
// Calls the caller's blocking hook; its BOOL result.
int PlatformCallBlockingHook(void* hook);
// Dispatches the thread's pending messages (peek, remove, translate,
// dispatch).  Returns 1 when WM_QUIT is next (it is left in the queue),
// 0 when the queue is empty.
int PlatformPumpMessages();
// Waits at most this long for a message to arrive (no CPU spin).
void PlatformWaitForMessage(uint32_t milliseconds);

// ---- the transport window ----
// Registers the class, creates the hidden window and registers the
// messages into *messages.  0, 1 class, 2 window, 3 registration failed.
int PlatformCreateTransportWindow(RegisteredMessages* messages);
void PlatformDestroyTransportWindow();
// Timers of the transport window (asynchronous requests).
bool PlatformSetTimer(unsigned id, unsigned milliseconds);
void PlatformKillTimer(unsigned id);

// ---- session windows (window services, the repaint after a write) ----
// Added for the session and window-service handlers.  A table of routines
// rather than plain functions, so that builds without windows (the native
// fakes, the fuzz targets) need not supply them: the Windows shell fills
// it when the library loads (hllapi/win/window_services.cpp), and an
// entry left empty does nothing.
struct WindowRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
enum class ShowHow : uint8_t { Normal, Minimize, Maximize, Restore, Hide, Show };
enum : int {
    kWindowVisible = 0x01,
    kWindowActive = 0x02,
    kWindowIconic = 0x04,
    kWindowZoomed = 0x08,
};
constexpr unsigned kMessageClose = 0x0010;   // WM_CLOSE
struct PlatformWindowOps {
    // The rectangle in screen coordinates; false when there is none.
    bool (*rect)(WindowHandle window, WindowRect* rect) = nullptr;
    void (*show)(WindowHandle window, ShowHow how) = nullptr;
    // Size or move only, keeping the Z order.
    void (*size)(WindowHandle window, int width, int height) = nullptr;
    void (*move)(WindowHandle window, int x, int y) = nullptr;
    void (*focus)(WindowHandle window) = nullptr;
    // kWindowVisible, kWindowActive, kWindowIconic, kWindowZoomed bits.
    int (*state)(WindowHandle window) = nullptr;
    void (*setTitle)(WindowHandle window, const char* title) = nullptr;
    // Invalidates the whole client area without erasing it.
    void (*repaint)(WindowHandle window) = nullptr;
};
extern PlatformWindowOps platformWindows;

inline bool PlatformWindowRect(WindowHandle w, WindowRect* r) {
    return platformWindows.rect && platformWindows.rect(w, r);
}
inline void PlatformShowWindow(WindowHandle w, ShowHow how) {
    if (platformWindows.show) platformWindows.show(w, how);
}
inline void PlatformSizeWindow(WindowHandle w, int width, int height) {
    if (platformWindows.size) platformWindows.size(w, width, height);
}
inline void PlatformMoveWindow(WindowHandle w, int x, int y) {
    if (platformWindows.move) platformWindows.move(w, x, y);
}
inline void PlatformFocusWindow(WindowHandle w) {
    if (platformWindows.focus) platformWindows.focus(w);
}
inline int PlatformWindowState(WindowHandle w) {
    return platformWindows.state ? platformWindows.state(w) : 0;
}
inline void PlatformSetWindowTitle(WindowHandle w, const char* title) {
    if (platformWindows.setTitle) platformWindows.setTitle(w, title);
}
inline void PlatformRepaintWindow(WindowHandle w) {
    if (platformWindows.repaint) platformWindows.repaint(w);
}

// ---- automatic start, file access, the beep and the wait clock ----
// Added for the automatic session start, the file transfer and the
// asynchronous requests.  A table like the window routines above: the
// Windows shell fills it at load (hllapi/win/start_services.cpp); in the
// native builds an empty entry fails (DDE, program start) or answers
// "readable and writable" (file access).
enum class FileAccess : uint8_t { Ok, Missing, Denied, Other };
struct PlatformStartOps {
    // The DDE client: 0 success, 1 failure (each traces its own error).
    int (*ddeInit)() = nullptr;
    void (*ddeUninit)() = nullptr;
    int (*ddeConnect)(const char* service, const char* topic) = nullptr;
    void (*ddeDisconnect)() = nullptr;
    int (*ddeExecute)(const uint8_t* bytes, int length) = nullptr;
    // Runs `program` (one path, quoted when the process is made) with the
    // arguments, shown minimized; false when it could not be started.
    bool (*runMinimized)(const char* program, const char* arguments) = nullptr;
    // Whether the file can be opened for reading (or writing).
    FileAccess (*fileAccess)(const char* path, bool forWriting) = nullptr;
    void (*beep)() = nullptr;
    // The wait clock runs this many times faster than real time (tests;
    // 0 or 1: real time).  Read once at load.
    unsigned clockScale = 1;
};
extern PlatformStartOps platformStart;

}  // namespace hl

// What the portable tester core calls on that the platform provides.
// The program's win/ layer implements these on Windows over DUDEVE32 and
// the main window; the native tests link a recording fake instead.
#pragma once

#include <cstdint>

namespace tester {

// ---- the WinHLLAPI library ----
// WinHLLAPI with the four values of a call block.
void PlatformWinHLLAPI(uint16_t* function, uint8_t* data, uint16_t* length,
                       uint16_t* position);
// WinHLLAPIAsync with the main window as the window to notify; returns
// the request handle.
uint32_t PlatformWinHLLAPIAsync(uint16_t* function, uint8_t* data,
                                uint16_t* length, uint16_t* position);

// ---- the main window ----
// Append one line to the log list (it then scrolls to it and nothing is
// selected).
void LogAppendLine(const char* text);
// Enable (non-zero) or gray one item of the main window's menu.
void EnableMenuId(int id, int enable);
// End the program at once with this text (the fatal application exit).
[[noreturn]] void FatalProgramExit(const char* text);

// ---- the clock ----
// The system's millisecond tick count.
uint32_t TickCount();

}  // namespace tester

// The log list and everything the core asks of the platform: the library
// calls, appending lines, the menu items, the fatal exit and the clock;
// copying the log to the clipboard or a file.
#include <cstdlib>
#include <cstring>

#include "tester.h"
#include "tester_platform.h"
#include "tester_win.h"
#include "whllapi.h"

namespace tester {

// Connects the portable core to Windows and owns the log list's contents. Library calls pass
// straight through to WinHLLAPI, while LogAppendLine adds text to the list box that the window
// creates at WM_CREATE. CopyLogLines reads those lines back and sends them to the clipboard or a
// file, with SaveLogDialog supplying the path. The functions rely on the globals mainWindow and
// logList, so the window must exist before they are of use.
void PlatformWinHLLAPI(uint16_t* function, uint8_t* data, uint16_t* length,
                       uint16_t* position) {
    WinHLLAPI(function, data, length, position);
}

// Completion is posted to mainWindow, where the window procedure handles the registered message.
// The returned task handle is narrowed to 32 bits for the core, which sees no Windows types.
uint32_t PlatformWinHLLAPIAsync(uint16_t* function, uint8_t* data,
                                uint16_t* length, uint16_t* position) {
    HANDLE handle = WinHLLAPIAsync(mainWindow, function, data, length, position);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

void StartLibrary() {
    WHLLAPIDATA record;
    // Zeroed first, so the version and description passed on below are defined even if startup
    // fails without filling the record.
    std::memset(&record, 0, sizeof record);
    int rc = WinHLLAPIStartup(0x0101, &record);
    LogStartupLine(rc, record.wVersion, record.szDescription);
}

void LogAppendLine(const char* text) {
    LRESULT index = SendMessageA(logList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    HDC dc = GetDC(logList);
    if (dc) {
        // Text must be measured in the list's own font; a fresh DC carries the system font. A null
        // reply means the list uses that font already.
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(logList, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        if (old) SelectObject(dc, old);
        ReleaseDC(logList, dc);
        // A list box does not work out its own horizontal range. The extent only grows here, so a
        // short line cannot cut off scrolling to a longer one.
        LONG wanted = size.cx + GetSystemMetrics(SM_CXVSCROLL);
        if (SendMessageA(logList, LB_GETHORIZONTALEXTENT, 0, 0) < wanted)
            SendMessageA(logList, LB_SETHORIZONTALEXTENT, wanted, 0);
    }
    // Index -1 with FALSE deselects every line, so a selection does not outlast the next append.
    SendMessageA(logList, LB_SETSEL, FALSE, -1);
    // LB_ERR and LB_ERRSPACE are negative, so a failed add does not scroll.
    if (index >= 0) SendMessageA(logList, LB_SETTOPINDEX, index, 0);
}

void ClearLog() { SendMessageA(logList, LB_RESETCONTENT, 0, 0); }

void EnableMenuId(int id, int enable) {
    EnableMenuItem(GetMenu(mainWindow), id,
                   MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void FatalProgramExit(const char* text) {
    FatalAppExitA(0, text);
    // Ensures that control does not return to the caller, whatever FatalAppExitA does.
    ExitProcess(1);
}

// Milliseconds that wrap to 0 after about 49.7 days; unsigned subtraction still gives the right
// interval across the wrap.
uint32_t TickCount() { return GetTickCount(); }

void CopyLogLines(const char* path) {
    int n = static_cast<int>(SendMessageA(logList, LB_GETCOUNT, 0, 0));
    if (n <= 0) return;
    int selected = static_cast<int>(SendMessageA(logList, LB_GETSELCOUNT, 0, 0));
    int* lines = static_cast<int*>(std::calloc(n + 1, sizeof(int)));
    if (!lines) return;
    int taken = n;
    bool all = selected <= 0;
    if (!all) {
        taken = static_cast<int>(SendMessageA(logList, LB_GETSELITEMS, n + 1,
                                              reinterpret_cast<LPARAM>(lines)));
        // A selection of just the last line counts as no selection: with 5 lines and only index 4
        // selected, all 5 are copied.
        if (taken == 1 && lines[0] == n - 1) all = true;
    }
    if (all) {
        taken = n;
        for (int i = 0; i < n; ++i) lines[i] = i;
    }

    HANDLE file = INVALID_HANDLE_VALUE;
    if (path) {
        // Opened before any text is gathered; CREATE_ALWAYS empties an existing file.
        file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            std::free(lines);
            return;
        }
    }
    SIZE_T total = 0;
    for (int i = 0; i < taken; ++i) {
        LRESULT length = SendMessageA(logList, LB_GETTEXTLEN, lines[i], 0);
        if (length == LB_ERR) break;
        // Two bytes per line for CR LF. Lines of 3 and 5 characters give 5 + 7 = 12, and the final
        // NUL lands at offset 12 of the 14 allocated.
        total += static_cast<SIZE_T>(length) + 2;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, total + 2);
    char* text = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (text) {
        SIZE_T at = 0;
        for (int i = 0; i < taken; ++i) {
            LRESULT length = SendMessageA(logList, LB_GETTEXTLEN, lines[i], 0);
            // Lengths are asked for again, so this stops before a line that would overrun the
            // measured total.
            if (length == LB_ERR || at + length + 2 > total) break;
            if (SendMessageA(logList, LB_GETTEXT, lines[i],
                             reinterpret_cast<LPARAM>(text + at)) == LB_ERR)
                break;
            // Overwrites the NUL that LB_GETTEXT put after the line.
            text[at + length] = '\r';
            text[at + length + 1] = '\n';
            if (file != INVALID_HANDLE_VALUE) {
                DWORD written;
                WriteFile(file, text + at, static_cast<DWORD>(length + 2), &written,
                          nullptr);
            }
            at += length + 2;
        }
        text[at] = '\0';
        GlobalUnlock(block);
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // With a path the block was only a work buffer, so it is freed and the clipboard stays
    // untouched.
    if (block && (path || !text)) {
        GlobalFree(block);
    } else if (block) {
        if (!OpenClipboard(mainWindow)) {
            GlobalFree(block);
        } else {
            EmptyClipboard();
            // On success the system owns the block and it must not be freed; on failure it is
            // still ours.
            if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
            CloseClipboard();
        }
    }
    std::free(lines);
}

void SaveLogDialog() {
    char name[256] = "";
    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = mainWindow;
    ofn.lpstrFilter = "All Files\0*.*\0[Text Files]\0*.txt\0";
    // Counts from 1, so this picks the text files pair.
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrTitle = "Save WinHLLAPI Calls to File";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    ofn.lpstrDefExt = "TXT";
    if (GetSaveFileNameA(&ofn)) CopyLogLines(name);
}

}  // namespace tester

// The tester's Windows shell: the main window, its log list, the menu
// dispatch and the function dialogs over the portable core.
#pragma once

#include <windows.h>

namespace tester {

extern HINSTANCE programInstance;
extern HWND mainWindow;
extern HWND logList;
extern UINT systemCloseMessage;        // "XM_SYSTEMCLOSE"
extern UINT asyncMessage;              // "WinHLLAPIAsync"
extern UINT asyncTransferMessage;      // "WinHLLAPIAsyncFileTransfer"

LRESULT CALLBACK WinHLLAPITraceWndProc(HWND, UINT, WPARAM, LPARAM);

// ---- notices ----
// Shows the oldest waiting notice unless a notice box is already open.
void ShowWaitingNotice();

// ---- the request in progress ----
// Marks a request as running (dialog: its dialog, or null) and its end;
// EndRequest is true when the dialog was asked to close meanwhile.
bool RequestRunning();
void BeginRequest(HWND dialog);
bool EndRequest();
// Close or Cancel of the dialog, or the main window's close, during a
// request: done once it has returned.
void CloseDialogAfterRequest();
void CloseMainAfterRequest();
// Esc in a request's dialog counts as its Cancel (installed at start).
void WatchEscapeDuringRequests();

// ---- the log list ----
void CopyLogLines(const char* path);   // null: to the clipboard
void SaveLogDialog();
void ClearLog();
// WinHLLAPIStartup and its line.
void StartLibrary();

// ---- shared dialog helpers ----
constexpr int kTypedTextSize = 512;    // a text typed into a dialog
void CenterDialog(HWND dialog);
int CheckRadioGroup(HWND dialog, const int* group, int id);
int GetCheckedRadio(HWND dialog, const int* group);
int GetSelectedListText(HWND dialog, int listId, char* text);
// An edit's number read as unsigned; text that is not a number reads 0.
unsigned ReadNumber(HWND dialog, int id);
// The first character of an edit, 0 when it is empty.
BYTE ReadLetter(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);

// ---- the function dialogs ----
// What one menu item's dialog is: its template, what it sets up when it
// opens, what button 1 does (the request builder), whether it stays open
// after a request, and for the retitled ones the caption and button text.
struct DialogSpec {
    const char* templateName;
    void (*setUp)(HWND dialog);
    void (*run)(HWND dialog);
    bool staysOpen;
    const char* caption;    // null: the template's
    const char* button;     // null: the template's
};
// The dialog of a menu command, or null when it has none.
const DialogSpec* FindDialog(int command);
void RunFunctionDialog(const DialogSpec* spec);
// The dialogs of the Connect, Set, Copy and Search menus, and of the
// Transfer, Wait, Misc and PM Window menus (ids 0-ended).
struct DialogRow {
    int command;
    DialogSpec spec;
};
extern const DialogRow sessionDialogs[];
extern const DialogRow hostDialogs[];
INT_PTR CALLBACK AboutDlgProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace tester

namespace tester {
// Limit an edit to limit characters (0: no limit of its own) and set its
// initial text.
void SetUpEdit(HWND dialog, int id, int limit, const char* text);
// The session list of the Connect PS dialogs.
void SetUpSessionList(HWND dialog);
}  // namespace tester

// What every function dialog shares: centring, radio groups, reading
// numbers and letters, the selected list line, and the one dialog
// procedure that runs each dialog of the menus by its DialogSpec.
#include "tester.h"
#include "tester_ids.h"
#include "tester_win.h"

namespace tester {

// Works from the window rectangle, so frame and title bar count. On a 1920 pixel wide primary
// screen a 400 pixel wide dialog gets its left edge at 960 - 200 = 760. SWP_NOSIZE makes the two
// zero sizes below irrelevant.
void CenterDialog(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    SetWindowPos(dialog, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
                 GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

// Walks exactly five entries, so a shorter group must be padded with zeros, which are skipped. An
// id that is not in the group clears all its buttons; id is returned unchanged either way.
int CheckRadioGroup(HWND dialog, const int* group, int id) {
    for (int i = 0; i < 5; ++i)
        if (group[i]) CheckDlgButton(dialog, group[i], group[i] == id ? BST_CHECKED : BST_UNCHECKED);
    return id;
}

// Returns the index into group, not the control ID. 0 means the first button or none checked, so a
// caller can use the result as an index without testing it.
int GetCheckedRadio(HWND dialog, const int* group) {
    for (int i = 0; i < 5; ++i)
        if (group[i] && IsDlgButtonChecked(dialog, group[i]) == BST_CHECKED) return i;
    return 0;
}

// Returns 0 when a line was copied and 1 when nothing is selected, with text then empty.
// LB_GETTEXT takes no buffer size, so text must have room for the longest line and its null.
int GetSelectedListText(HWND dialog, int listId, char* text) {
    text[0] = '\0';
    LRESULT index = SendDlgItemMessageA(dialog, listId, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return 1;
    SendDlgItemMessageA(dialog, listId, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return 0;
}

// An empty edit, "abc", "-5" and a typed "0" all give 0, which is why callers can treat 0 as "no
// number given".
unsigned ReadNumber(HWND dialog, int id) {
    BOOL ok = FALSE;
    UINT value = GetDlgItemInt(dialog, id, &ok, FALSE);
    return ok ? value : 0;
}

// The buffer takes up to three characters and the rest are dropped: "AB" gives 0x41. The cast
// keeps a character such as 0xC4 at 196 where char is signed.
BYTE ReadLetter(HWND dialog, int id) {
    char text[4] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return static_cast<BYTE>(text[0]);
}

// A three-state button in its indeterminate state counts as not checked.
bool IsChecked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

namespace {

// Carries the spec from RunFunctionDialog to WM_INITDIALOG, the one place that reads it. After
// that each dialog keeps its own pointer in DWLP_USER.
const DialogSpec* openingDialog = nullptr;

INT_PTR CALLBACK FunctionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // Null for messages that come before WM_INITDIALOG, such as WM_SETFONT, because DWLP_USER
    // starts as zero.
    const DialogSpec* spec =
        reinterpret_cast<const DialogSpec*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        spec = openingDialog;
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(spec));
        CenterDialog(dialog);
        if (spec->caption) SetWindowTextA(dialog, spec->caption);
        if (spec->button) SetDlgItemTextA(dialog, IDOK, spec->button);
        // Runs after the caption and button text are in place, so a set-up function may still
        // change either.
        if (spec->setUp) spec->setUp(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // one request at a time: button 1 again while it runs does nothing
            if (!spec || RequestRunning()) return TRUE;
            // The request must be marked as running before run is called: messages dispatched
            // while it waits come back into this procedure and are held off by RequestRunning.
            BeginRequest(dialog);
            spec->run(dialog);
            // EndRequest has to be called whatever staysOpen says, since it clears the running
            // state. Its answer also comes first: a dialog with staysOpen set still closes if it
            // was cancelled during the request.
            if (EndRequest())
                EndDialog(dialog, 0);
            else if (!spec->staysOpen)
                EndDialog(dialog, 1);
            return TRUE;
        // The close box ends up here too, as default dialog handling turns WM_CLOSE into IDCANCEL.
        // During a request the wish is only recorded, so the dialog is still there when run
        // returns, and the IDOK branch then closes it.
        case IDCANCEL:
            if (RequestRunning())
                CloseDialogAfterRequest();
            else
                EndDialog(dialog, 0);
            return TRUE;
        // Selecting a line enables the OK button. A double click posts the same command as that
        // button, so it passes the same check for a running request.
        case IDC_SESSIONLIST:
            // the session list of the Connect PS dialogs
            if (HIWORD(wParam) == LBN_SELCHANGE)
                EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
            else if (HIWORD(wParam) == LBN_DBLCLK)
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// The table must end with a row whose command is 0, or the loop runs past it. The result points
// into the table itself, so it stays valid while the dialog is open.
const DialogSpec* FindIn(const DialogRow* rows, int command) {
    for (; rows->command; ++rows)
        if (rows->command == command) return &rows->spec;
    return nullptr;
}

}  // namespace

const DialogSpec* FindDialog(int command) {
    const DialogSpec* spec = FindIn(sessionDialogs, command);
    return spec ? spec : FindIn(hostDialogs, command);
}

// Modal: returns once the dialog has closed. openingDialog must be set first because WM_INITDIALOG
// arrives inside DialogBoxParamA.
void RunFunctionDialog(const DialogSpec* spec) {
    openingDialog = spec;
    DialogBoxParamA(programInstance, spec->templateName, mainWindow, FunctionDlgProc, 0);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CenterDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace tester

namespace tester {

// EM_LIMITTEXT restricts what the user enters, not text set by the program, so the initial text is
// not cut to the limit.
void SetUpEdit(HWND dialog, int id, int limit, const char* text) {
    if (limit) SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, limit, 0);
    SetDlgItemTextA(dialog, id, text);
}

namespace {
// The list window travels as a void pointer, so the code that produces the lines needs no Windows
// types.
void AddSessionLine(void* list, const char* line) {
    SendMessageA(static_cast<HWND>(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
}
}  // namespace

void SetUpSessionList(HWND dialog) {
    FillSessionList(AddSessionLine, GetDlgItem(dialog, IDC_SESSIONLIST));
}

}  // namespace tester

// The translation-table editor "XLATEDLG": both halves of a working copy
// of the table, three rows each around the selected code, one editable.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lx_win.h"
#include "xlat.h"

namespace lx {

namespace {

// Edits a private copy of the translation table and writes it back to xlatTable when the dialog is
// confirmed. XlatDlgProc routes scrolling, typing and buttons to the handlers, which change the
// shared editor state and then send UM_XLAT_REFRESH to redraw a half from it. Typed text reaches
// the copy when its field loses the focus, or through StoreTypedValues before the selection, the
// view or the real table changes. The copy lives from WM_INITDIALOG to WM_DESTROY, and a null
// pointer to it makes the handlers stand idle.
constexpr int kHalves = 2;
// three codes, then three values
constexpr int kFirstRowId[kHalves] = {IDC_XLAT_PC_ROWS, IDC_XLAT_HOST_ROWS};
constexpr int kEditId[kHalves] = {IDC_XLAT_PC_EDIT, IDC_XLAT_HOST_EDIT};
constexpr int kScrollId[kHalves] = {IDC_XLAT_PC_SCROLL, IDC_XLAT_HOST_SCROLL};
constexpr int kDecimalView = IDC_XLAT_DECIMAL;
constexpr int kHexView = IDC_XLAT_HEX;
constexpr int kResetButton = IDC_XLAT_RESET;
constexpr int kLanguageText = IDC_XLAT_LANGUAGE;
constexpr UINT kXlatHelp = 160;

// There is a single instance at file scope, so one dialog at a time can use it. Both selected
// codes must stay within 0 to 255, because they index the halves directly.
struct XlatEditor {
    uint8_t* work = nullptr;         // working copy, kXlatSize bytes
    int selected[kHalves] = {0, 0};  // selected code of each half
    int viewMode = 0;                // 0 decimal, 1 hexadecimal
};
XlatEditor editor;

// Half 0 is bytes 0 to 255 of the copy and half 1 starts at byte 256. The copy must exist.
uint8_t* Half(int h) { return editor.work + h * 256; }

void RefreshHalf(HWND dialog, int h) {
    SendMessageA(dialog, UM_XLAT_REFRESH, static_cast<WPARAM>(h), 0);
}

// Store the text of a half's edit field into its selected entry.
void StoreEditValue(HWND dialog, int h) {
    if (!editor.work) return;
    char text[16];
    GetDlgItemTextA(dialog, kEditId[h], text, sizeof text);
    // The text is read in the base of the current view and then cut to a byte: decimal 300 is
    // stored as 44, and an empty decimal field as 0.
    unsigned value = editor.viewMode == 1
                         ? ParseHexText(text)
                         : static_cast<unsigned>(std::atoi(text));
    Half(h)[editor.selected[h]] = static_cast<uint8_t>(value & 0xFF);
}

// Keep what the operator typed before the fields are rewritten: a field
// that still has the focus has not stored its text yet.
void StoreTypedValues(HWND dialog) {
    for (int h = 0; h < kHalves; ++h) {
        // A field without the modify flag shows just what was formatted into it, so there is
        // nothing to store.
        if (SendDlgItemMessageA(dialog, kEditId[h], EM_GETMODIFY, 0, 0)) {
            StoreEditValue(dialog, h);
            SendDlgItemMessageA(dialog, kEditId[h], EM_SETMODIFY, FALSE, 0);
        }
    }
}

// The other half follows the entry just selected in half h.
void FollowSelection(HWND dialog, int h) {
    int other = 1 - h;
    // The value of one half is the code looked up in the other: if code 65 holds 193, the other
    // half moves to 193. A byte is always a valid index. The move is not followed back, so the two
    // halves cannot chase each other.
    editor.selected[other] = Half(h)[editor.selected[h]];
    RefreshHalf(dialog, other);
}

void SetFilters(HWND dialog) {
    for (int h = 0; h < kHalves; ++h) {
        HWND edit = GetDlgItem(dialog, kEditId[h]);
        if (editor.viewMode == 1)
            SubclassHexEdit(edit);
        else
            SubclassDecimalEdit(edit);
        // Two hex digits or three decimal ones are enough for a byte. Three decimal digits still
        // allow up to 999, which StoreEditValue cuts down.
        SendMessageA(edit, EM_LIMITTEXT, editor.viewMode == 1 ? 2 : 3, 0);
    }
}

bool InitEditor(HWND dialog) {
    PlaceWindowCentred(dialog);
    editor.viewMode = 0;
    editor.selected[0] = editor.selected[1] = 0;
    std::free(editor.work);
    // Zeroed memory gives a defined starting point when no table has been loaded and nothing is
    // copied in.
    editor.work = static_cast<uint8_t*>(std::calloc(kXlatSize, 1));
    if (!editor.work) return false;
    if (xlatTable) std::memcpy(editor.work, xlatTable, kXlatSize);
    SetFilters(dialog);
    SetDlgItemTextA(dialog, kLanguageText, profile.language);
    CheckRadioButton(dialog, kDecimalView, kHexView, kDecimalView);
    // The range must be set before the first refresh, since SetScrollPos confines the position to
    // the range in force.
    for (int h = 0; h < kHalves; ++h)
        SetScrollRange(GetDlgItem(dialog, kScrollId[h]), SB_CTL, 0, 255, FALSE);
    RefreshHalf(dialog, 0);
    RefreshHalf(dialog, 1);
    return true;
}

void OnScroll(HWND dialog, WPARAM wParam, HWND bar) {
    int h = GetDlgCtrlID(bar) == kScrollId[0] ? 0 : 1;
    int index = editor.selected[h];
    switch (LOWORD(wParam)) {
    case SB_LINEUP: if (index > 0) --index; break;
    case SB_LINEDOWN: if (index < 255) ++index; break;
    // Both page steps stop at the ends: from 10 a page up gives 0, from 20 it gives 4, and from
    // 240 a page down gives 255.
    case SB_PAGEUP: index = index <= 16 ? 0 : index - 16; break;
    case SB_PAGEDOWN: index = index >= 240 ? 255 : index + 16; break;
    case SB_TOP: index = 0; break;
    case SB_BOTTOM: index = 255; break;
    case SB_THUMBTRACK: index = HIWORD(wParam); break;
    // The end of a scroll changes no selection; it puts the focus in the edit field, where
    // EN_SETFOCUS then marks the text.
    case SB_ENDSCROLL:
        SetFocus(GetDlgItem(dialog, kEditId[h]));
        return;
    default:
        return;
    }
    // Dragging can report the same position repeatedly, and a step at either end changes nothing;
    // neither needs a redraw.
    if (index < 0 || index > 255 || index == editor.selected[h]) return;
    // This must precede the new selection: the text belongs to the old entry, and StoreEditValue
    // writes to whichever entry is selected.
    StoreTypedValues(dialog);
    editor.selected[h] = index;
    RefreshHalf(dialog, h);
    FollowSelection(dialog, h);
}

void OnViewMode(HWND dialog, int mode) {
    // The typed text has to be read in the old base. After the switch, a decimal "10" would be
    // taken as hexadecimal and stored as 16.
    StoreTypedValues(dialog);
    editor.viewMode = mode;
    RefreshHalf(dialog, 0);
    RefreshHalf(dialog, 1);
    SetFilters(dialog);
}

void OnReset(HWND dialog) {
    // On failure LoadNlsResource has said so and the copy stays as it was.
    LoadNlsResource(resourceModule, profile.language, editor.work, kXlatSize,
                    "XLAT");
    RefreshHalf(dialog, 0);
    // The reloaded table may give the selected code another value, so half 1 is moved to match
    // half 0.
    FollowSelection(dialog, 0);
}

void OnOk(HWND dialog) {
    StoreTypedValues(dialog);
    // The program may be running without a table, if none could be loaded; the edited copy then
    // becomes the first one.
    if (!xlatTable) xlatTable = static_cast<uint8_t*>(std::calloc(kXlatSize, 1));
    if (xlatTable) std::memcpy(xlatTable, editor.work, kXlatSize);
    EndDialog(dialog, IDOK);
}

void OnEditNotice(HWND dialog, int h, int notice) {
    if (notice == EN_KILLFOCUS) {
        StoreEditValue(dialog, h);
        RefreshHalf(dialog, h);        // shows the value as it was stored
    } else if (notice == EN_SETFOCUS) {
        // With the whole text marked, the first key typed replaces the old value.
        SendDlgItemMessageA(dialog, kEditId[h], EM_SETSEL, 0, -1);
    }
}

}  // namespace

// Gives a fixed width in both views: 10 becomes "0A" in hexadecimal and "010" in decimal. The
// leading zero does no harm when the text is read back, as atoi always reads decimal.
void FormatXlatValue(unsigned value, char* text, size_t textSize,
                     int viewMode) {
    if (!text || textSize == 0) return;
    std::snprintf(text, textSize, viewMode == 1 ? "%2.2X" : "%.3i",
                  static_cast<int>(value & 0xFF));
}

// Fills six consecutive control numbers from firstId: three codes, then their three values. Rows
// beyond the table are blanked, so index 0 shows an empty row, then codes 0 and 1, and index 255
// leaves the last row empty.
void ShowXlatRows(int firstId, int index, HWND dialog, const uint8_t* half,
                  int viewMode) {
    for (int row = 0; row < 3; ++row) {
        int code = index - 1 + row;
        char codeText[8] = "";
        char valueText[8] = "";
        if (code >= 0 && code <= 255) {
            FormatXlatValue(static_cast<unsigned>(code), codeText,
                            sizeof codeText, viewMode);
            FormatXlatValue(half[code], valueText, sizeof valueText, viewMode);
        }
        SetDlgItemTextA(dialog, firstId + row, codeText);
        SetDlgItemTextA(dialog, firstId + 3 + row, valueText);
    }
}

INT_PTR CALLBACK XlatDlgProc(HWND dialog, UINT message, WPARAM wParam,
                             LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (!InitEditor(dialog)) EndDialog(dialog, 0);
        return TRUE;
    case UM_XLAT_REFRESH: {
        int h = wParam == 1 ? 1 : 0;
        if (!editor.work) return TRUE;
        SetScrollPos(GetDlgItem(dialog, kScrollId[h]), SB_CTL,
                     editor.selected[h], TRUE);
        ShowXlatRows(kFirstRowId[h], editor.selected[h], dialog, Half(h),
                     editor.viewMode);
        return TRUE;
    }
    case WM_VSCROLL:
        if (editor.work) OnScroll(dialog, wParam, reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        int notice = HIWORD(wParam);
        // If the working copy could not be allocated, Cancel is still let through so that the
        // dialog can be closed.
        if (!editor.work && id != IDCANCEL) return TRUE;
        switch (id) {
        case 705: OnEditNotice(dialog, 0, notice); return TRUE;
        case 712: OnEditNotice(dialog, 1, notice); return TRUE;
        case kDecimalView:
        case kHexView:
            if (notice == BN_CLICKED) OnViewMode(dialog, id == kHexView ? 1 : 0);
            return TRUE;
        case kResetButton: OnReset(dialog); return TRUE;
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDC_DIALOGHELP:
            PostMessageA(dialog, UM_DIALOG_HELP, 0, 0);
            return TRUE;
        }
        break;
    }
    case UM_DIALOG_HELP:
        ShowHelp(dialog, kXlatHelp);
        return TRUE;
    case WM_DESTROY:
        // The parent gets WM_DESTROY while its child controls still exist, so the edit fields can
        // still be given back their own procedures here.
        for (int h = 0; h < kHalves; ++h)
            RestoreEditProc(GetDlgItem(dialog, kEditId[h]));
        std::free(editor.work);
        editor.work = nullptr;
        return FALSE;
    }
    return FALSE;
}

}  // namespace lx

// The settings dialogs of the main menu (Connect, LU1, LU3, Layout,
// Destination), the About box, print setup, and the small window routines
// the dialogs share: centring, radio groups and the digit-only edit fields.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lx_win.h"
#include "profile_text.h"

namespace lx {

namespace {

// ---- paper sizes -----------------------------------------------------------

struct PaperSizeName {
    unsigned code;          // DMPAPER_ number
    const char* text;
};

// Searched in this order; the last row answers every code not listed.
const PaperSizeName PaperSizeNames[] = {
    {1, "8 1/2\" x 11\""},       {5, "8 1/2\" x 14\""},       {9, "210 mm x 297 mm"},
    {24, "17\" x 22\""},         {25, "22\" x 34\""},         {26, "34\" x 44\""},
    {2, "8 1/2\" x 11\""},       {3, "11\" x 17\""},          {4, "17\" x 11\""},
    {6, "5 1/2\" x 8 1/2\""},    {7, "7 1/4\" x 10 1/2\""},   {8, "297 mm x 420 mm"},
    {10, "210 mm x 297 mm"},     {11, "148 mm x 210 mm"},     {12, "250 mm x 354 mm"},
    {13, "182 mm x 257 mm"},     {14, "8 1/2\" X 13\""},      {15, "215 mm x 275 mm"},
    {16, "10\" x 14\""},         {17, "11\" x 17\""},         {18, "8 1/2\" X 11\""},
    {19, "3 7/8\" x 8 7/8"},     {20, "4 1/8\" x 9 1/2\""},   {21, "4 1/2\" x 10 3/8\""},
    {22, "4 3/4\" x 11\""},      {23, "5\" x 11 1/2\""},      {27, "110 mm x 220 mm"},
    {28, "162 mm x 229 mm"},     {29, "324 mm x 458 mm"},     {30, "229 mm x 324 mm"},
    {31, "114 mm x 162 mm"},     {32, "114 mm x 229 mm"},     {33, "250 mm x 353 mm"},
    {34, "176 mm x 250 mm"},     {35, "176 mm x 125 mm"},     {36, "110 mm x 230 mm"},
    {37, "3 7/8\" x 7 1/2\""},   {38, "3 5/8\" x 6 1/2\""},   {39, "14 7/8\" x 11\""},
    {40, "8 1/2\" x 12\""},      {41, "8 1/2\" x 13\""},      {42, "250 mm x 353 mm"},
    {43, "100 mm x 148 mm"},     {44, "9\" x 11\""},          {45, "10\" x 11\""},
    {46, "15\" x 11\""},         {47, "220 mm x 220 mm"},     {48, "RESERVED"},
    {49, "RESERVED"},            {50, "9 1/2\" x 12\""},      {51, "9 1/2\" x 15\""},
    {52, "11.69\" x 18\""},      {53, "9.27\" x 12.69\""},    {54, "8 1/2\" x 11\""},
    {55, "210 mm x 297 mm"},     {56, "9 1/2\" x 12\""},      {57, "227 mm x 356 mm"},
    {58, "305 mm x 487 mm"},     {59, "8 1/2\" x 12.69\""},   {60, "210 mm x 330 mm"},
    {61, "148 mm x 210 mm"},     {62, "182 mm x 257 mm"},     {63, "322 mm x 445 mm"},
    {64, "174 mm x 235 mm"},     {65, "201 mm x 276 mm"},     {66, "420 mm x 594 mm"},
    {67, "297 mm x 420 mm"},     {68, "322 mm x 445 mm"},     {65535, "Unknown"},
};
constexpr int kPaperSizeCount =
    static_cast<int>(sizeof PaperSizeNames / sizeof PaperSizeNames[0]);
// PaperSizeText falls back on the last row by its position, so the Unknown row has to stay last; a
// new size goes in before it and raises this count.
static_assert(kPaperSizeCount == 69, "69 paper sizes, the last one Unknown");

// The first row with the code wins: 9 gives "210 mm x 297 mm", while 300 matches no row and gets
// the text of the last one. The result points to constant text, so the caller must not free it.
const char* PaperSizeText(unsigned code) {
    for (int i = 0; i < kPaperSizeCount; ++i)
        if (PaperSizeNames[i].code == code) return PaperSizeNames[i].text;
    return PaperSizeNames[kPaperSizeCount - 1].text;
}

// Each entry is a fixed block of 64 characters, and a name that fills its block has no terminating
// NUL.
constexpr int kPaperNameSize = 64;   // DC_PAPERNAMES entries

// ---- digit-only edit fields ------------------------------------------------

// The control's own window procedure, saved the first time the control is
// subclassed and kept until it is restored, so that changing the filter
// never chains one filter onto another.
const char kEditProcProperty[] = "LXEditProc";

// Null means the control is not subclassed here; the three edit routines below use that as their
// test.
WNDPROC OwnEditProc(HWND edit) {
    return reinterpret_cast<WNDPROC>(GetPropA(edit, kEditProcProperty));
}

bool IsDecimalDigit(unsigned c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(unsigned c) {
    return IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Shared body of the two edit filters. A typed character that `accept` refuses is swallowed with a
// beep, and everything else goes on to the control's own procedure. With IsDecimalDigit '7' passes
// and 'x' is dropped. Only WM_CHAR is looked at, so text set by a program, as with SetDlgItemText,
// is not checked.
LRESULT FilterEditMessage(HWND edit, UINT message, WPARAM wParam,
                          LPARAM lParam, bool (*accept)(unsigned)) {
    // Read before anything else, because the WM_NCDESTROY step below removes the property while
    // this last message still has to reach the control.
    WNDPROC own = OwnEditProc(edit);
    if (!own) return DefWindowProcA(edit, message, wParam, lParam);
    // Backspace arrives as WM_CHAR too; without the exception the operator could not erase a
    // digit.
    if (message == WM_CHAR && wParam != VK_BACK &&
        !accept(static_cast<unsigned>(wParam & 0xFF))) {
        MessageBeep(MB_OK);
        return 0;
    }
    // The property must be gone before the window is, so this takes it off even when the dialog
    // did not restore the control itself.
    if (message == WM_NCDESTROY) RestoreEditProc(edit);
    // GetWindowLongPtr may return a handle rather than a plain address for a window procedure, so
    // it has to be called through CallWindowProc.
    return CallWindowProcA(own, edit, message, wParam, lParam);
}

// Puts a filter in front of an edit control, or swaps the filter if one is there already; a null
// window is ignored.
void SubclassEdit(HWND edit, WNDPROC filter) {
    if (!edit) return;
    // Only the first call saves the procedure. On a later call the current one is a filter, and
    // saving that would make the filter call itself without end.
    if (!OwnEditProc(edit)) {
        LONG_PTR own = GetWindowLongPtrA(edit, GWLP_WNDPROC);
        if (!SetPropA(edit, kEditProcProperty, reinterpret_cast<HANDLE>(own)))
            return;                    // unfiltered rather than unusable
    }
    // Comes after the property is stored, since the filter finds the control's own procedure
    // through it.
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(filter));
}

// ---- shared dialog steps -----------------------------------------------------

// The id at an index of a radio list (0 when there is none).
int IdAt(const int ids[6], int index) {
    // The lists are padded with zeros, so an unused slot gives 0 just as an index out of range
    // does: in kLuModeIds, 1 gives IDC_LUASSOCIATE, and both 2 and 7 give 0.
    return index >= 0 && index < 6 ? ids[index] : 0;
}

// Any nonzero setting shows as checked, while GetCheck hands back exactly 1 or 0.
void SetCheck(HWND dialog, int id, int on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

int GetCheck(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

// The limit does not count the terminating NUL, so callers with a buffer pass its size less one.
// It holds for what the operator enters, not for text set with SetDlgItemText.
void LimitText(HWND dialog, int id, int characters) {
    SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, characters, 0);
}

// A refused value: beep, say why, and put the operator back on the field.
void RefuseValue(HWND dialog, int stringNumber, int field) {
    MessageBeep(MB_OK);
    char text[513];
    // LoadString returns 0 when the resource has no such string; the text then comes from
    // LoadNlsString.
    if (LoadStringA(resourceModule, stringNumber, text, sizeof text) <= 0)
        CopyField(text, LoadNlsString(stringNumber));
    MessageBoxA(dialog, text, nullptr, MB_OK | MB_ICONINFORMATION);
    // Done after the message box has closed, as the box takes the focus while it is open.
    // Selecting the whole text lets the next key typed replace the refused value.
    HWND edit = GetDlgItem(dialog, field);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

// Help button and the message it posts, common to the settings dialogs.
bool HandleHelp(HWND dialog, UINT message, WPARAM wParam, UINT context) {
    // True means the message is used up, so each settings dialog calls this before its own switch.
    // The button only posts UM_DIALOG_HELP, so that the click is finished before the help is
    // opened by the second branch.
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_DIALOGHELP) {
        PostMessageA(dialog, UM_DIALOG_HELP, 0, 0);
        return true;
    }
    if (message == UM_DIALOG_HELP) {
        ShowHelp(dialog, context);
        return true;
    }
    return false;
}

// Margins are shown with three decimals, so 0.5 reads "0.500". OK reads the text back, which means
// that a finer value is stored rounded to three places.
void SetMarginText(HWND dialog, int id, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3lf", value);
    SetDlgItemTextA(dialog, id, text);
}

// The margin in the field, or the old value when the text holds no number.
double GetMarginText(HWND dialog, int id, double old) {
    char text[64];
    GetDlgItemTextA(dialog, id, text, sizeof text);
    double value = old;
    // sscanf returns 0 for text that is no number and EOF for an empty field; both keep the old
    // margin. Text after a number is ignored, so "1.5 in" gives 1.5.
    if (std::sscanf(text, "%lf", &value) != 1) value = old;
    return value;
}

// A whole number field: true with the value when it holds one.
bool GetNumber(HWND dialog, int id, unsigned* value) {
    // `ok` tells a real 0 from a failure, which also yields 0. The last argument asks for an
    // unsigned number, so "-5" is refused.
    BOOL ok = FALSE;
    *value = GetDlgItemInt(dialog, id, &ok, FALSE);
    return ok != FALSE;
}

// ---- Connect ----------------------------------------------------------------

const int kLuModeIds[6] = {IDC_LUCONNECT, IDC_LUASSOCIATE, 0, 0, 0, 0};
constexpr UINT kConnectHelp = 110;

// Fills the dialog from session 0 and the profile. The two number fields get a digit filter here,
// which ConnectDlgProc takes off again on WM_DESTROY.
void InitConnect(HWND dialog) {
    PlaceWindowCentred(dialog);
    PrinterSession* session = GetPrinterSession(0);
    LimitText(dialog, IDC_HOSTNAME, sizeof session->hostName - 1);
    LimitText(dialog, IDC_LUNAME, 8);
    // Five digits are enough for 65535; ConnectOk does the range check, since 99999 fits as well.
    LimitText(dialog, IDC_PORT, 5);
    LimitText(dialog, IDC_TIMEOUT, 3);
    SubclassDecimalEdit(GetDlgItem(dialog, IDC_PORT));
    SubclassDecimalEdit(GetDlgItem(dialog, IDC_TIMEOUT));
    SetDlgItemTextA(dialog, IDC_HOSTNAME, session->hostName);
    SetDlgItemTextA(dialog, IDC_LUNAME, session->luName);
    SetDlgItemInt(dialog, IDC_PORT, session->tcpPort, FALSE);
    SetDlgItemInt(dialog, IDC_TIMEOUT,
                  static_cast<UINT>(session->connectTimeout), FALSE);
    // luMode is kept as an index into kLuModeIds, not as an id. A value with no button becomes 0,
    // and SetRadioGroup then leaves both buttons unchecked.
    SetRadioGroup(dialog, kLuModeIds, IdAt(kLuModeIds, profile.luMode));
    SetCheck(dialog, IDC_MINIMIZE, profile.minimizeOnConnect);
}

// OK: store and start the connection, or refuse and stay open.
bool ConnectOk(HWND dialog) {
    // Host and port are both checked before the first assignment to the session, so a refusal
    // leaves the stored settings as they were.
    PrinterSession* session = GetPrinterSession(0);
    char host[sizeof session->hostName];
    GetDlgItemTextA(dialog, IDC_HOSTNAME, host, sizeof host);
    if (!HasText(host)) {
        RefuseValue(dialog, IDS_NEED_HOST, IDC_HOSTNAME);
        return false;
    }
    unsigned port = 0;
    // GetNumber comes first, so an empty port field is refused like a 0 or 65536.
    if (!GetNumber(dialog, IDC_PORT, &port) || port < 1 || port > 65535) {
        RefuseValue(dialog, IDS_BAD_PORT, IDC_PORT);
        return false;
    }
    unsigned timeout = 0;
    // The result is not tested because an empty field is allowed; `timeout` is then 0.
    GetNumber(dialog, IDC_TIMEOUT, &timeout);   // empty: 0, no time-out
    CopyField(session->hostName, host);
    session->tcpPort = static_cast<uint16_t>(port);
    session->connectTimeout = static_cast<int32_t>(timeout & 0xFFFF);
    GetDlgItemTextA(dialog, IDC_LUNAME, session->luName,
                    sizeof session->luName);
    // Stored as an index again, the form InitConnect expects. With no button checked this is 0,
    // the same as IDC_LUCONNECT.
    profile.luMode = GetRadioGroup(dialog, kLuModeIds);
    profile.minimizeOnConnect = GetCheck(dialog, IDC_MINIMIZE);
    // Posted rather than sent, so ConnectOk returns and the dialog is ended before the main window
    // takes up the connection.
    if (mainWindow) PostMessageA(mainWindow, UM_CONNECT, 0, 0);
    return true;
}

// ---- LU1 and LU3 options -------------------------------------------------------

struct OptionsPage {
    // The ids must be consecutive: OptionsDlgProc reaches box i as firstBox + i.
    int firstBox;               // seven check boxes from here
    // settings[i] and defaults[i] belong to the same box, so both arrays follow the order of the
    // ids. The pointers lead straight into the profile.
    int32_t* settings[7];
    int defaults[7];
    // When this is null the page has no radio group and the remaining radio members are not used.
    int32_t* radioSetting;      // stored as the id, or none
    int radioIds[6];
    // An id from radioIds, not an index.
    int radioDefault;
    UINT helpContext;
};

// The defaults line up with the settings by position: the single 1 is in third place and switches
// on lu1SuppressInitialFF.
const OptionsPage kLu1Page = {
    IDC_LU1_FIRST,
    {&profile.lu1DoubleSpaced, &profile.lu1UpperCase,
     &profile.lu1SuppressInitialFF, &profile.lu1AppendBlankPage,
     &profile.lu1DiscardTransparent, &profile.lu1IgnoreVcs,
     &profile.lu1TransparentIsAscii},
    {0, 0, 1, 0, 0, 0, 0},
    &profile.lu1HonorFormat,
    {IDC_LU1_HONOR308, IDC_LU1_HONOR309, IDC_LU1_HONOR310, 0, 0, 0},
    IDC_LU1_HONOR309,
    120,
};

// Here the defaults switch on lu3SuppressInitialFF and lu3PrintEmptyLines, the third and seventh
// boxes. The null radioSetting makes OptionsDlgProc skip each radio step.
const OptionsPage kLu3Page = {
    IDC_LU3_FIRST,
    {&profile.lu3DoubleSpaced, &profile.lu3UpperCase,
     &profile.lu3SuppressInitialFF, &profile.lu3AppendBlankPage,
     &profile.lu3ResetPositionOnFF, &profile.lu3AlwaysHonorFF,
     &profile.lu3PrintEmptyLines},
    {0, 0, 1, 0, 0, 0, 1},
    nullptr,
    {0, 0, 0, 0, 0, 0},
    0,
    130,
};

// One dialog procedure for both option pages; Lu1SettingsDlgProc and Lu3SettingsDlgProc differ
// only in the page they pass. The profile is read on WM_INITDIALOG and written on OK, and in
// between the controls alone hold the changes.
INT_PTR OptionsDlgProc(const OptionsPage& page, HWND dialog, UINT message,
                       WPARAM wParam) {
    if (HandleHelp(dialog, message, wParam, page.helpContext)) return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        PlaceWindowCentred(dialog);
        for (int i = 0; i < 7; ++i)
            SetCheck(dialog, page.firstBox + i, *page.settings[i]);
        if (page.radioSetting)
            SetRadioGroup(dialog, page.radioIds, *page.radioSetting);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        // Sets the controls only, so Cancel after Defaults still leaves the profile unchanged.
        case IDC_DEFAULTS:
            for (int i = 0; i < 7; ++i)
                SetCheck(dialog, page.firstBox + i, page.defaults[i]);
            if (page.radioSetting)
                SetRadioGroup(dialog, page.radioIds, page.radioDefault);
            return TRUE;
        case IDOK:
            for (int i = 0; i < 7; ++i)
                *page.settings[i] = GetCheck(dialog, page.firstBox + i);
            // GetRadioGroup gives an index but the profile keeps the id, so IdAt turns it back:
            // index 2 stores IDC_LU1_HONOR310. With no button checked the index is 0 and the first
            // id is stored.
            if (page.radioSetting)
                *page.radioSetting =
                    IdAt(page.radioIds, GetRadioGroup(dialog, page.radioIds));
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            // Cancel ends with 0 and OK with IDOK, which is how the caller of the dialog can tell
            // them apart.
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    // FALSE leaves the message to the dialog manager's default handling.
    return FALSE;
}

// ---- Layout -------------------------------------------------------------------

const int kLayoutModeIds[6] = {IDC_MODE_FONT, IDC_MODE_FIT, 0, 0, 0, 0};
const int kOrientationIds[6] = {IDC_PORTRAIT, IDC_LANDSCAPE, 0, 0, 0, 0};
// Same order as the pointers in MarginSetting: left, right, top, bottom. The two are paired by
// index, so a change to one needs the same change in the other.
const int kMarginIds[4] = {IDC_LEFTMARGIN, IDC_RIGHTMARGIN, IDC_TOPMARGIN,
                           IDC_BOTTOMMARGIN};
constexpr UINT kLayoutHelp = 140;

// Address of the profile margin that belongs to kMarginIds[i]. `i` must be 0 to 3; it is not
// checked.
double* MarginSetting(int i) {
    double* margins[4] = {&profile.leftMargin, &profile.rightMargin,
                          &profile.topMargin, &profile.bottomMargin};
    return margins[i];
}

// Gives the id, the form in which profile.pageLayoutMode is kept.
int LayoutModeShown(HWND dialog) {
    return IdAt(kLayoutModeIds, GetRadioGroup(dialog, kLayoutModeIds));
}

// Brings the dependent controls into line with the radio button now checked, not with the stored
// mode, so it also works before OK. The font itself comes from the profile, where ChooseLayoutFont
// has already put any new choice.
void RefreshLayout(HWND dialog) {
    BOOL fit = LayoutModeShown(dialog) == IDC_MODE_FIT;
    // Runs over the whole id range, so a control given an id between IDC_COLS_LABEL and IDC_LINES
    // is switched with the others.
    for (int id = IDC_COLS_LABEL; id <= IDC_LINES; ++id)
        EnableWindow(GetDlgItem(dialog, id), fit);
    char text[160];
    // With the fit mode checked only the face name is shown; otherwise the point size, worked out
    // from the stored height, goes with it.
    if (fit)
        CopyField(text, profile.logfont.faceName);
    else
        FormatNlsString(text, sizeof text, IDS_FONT_TEXT, "%s%i", profile.logfont.faceName,
                        PointSizeOf(profile.logfont.height));
    SetDlgItemTextA(dialog, IDC_FONTTEXT, text);
}

void InitLayout(HWND dialog) {
    PlaceWindowCentred(dialog);
    // Layout mode and orientation are stored as ids, so unlike luMode they need no IdAt.
    SetRadioGroup(dialog, kLayoutModeIds, profile.pageLayoutMode);
    SetRadioGroup(dialog, kOrientationIds, profile.orientation);
    LimitText(dialog, IDC_COLUMNS, 15);
    LimitText(dialog, IDC_LINES, 15);
    SetDlgItemInt(dialog, IDC_COLUMNS,
                  static_cast<UINT>(profile.columnsPerLine), FALSE);
    SetDlgItemInt(dialog, IDC_LINES, static_cast<UINT>(profile.linesPerPage),
                  FALSE);
    for (int i = 0; i < 4; ++i) {
        LimitText(dialog, kMarginIds[i], 15);
        SetMarginText(dialog, kMarginIds[i], *MarginSetting(i));
    }
    SubclassDecimalEdit(GetDlgItem(dialog, IDC_COLUMNS));
    SubclassDecimalEdit(GetDlgItem(dialog, IDC_LINES));
    // RefreshLayout reads the radio buttons, so it has to follow the steps above; being posted, it
    // runs once WM_INITDIALOG has been dealt with.
    PostMessageA(dialog, UM_DIALOG_REFRESH, 0, 0);
}

// The font dialog on the printer of the print setup; the choice goes into
// the profile at once.
void ChooseLayoutFont(HWND dialog) {
    LOGFONTA font;
    ProfileLogfont(&font);
    // May be null when no device context can be made for the printer. The dialog then offers
    // screen fonts instead, as the flags below choose.
    HDC printer = CreatePrinterDC(printSetup.hDevNames, printSetup.hDevMode);
    CHOOSEFONTA choice;
    std::memset(&choice, 0, sizeof choice);
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = dialog;
    choice.hDC = printer;
    choice.lpLogFont = &font;
    // The dialog opens on the profile's font and lists fixed-pitch fonts only.
    choice.Flags = CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY | CF_SCRIPTSONLY |
                   (printer ? CF_PRINTERFONTS : CF_SCREENFONTS);
    // False on Cancel or failure, and the profile keeps its font. After OK the new font stays even
    // if the Layout dialog is then cancelled.
    if (ChooseFontA(&choice)) {
        SetProfileLogfont(font);
        PostMessageA(dialog, UM_DIALOG_REFRESH, 0, 0);
    }
    // The font dialog uses this device context while it is open, so it can be released only now.
    if (printer) DeleteDC(printer);
}

// Puts the defaults in the controls and leaves the profile to LayoutOk. The font is not reset. The
// refresh comes last because it depends on the mode just checked.
void LayoutDefaults(HWND dialog) {
    SetDlgItemInt(dialog, IDC_COLUMNS, 132, FALSE);
    SetDlgItemInt(dialog, IDC_LINES, 66, FALSE);
    for (int id : kMarginIds)
        SetDlgItemTextA(dialog, id, DefaultMarginText(profile.units));
    SetRadioGroup(dialog, kLayoutModeIds, IDC_MODE_FIT);
    SetRadioGroup(dialog, kOrientationIds, IDC_PORTRAIT);
    PostMessageA(dialog, UM_DIALOG_REFRESH, 0, 0);
}

// Both numbers are checked before the profile is touched, so a refused value leaves all of the
// layout as it was.
bool LayoutOk(HWND dialog) {
    unsigned columns = 0, lines = 0;
    // 1 to 132 is accepted for columns and for lines: 132 passes, 133 and an empty field are
    // refused.
    if (!GetNumber(dialog, IDC_COLUMNS, &columns) || columns < 1 ||
        columns > 132) {
        RefuseValue(dialog, IDS_BAD_COLUMNS, IDC_COLUMNS);
        return false;
    }
    if (!GetNumber(dialog, IDC_LINES, &lines) || lines < 1 || lines > 132) {
        RefuseValue(dialog, IDS_BAD_LINES, IDC_LINES);
        return false;
    }
    profile.pageLayoutMode = LayoutModeShown(dialog);
    profile.orientation =
        IdAt(kOrientationIds, GetRadioGroup(dialog, kOrientationIds));
    profile.columnsPerLine = static_cast<int32_t>(columns);
    profile.linesPerPage = static_cast<int32_t>(lines);
    // Margins are never refused; a field without a number keeps its present setting.
    for (int i = 0; i < 4; ++i)
        *MarginSetting(i) = GetMarginText(dialog, kMarginIds[i], *MarginSetting(i));
    return true;
}

// ---- Destination -------------------------------------------------------------

const int kDestinationIds[6] = {IDC_DEST_PRINTER, IDC_DEST_LPT1, IDC_DEST_LPT2,
                                IDC_DEST_LPT3, IDC_DEST_FILE, 0};
constexpr UINT kDestinationHelp = 150;

void EnableItem(HWND dialog, int id, bool on) {
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// Greys out what does not apply to the destination now checked, then shows the printer and paper
// of the current print setup. The printer and paper texts are renewed whatever the destination is.
void RefreshDestination(HWND dialog) {
    // An index into kDestinationIds: 0 is the printer, followed by the three LPT ports and the
    // file. This is why the tests below compare with 0.
    int destination = GetRadioGroup(dialog, kDestinationIds);
    EnableItem(dialog, IDC_FILENAME, destination == kDestinationFile);
    EnableItem(dialog, IDC_FILENAME_LABEL, destination == kDestinationFile);
    EnableItem(dialog, IDC_PRINTSETUPBTN, destination == 0);
    EnableItem(dialog, IDC_BYPASSGDI, destination == 0);
    static const int kStringFields[4] = {IDC_INITSTRING, IDC_DEINITSTRING,
                                         IDC_INIT_LABEL, IDC_DEINIT_LABEL};
    // The init and deinit strings are open for the ports and the file, just where print setup and
    // the GDI bypass are closed.
    for (int id : kStringFields) EnableItem(dialog, id, destination != 0);

    char driver[256], device[256], port[256];
    // Starts as null, a value PaperDescription accepts and answers with the default paper text.
    DEVMODEA* settings = nullptr;
    GetPrintSetupNames(driver, device, port, &settings);
    char text[256];
    FormatNlsString(text, sizeof text, IDS_PRINTER_TEXT, "%s%s", device, port);
    SetDlgItemTextA(dialog, IDC_PRINTERTEXT, text);
    // `text` can be used again at once because SetDlgItemText has copied the printer line into the
    // control.
    PaperDescription(driver, device, port, settings, text, sizeof text);
    SetDlgItemTextA(dialog, IDC_PAPERTEXT, text);
}

void InitDestination(HWND dialog) {
    PlaceWindowCentred(dialog);
    // profile.destination is an index, so it is turned into an id here; DestinationOk stores the
    // index again.
    SetRadioGroup(dialog, kDestinationIds,
                  IdAt(kDestinationIds, profile.destination));
    LimitText(dialog, IDC_FILENAME, sizeof profile.printFilename - 1);
    LimitText(dialog, IDC_INITSTRING, sizeof profile.pageInitString - 1);
    LimitText(dialog, IDC_DEINITSTRING, sizeof profile.pageDeInitString - 1);
    SetDlgItemTextA(dialog, IDC_FILENAME, profile.printFilename);
    SetDlgItemTextA(dialog, IDC_INITSTRING, profile.pageInitString);
    SetDlgItemTextA(dialog, IDC_DEINITSTRING, profile.pageDeInitString);
    SetCheck(dialog, IDC_BYPASSGDI, profile.bypassGdi);
    PostMessageA(dialog, UM_DIALOG_REFRESH, 0, 0);
}

// Nothing is checked, so this dialog can always close on OK. Disabled fields are stored too: a
// file name survives while the destination is the printer.
void DestinationOk(HWND dialog) {
    profile.destination = GetRadioGroup(dialog, kDestinationIds);
    profile.bypassGdi = GetCheck(dialog, IDC_BYPASSGDI);
    GetDlgItemTextA(dialog, IDC_FILENAME, profile.printFilename,
                    sizeof profile.printFilename);
    GetDlgItemTextA(dialog, IDC_INITSTRING, profile.pageInitString,
                    sizeof profile.pageInitString);
    GetDlgItemTextA(dialog, IDC_DEINITSTRING, profile.pageDeInitString,
                    sizeof profile.pageDeInitString);
}

}  // namespace

// ---- shared window routines ------------------------------------------------------

void PlaceWindowCentred(HWND window) {
    RECT r;
    // When the rectangle cannot be read the window stays where it is.
    if (!GetWindowRect(window, &r)) return;
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    // Half the screen less half the window: on a screen 1920 wide, a window of 400 goes to 960 -
    // 200 = 760.
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    // The flags make the zero size and the null insert-after window be ignored, so only the
    // position changes.
    SetWindowPos(window, nullptr, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Checks the button whose id equals `check` and clears the others. The zero slots are padding and
// are skipped, so a `check` of 0 clears the whole group.
int SetRadioGroup(HWND dialog, const int ids[6], int check) {
    for (int i = 0; i < 6; ++i)
        if (ids[i] != 0)
            CheckDlgButton(dialog, ids[i],
                           ids[i] == check ? BST_CHECKED : BST_UNCHECKED);
    return check;
}

// Returns an index, not an id. 0 means either the first button or none checked; the callers treat
// the two alike.
int GetRadioGroup(HWND dialog, const int ids[6]) {
    for (int i = 0; i < 6; ++i)
        if (ids[i] != 0 && IsDlgButtonChecked(dialog, ids[i]) == BST_CHECKED)
            return i;
    return 0;
}

// Null and "" count as no text; a string of blanks counts as text.
int HasText(const char* text) { return text && text[0] != '\0'; }

// Cuts the text into lines in place: "ab\rcd" becomes "ab" and "cd", each ending in NUL. Read as
// one string, the result is now just "ab".
char* CrToNul(char* text) {
    if (!text) return text;
    // Measured before the loop, because the first NUL written would shorten the string and the
    // later returns would be missed.
    size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '\r') text[i] = '\0';
    return text;
}

// Turns a LOGFONT height into points, at 72 to the inch. Such heights are negative when they give
// the character height, hence the minus sign: -16 at 96 dpi gives 16 * 72 / 96 = 12.
int PointSizeOf(int fontHeight) {
    // An information context is enough to ask for the resolution; nothing is drawn with it.
    HDC screen = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) DeleteDC(screen);
    // Also keeps MulDiv from dividing by zero when there was no context.
    if (dpi <= 0) dpi = 96;
    return -MulDiv(fontHeight, 72, dpi);
}

// Builds "name, size" for the paper in `settings`: the name comes from the printer driver, the
// size from PaperSizeText. The text is written to `out`, cut to fit, and `out` is returned.
const char* PaperDescription(const char* driver, const char* device,
                             const char* port, const DEVMODEA* settings,
                             char* out, size_t outSize) {
    (void)driver;   // the 32-bit driver is reached through the device name
    if (!out || outSize == 0) return out;
    // dmPaperSize means something only when its bit in dmFields is set.
    if (!settings || !(settings->dmFields & DM_PAPERSIZE)) {
        CopyField(out, outSize, LoadNlsString(IDS_DEFAULT_PAPER));
        return out;
    }
    char name[kPaperNameSize + 1] = "";
    // Without an output buffer the call just returns the number of entries, or -1 on failure, so
    // the lists can be sized first.
    int codes = DeviceCapabilitiesA(device, port, DC_PAPERS, nullptr, nullptr);
    int names = DeviceCapabilitiesA(device, port, DC_PAPERNAMES, nullptr, nullptr);
    if (codes > 0 && names > 0) {
        WORD* codeList = static_cast<WORD*>(std::calloc(codes, sizeof(WORD)));
        char* nameList = static_cast<char*>(std::calloc(names, kPaperNameSize));
        // If an allocation or either query fails, `name` stays empty and the size is still
        // reported.
        if (codeList && nameList &&
            DeviceCapabilitiesA(device, port, DC_PAPERS,
                                reinterpret_cast<LPSTR>(codeList), nullptr) > 0 &&
            DeviceCapabilitiesA(device, port, DC_PAPERNAMES, nameList,
                                nullptr) > 0) {
            // The two lists run in parallel, entry i of one belonging to entry i of the other; the
            // shorter count sets the end.
            for (int i = 0; i < codes && i < names; ++i) {
                // dmPaperSize is signed and the list is not, so without the cast a code above
                // 32767 would never match.
                if (codeList[i] == static_cast<WORD>(settings->dmPaperSize)) {
                    // Entries follow each other without a gap: the name for i = 2 starts at byte
                    // 128.
                    std::memcpy(name, nameList + i * kPaperNameSize,
                                kPaperNameSize);
                    // `name` has one byte more than an entry for this, as a name of the full 64
                    // characters brings no NUL of its own.
                    name[kPaperNameSize] = '\0';
                    break;
                }
            }
        }
        // Reached on every way through the block; free accepts the null left by a failed
        // allocation.
        std::free(codeList);
        std::free(nameList);
    }
    // For code 9 the second part is "210 mm x 297 mm"; a code the table lacks, such as a driver's
    // own size, reads Unknown.
    std::snprintf(out, outSize, "%s, %s", name,
                  PaperSizeText(static_cast<WORD>(settings->dmPaperSize)));
    return out;
}

// ---- digit-only edit fields --------------------------------------------------

LRESULT CALLBACK DecimalEditProc(HWND edit, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
    return FilterEditMessage(edit, message, wParam, lParam, IsDecimalDigit);
}

LRESULT CALLBACK HexDigitEditProc(HWND edit, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
    return FilterEditMessage(edit, message, wParam, lParam, IsHexDigit);
}

void SubclassDecimalEdit(HWND edit) { SubclassEdit(edit, DecimalEditProc); }

void SubclassHexEdit(HWND edit) { SubclassEdit(edit, HexDigitEditProc); }

// Gives the control its own procedure back and forgets it, so SubclassEdit can start afresh. A
// null window, or a control already restored, is left alone, so a second call does nothing.
void RestoreEditProc(HWND edit) {
    WNDPROC own = edit ? OwnEditProc(edit) : nullptr;
    if (!own) return;
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    RemovePropA(edit, kEditProcProperty);
}

// ---- About box -----------------------------------------------------------------

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam,
                              LPARAM) {
    // String i goes to control IDC_ABOUT0 + i, so the order here is the order in the box and the
    // six ids must be consecutive.
    static const int kAboutStrings[6] = {
        IDS_PRODUCT, IDS_VERSION, IDS_ABOUT_JOBS, IDS_ABOUT_CONNECTION,
        IDS_ABOUT_OUTPUT, IDS_COPYRIGHT};
    switch (message) {
    case WM_INITDIALOG:
        SetWindowTextA(dialog, LoadNlsString(IDS_WINDOW_TITLE));
        for (int i = 0; i < 6; ++i)
            SetDlgItemTextA(dialog, IDC_ABOUT0 + i, LoadNlsString(kAboutStrings[i]));
        PlaceWindowCentred(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam) == IDOK ? IDOK : 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void AboutBox(HWND owner) {
    // The box is modal: this returns when it has been closed, and the result is not used.
    DialogBoxParamA(resourceModule, "ABOUTBOX", owner, AboutDlgProc, 0);
}

// ---- Connect --------------------------------------------------------------------

INT_PTR CALLBACK ConnectDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                LPARAM) {
    if (HandleHelp(dialog, message, wParam, kConnectHelp)) return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        InitConnect(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // A refused value leaves the dialog open with the focus on the field at fault.
            if (ConnectOk(dialog)) EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // On WM_DESTROY the child windows still exist, so GetDlgItem can find the fields and their
        // filters come off in time.
        RestoreEditProc(GetDlgItem(dialog, IDC_PORT));
        RestoreEditProc(GetDlgItem(dialog, IDC_TIMEOUT));
        return FALSE;
    }
    return FALSE;
}

// ---- LU1 and LU3 options --------------------------------------------------------

INT_PTR CALLBACK Lu1SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                    LPARAM) {
    return OptionsDlgProc(kLu1Page, dialog, message, wParam);
}

INT_PTR CALLBACK Lu3SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                    LPARAM) {
    return OptionsDlgProc(kLu3Page, dialog, message, wParam);
}

// ---- Layout ------------------------------------------------------------------------

INT_PTR CALLBACK LayoutDlgProc(HWND dialog, UINT message, WPARAM wParam,
                               LPARAM) {
    if (HandleHelp(dialog, message, wParam, kLayoutHelp)) return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        InitLayout(dialog);
        return TRUE;
    // Posted after the dialog is filled, after Defaults and after a new font.
    case UM_DIALOG_REFRESH:
        RefreshLayout(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_MODE_FONT:
        case IDC_MODE_FIT:
            if (HIWORD(wParam) == BN_CLICKED) RefreshLayout(dialog);
            return TRUE;
        case IDC_CHOOSEFONT:
            ChooseLayoutFont(dialog);
            return TRUE;
        case IDC_DEFAULTS:
            LayoutDefaults(dialog);
            return TRUE;
        case IDOK:
            if (LayoutOk(dialog)) EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // These are the two fields InitLayout subclassed; the margin fields have no filter.
        RestoreEditProc(GetDlgItem(dialog, IDC_COLUMNS));
        RestoreEditProc(GetDlgItem(dialog, IDC_LINES));
        return FALSE;
    }
    return FALSE;
}

// ---- Destination ---------------------------------------------------------------------

INT_PTR CALLBACK DestinationDlgProc(HWND dialog, UINT message, WPARAM wParam,
                                    LPARAM) {
    if (HandleHelp(dialog, message, wParam, kDestinationHelp)) return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        InitDestination(dialog);
        return TRUE;
    // All changes that affect the display come through here, so RefreshDestination runs after the
    // step that caused them, not inside it.
    case UM_DIALOG_REFRESH:
        RefreshDestination(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_DEST_PRINTER:
        case IDC_DEST_LPT1:
        case IDC_DEST_LPT2:
        case IDC_DEST_LPT3:
        case IDC_DEST_FILE:
            if (HIWORD(wParam) == BN_CLICKED)
                PostMessageA(dialog, UM_DIALOG_REFRESH, 0, 0);
            return TRUE;
        case IDC_PRINTSETUPBTN:
            // Returns when the setup dialog is closed, so the refresh posted next shows the
            // printer and paper then in force. That choice is held in printSetup, and Cancel in
            // this dialog does not undo it.
            PrintSetup();
            PostMessageA(dialog, UM_DIALOG_REFRESH, 0, 0);
            return TRUE;
        case IDC_DEFAULTS:
            // Only the destination and the GDI bypass are reset; the file name and the two strings
            // stay as typed.
            SetRadioGroup(dialog, kDestinationIds, IDC_DEST_PRINTER);
            SetCheck(dialog, IDC_BYPASSGDI, 0);
            PostMessageA(dialog, UM_DIALOG_REFRESH, 0, 0);
            return TRUE;
        case IDOK:
            DestinationOk(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// ---- print setup ---------------------------------------------------------------------

void PrintSetup() {
    // Owned by the window in front (the Destination dialog when it asks),
    // so that the setup is modal to it.
    HWND owner = GetActiveWindow();
    printSetup.lStructSize = sizeof printSetup;
    // With no active window in this thread the main window becomes the owner.
    printSetup.hwndOwner = owner ? owner : mainWindow;
    // Assigned anew on each call because PrintDlg changes the flags on return. PD_PRINTSETUP asks
    // for the setup dialog in place of the print dialog.
    printSetup.Flags = PD_PRINTSETUP;
    // On OK the chosen printer and its settings are left in hDevNames and hDevMode of the shared
    // printSetup, where ChooseLayoutFont reads them.
    PrintDlgA(&printSetup);
}

}  // namespace lx

// The main dialog "MAIN": the program's event centre, its operator
// buttons, menu commands and the three lines of state.
#include <cstdio>
#include <cstring>

#include "lx_win.h"
#include "trace.h"

namespace lx {

// Runs the main window: the dialog procedure receives button and menu commands, socket events and
// the program's own UM_ messages, and hands them to handlers here or in other files. Connecting
// after a profile load and showing message boxes are posted to the window, so they run from the
// message loop and not inside the caller. ShowStatus, ShowConnectionState and EnableJobButtons
// draw the state from shared values such as holdMode, activeLuType and the session. They leave the
// screen alone while mainWindow is null, so OnInitDialog sets it first and WM_DESTROY clears it.
extern int startShowCommand;

namespace {

void SetItemText(int id, const char* text) {
    if (mainWindow) SetDlgItemTextA(mainWindow, id, text);
}

void RunDialog(HWND owner, const char* name, DLGPROC proc) {
    DialogBoxParamA(resourceModule, name, owner, proc, 0);
}

// A toggle. holdMode must change before ShowStatus, which picks the held text from it; passing
// statusTextId back keeps the stored status, so a release shows it again.
void OnHoldButton(HWND window) {
    holdMode = !holdMode;
    EnableJobButtons(holdMode);
    SetDlgItemTextA(window, IDC_HOLD, holdMode ? "Release" : "Hold");
    ShowStatus(statusTextId);
    HoldReceive(GetPrinterSession(0), holdMode);
}

void OnTraceCommand(HWND window) {
    bool on = !traceOn;
    // The menu switches both flags together; a run started with -c has traceOn alone, so the first
    // choice here turns tracing off.
    traceOn = dumpOn = on;
    CheckMenuItem(GetMenu(window), IDM_TRACE,
                  MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    if (!on) CloseTraceFile();
}

void OnCommand(HWND window, int id) {
    PrinterSession* session = GetPrinterSession(0);
    switch (id) {
    case IDC_HOLD: OnHoldButton(window); break;
    case IDC_CANCELJOB:
        cancelJob = true;
        ShowStatus(IDS_CANCELLING);
        break;
    case IDC_PA1:
    case IDC_PA2:
        // The LU type is tested here as well as in EnableJobButtons. The one byte sent is the 3270
        // attention code, 0x6C for PA1 and 0x6E for PA2.
        if (activeLuType == 3) {
            uint8_t aid = id == IDC_PA1 ? 0x6C : 0x6E;
            SendToHost(&aid, 1, session, 0, 1);
        }
        break;
    case IDC_FORMFEED: ManualFeed(reinterpret_cast<const uint8_t*>("\r\f"), 2); break;
    case IDC_NEWLINE: ManualFeed(reinterpret_cast<const uint8_t*>("\r\n"), 2); break;
    case IDM_CONNECT: RunDialog(window, "CONNECT", ConnectDlgProc); break;
    case IDM_DISCONNECT: TerminateSession(session); break;
    case IDM_PRINTSETUP: PrintSetup(); break;
    case IDM_OPENPROFILE: OpenProfileDialog(); break;
    case IDM_SAVEPROFILE: SaveProfileDialog(); break;
    case IDM_TESTPAGE: PrintTestPage(); break;
    case IDM_EXIT: EndDialog(window, 0); break;
    case IDM_TRACE: OnTraceCommand(window); break;
    case IDM_LU1SETTINGS: RunDialog(window, "LU1SETTINGS", Lu1SettingsDlgProc); break;
    case IDM_LU3SETTINGS: RunDialog(window, "LU3SETTINGS", Lu3SettingsDlgProc); break;
    case IDM_LAYOUT: RunDialog(window, "LAYOUT", LayoutDlgProc); break;
    case IDM_DESTINATION: RunDialog(window, "DESTINATION", DestinationDlgProc); break;
    case IDM_XLATE: RunDialog(window, "XLATEDLG", XlatDlgProc); break;
    case IDM_HELPCONTENTS: ShowHelp(window, 0); break;
    case IDM_ABOUT: AboutBox(window); break;
    }
}

bool firstShown = false;     // the dialog manager has shown the window

void OnInitDialog(HWND window) {
    mainWindow = window;
    PlaceWindowCentred(window);
    PrinterSession* session = GetPrinterSession(0);
    session->mainWindow = window;
    EnableJobButtons(0);
    InitWinSock(window);
    CheckMenuItem(GetMenu(window), IDM_TRACE,
                  MF_BYCOMMAND | (traceOn ? MF_CHECKED : MF_UNCHECKED));
    SetWindowTextA(window, LoadNlsString(IDS_WINDOW_TITLE));
    ShowConnectionState(0);
}

// The modal loop shows the dialog (SW_SHOWNORMAL) the first time its queue
// runs empty, which undoes a minimise made before then.  The profile's
// connect, which minimises the window as soon as it stands, and a minimised
// start therefore wait for that first show; its messages also find their
// owner on the screen.
void OnFirstShow(HWND window) {
    firstShown = true;
    if (GetPrinterSession(0)->profilePath[0] != '\0')
        PostMessageA(window, UM_LOAD_PROFILE, 0, 0);
    // With a profile as well, this message is queued before UM_CONNECT, which is posted only while
    // UM_LOAD_PROFILE is handled: the window is minimised first and connects afterwards.
    if (startShowCommand == SW_SHOWMINIMIZED || startShowCommand == SW_MINIMIZE ||
        startShowCommand == SW_SHOWMINNOACTIVE)
        PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

// Runs each time the menu is about to open, so the items are worked out from the current state
// instead of being updated at every change.
void OnInitMenu(HMENU menu) {
    int connected = GetPrinterSession(0)->connectedMark != 0;
    EnableMenuItem(menu, IDM_TESTPAGE, MF_BYCOMMAND |
                   (profile.pageLayoutMode == IDC_MODE_FIT ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, IDM_CONNECT,
                   MF_BYCOMMAND | (connected ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(menu, IDM_DISCONNECT,
                   MF_BYCOMMAND | (connected ? MF_ENABLED : MF_GRAYED));
}

void OnConnectMessage(HWND window) {
    PrinterSession* session = GetPrinterSession(0);
    // Sent, not posted: the hold is released, button text included, before the connection starts.
    if (holdMode) SendMessageA(window, WM_COMMAND, IDC_HOLD, 0);
    CopyField(session->hostAddress, session->hostName);
    SetDlgItemTextA(window, IDC_HOSTTEXT, session->hostName);
    ConnectToHost(session);
}

}  // namespace

INT_PTR CALLBACK PrinterMainDlgProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(window);
        return TRUE;
    case WM_SHOWWINDOW:
        if (wParam && !firstShown) OnFirstShow(window);
        return FALSE;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        return TRUE;
    case WM_INITMENU:
        if (reinterpret_cast<HMENU>(wParam) == GetMenu(window))
            OnInitMenu(reinterpret_cast<HMENU>(wParam));
        return TRUE;
    case UM_SOCKET_EVENT:
        OnSocketEvent(GetPrinterSession(0), wParam, lParam);
        return TRUE;
    case UM_CONNECT:
        OnConnectMessage(window);
        return TRUE;
    case UM_LOAD_PROFILE:
        // When LoadProfile refuses the profile, no UM_CONNECT follows.
        if (LoadProfile(GetPrinterSession(0)->profilePath))
            PostMessageA(window, UM_CONNECT, 0, 0);
        return TRUE;
    case UM_SHOW_MESSAGE: {
        char text[512];
        // Undoes the packing of ShowNlsMessage: 10 >> 1 gives code 5, and the low bit 0 picks the
        // error icon. The cast to LONG lets the shift keep the sign, so a code of -1 comes back as
        // -1.
        FormatNlsString(text, sizeof text, static_cast<int>(wParam), "%i",
                        static_cast<int>(static_cast<LONG>(lParam) >> 1));
        MessageBoxA(window, text, appCaption,
                    MB_OK | ((lParam & 1) ? MB_ICONINFORMATION : MB_ICONERROR));
        return TRUE;
    }
    case UM_JOB_FAILED: {
        char text[512], caption[128];
        // Here lParam is the plain code, without the icon bit of UM_SHOW_MESSAGE.
        FormatNlsString(text, sizeof text, static_cast<int>(wParam), "%i",
                        static_cast<int>(lParam));
        // Copied out of the string buffers, since messages are still handled while the box is open
        // and may load other strings over this one.
        CopyField(caption, LoadNlsString(IDS_JOB_ERROR));
        MessageBoxA(window, text, caption, MB_OK | MB_ICONERROR);
        return TRUE;
    }
    case UM_CONNECT_FAILED: {
        char text[512];
        CopyField(text, LoadNlsString(IDS_CONNECT_CANCELLED));
        MessageBoxA(window, text, nullptr, MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    case WM_CLOSE:
        EndDialog(window, 0);
        return TRUE;
    case WM_DESTROY:
        mainWindow = nullptr;
        GetPrinterSession(0)->mainWindow = nullptr;
        return FALSE;
    }
    return FALSE;
}

// The handlers here pass the hold state. PA1 and PA2 also need LU type 3 and a connection: with
// enable 1 and LU type 1 the first three buttons work and the PA buttons stay grey.
void EnableJobButtons(int enable) {
    if (!mainWindow) return;
    EnableWindow(GetDlgItem(mainWindow, IDC_CANCELJOB), enable);
    EnableWindow(GetDlgItem(mainWindow, IDC_FORMFEED), enable);
    EnableWindow(GetDlgItem(mainWindow, IDC_NEWLINE), enable);
    BOOL pa = enable && activeLuType == 3 &&
              GetPrinterSession(0)->connectedMark != 0;
    EnableWindow(GetDlgItem(mainWindow, IDC_PA1), pa);
    EnableWindow(GetDlgItem(mainWindow, IDC_PA2), pa);
}

void ShowStatus(int stringNumber) {
    // Stored even without a window, and even while held, when the line shows IDS_HELD instead; a
    // release then shows the latest number.
    statusTextId = stringNumber;
    if (!mainWindow) return;
    char text[128];
    CopyField(text, LoadNlsString(holdMode ? IDS_HELD : statusTextId));
    char line[160];
    if (activeLuType != 0)
        std::snprintf(line, sizeof line, "%s. LU %i", text, activeLuType);
    else
        CopyField(line, text);
    // The decoders report their status with every record: the control is
    // only rewritten when the text changes.
    static char shown[160] = "";
    // Remembers which window has the text, so that a new window is written even if the line is the
    // same.
    static HWND shownOn = nullptr;
    if (shownOn == mainWindow && std::strcmp(shown, line) == 0) return;
    shownOn = mainWindow;
    CopyField(shown, line);
    SetItemText(IDC_STATUSTEXT, line);
    // A job that starts or ends (the disconnect of a held LU3 job, say)
    // changes the line, and whether PA1 and PA2 apply.
    EnableJobButtons(holdMode);
}

void ShowConnectionState(int connected) {
    if (!mainWindow) return;
    PrinterSession* session = GetPrinterSession(0);
    char text[300];
    if (connected && session->luName[0])
        std::snprintf(text, sizeof text, "%s (%s)", session->hostName,
                      session->luName);
    else
        CopyField(text, connected ? session->hostName : "");
    SetItemText(IDC_HOSTTEXT, text);

    char state[400];
    CopyField(state, LoadNlsString(connected ? IDS_CONNECTED : IDS_NOT_CONNECTED));
    if (connected) {
        // Each suffix is added at the current end and cut to the room left, so state cannot
        // overflow.
        size_t n = std::strlen(state);
        if (IsTn3270eActive(session))
            std::snprintf(state + n, sizeof state - n, " (%s)",
                          LoadNlsString(IDS_TN3270E));
        n = std::strlen(state);
        if (session->tn3270Mode == 0)
            std::snprintf(state + n, sizeof state - n, " (%s)",
                          LoadNlsString(IDS_NVT_MODE));
    }
    SetItemText(IDC_CONNTEXT, state);
    ShowStatus(statusTextId);
    // Tested at every call with a connection, so a window that was restored meanwhile is minimised
    // again.
    if (connected && profile.minimizeOnConnect && !IsIconic(mainWindow))
        ShowWindow(mainWindow, SW_MINIMIZE);
}

void ShowNlsMessage(int stringNumber, int code, MessageIcon icon) {
    // Shown from the message loop: the socket work that reports it (and
    // the host behind it) goes on meanwhile.
    if (!mainWindow) return;
    // The code moves up one bit to make room for the icon flag: code 5 gives 10 for an error and
    // 11 otherwise. The code's top bit is lost, so it must fit in 31 bits.
    PostMessageA(mainWindow, UM_SHOW_MESSAGE, static_cast<WPARAM>(stringNumber),
                 static_cast<LPARAM>((static_cast<unsigned long>(code) << 1) |
                                     (icon == kIconError ? 0u : 1u)));
}

void WarningBeep() { MessageBeep(MB_ICONEXCLAMATION); }

}  // namespace lx

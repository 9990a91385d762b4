// The connect progress popup (class RU3287_CONNECT): shows the address
// being tried, counts the connect time-out and offers Cancel.
#include <cstring>

#include "connection_internal.h"

namespace lx {

namespace {

// Runs a timer-driven popup beside a pending connect. ConnectNextAddress sets the text, then opens
// the window, whose extra bytes hold the session and a tick count. Each tick may show the window,
// count time and, at the limit, call ConnectNextAddress again, which either resets the count or
// closes the popup. The class must be registered before the popup is opened, and one handle,
// shared by the window procedure and the public functions, keeps it to a single popup.
const char kPopupClass[] = "RU3287_CONNECT";
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickMs = 1500;
constexpr int kCancelId = IDCANCEL;

// Extra window bytes: the PrinterSession, then the tick count.
constexpr int kSessionSlot = 0;
constexpr int kTickSlot = sizeof(LONG_PTR);
constexpr int kExtraBytes = sizeof(LONG_PTR) + sizeof(LONG);

HWND popup = nullptr;
char progressText[256] = "";
bool classRegistered = false;

void DialogUnits(int* cx, int* cy) {
    LONG units = GetDialogBaseUnits();
    *cx = LOWORD(units);
    *cy = HIWORD(units);
}

// Ticks after which the attempt is given up: 0 (never) for a time-out
// under 1.5 seconds.
long long TickTarget(const PrinterSession* s) {
    // Whole ticks, rounded down: 10 seconds give 10000 / 1500 = 6 ticks, so about 9 seconds. A
    // result of 0 never matches, because OnTick compares only after adding one.
    return static_cast<long long>(s->connectTimeout) * 1000 / kTickMs;
}

void PlaceCancelButton(HWND window, HWND button) {
    int cx, cy;
    DialogUnits(&cx, &cy);
    RECT client;
    GetClientRect(window, &client);
    // Dialog units are quarters of the base width and eighths of the base height: a base of 8 by
    // 16 gives a button of 80 by 30 pixels.
    const int width = 40 * cx / 4, height = 15 * cy / 8;
    const int freeWidth = client.right - width, freeHeight = client.bottom - height;
    MoveWindow(button, freeWidth / 2, freeHeight * 7 / 8, width, height, FALSE);
}

void PaintProgress(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    HWND button = GetDlgItem(window, kCancelId);
    if (button) {
        RECT r;
        GetWindowRect(button, &r);
        POINT top = {r.left, r.top};
        ScreenToClient(window, &top);
        area.bottom = top.y;
    }
    int cx, cy;
    DialogUnits(&cx, &cy);
    InflateRect(&area, -cx, -cy / 2);
    // Centred both ways in the room above the button, word-wrapped.
    RECT text = area;
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DrawTextA(dc, progressText, -1, &text, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    const int height = text.bottom - text.top;
    // DT_CALCRECT may have narrowed the rectangle to the text, so the full width is restored for
    // DT_CENTER to centre in the whole area.
    text.left = area.left;
    text.right = area.right;
    text.top = area.top + ((area.bottom - area.top) - height) / 2;
    // Text taller than the area starts at its top, so the first lines stay visible.
    if (text.top < area.top) text.top = area.top;
    text.bottom = text.top + height;
    DrawTextA(dc, progressText, -1, &text, DT_CENTER | DT_WORDBREAK);
    SelectObject(dc, oldFont);
    EndPaint(window, &paint);
}

void OnTick(HWND window) {
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOWNORMAL);
    // No time-out counts while socket work waits for a print job or a
    // message box of a socket handler.
    if (SocketWorkBusy()) return;
    auto* s = reinterpret_cast<PrinterSession*>(GetWindowLongPtrA(window, kSessionSlot));
    LONG ticks = GetWindowLongA(window, kTickSlot) + 1;
    // Stored before the call below, which may reset this count for the next address or destroy the
    // window; storing it afterwards would undo the reset.
    SetWindowLongA(window, kTickSlot, ticks);
    if (s && ticks == TickTarget(s)) ConnectNextAddress(s);
}

LRESULT CALLBACK ConnectPopupProc(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, kSessionSlot,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        SetWindowLongA(window, kTickSlot, 0);
        HWND button = CreateWindowA("BUTTON", "&Cancel",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                    0, 0, 0, 0, window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelId)),
                                    programInstance, nullptr);
        if (button) PlaceCancelButton(window, button);
        SetTimer(window, kTimerId, kTickMs, nullptr);
        return 0;
    }
    case WM_PAINT:
        PaintProgress(window);
        return 0;
    case WM_TIMER:
        if (wParam == kTimerId) OnTick(window);
        return 0;
    case UM_RESET_CONNECT_TIMER:
        SetWindowLongA(window, kTickSlot, 0);
        return 0;
    case WM_COMMAND:
        // Posted rather than sent, so the button's notification returns before the window and its
        // button are destroyed.
        if (LOWORD(wParam) == kCancelId) PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        if (window == popup) CloseConnectProgress(false);
        else DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        KillTimer(window, kTimerId);
        // CloseConnectProgress has already cleared the handle; this covers destruction by another
        // route, such as the owner going away, which would leave it stale.
        if (window == popup) popup = nullptr;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool RegisterConnectPopupClass() {
    if (classRegistered) return true;
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ConnectPopupProc;
    wc.cbWndExtra = kExtraBytes;
    wc.hInstance = programInstance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kPopupClass;
    classRegistered = RegisterClassA(&wc) != 0;
    return classRegistered;
}

void UnregisterConnectPopupClass() {
    // Windows refuses to unregister a class while a window of it exists, so the popup goes first.
    CloseConnectProgress(true);
    if (classRegistered) UnregisterClassA(kPopupClass, programInstance);
    classRegistered = false;
}

// Nothing is repainted here; the text is read at the next WM_PAINT.
void SetConnectProgressText(const char* text) { CopyField(progressText, text); }

void ShowConnectProgress(PrinterSession* session, const char* title) {
    if (popup) return;
    int cx, cy;
    DialogUnits(&cx, &cy);
    const int x = 22 * cx, y = 44 * cy / 8;
    const int width = 50 * cx + 2 * GetSystemMetrics(SM_CXBORDER);
    const int height = 70 * cy / 8 + 2 * GetSystemMetrics(SM_CYBORDER);
    // Created hidden: it shows itself at the first tick, so a connect that
    // completes within one tick never shows it.
    popup = CreateWindowExA(WS_EX_DLGMODALFRAME, kPopupClass, title,
                            WS_POPUP | WS_CAPTION, x, y, width, height,
                            SocketWindow(session), nullptr, programInstance,
                            session);
}

bool ConnectProgressOpen() { return popup != nullptr; }

void ResetConnectProgress() {
    // Sent, not posted, so the count is already zero on return. The timer itself keeps its rhythm.
    if (popup) SendMessageA(popup, UM_RESET_CONNECT_TIMER, 0, 0);
}

void StopConnectProgressTimer() {
    // The popup stays open with Cancel working, but no further time-out is counted, and a popup
    // still hidden stays hidden.
    if (popup) KillTimer(popup, kTimerId);
}

void CloseConnectProgress(bool quiet) {
    if (!popup) return;
    HWND window = popup;
    // Cleared before DestroyWindow, so calls made while the window is going down find no popup and
    // return at once.
    popup = nullptr;
    KillTimer(window, kTimerId);
    // Not quiet means the user closed the popup; the failure is only posted, so it is handled
    // after the window is gone.
    if (!quiet) PostConnectFailed();
    DestroyWindow(window);
}

}  // namespace lx

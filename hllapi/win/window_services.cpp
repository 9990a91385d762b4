// The session-window routines of the core (window services, the repaint
// after a write) on Windows, installed into the core's table at load.
#include <windows.h>

#include "hl_platform.h"

namespace hl {

namespace {

// Carries out the core's requests on a session window with plain Win32 calls. The core reaches
// these routines only through the platformWindows table, which the static installer at the end
// fills at load.
HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

// On failure out is left untouched.
bool Rect(WindowHandle window, WindowRect* out) {
    RECT r;
    if (!GetWindowRect(Hwnd(window), &r)) return false;
    out->left = r.left;
    out->top = r.top;
    out->right = r.right;
    out->bottom = r.bottom;
    return true;
}

void Show(WindowHandle window, ShowHow how) {
    // Indexed directly by ShowHow, so the order here must follow the enumerators, and a new one
    // needs an entry.
    static const int kShow[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_MAXIMIZE,
                                SW_RESTORE,    SW_HIDE,     SW_SHOW};
    ShowWindow(Hwnd(window), kShow[static_cast<int>(how)]);
}

void Size(WindowHandle window, int width, int height) {
    // The zero position is ignored because of SWP_NOMOVE; Move does the reverse with SWP_NOSIZE.
    SetWindowPos(Hwnd(window), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void Move(WindowHandle window, int x, int y) {
    SetWindowPos(Hwnd(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Focus(WindowHandle window) { SetFocus(Hwnd(window)); }

// The flags add up: a visible, maximised window gives kWindowVisible | kWindowZoomed.
int State(WindowHandle window) {
    HWND w = Hwnd(window);
    int s = 0;
    if (IsWindowVisible(w)) s |= kWindowVisible;
    if (GetActiveWindow() == w) s |= kWindowActive;
    if (IsIconic(w)) s |= kWindowIconic;
    if (IsZoomed(w)) s |= kWindowZoomed;
    return s;
}

void SetTitle(WindowHandle window, const char* title) {
    SetWindowTextA(Hwnd(window), title);
}

// Marks the whole window for painting without erasing the background; the drawing itself follows
// with its next WM_PAINT.
void Repaint(WindowHandle window) { InvalidateRect(Hwnd(window), nullptr, FALSE); }

struct Installer {
    Installer() {
        platformWindows.rect = Rect;
        platformWindows.show = Show;
        platformWindows.size = Size;
        platformWindows.move = Move;
        platformWindows.focus = Focus;
        platformWindows.state = State;
        platformWindows.setTitle = SetTitle;
        platformWindows.repaint = Repaint;
    }
};
// Exists only for its constructor, which does the installing.
const Installer installer;

}  // namespace

}  // namespace hl

// probe_hook.dll: the part of the probe that runs inside the probed program.
// Menus belong to the process that made them and cannot be read from
// another one everywhere, so the probe hooks the window's thread with this
// module and sends it a registered message; the hook answers from inside.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeCallWndProc(int code,
                                                                   WPARAM wparam,
                                                                   LPARAM lparam) {
  if (code == HC_ACTION) {
    const CWPSTRUCT* sent = (const CWPSTRUCT*)lparam;
    static UINT query = RegisterWindowMessageA("LXProbeMenuState");
    if (query != 0 && sent->message == query) {
      // The answer is the menu state plus one, so 0 means "no such item".
      HMENU menu = GetMenu(sent->hwnd);
      UINT state = menu != NULL ? GetMenuState(menu, (UINT)sent->wParam, MF_BYCOMMAND)
                                : (UINT)-1;
      ReplyMessage(state == (UINT)-1 ? 0 : (LRESULT)state + 1);
    }
  }
  return CallNextHookEx(NULL, code, wparam, lparam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

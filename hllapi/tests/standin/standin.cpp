// standin.exe: a terminal emulator as the WinHLLAPI library sees it, for
// the end-to-end tests.  It shares the translation pair and one session
// control block per session, keeps a window per session and the timing
// window, holds the installed atom, answers and records the emulator
// messages, and takes control commands on a local TCP port.
//
//   standin.exe -s SYSTEM -f FIXTURE -c PORT [-x PART[,PART]] [-b post]
//               [-l LOGFILE]
//
// -x leaves out parts at start-up (translate, timer, atom); the control
// command "create PART" makes them later.  See README.md.
#include <winsock2.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "block_layout.h"
#include "code_tables.h"
#include "emulator.h"

namespace standin {
namespace {

// Three of these arrive at a session window and are handled in SessionProc. EMU_FINDSESSION goes
// to the timing window instead, because the caller doesn't know any session window yet.
const UINT EMU_SENDKEY = 0x4DD;
const UINT EMU_ENDKEYS = 0x4E5;
const UINT EMU_STARTTRANSFER = 0x4D5;
const UINT EMU_FINDSESSION = 0x4E6;
const UINT WM_CONTROL_SOCKET = WM_APP + 1;
// Timer ids count per window, so a session can have both running at once. Setting one that is
// already running restarts it.
const UINT_PTR kUnlockTimer = 1;
const UINT_PTR kTransferTimer = 2;
const UINT kBroadcastTimeoutMs = 2000;

const char kSessionClass[] = "StandinSessionWindow";
const char kControlClass[] = "StandinControlWindow";
const char kTimerClass[] = "VELTERM_TIMER";
const char kTimerTitle[] = "VELTERM TIMING WINDOW";

// The window procedures, timers and socket notifications below run on the thread of WinMain's
// message loop, so these globals are used without locks.
Emulator g_emu;
HINSTANCE g_instance;
HWND g_timer, g_control;
HANDLE g_translateMapping;
unsigned char* g_translate;
ATOM g_atom;
UINT g_xmSystemClose, g_xmSessionStart, g_xmSessionClose;
FILE* g_log;
bool g_ending;

// `in` keeps received bytes until their newline arrives. `out` keeps reply bytes that the socket
// has not taken yet.
struct Client {
  SOCKET socket;
  std::string in, out;
};
std::vector<Client> g_clients;
SOCKET g_listener = INVALID_SOCKET;

// The format must hold exactly one %s. Fixed texts are therefore passed as the argument of "%s".
void Log(const char* format, const std::string& text) {
  fprintf(stderr, format, text.c_str());
  fprintf(stderr, "\n");
  if (g_log) {
    fprintf(g_log, format, text.c_str());
    fprintf(g_log, "\n");
    fflush(g_log);
  }
}

// With system "ABC", the part "Translate" gives "ABC-Translate". The system name must already be
// upper-cased, as WinMain does before the first call.
std::string Name(const char* part) { return g_emu.system + "-" + part; }

// Null while CreateWindowExA is still running and after CloseSession has cleared the handle.
// SessionProc then leaves the message to the default procedure.
Session* SessionOfWindow(HWND window) {
  for (Session& s : g_emu.sessions)
    if (s.window == window) return &s;
  return nullptr;
}

// --- broadcasts -------------------------------------------------------------

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  ((std::vector<HWND>*)list)->push_back(window);
  return TRUE;
}

// Sends (or posts) a registered message to every top-level window.
// Returns the number of windows.
int Broadcast(UINT message, WPARAM wParam) {
  // 0 means that the message name could not be registered.
  if (message == 0) return 0;
  // The handles are collected before the first message goes out, so windows that a receiver opens
  // or closes in response cannot disturb the enumeration.
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, (LPARAM)&windows);
  for (HWND w : windows) {
    if (g_emu.postBroadcasts) {
      PostMessageA(w, message, wParam, 0);
    } else {
      DWORD_PTR result = 0;
      SendMessageTimeoutA(w, message, wParam, 0, SMTO_NORMAL, kBroadcastTimeoutMs, &result);
    }
  }
  return (int)windows.size();
}

// --- shared memory ----------------------------------------------------------

unsigned char* CreateShared(const std::string& name, DWORD size, HANDLE* mapping) {
  *mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, size,
                                name.c_str());
  if (!*mapping) return nullptr;
  // For a name in use, Windows returns a valid handle to the existing object and tells it only
  // through the last error, so this must be read before any other call. Refusing it keeps two
  // emulators from writing to the same memory.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(*mapping);
    *mapping = NULL;
    return nullptr;
  }
  void* view = MapViewOfFile(*mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (!view) {
    CloseHandle(*mapping);
    *mapping = NULL;
  }
  return (unsigned char*)view;
}

// Also false when the pair exists already, so "create translate" works once.
bool CreateTranslate() {
  if (g_translate) return false;
  g_translate = CreateShared(Name("Translate"), 512, &g_translateMapping);
  if (!g_translate) return false;
  // Two tables of 256 bytes, each indexed by the byte to translate: the host code of ANSI 0x41 is
  // at offset 65, and the ANSI code of host 0xC1 at 256 + 193 = 449.
  memcpy(g_translate, kAnsiToHost, 256);
  memcpy(g_translate + 256, kHostToAnsi, 256);
  return true;
}

// --- windows ----------------------------------------------------------------

void PaintSession(HWND window, Session& s) {
  // BeginPaint also marks the window as painted. Without it Windows would keep sending WM_PAINT.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SetBkMode(dc, TRANSPARENT);
  for (int r = 0; r < s.rows; ++r) {
    // Positions count cells by the screen width, whatever the stride in the block: at 80 columns
    // row 2 starts at cell 160.
    std::string row = ReadText(s, r * s.cols, s.cols);
    // Control codes are drawn as blanks. The cast keeps bytes from 0x80 up from comparing as
    // negative and being blanked as well.
    for (char& c : row)
      if ((unsigned char)c < 0x20) c = ' ';
    TextOutA(dc, 2, 2 + r * tm.tmHeight, row.data(), (int)row.size());
  }
  SelectObject(dc, old);
  EndPaint(window, &ps);
}

// Each emulator message is recorded before it is acted on, so the record shows the block as the
// sender left it.
LRESULT CALLBACK SessionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Session* s = SessionOfWindow(window);
  if (!s) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case EMU_SENDKEY:
      g_emu.record(s->index, "SENDKEY", (unsigned long)wParam, (long)lParam,
                   GetInt(s->block, kOffSendingKeys));
      // The flag is cleared first, so it works for one key only. CloseSession destroys this very
      // window, but the Session stays in its vector and the reply can still be read from it.
      if (s->closeOnKey) {
        s->closeOnKey = false;
        CloseSession(g_emu, *s);
      }
      return s->sendKeyReply;
    case EMU_ENDKEYS:
      g_emu.record(s->index, "ENDKEYS", (unsigned long)wParam, (long)lParam);
      return 0;
    case EMU_STARTTRANSFER:
      g_emu.record(s->index, "STARTTRANSFER", (unsigned long)wParam, (long)lParam,
                   GetInt(s->block, kOffXferResult));
      s->xferDirection = (int)wParam;
      // The transfer is only marked busy here and played when the timer fires, so the sender's
      // call returns while the transfer still seems to run. Without xferAuto the block stays as it
      // is.
      if (s->xferAuto) {
        SetInt(s->block, kOffXferBusy, 1);
        SetTimer(window, kTransferTimer, s->xferDelayMs > 0 ? s->xferDelayMs : 1, NULL);
      }
      return 0;
    case WM_TIMER:
      // Windows timers repeat until killed; this makes both of them fire once.
      KillTimer(window, wParam);
      if (wParam == kUnlockTimer) SetInt(s->block, kOffKeybLocked, 0);
      if (wParam == kTransferTimer) {
        // The result is written before busy is cleared, so a client that waits for busy to drop
        // finds the final result.
        SetInt(s->block, kOffXferResult,
               PlayTransfer(g_emu, *s, s->xferDirection, s->xferResult));
        SetInt(s->block, kOffXferBusy, 0);
      }
      return 0;
    // Windows uses the low four bits of wParam itself, hence the mask: 0xF063 & 0xFFF0 gives
    // 0xF060, SC_CLOSE.
    case WM_SYSCOMMAND:
      // The operator closes the window (system menu, close button): with
      // the close intercept on, only iCloseRequested is set.
      if ((wParam & 0xFFF0) == SC_CLOSE && GetInt(s->block, kOffCloseIntercept)) {
        g_emu.record(s->index, "SYSCLOSE", (unsigned long)wParam, (long)lParam, 1);
        SetInt(s->block, kOffCloseRequested, 1);
        return 0;
      }
      // With the intercept off, the default procedure turns SC_CLOSE into WM_CLOSE, which closes
      // the session below.
      break;
    case WM_CLOSE:
      g_emu.record(s->index, "CLOSE", (unsigned long)wParam, (long)lParam);
      if (s->alive) CloseSession(g_emu, *s);
      return 0;
    case WM_PAINT:
      PaintSession(window, *s);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void EndStandin();

LRESULT CALLBACK TimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The reply is the index of the first live session with the letter in wParam (65 for A), or -1.
  // Closed sessions are not found, though they stay in the list.
  if (message == EMU_FINDSESSION) {
    g_emu.record(-1, "FINDSESSION", (unsigned long)wParam, (long)lParam);
    // The letter comes upper-cased; a lower-case one names no session.
    for (Session& s : g_emu.sessions)
      if (s.alive && wParam == (WPARAM)(unsigned char)s.letter) return s.index;
    return -1;
  }
  if (message == WM_CLOSE) {
    EndStandin();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool CreateTimer() {
  if (g_timer) return false;
  // Never shown, but a top-level window, so other programs can find it by class and title.
  g_timer = CreateWindowExA(0, kTimerClass, kTimerTitle, WS_OVERLAPPED, 0, 0, 100, 50,
                            NULL, NULL, g_instance, NULL);
  return g_timer != NULL;
}

// Global atoms are counted per add. The check keeps it to one, which the single delete in
// EndStandin balances.
bool CreateAtom() {
  if (g_atom) return false;
  g_atom = GlobalAddAtomA(Name("INSTALLED").c_str());
  return g_atom != 0;
}

// A session starts: its window and a fresh block (the mapping is made once
// and kept, so a session that starts again has the same one).
bool OpenSession(Session& s) {
  // `s` must be an element of g_emu.sessions, since its place comes from its address. It staggers
  // the windows: the third one (n = 2) opens at 100, 80.
  int n = (int)(&s - &g_emu.sessions[0]);
  std::string title = g_emu.system + " " + s.letter + " - " + s.longName;
  HWND w = CreateWindowExA(0, kSessionClass, title.c_str(), WS_OVERLAPPEDWINDOW,
                           20 + 40 * n, 20 + 30 * n, 720, 480, NULL, NULL, g_instance,
                           NULL);
  if (!w) return false;
  // On a restart the block is still mapped. Creating it again would fail, because its name is
  // taken by our own handle.
  if (!s.block) {
    char part[32];
    snprintf(part, sizeof part, "Session-%d", s.index);
    s.block = CreateShared(Name(part), kBlockSize, (HANDLE*)&s.mapping);
    if (!s.block) {
      DestroyWindow(w);
      return false;
    }
  }
  // The window handle is set only now, so messages during its creation took the default path.
  // `alive` comes last, so a start that failed is never reported by TimerProc.
  s.window = w;
  InitBlock(s);
  s.alive = true;
  return true;
}

// Kept apart from OpenSession so that the screen can be filled before the first paint, which
// UpdateWindow forces at once.
void ShowSession(Session& s) {
  ShowWindow((HWND)s.window, SW_SHOWNORMAL);
  UpdateWindow((HWND)s.window);
}

// --- the end ----------------------------------------------------------------

void EndStandin() {
  // Both "quit" and closing the timing window lead here; the flag lets the shutdown run once.
  if (g_ending) return;
  g_ending = true;
  // The atom and the timing window go first, so a client that looks for the emulator during the
  // broadcast no longer finds it.
  if (g_atom) GlobalDeleteAtom(g_atom);
  g_atom = 0;
  if (g_timer) DestroyWindow(g_timer);
  g_timer = NULL;
  // Cleared before the broadcast, so a receiver that looks at a block sees the session as ended.
  for (Session& s : g_emu.sessions)
    if (s.block) SetInt(s.block, kOffSessionAlive, 0);
  // Broadcast runs while the arguments are evaluated. The record is therefore added after the
  // windows were told, behind any message they sent in response, with the number of windows as
  // lParam.
  g_emu.record(-1, "XM_SYSTEMCLOSE", 0, Broadcast(g_xmSystemClose, 0));
  for (Session& s : g_emu.sessions) {
    s.alive = false;
    if (s.window) DestroyWindow((HWND)s.window);
    s.window = nullptr;
  }
  PostQuitMessage(0);
}

// --- control channel --------------------------------------------------------

void Flush(Client& c) {
  // The socket does not block, so send may take only part: if 10 of 25 bytes go, 15 stay for the
  // next round or the next FD_WRITE.
  while (!c.out.empty()) {
    int n = send(c.socket, c.out.data(), (int)c.out.size(), 0);
    if (n <= 0) return;  // FD_WRITE comes when there is room again
    c.out.erase(0, n);
  }
}

// Runs the complete lines and keeps the rest: from "a\r\nb" it executes "a" and leaves "b" until
// its newline comes.
void ServeLines(Client& c) {
  size_t end;
  while ((end = c.in.find('\n')) != std::string::npos) {
    std::string line = c.in.substr(0, end);
    c.in.erase(0, end + 1);
    if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.size() - 1);
    bool quit = false;
    c.out += Execute(g_emu, line, -1, &quit);
    Flush(c);
    // Lines after "quit" are not run. What is left of the reply is flushed by WinMain after the
    // message loop.
    if (quit) {
      EndStandin();
      return;
    }
  }
}

void OnSocket(SOCKET socket, int event) {
  if (event == FD_ACCEPT) {
    SOCKET client = accept(g_listener, NULL, NULL);
    if (client == INVALID_SOCKET) return;
    // An accepted socket starts with the listener's event selection, so its own events must be
    // asked for here.
    WSAAsyncSelect(client, g_control, WM_CONTROL_SOCKET, FD_READ | FD_WRITE | FD_CLOSE);
    g_clients.push_back({client, "", ""});
    return;
  }
  for (size_t i = 0; i < g_clients.size(); ++i) {
    if (g_clients[i].socket != socket) continue;
    Client& c = g_clients[i];
    // Data may still be waiting when the peer closes, so FD_CLOSE reads and serves it before the
    // socket is dropped.
    if (event == FD_READ || event == FD_CLOSE) {
      char buffer[4096];
      int n;
      while ((n = recv(c.socket, buffer, sizeof buffer, 0)) > 0) c.in.append(buffer, n);
      if (c.in.size() > 1 << 20) c.in.clear();  // no line is that long
      ServeLines(c);
    }
    if (event == FD_WRITE) Flush(c);
    // Erasing ends the life of `c` and shifts the later clients, so nothing may use `c` or go on
    // with the loop afterwards.
    if (event == FD_CLOSE) {
      closesocket(c.socket);
      g_clients.erase(g_clients.begin() + i);
    }
    return;
  }
}

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTROL_SOCKET) {
    // Socket events still queued once the shutdown has begun are dropped.
    if (!g_ending) OnSocket((SOCKET)wParam, WSAGETSELECTEVENT(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// g_control must exist before this call, as it receives the socket events.
bool Listen(int port) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
  g_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (g_listener == INVALID_SOCKET) return false;
  sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons((u_short)port);
  // Bound to the loopback address, so only programs on this machine can connect.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(g_listener, (sockaddr*)&address, sizeof address) != 0) return false;
  if (listen(g_listener, 8) != 0) return false;
  return WSAAsyncSelect(g_listener, g_control, WM_CONTROL_SOCKET, FD_ACCEPT) == 0;
}

// One structure serves all three classes; the cursor and brush set for the first carry over to the
// others.
bool RegisterClasses() {
  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.hInstance = g_instance;
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.lpfnWndProc = SessionProc;
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = kSessionClass;
  if (!RegisterClassA(&wc)) return false;
  wc.lpfnWndProc = TimerProc;
  wc.lpszClassName = kTimerClass;
  if (!RegisterClassA(&wc)) return false;
  wc.lpfnWndProc = ControlProc;
  wc.lpszClassName = kControlClass;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

// --- actions for the control commands ---------------------------------------

bool CreatePart(Emulator&, const std::string& part) {
  // False covers an unknown name, a part that exists already and a failed creation alike.
  if (part == "translate") return CreateTranslate();
  if (part == "timer") return CreateTimer();
  if (part == "atom") return CreateAtom();
  return false;
}

void CloseSession(Emulator& emu, Session& s) {
  // A second close does nothing, so there is one broadcast and one record per run of the session.
  if (!s.alive) return;
  s.alive = false;
  SetInt(s.block, kOffSessionAlive, 0);
  HWND w = (HWND)s.window;
  // Detached before DestroyWindow, so the messages of the destruction no longer reach this
  // session. The block stays mapped for a later start.
  s.window = nullptr;
  if (w) DestroyWindow(w);
  emu.record(s.index, "XM_SESSIONCLOSE", s.index, Broadcast(g_xmSessionClose, s.index));
}

std::string StartSession(Emulator& emu, Session& s) {
  if (s.alive) return "session runs";
  if (!OpenSession(s)) return "cannot open the session";
  // An error in the screen lines does not undo the start: the session is shown and announced, and
  // the caller gets the reason.
  std::string error = ApplyScreen(emu, s);
  ShowSession(s);
  emu.record(s.index, "XM_SESSIONSTART", s.index, Broadcast(g_xmSessionStart, s.index));
  return error;
}

void StartKeyboardUnlockTimer(Session& s, int ms) {
  // When it fires, SessionProc clears the keyboard lock in the block.
  if (s.window) SetTimer((HWND)s.window, kUnlockTimer, ms, NULL);
}

void RepaintSession(Session& s) {
  // TRUE erases the background first. PaintSession draws transparent text, so old characters would
  // otherwise show through the new ones.
  if (s.window) InvalidateRect((HWND)s.window, NULL, TRUE);
}

std::string DescribeWindow(Session& s) {
  HWND w = (HWND)s.window;
  RECT r;
  GetWindowRect(w, &r);
  char title[256] = "";
  GetWindowTextA(w, title, sizeof title);
  char line[160];
  // Handle, three 0/1 flags (visible, minimized, maximized), then the edges: a window at 20,20 of
  // 720 by 480 ends in "20 20 740 500". The title follows on a line of its own.
  snprintf(line, sizeof line, "%lu %d %d %d %ld %ld %ld %ld\n", (unsigned long)(ULONG_PTR)w,
           IsWindowVisible(w) ? 1 : 0, IsIconic(w) ? 1 : 0, IsZoomed(w) ? 1 : 0, r.left,
           r.top, r.right, r.bottom);
  return line + std::string(title) + "\n";
}

void AnnounceSystemClose(Emulator& emu) {
  emu.record(-1, "XM_SYSTEMCLOSE", 0, Broadcast(g_xmSystemClose, 0));
}

}  // namespace standin

using namespace standin;

// Exit codes: 2 bad arguments, 3 fixture, 4 window classes, 5 control port, 6 shared memory or
// session window, 0 a normal end.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  g_instance = instance;
  std::string fixture, leaveOut, startProfile;
  int port = -1;
  bool noDde = false;
  // Started as the emulator program of an automatic start ("-& -a -p P"),
  // the rest of the command line comes from STANDIN_ARGS (blank-separated).
  std::vector<std::string> args(__argv + 1, __argv + __argc);
  char more[1024];
  DWORD moreLength = GetEnvironmentVariableA("STANDIN_ARGS", more, sizeof more);
  // The length is 0 for an unset variable and the needed size when the buffer is too small; both
  // cases are skipped. These words come after the command line, so an option repeated here wins.
  if (moreLength > 0 && moreLength < sizeof more) {
    std::string word;
    for (const char* p = more;; ++p) {
      // The closing zero ends a word like a blank does, so the last word is stored before the loop
      // stops.
      if (*p == ' ' || *p == 0) {
        if (!word.empty()) args.push_back(word);
        word.clear();
        if (!*p) break;
      } else {
        word += *p;
      }
    }
  }
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    // Null for the last argument, so an option that lacks its value ends up as an unknown
    // argument.
    const char* value = i + 1 < args.size() ? args[i + 1].c_str() : nullptr;
    if (a == "-&" || a == "-a") continue;
    if (a == "-p" && value) startProfile = value, ++i;
    else if (a == "-d") noDde = true;
    else if (a == "-s" && value) g_emu.system = value, ++i;
    else if (a == "-f" && value) fixture = value, ++i;
    else if (a == "-c" && value) port = atoi(value), ++i;
    else if (a == "-x" && value) leaveOut = value, ++i;
    else if (a == "-b" && value) g_emu.postBroadcasts = strcmp(value, "post") == 0, ++i;
    else if (a == "-l" && value) g_log = fopen(value, "a"), ++i;
    else {
      Log("standin: unknown argument %s", a);
      return 2;
    }
  }
  if (g_emu.system.empty() || fixture.empty() || port < 0) {
    Log("%s", "usage: standin -s SYSTEM -f FIXTURE -c PORT [-x PARTS] [-b post] [-l LOG]");
    return 2;
  }
  for (char& c : g_emu.system) c = (char)toupper((unsigned char)c);

  std::string error = LoadFixture(g_emu, fixture);
  if (!error.empty()) {
    Log("standin: fixture: %s", error);
    return 3;
  }
  g_xmSystemClose = RegisterWindowMessageA("XM_SYSTEMCLOSE");
  g_xmSessionStart = RegisterWindowMessageA("XM_SESSIONSTART");
  g_xmSessionClose = RegisterWindowMessageA("XM_SESSIONCLOSE");
  if (!RegisterClasses()) {
    Log("%s", "standin: cannot register the window classes");
    return 4;
  }
  g_control = CreateWindowExA(0, kControlClass, "standin control", 0, 0, 0, 0, 0,
                              HWND_MESSAGE, NULL, instance, NULL);
  if (!g_control || !Listen(port)) {
    Log("standin: cannot listen on port %s", std::to_string(port));
    return 5;
  }

  // A plain search in the -x text: "timer,atom" leaves out those two and keeps translate.
  auto wanted = [&](const char* part) { return leaveOut.find(part) == std::string::npos; };
  if (wanted("translate") && !CreateTranslate()) {
    Log("standin: cannot create %s", Name("Translate"));
    return 6;
  }
  // With -p only the session of that profile starts; the others stay
  // closed until a DDE execute or "start I".
  auto starts = [&](const Session& s) { return startProfile.empty() || s.profile == startProfile; };
  for (size_t n = 0; n < g_emu.sessions.size(); ++n) {
    if (!starts(g_emu.sessions[n])) continue;
    if (!OpenSession(g_emu.sessions[n])) {
      Log("standin: cannot open session %s", std::string(1, g_emu.sessions[n].letter));
      return 6;
    }
  }
  // The screen lines run once all wanted sessions are open, and the windows are shown only after
  // every screen is filled.
  for (Session& s : g_emu.sessions) {
    if (!starts(s)) continue;
    error = ApplyScreen(g_emu, s);
    if (!error.empty()) {
      Log("standin: fixture: %s", error);
      return 3;
    }
  }
  for (Session& s : g_emu.sessions)
    if (starts(s)) ShowSession(s);
  if (!noDde && !StartDdeServer(g_emu)) Log("%s", "standin: no DDE server");
  // The timing window and the atom come last, so a client that finds the emulator through them
  // meets sessions that are ready.
  if (wanted("timer")) CreateTimer();
  if (wanted("atom")) CreateAtom();

  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 on an error; both end the loop.
  while (GetMessageA(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  StopDdeServer();
  for (Client& c : g_clients) {
    Flush(c);
    closesocket(c.socket);
  }
  // The blocks stay mapped until here because window messages and commands could use them as long
  // as the loop ran.
  for (Session& s : g_emu.sessions)
    if (s.block) UnmapViewOfFile(s.block);
  if (g_translate) UnmapViewOfFile(g_translate);
  return 0;
}

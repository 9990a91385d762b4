// grdriver: plays the emulator for VEXGRAF.DLL.  It makes session windows
// of known client sizes, loads the library, calls its exports from a
// script and reads back what was drawn.  One command a line ('#' starts a
// comment); every command answers with one line on standard output.
//
//   window S W H [X Y]       session window S (0-25), client W x H, at X, Y
//   load [PATH]              LoadLibrary (default ..\graphics\VEXGRAF.DLL)
//   init [FLAG]              GR_INIT_DLL with the 26 window handles
//   exit                     GR_EXIT_DLL
//   cmd CODE S P1 P2 [HEX]   GR_DFT_3179G; CODE a number or a GRC_ name;
//                            P1/P2 may be 'win' (S's window) or 'mem' (the
//                            memory DC); HEX is the data (default 00)
//   orders S HEX             GRC_ORDERS with the bytes
//   batch S HEX              GRC_DRAWING 0, GRC_ORDERS, GRC_DRAWING 1 on the
//                            window, or on S's memory DC after 'memdc S'
//   memdc S [off]            a white memory bitmap of the window's size
//   fill S RRGGBB            fill the client area (window and memory DC)
//   pixel S X Y              the window pixel      -> pixel S X Y rrggbb
//   mempixel S X Y           the memory DC pixel   -> pixel S X Y rrggbb
//   rect S X Y W H [mem]     -> rect S X Y W H rrggbb ... (row by row)
//   screenshot S PATH [mem]  the client area as a 24-bit BMP file
//   ginsf S CODE / aidsf CODE  -> record HEX (56 bytes)
//   ginxy S                  -> ginxy X Y
//   dispstring S X Y SET ATTR HEX [mem]   GR_DISP_STRING on the window DC
//   printchar S X Y CH SET W H [mem]      GR_PRINT_CHAR
//   gdi                      -> gdi GDI-OBJECTS USER-OBJECTS LIBRARY-OBJECTS:
//                            the process's counts, and the GDI objects and
//                            window DCs that the library made and still holds
//   dcown S [ROP2]           selects a pen and a brush of the driver's own and
//                            ROP2 (default R2_MASKPEN) into S's memory DC
//   dcstate S                -> dcstate S PEN BRUSH ROP2 PENTYPE BRUSHTYPE:
//                            PEN/BRUSH 'own' while the driver's objects are
//                            selected in the memory DC, else 'other'; the
//                            ROP2; GetObjectType of the driver's pen and
//                            brush (0 once deleted)
//   pump / sleep MS / echo TEXT
// Answers: "ok VERB", "result N", the lines above, "error LINE: TEXT".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vexgraf.h"

namespace {

typedef short(WINAPI* InitFn)(const HWND*, DWORD, const unsigned char*, unsigned short);
typedef short(WINAPI* ExitFn)(void);
typedef unsigned char*(WINAPI* SfFn)(short, short);
typedef short(WINAPI* DispFn)(HDC, short, short, const unsigned char*, short, unsigned char,
                              unsigned char);
typedef short(WINAPI* XyFn)(short, short*, short*);
typedef short(WINAPI* DftFn)(unsigned short, short, int, int, unsigned char*);
typedef short(WINAPI* PrintFn)(HDC, short, short, unsigned char, unsigned char, short, short);

struct Library {
  HMODULE module = nullptr;
  InitFn init = nullptr;
  ExitFn exit = nullptr;
  SfFn ginSf = nullptr;
  SfFn aidSf = nullptr;
  DispFn dispString = nullptr;
  XyFn ginXy = nullptr;
  DftFn dft = nullptr;
  PrintFn printChar = nullptr;
} lib;

struct Session {
  HWND window = nullptr;
  int width = 0, height = 0;
  HDC memDc = nullptr;
  HBITMAP memBitmap = nullptr;
  HGDIOBJ memOld = nullptr;
  HPEN ownPen = nullptr;       // dcown: the driver's own objects
  HBRUSH ownBrush = nullptr;
};
Session sessions[26];

struct Named {
  const char* name;
  unsigned code;
};
const Named kCommands[] = {
    {"GRC_WINDOW_SIZE", GRC_WINDOW_SIZE}, {"GRC_SESSION_SETUP", GRC_SESSION_SETUP},
    {"GRC_CLEAR", GRC_CLEAR},             {"GRC_AREA_SIZE", GRC_AREA_SIZE},
    {"GRC_ORDERS", GRC_ORDERS},           {"GRC_GIN_SHOW", GRC_GIN_SHOW},
    {"GRC_GIN_HIDE", GRC_GIN_HIDE},       {"GRC_GIN_SET", GRC_GIN_SET},
    {"GRC_GIN_TYPE", GRC_GIN_TYPE},       {"GRC_GIN_STEP", GRC_GIN_STEP},
    {"GRC_GIN_MOVE", GRC_GIN_MOVE},       {"GRC_LOAD_SYMBOLS", GRC_LOAD_SYMBOLS},
    {"GRC_SCROLL", GRC_SCROLL},           {"GRC_SET_WINDOW", GRC_SET_WINDOW},
    {"GRC_DEFAULT_ATTRS", GRC_DEFAULT_ATTRS}, {"GRC_GIN_VISIBLE", GRC_GIN_VISIBLE},
    {"GRC_DRAWING", GRC_DRAWING},
};

void Say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

struct Failure {
  std::string text;
};
[[noreturn]] void Fail(const std::string& text) { throw Failure{text}; }

long Number(const std::string& s) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (s.empty() || *end) Fail("not a number: " + s);
  return v;
}

Session& SessionAt(const std::string& s) {
  long n = Number(s);
  if (n < 0 || n > 25) Fail("session out of range: " + s);
  return sessions[n];
}

std::vector<unsigned char> Hex(const std::string& text) {
  std::vector<unsigned char> out;
  std::string digits;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  if (digits.size() % 2) Fail("odd number of hex digits");
  for (size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
  return out;
}

std::string HexText(const unsigned char* p, size_t n) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

std::string RgbText(COLORREF c) {
  char b[8];
  std::snprintf(b, sizeof b, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return b;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;   // what was drawn stays
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

void FillRectOn(HDC dc, int w, int h, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  RECT r = {0, 0, w, h};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void MakeWindow(int n, int w, int h, int x, int y) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "GrDriverSession";
    RegisterClassA(&wc);
    registered = true;
  }
  char title[32];
  std::snprintf(title, sizeof title, "session %d", n);
  HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, "GrDriverSession", title, WS_POPUP | WS_VISIBLE,
                              x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) Fail("CreateWindow failed");
  Session& s = sessions[n];
  s.window = hwnd;
  s.width = w;
  s.height = h;
  UpdateWindow(hwnd);
  Pump();
  HDC dc = GetDC(hwnd);
  FillRectOn(dc, w, h, RGB(255, 255, 255));
  ReleaseDC(hwnd, dc);
  GdiFlush();
}

void MakeMemDc(Session& s) {
  if (s.memDc) return;
  HDC dc = GetDC(s.window);
  s.memDc = CreateCompatibleDC(dc);
  s.memBitmap = CreateCompatibleBitmap(dc, s.width, s.height);
  ReleaseDC(s.window, dc);
  s.memOld = SelectObject(s.memDc, s.memBitmap);
  FillRectOn(s.memDc, s.width, s.height, RGB(255, 255, 255));
}

void DropMemDc(Session& s) {
  if (!s.memDc) return;
  SelectObject(s.memDc, s.memOld);
  DeleteObject(s.memBitmap);
  DeleteDC(s.memDc);
  s.memDc = nullptr;
  s.memBitmap = nullptr;
  // The DC is gone, so the driver's own pen and brush are selected nowhere.
  if (s.ownPen) DeleteObject(s.ownPen);
  if (s.ownBrush) DeleteObject(s.ownBrush);
  s.ownPen = nullptr;
  s.ownBrush = nullptr;
}

// A pen and a brush the library did not make, and a raster operation, as
// an emulator's context would hold them before it hands the context in.
void SelectOwnObjects(Session& s, int rop2) {
  if (!s.memDc) Fail("no memory DC (use memdc)");
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) Fail("ROP2 out of range");
  if (!s.ownPen) s.ownPen = CreatePen(PS_SOLID, 1, RGB(0x12, 0x34, 0x56));
  if (!s.ownBrush) s.ownBrush = CreateHatchBrush(HS_CROSS, RGB(0x65, 0x43, 0x21));
  if (!s.ownPen || !s.ownBrush) Fail("cannot make the driver's pen and brush");
  SelectObject(s.memDc, s.ownPen);
  SelectObject(s.memDc, s.ownBrush);
  SetROP2(s.memDc, rop2);
}

std::string DcStateText(const Session& s) {
  if (!s.memDc) Fail("no memory DC (use memdc)");
  if (!s.ownPen) Fail("no objects of the driver's own (use dcown)");
  HGDIOBJ pen = GetCurrentObject(s.memDc, OBJ_PEN);
  HGDIOBJ brush = GetCurrentObject(s.memDc, OBJ_BRUSH);
  return std::string(pen == s.ownPen ? "own" : "other") + " " +
         (brush == s.ownBrush ? "own" : "other") + " " + std::to_string(GetROP2(s.memDc)) +
         " " + std::to_string(GetObjectType(s.ownPen)) + " " +
         std::to_string(GetObjectType(s.ownBrush));
}

// Runs fn with a DC of the session: the memory DC or the window's own.
template <typename Fn>
void WithDc(Session& s, bool mem, Fn fn) {
  if (mem) {
    if (!s.memDc) Fail("no memory DC (use memdc)");
    fn(s.memDc);
    return;
  }
  if (!s.window) Fail("no window");
  HDC dc = GetDC(s.window);
  fn(dc);
  ReleaseDC(s.window, dc);
}


// ---- GDI objects made by the library ----
// The library's imports of the GDI and window-DC calls are routed through
// counting wrappers, so that a test sees every object it made and did not
// delete (GetGuiResources alone reports nothing under some platforms).
std::set<HANDLE> liveObjects;

HANDLE Made(HANDLE h) {
  if (h) liveObjects.insert(h);
  return h;
}
BOOL Gone(HANDLE h, BOOL ok) {
  if (ok) liveObjects.erase(h);
  return ok;
}

HPEN WINAPI HookCreatePen(int style, int width, COLORREF c) {
  return (HPEN)Made(CreatePen(style, width, c));
}
HBRUSH WINAPI HookCreateSolidBrush(COLORREF c) { return (HBRUSH)Made(CreateSolidBrush(c)); }
HBRUSH WINAPI HookCreatePatternBrush(HBITMAP b) { return (HBRUSH)Made(CreatePatternBrush(b)); }
HBRUSH WINAPI HookCreateDIBPatternBrushPt(const void* p, UINT u) {
  return (HBRUSH)Made(CreateDIBPatternBrushPt(p, u));
}
HBITMAP WINAPI HookCreateBitmap(int w, int h, UINT planes, UINT bits, const void* p) {
  return (HBITMAP)Made(CreateBitmap(w, h, planes, bits, p));
}
HBITMAP WINAPI HookCreateCompatibleBitmap(HDC dc, int w, int h) {
  return (HBITMAP)Made(CreateCompatibleBitmap(dc, w, h));
}
HDC WINAPI HookCreateCompatibleDC(HDC dc) { return (HDC)Made(CreateCompatibleDC(dc)); }
HFONT WINAPI HookCreateFontA(int a, int b, int c, int d, int e, DWORD f, DWORD g, DWORD h,
                             DWORD i, DWORD j, DWORD k, DWORD l, DWORD m, LPCSTR n) {
  return (HFONT)Made(CreateFontA(a, b, c, d, e, f, g, h, i, j, k, l, m, n));
}
HFONT WINAPI HookCreateFontIndirectA(const LOGFONTA* lf) {
  return (HFONT)Made(CreateFontIndirectA(lf));
}
HRGN WINAPI HookCreateRectRgn(int a, int b, int c, int d) {
  return (HRGN)Made(CreateRectRgn(a, b, c, d));
}
BOOL WINAPI HookDeleteObject(HGDIOBJ h) { return Gone(h, DeleteObject(h)); }
BOOL WINAPI HookDeleteDC(HDC h) { return Gone(h, DeleteDC(h)); }
HDC WINAPI HookGetDC(HWND w) { return (HDC)Made(GetDC(w)); }
HDC WINAPI HookGetWindowDC(HWND w) { return (HDC)Made(GetWindowDC(w)); }
int WINAPI HookReleaseDC(HWND w, HDC dc) {
  int r = ReleaseDC(w, dc);
  Gone(dc, r != 0);
  return r;
}

struct Hook {
  const char* name;
  void* replacement;
};
const Hook kHooks[] = {
    {"CreatePen", (void*)HookCreatePen},
    {"CreateSolidBrush", (void*)HookCreateSolidBrush},
    {"CreatePatternBrush", (void*)HookCreatePatternBrush},
    {"CreateDIBPatternBrushPt", (void*)HookCreateDIBPatternBrushPt},
    {"CreateBitmap", (void*)HookCreateBitmap},
    {"CreateCompatibleBitmap", (void*)HookCreateCompatibleBitmap},
    {"CreateCompatibleDC", (void*)HookCreateCompatibleDC},
    {"CreateFontA", (void*)HookCreateFontA},
    {"CreateFontIndirectA", (void*)HookCreateFontIndirectA},
    {"CreateRectRgn", (void*)HookCreateRectRgn},
    {"DeleteObject", (void*)HookDeleteObject},
    {"DeleteDC", (void*)HookDeleteDC},
    {"GetDC", (void*)HookGetDC},
    {"GetWindowDC", (void*)HookGetWindowDC},
    {"ReleaseDC", (void*)HookReleaseDC},
};

// Points the module's import slots of the calls above at the wrappers.
void HookImports(HMODULE module) {
  BYTE* base = reinterpret_cast<BYTE*>(module);
  IMAGE_DOS_HEADER* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  IMAGE_NT_HEADERS* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return;
  for (IMAGE_IMPORT_DESCRIPTOR* imp =
           reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
       imp->Name; ++imp) {
    DWORD namesAt = imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk;
    IMAGE_THUNK_DATA* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
    IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const char* name = reinterpret_cast<const char*>(
          reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
      for (const Hook& h : kHooks) {
        if (std::strcmp(name, h.name) != 0) continue;
        DWORD old;
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
        slots->u1.Function = reinterpret_cast<ULONG_PTR>(h.replacement);
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
      }
    }
  }
}

void Need(bool loaded) {
  if (!loaded) Fail("library not loaded");
}

FARPROC Proc(const char* name) {
  FARPROC p = GetProcAddress(lib.module, name);
  if (!p) Fail(std::string("no export ") + name);
  return p;
}

void Load(const std::string& path) {
  std::string file = path;
  if (file.empty()) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe);
    dir = dir.substr(0, dir.find_last_of("\\/"));
    file = dir + "\\..\\graphics\\VEXGRAF.DLL";
  }
  lib.module = LoadLibraryA(file.c_str());
  if (!lib.module) Fail("cannot load " + file);
  HookImports(lib.module);
  lib.init = reinterpret_cast<InitFn>(Proc("GR_INIT_DLL"));
  lib.exit = reinterpret_cast<ExitFn>(Proc("GR_EXIT_DLL"));
  lib.ginSf = reinterpret_cast<SfFn>(Proc("GR_GET_GIN_SF"));
  lib.aidSf = reinterpret_cast<SfFn>(Proc("GR_GET_AID_SF"));
  lib.dispString = reinterpret_cast<DispFn>(Proc("GR_DISP_STRING"));
  lib.ginXy = reinterpret_cast<XyFn>(Proc("GR_GET_GIN_CURSOR_XY"));
  lib.dft = reinterpret_cast<DftFn>(Proc("GR_DFT_3179G"));
  lib.printChar = reinterpret_cast<PrintFn>(Proc("GR_PRINT_CHAR"));
}

unsigned CommandCode(const std::string& s) {
  for (const Named& n : kCommands)
    if (s == n.name) return n.code;
  return static_cast<unsigned>(Number(s));
}

// A parameter: a number, 'win' (the session's window) or 'mem' (its DC).
int Param(const std::string& s, Session& session) {
  if (s == "win") return static_cast<int>(reinterpret_cast<intptr_t>(session.window));
  if (s == "mem") return static_cast<int>(reinterpret_cast<intptr_t>(session.memDc));
  return static_cast<int>(Number(s));
}

short Dft(unsigned code, int session, int p1, int p2, std::vector<unsigned char> data) {
  Need(lib.dft);
  if (data.empty()) data.push_back(0);
  data.resize(data.size() + 16, 0);   // room for readers past the end
  short r = lib.dft(static_cast<unsigned short>(code), static_cast<short>(session), p1, p2,
                    data.data());
  GdiFlush();
  return r;
}

short Orders(int session, std::vector<unsigned char> bytes) {
  if (bytes.empty()) Fail("no order bytes");
  Need(lib.dft);
  int last = static_cast<int>(bytes.size()) - 1;
  short r = lib.dft(GRC_ORDERS, static_cast<short>(session), last, 0, bytes.data());
  GdiFlush();
  return r;
}

void SaveBmp(HDC dc, int w, int h, const std::string& path) {
  HDC mem = CreateCompatibleDC(dc);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  GdiFlush();
  const DWORD rowBytes = (w * 3 + 3) & ~3;
  const DWORD imageBytes = rowBytes * h;
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER);
  fh.bfSize = fh.bfOffBits + imageBytes;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&bi.bmiHeader, sizeof(BITMAPINFOHEADER), 1, f);
    std::fwrite(bits, 1, imageBytes, f);
    std::fclose(f);
  }
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  if (!f) Fail("cannot write " + path);
}

void Run(const std::vector<std::string>& w, const std::string& rest) {
  const std::string& verb = w[0];
  auto arg = [&](size_t i) -> const std::string& {
    if (i >= w.size()) Fail("missing argument " + std::to_string(i) + " of " + verb);
    return w[i];
  };
  auto has = [&](const char* word) {
    for (size_t i = 1; i < w.size(); ++i)
      if (w[i] == word) return true;
    return false;
  };
  if (verb == "window") {
    int x = w.size() > 5 ? Number(w[4]) : 0, y = w.size() > 5 ? Number(w[5]) : 0;
    MakeWindow(Number(arg(1)), Number(arg(2)), Number(arg(3)), x, y);
    SessionAt(arg(1));
    Say("ok window");
  } else if (verb == "load") {
    Load(w.size() > 1 ? rest.substr(rest.find_first_not_of(' ', 4)) : "");
    Say("ok load");
  } else if (verb == "init") {
    Need(lib.init);
    HWND handles[26];
    for (int i = 0; i < 26; ++i) handles[i] = sessions[i].window;
    unsigned char table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
    short r = lib.init(handles, 0, table, static_cast<unsigned short>(w.size() > 1 ? Number(w[1]) : 1));
    Say("result " + std::to_string(r));
  } else if (verb == "exit") {
    Need(lib.exit);
    Say("result " + std::to_string(lib.exit()));
  } else if (verb == "cmd") {
    Session& s = SessionAt(arg(2));
    std::string data;
    for (size_t i = 5; i < w.size(); ++i) data += w[i];
    short r = Dft(CommandCode(arg(1)), Number(arg(2)), Param(arg(3), s), Param(arg(4), s), Hex(data));
    Say("result " + std::to_string(r));
  } else if (verb == "orders" || verb == "batch") {
    Session& s = SessionAt(arg(1));
    int n = Number(arg(1));
    std::string data;
    for (size_t i = 2; i < w.size(); ++i) data += w[i];
    std::vector<unsigned char> bytes = Hex(data);
    if (verb == "orders") {
      Say("result " + std::to_string(Orders(n, bytes)));
      return;
    }
    int dc = static_cast<int>(reinterpret_cast<intptr_t>(s.memDc));
    Dft(GRC_DRAWING, n, 0, dc, {});
    short r = Orders(n, bytes);
    Dft(GRC_DRAWING, n, 1, dc, {});
    Say("result " + std::to_string(r));
  } else if (verb == "memdc") {
    Session& s = SessionAt(arg(1));
    if (has("off"))
      DropMemDc(s);
    else
      MakeMemDc(s);
    Say("ok memdc");
  } else if (verb == "fill") {
    Session& s = SessionAt(arg(1));
    COLORREF c = std::strtoul(arg(2).c_str(), nullptr, 16);
    COLORREF rgb = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    WithDc(s, false, [&](HDC dc) { FillRectOn(dc, s.width, s.height, rgb); });
    if (s.memDc) FillRectOn(s.memDc, s.width, s.height, rgb);
    GdiFlush();
    Say("ok fill");
  } else if (verb == "pixel" || verb == "mempixel") {
    Session& s = SessionAt(arg(1));
    int x = Number(arg(2)), y = Number(arg(3));
    COLORREF c = 0;
    WithDc(s, verb == "mempixel", [&](HDC dc) { c = GetPixel(dc, x, y); });
    Say("pixel " + arg(1) + " " + arg(2) + " " + arg(3) + " " + RgbText(c));
  } else if (verb == "rect") {
    Session& s = SessionAt(arg(1));
    int x = Number(arg(2)), y = Number(arg(3)), rw = Number(arg(4)), rh = Number(arg(5));
    std::string line = "rect " + arg(1) + " " + arg(2) + " " + arg(3) + " " + arg(4) + " " + arg(5);
    WithDc(s, has("mem"), [&](HDC dc) {
      for (int j = 0; j < rh; ++j)
        for (int i = 0; i < rw; ++i) line += " " + RgbText(GetPixel(dc, x + i, y + j));
    });
    Say(line);
  } else if (verb == "screenshot") {
    Session& s = SessionAt(arg(1));
    const std::string& path = arg(2);
    WithDc(s, has("mem"), [&](HDC dc) { SaveBmp(dc, s.width, s.height, path); });
    Say("ok screenshot");
  } else if (verb == "ginsf" || verb == "aidsf") {
    Need(lib.ginSf);
    unsigned char* p = verb == "ginsf"
                           ? lib.ginSf(static_cast<short>(Number(arg(1))), static_cast<short>(Number(arg(2))))
                           : lib.aidSf(0, static_cast<short>(Number(arg(1))));
    Say("record " + (p ? HexText(p, GR_GIN_RECORD_BYTES) : std::string("null")));
  } else if (verb == "ginxy") {
    Need(lib.ginXy);
    short x = -1, y = -1;
    lib.ginXy(static_cast<short>(Number(arg(1))), &x, &y);
    Say("ginxy " + std::to_string(x) + " " + std::to_string(y));
  } else if (verb == "dispstring") {
    Need(lib.dispString);
    Session& s = SessionAt(arg(1));
    std::vector<unsigned char> text = Hex(arg(6));
    short r = 0;
    WithDc(s, has("mem"), [&](HDC dc) {
      r = lib.dispString(dc, Number(arg(2)), Number(arg(3)), text.data(),
                         static_cast<short>(text.size()), Number(arg(4)), Number(arg(5)));
    });
    Say("result " + std::to_string(r));
  } else if (verb == "printchar") {
    Need(lib.printChar);
    Session& s = SessionAt(arg(1));
    short r = 0;
    WithDc(s, has("mem"), [&](HDC dc) {
      r = lib.printChar(dc, Number(arg(2)), Number(arg(3)), Number(arg(4)), Number(arg(5)),
                        Number(arg(6)), Number(arg(7)));
    });
    Say("result " + std::to_string(r));
  } else if (verb == "gdi") {
    HANDLE self = GetCurrentProcess();
    Say("gdi " + std::to_string(GetGuiResources(self, GR_GDIOBJECTS)) + " " +
        std::to_string(GetGuiResources(self, GR_USEROBJECTS)) + " " +
        std::to_string(liveObjects.size()));
  } else if (verb == "dcown") {
    SelectOwnObjects(SessionAt(arg(1)), w.size() > 2 ? Number(w[2]) : R2_MASKPEN);
    Say("ok dcown");
  } else if (verb == "dcstate") {
    Say("dcstate " + arg(1) + " " + DcStateText(SessionAt(arg(1))));
  } else if (verb == "pump") {
    Pump();
    Say("ok pump");
  } else if (verb == "sleep") {
    Sleep(Number(arg(1)));
    Pump();
    Say("ok sleep");
  } else if (verb == "echo") {
    Say("echo" + rest.substr(4));
  } else {
    Fail("unknown command " + verb);
  }
}

}  // namespace

int main(int argc, char** argv) {
  FILE* in = stdin;
  if (argc > 1) {
    in = std::fopen(argv[1], "r");
    if (!in) {
      std::fprintf(stderr, "grdriver: cannot open %s\n", argv[1]);
      return 2;
    }
  }
  char buffer[65536];
  int lineNo = 0;
  while (std::fgets(buffer, sizeof buffer, in)) {
    ++lineNo;
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    try {
      Run(w, line.substr(line.find_first_not_of(" \t")));
    } catch (const Failure& f) {
      Say("error " + std::to_string(lineNo) + ": " + f.text);
    }
    Pump();
  }
  for (Session& s : sessions) DropMemDc(s);
  Say("done");
  return 0;
}

// probe.exe: finds, reads, drives and photographs windows the way an
// operator would, for the end-to-end tests.
//
//   probe COMMAND [ARGUMENTS]
//
// A window argument W is "#<hex hwnd>", "class=<ClassName>" or a substring
// of the title of a visible top-level window (the first match).  Results go
// to stdout, one item a line, fields separated by tabs (a tab, carriage
// return or line feed inside a text of a listing is written as \t, \r, \n).
// Exit code: 0 success, 1 not found or failed, 2 usage.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Runs one command against a window of another program and turns the outcome into an exit code.
// Run checks the arguments, has FindTarget and, where needed, FindControl resolve the handles,
// then calls the function for that command. Questions to a window go through SendMessageTimeoutA
// so that a hung program costs a bounded wait, while clicks, menu commands and close requests are
// posted and not waited for. Screenshots are copied from the screen and written as PNG by the
// small encoder here.
const int kOk = 0;
const int kNotFound = 1;
const int kUsage = 2;

// The limit holds for each message, so TextOf, which sends two, can take up to twice this.
const UINT kSendTimeoutMs = 5000;

// --- numbers and texts ------------------------------------------------------

// Decimal or 0x hex, optionally negative.  Returns false unless the whole
// text is a number.
bool ParseNumber(const char* text, long long* value) {
  if (text == NULL || *text == '\0') return false;
  bool negative = false;
  if (*text == '-') {
    negative = true;
    ++text;
  }
  // Without a 0x prefix the base is fixed at 10, so "010" is ten and not octal eight. The sign is
  // already gone here, so "-0x10" gives -16.
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  // Catches a lone "-" or "0x", which have no digits left.
  if (*text == '\0') return false;
  char* end = NULL;
  unsigned long long magnitude = strtoull(text, &end, base);
  if (*end != '\0') return false;
  *value = negative ? -(long long)magnitude : (long long)magnitude;
  return true;
}

// Keeps a listing record on one line with its tabs as separators only.
std::string Escaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// Window handles carry 32 significant bits even in a 64-bit process, so the cut loses nothing and
// the printed value can be passed back as "#<hex hwnd>".
unsigned long HandleValue(HWND window) {
  return (unsigned long)(ULONG_PTR)window;
}

std::string ClassOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The caption as the system keeps it; never waits on the window's thread.
std::string TitleOf(HWND window) {
  char title[1024] = "";
  GetWindowTextA(window, title, sizeof title);
  return title;
}

// The text the window itself reports (edit controls and the like keep
// theirs privately), asked with a time-out so a hung window cannot hang us.
bool TextOf(HWND window, std::string* text) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG,
                           kSendTimeoutMs, &length)) {
    return false;
  }
  // Room for the terminator and one spare byte; the vector is also never empty, which keeps
  // &buffer[0] valid for a window without text.
  std::vector<char> buffer(length + 2, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, (WPARAM)buffer.size(),
                           (LPARAM)&buffer[0], SMTO_ABORTIFHUNG,
                           kSendTimeoutMs, &copied)) {
    return false;
  }
  // The count comes from the other program, so it is limited to the buffer: with length 10 the
  // buffer has 12 bytes, and a reply of 12 or more becomes 11.
  if (copied >= buffer.size()) copied = buffer.size() - 1;
  text->assign(&buffer[0], copied);
  return true;
}

// --- finding windows ----------------------------------------------------------

struct WindowSearch {
  enum Kind { kByClass, kByTitle } kind;
  const char* pattern;
  HWND visible;  // first visible match
  HWND hidden;   // first match that is not visible (class only)
};

// Callback for EnumWindows; returning FALSE ends the enumeration. A class must match as a whole
// but in any letter case, while a title matches on a case-sensitive part.
BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
  WindowSearch* search = (WindowSearch*)data;
  bool visible = IsWindowVisible(window) != FALSE;
  if (search->kind == WindowSearch::kByClass) {
    if (lstrcmpiA(ClassOf(window).c_str(), search->pattern) != 0) return TRUE;
  } else {
    if (!visible) return TRUE;
    if (strstr(TitleOf(window).c_str(), search->pattern) == NULL) return TRUE;
  }
  if (visible) {
    search->visible = window;
    return FALSE;
  }
  // Remembers only the first hidden match and goes on, since a visible one may still follow.
  if (search->hidden == NULL) search->hidden = window;
  return TRUE;
}

// NULL when nothing matches.  A class match prefers a visible window.
HWND FindTarget(const char* argument) {
  if (argument[0] == '#') {
    const char* digits = argument + 1;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits += 2;
    char* end = NULL;
    unsigned long value = strtoul(digits, &end, 16);
    if (*digits == '\0' || *end != '\0') return NULL;
    HWND window = (HWND)(ULONG_PTR)value;
    // The handle may have come from an earlier run, so a window closed since then counts as not
    // found.
    return IsWindow(window) ? window : NULL;
  }
  WindowSearch search;
  search.visible = NULL;
  search.hidden = NULL;
  if (strncmp(argument, "class=", 6) == 0) {
    search.kind = WindowSearch::kByClass;
    search.pattern = argument + 6;
  } else {
    search.kind = WindowSearch::kByTitle;
    search.pattern = argument;
  }
  EnumWindows(MatchTopLevel, (LPARAM)&search);
  // After a title search hidden is still NULL, because MatchTopLevel passes over invisible windows
  // before it compares titles.
  return search.visible != NULL ? search.visible : search.hidden;
}

struct ControlSearch {
  int id;
  HWND found;
};

// Stops at the first window with the wanted id, so with duplicate ids the enumeration order
// decides.
BOOL CALLBACK MatchControl(HWND window, LPARAM data) {
  ControlSearch* search = (ControlSearch*)data;
  if (GetDlgCtrlID(window) == search->id) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A direct child first, then any descendant (controls nested in a frame or
// a combo box).
HWND FindControl(HWND parent, int id) {
  // GetDlgItem sees direct children only; EnumChildWindows below also descends into their
  // children.
  HWND direct = GetDlgItem(parent, id);
  if (direct != NULL) return direct;
  ControlSearch search;
  search.id = id;
  search.found = NULL;
  EnumChildWindows(parent, MatchControl, (LPARAM)&search);
  return search.found;
}

// Gathers the handles first, so callers do their slower work after the enumeration has ended. A
// window can close in the meantime, and its handle in the list is then stale.
std::vector<HWND> TopLevelWindows() {
  struct Collect {
    static BOOL CALLBACK Add(HWND window, LPARAM data) {
      ((std::vector<HWND>*)data)->push_back(window);
      return TRUE;
    }
  };
  std::vector<HWND> windows;
  EnumWindows(Collect::Add, (LPARAM)&windows);
  return windows;
}

// Includes nested descendants, not just direct children.
std::vector<HWND> ChildWindows(HWND parent) {
  struct Collect {
    static BOOL CALLBACK Add(HWND window, LPARAM data) {
      ((std::vector<HWND>*)data)->push_back(window);
      return TRUE;
    }
  };
  std::vector<HWND> windows;
  EnumChildWindows(parent, Collect::Add, (LPARAM)&windows);
  return windows;
}

bool IsButton(HWND window) {
  return lstrcmpiA(ClassOf(window).c_str(), "Button") == 0;
}

// --- PNG writing --------------------------------------------------------------

unsigned long Crc32(const unsigned char* data, size_t size, unsigned long crc) {
  static unsigned long table[256];
  static bool ready = false;
  if (!ready) {
    for (unsigned long n = 0; n < 256; ++n) {
      unsigned long c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  crc = crc ^ 0xFFFFFFFFUL;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFUL;
}

// PNG and the zlib checksum want the highest byte first: 0x01020304 is appended as 01 02 03 04.
void PutBigEndian(std::vector<unsigned char>* out, unsigned long value) {
  out->push_back((unsigned char)(value >> 24));
  out->push_back((unsigned char)(value >> 16));
  out->push_back((unsigned char)(value >> 8));
  out->push_back((unsigned char)value);
}

// Appends length, type, body and CRC. The length counts the body alone, while the CRC covers type
// and body, which is why start is taken after the length is written. An empty IEND chunk thus
// takes 4 + 4 + 0 + 4 = 12 bytes. The type must have four characters.
void PutChunk(std::vector<unsigned char>* out, const char* type,
              const std::vector<unsigned char>& body) {
  PutBigEndian(out, (unsigned long)body.size());
  size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), body.begin(), body.end());
  PutBigEndian(out, Crc32(&(*out)[start], out->size() - start, 0));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<unsigned char> ZlibStored(const std::vector<unsigned char>& data) {
  std::vector<unsigned char> out;
  // The two zlib header bytes must form a multiple of 31 when read as one number: 0x7801 is 30721
  // = 31 * 991.
  out.push_back(0x78);
  out.push_back(0x01);
  size_t offset = 0;
  // The loop body runs at least once, so empty data still gets the final block that a deflate
  // stream needs.
  do {
    size_t length = data.size() - offset;
    // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465, and only
    // the second is marked as last.
    if (length > 65535) length = 65535;
    bool last = offset + length == data.size();
    out.push_back(last ? 1 : 0);
    // The length goes low byte first, followed by its bitwise complement, which decoders compare
    // with it.
    out.push_back((unsigned char)(length & 0xFF));
    out.push_back((unsigned char)(length >> 8));
    out.push_back((unsigned char)(~length & 0xFF));
    out.push_back((unsigned char)((~length >> 8) & 0xFF));
    out.insert(out.end(), data.begin() + offset, data.begin() + offset + length);
    offset += length;
  } while (offset < data.size());
  // Adler-32 over the uncompressed data. Reducing at each step keeps both sums below 65521, so
  // they fit the two 16-bit halves of the result.
  unsigned long a = 1, b = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(&out, (b << 16) | a);
  return out;
}

// rows: top-down BGR rows of stride bytes each.
bool WritePng(const char* path, int width, int height,
              const unsigned char* rows, int stride) {
  std::vector<unsigned char> raw;
  raw.reserve((size_t)height * (width * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    // Stepping by stride skips the padding at the end of a row, which must not reach the PNG data.
    const unsigned char* row = rows + (size_t)y * stride;
    for (int x = 0; x < width; ++x) {
      // Bitmap pixels are stored blue, green, red; PNG wants red first.
      raw.push_back(row[x * 3 + 2]);
      raw.push_back(row[x * 3 + 1]);
      raw.push_back(row[x * 3]);
    }
  }
  std::vector<unsigned char> file;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.insert(file.end(), kSignature, kSignature + 8);
  std::vector<unsigned char> header;
  PutBigEndian(&header, (unsigned long)width);
  PutBigEndian(&header, (unsigned long)height);
  header.push_back(8);  // bit depth
  header.push_back(2);  // colour type: RGB
  header.push_back(0);  // compression
  header.push_back(0);  // filter method
  header.push_back(0);  // no interlace
  PutChunk(&file, "IHDR", header);
  PutChunk(&file, "IDAT", ZlibStored(raw));
  PutChunk(&file, "IEND", std::vector<unsigned char>());
  FILE* out = fopen(path, "wb");
  if (out == NULL) return false;
  bool written = fwrite(&file[0], 1, file.size(), out) == file.size();
  // Buffered bytes may reach the disk only on closing, so a failure here also counts as a failed
  // write.
  if (fclose(out) != 0) written = false;
  return written;
}

// --- commands -------------------------------------------------------------------

int List() {
  std::vector<HWND> windows = TopLevelWindows();
  for (size_t i = 0; i < windows.size(); ++i) {
    HWND w = windows[i];
    // The last field is the owner's handle, 0 for a window without one.
    printf("%lx\t%s\t%s\t%d\t%d\t%lx\n", HandleValue(w),
           Escaped(ClassOf(w)).c_str(), Escaped(TitleOf(w)).c_str(),
           IsWindowVisible(w) ? 1 : 0, IsWindowEnabled(w) ? 1 : 0,
           HandleValue(GetWindow(w, GW_OWNER)));
  }
  return kOk;
}

// Polls about every 100 ms and looks at least once, even with a limit of 0. A window that is
// hidden but still exists counts as gone.
int Wait(const char* target, double seconds, bool gone) {
  DWORD start = GetTickCount();
  DWORD limit = seconds <= 0 ? 0 : (DWORD)(seconds * 1000.0);
  for (;;) {
    HWND window = FindTarget(target);
    // FindTarget can return a hidden window for a handle or a class, so visibility is tested
    // again.
    bool shown = window != NULL && IsWindowVisible(window);
    if (!gone && shown) {
      printf("%lx\n", HandleValue(window));
      return kOk;
    }
    if (gone && !shown) return kOk;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
    // 0x20, or 32 ms.
    if (GetTickCount() - start >= limit) return kNotFound;
    Sleep(100);
  }
}

int Controls(HWND window) {
  std::vector<HWND> children = ChildWindows(window);
  for (size_t i = 0; i < children.size(); ++i) {
    HWND c = children[i];
    std::string text;
    // A control that does not answer in time is still listed, with the caption the system keeps.
    if (!TextOf(c, &text)) text = TitleOf(c);
    // The dash stays for controls that are not buttons and for buttons that do not answer.
    char checked[16] = "-";
    if (IsButton(c)) {
      DWORD_PTR state = 0;
      if (SendMessageTimeoutA(c, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG,
                              kSendTimeoutMs, &state)) {
        sprintf(checked, "%lu", (unsigned long)state);
      }
    }
    printf("%d\t%s\t%s\t%d\t%d\t%s\n", GetDlgCtrlID(c),
           Escaped(ClassOf(c)).c_str(), Escaped(text).c_str(),
           IsWindowVisible(c) ? 1 : 0, IsWindowEnabled(c) ? 1 : 0, checked);
  }
  return kOk;
}

int Text(HWND control) {
  std::string text;
  if (!TextOf(control, &text)) return kNotFound;
  printf("%s\n", text.c_str());
  return kOk;
}

int SetText(HWND control, const char* text) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(control, WM_SETTEXT, 0, (LPARAM)text,
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
    return kNotFound;
  }
  return kOk;
}

// Gives the parent the notification a button sends when clicked, without touching the button
// itself. It is posted, so a handler that opens a modal dialog does not block the probe; success
// means queued, not handled.
int PostClick(HWND control) {
  HWND parent = GetParent(control);
  WPARAM command = MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED);
  return PostMessageA(parent, WM_COMMAND, command, (LPARAM)control) ? kOk
                                                                     : kNotFound;
}

// BM_SETCHECK changes the mark but does not notify the parent, so the click notification follows.
// The mark must be set first, because the parent's handler may read it.
int Check(HWND control, int state) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(control, BM_SETCHECK, (WPARAM)state, 0,
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
    return kNotFound;
  }
  return PostClick(control);
}

int Post(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return PostMessageA(window, message, wparam, lparam) ? kOk : kNotFound;
}

// The state of a menu item as GetMenuState gives it, or (UINT)-1.  Where
// another process's menu cannot be read directly, probe_hook.dll (next to
// probe.exe) is hooked into the window's thread to read it there.
UINT ReadMenuState(HWND window, HMENU menu, UINT command) {
  UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  if (state != (UINT)-1) return state;
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return (UINT)-1;
  char* slash = strrchr(path, '\\');
  // The file name has 14 characters and a terminator, so 16 bytes after the last backslash are
  // enough.
  if (slash == NULL || (size_t)(slash + 1 - path) + 16 > MAX_PATH) return (UINT)-1;
  strcpy(slash + 1, "probe_hook.dll");
  HMODULE module = LoadLibraryA(path);
  if (module == NULL) return (UINT)-1;
  HOOKPROC proc = (HOOKPROC)(void*)GetProcAddress(module, "ProbeCallWndProc");
  DWORD thread = GetWindowThreadProcessId(window, NULL);
  // The hook is limited to the thread that owns the window, because the query below is sent to
  // that thread.
  HHOOK hook = proc != NULL ? SetWindowsHookExA(WH_CALLWNDPROC, proc, module, thread)
                            : NULL;
  if (hook != NULL) {
    DWORD_PTR answer = 0;
    UINT query = RegisterWindowMessageA("LXProbeMenuState");
    if (SendMessageTimeoutA(window, query, (WPARAM)command, 0, SMTO_ABORTIFHUNG,
                            kSendTimeoutMs, &answer) &&
        answer != 0) {
      // The answer is the state plus one, so that 0 can mean no answer: 9 stands for state 8,
      // which is MF_CHECKED.
      state = (UINT)(answer - 1);
    }
    // The hook is removed before FreeLibrary, since its procedure lies in that library.
    UnhookWindowsHookEx(hook);
  }
  FreeLibrary(module);
  return state;
}

int MenuState(HWND window, UINT command) {
  HMENU menu = GetMenu(window);
  if (menu == NULL) return kNotFound;
  DWORD_PTR result = 0;
  // Programs often update their menu items on WM_INITMENU, just before a menu opens. Sending it
  // first lets the state read below be current; a time-out is ignored and the state is read
  // anyway.
  SendMessageTimeoutA(window, WM_INITMENU, (WPARAM)menu, 0, SMTO_ABORTIFHUNG,
                      kSendTimeoutMs, &result);
  UINT state = ReadMenuState(window, menu, command);
  if (state == (UINT)-1) return kNotFound;
  printf("%s\n%s\n", (state & (MF_GRAYED | MF_DISABLED)) ? "grayed" : "enabled",
         (state & MF_CHECKED) ? "checked" : "unchecked");
  return kOk;
}

// GetFocus would report only on the probe's own thread, so the focus is asked of the thread that
// owns the window. The structure's cbSize must be set or the call fails.
int Focus(HWND window) {
  DWORD thread = GetWindowThreadProcessId(window, NULL);
  GUITHREADINFO info;
  memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == NULL) return kNotFound;
  printf("%d\n", GetDlgCtrlID(info.hwndFocus));
  return kOk;
}

int MessageBoxes() {
  std::vector<HWND> windows = TopLevelWindows();
  for (size_t i = 0; i < windows.size(); ++i) {
    HWND w = windows[i];
    // "#32770" is the system class of dialogs, and a message box keeps its text in a static
    // control with id 0xFFFF. Dialogs without such a control are passed over.
    if (!IsWindowVisible(w) || ClassOf(w) != "#32770") continue;
    HWND text = GetDlgItem(w, 0xFFFF);
    if (text == NULL || lstrcmpiA(ClassOf(text).c_str(), "Static") != 0) continue;
    std::string body;
    if (!TextOf(text, &body)) body = TitleOf(text);
    printf("%lx\t%s\t%s\t%lx\n", HandleValue(w), Escaped(TitleOf(w)).c_str(),
           Escaped(body).c_str(), HandleValue(GetWindow(w, GW_OWNER)));
  }
  return kOk;
}

int Shot(HWND window, const char* path) {
  // The picture is copied from the screen, so whatever covers the window would show up in it;
  // hence the window is raised and redrawn first.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  BringWindowToTop(window);
  SetForegroundWindow(window);
  RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN |
                                       RDW_FRAME);
  Sleep(500);  // let the window's own thread repaint
  RECT rect;
  if (!GetWindowRect(window, &rect)) return kNotFound;
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return kNotFound;

  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(NULL);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = NULL;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  // Stays at failure until the file is written, so that each path from here on runs through the
  // cleanup below.
  int rc = kNotFound;
  if (memory != NULL && bitmap != NULL && bits != NULL) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BOOL copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top,
                         SRCCOPY | CAPTUREBLT);
    // GDI may batch drawing calls; flushing makes the copy complete before bits is read directly.
    GdiFlush();
    // A bitmap should not be deleted while selected in a device context, so the old one goes back
    // first.
    SelectObject(memory, old);
    // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    int stride = (width * 3 + 3) & ~3;
    if (copied && WritePng(path, width, height, (const unsigned char*)bits, stride)) {
      rc = kOk;
    }
  }
  if (bitmap != NULL) DeleteObject(bitmap);
  if (memory != NULL) DeleteDC(memory);
  ReleaseDC(NULL, screen);
  return rc;
}

int Usage() {
  fprintf(stderr,
          "usage: probe list | wait W SECONDS | waitgone W SECONDS |\n"
          "  controls W | text W ID | title W | settext W ID TEXT |\n"
          "  check W ID 0|1 | click W ID | menu W CMD | post W MSG WPARAM LPARAM |\n"
          "  close W | menustate W CMD | focus W | msgboxes | shot W FILE.png |\n"
          "  minimized W | rect W\n"
          "W: #<hex hwnd>, class=<ClassName> or part of a visible window's title\n");
  return kUsage;
}

bool Is(const char* command, const char* name) { return strcmp(command, name) == 0; }

// Checks the form of the command before it looks for the window, so wrong usage gives 2 even when
// the window does not exist either.
int Run(int argc, char** argv) {
  if (argc < 2) return Usage();
  const char* command = argv[1];
  int extra = argc - 2;  // arguments after the command
  char** arg = argv + 2;

  if (Is(command, "list")) return extra == 0 ? List() : Usage();
  if (Is(command, "msgboxes")) return extra == 0 ? MessageBoxes() : Usage();
  if (Is(command, "wait") || Is(command, "waitgone")) {
    if (extra != 2) return Usage();
    char* end = NULL;
    double seconds = strtod(arg[1], &end);
    if (*end != '\0') return Usage();
    return Wait(arg[0], seconds, Is(command, "waitgone"));
  }

  // Every other command names a window first.
  struct Shape {
    const char* name;
    int arguments;  // after W
    bool control;   // first argument is a control id
  };
  static const Shape kShapes[] = {
      {"controls", 0, false}, {"title", 0, false},    {"close", 0, false},
      {"focus", 0, false},    {"minimized", 0, false}, {"rect", 0, false},
      {"text", 1, true},      {"click", 1, true},     {"settext", 2, true},
      {"check", 2, true},     {"menu", 1, false},     {"menustate", 1, false},
      {"shot", 1, false},     {"post", 3, false},
  };
  const Shape* shape = NULL;
  for (size_t i = 0; i < sizeof kShapes / sizeof kShapes[0]; ++i) {
    if (Is(command, kShapes[i].name)) shape = &kShapes[i];
  }
  // The 1 stands for W itself: settext has two arguments after it and so needs extra to be 3.
  if (shape == NULL || extra != 1 + shape->arguments) return Usage();
  long long numbers[3] = {0, 0, 0};
  // The file name of shot and, below, the new text of settext are taken as they are and not parsed
  // as numbers.
  bool numeric = !Is(command, "shot");
  for (int i = 0; numeric && i < shape->arguments; ++i) {
    if (Is(command, "settext") && i == 1) break;
    if (!ParseNumber(arg[1 + i], &numbers[i])) return Usage();
  }
  if (Is(command, "check") && numbers[1] != 0 && numbers[1] != 1) return Usage();

  HWND window = FindTarget(arg[0]);
  if (window == NULL) return kNotFound;
  HWND control = NULL;
  // For these commands numbers[0] is the control id, already parsed above.
  if (shape->control) {
    control = FindControl(window, (int)numbers[0]);
    if (control == NULL) return kNotFound;
  }

  if (Is(command, "controls")) return Controls(window);
  if (Is(command, "title")) {
    printf("%s\n", TitleOf(window).c_str());
    return kOk;
  }
  if (Is(command, "close")) return Post(window, WM_CLOSE, 0, 0);
  if (Is(command, "focus")) return Focus(window);
  if (Is(command, "minimized")) {
    printf("%d\n", IsIconic(window) ? 1 : 0);
    return kOk;
  }
  if (Is(command, "rect")) {
    RECT r;
    if (!GetWindowRect(window, &r)) return kNotFound;
    printf("%ld\t%ld\t%ld\t%ld\n", r.left, r.top, r.right, r.bottom);
    return kOk;
  }
  if (Is(command, "text")) return Text(control);
  if (Is(command, "click")) return PostClick(control);
  if (Is(command, "settext")) return SetText(control, arg[2]);
  if (Is(command, "check")) return Check(control, (int)numbers[1]);
  if (Is(command, "menu")) return Post(window, WM_COMMAND, (WPARAM)numbers[0], 0);
  if (Is(command, "menustate")) return MenuState(window, (UINT)numbers[0]);
  if (Is(command, "shot")) return Shot(window, arg[1]);
  // Only post is left here, because the table has turned away unknown names. A command added to
  // kShapes needs its own branch above, or it would be posted as a message.
  return Post(window, (UINT)numbers[0], (WPARAM)numbers[1], (LPARAM)numbers[2]);
}

}  // namespace

int main(int argc, char** argv) {
  // Binary mode keeps line ends as they are printed, without a carriage return added before each
  // line feed.
  _setmode(_fileno(stdout), _O_BINARY);
  int rc = Run(argc, argv);
  fflush(stdout);
  return rc;
}

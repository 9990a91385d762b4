// calldrv.exe: runs a script of WinHLLAPI calls against DUDEVE32.DLL and
// prints one line per result, for the end-to-end tests and the demo.
//
//   calldrv.exe [-l DLLPATH] [-n] SCRIPT
//
// Without -l the library is loaded from beside calldrv.exe, else by name
// (the search path); "-l none" runs without a library (only the lines that
// make no call).  -n: no WinHLLAPIStartup before the script.
// Script lines and output lines: README.md of the stand-in folder.
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>
#include <vector>

#include "numbers.h"

namespace {

using standin::Hex;
using standin::HexDigit;
using standin::ParseInt;

// Binds to the library's entries at run time and drives them from a text script. The main function
// reads the whole script, loads the entries into globals and passes the lines in order to RunLine,
// which picks a command by its first word and treats anything else as a call. Handlers print their
// results through Print and return an error text, and a non-empty one ends the run. The entry
// pointers are set before the first script line and not changed later, so the worker threads read
// them without a lock. Window messages are handled while a pump or waitfile line runs.
typedef int(WINAPI* StartupProc)(WORD, void*);
typedef void(WINAPI* CallProc)(WORD*, BYTE*, WORD*, WORD*);
typedef BOOL(WINAPI* CleanupProc)(void);
typedef HANDLE(WINAPI* AsyncProc)(HWND, WORD*, BYTE*, WORD*, WORD*);
typedef int(WINAPI* CancelProc)(HANDLE, WORD);

// These stay null with "-l none", and the functions that use them then print "nolibrary" instead
// of calling.
StartupProc g_startup;
CallProc g_call;
CleanupProc g_cleanup;
AsyncProc g_async;
CancelProc g_cancel;
// Created at the first asynchronous call and reused afterwards. It belongs to the main thread, so
// its posted messages wait until that thread pumps.
HWND g_asyncWindow;
UINT g_asyncMessage, g_asyncTransferMessage;
CRITICAL_SECTION g_print;
UINT g_xm[3];
// The order must match the indexes CreateListener fills in g_xm, because ListenerProc uses one
// index for both arrays.
const char* const kXmNames[3] = {"XM_SYSTEMCLOSE", "XM_SESSIONSTART", "XM_SESSIONCLOSE"};

// Bytes of known value placed behind a buffer. If one has changed after a call, the library wrote
// past the end.
const int kGuardSize = 16;
const unsigned char kGuardByte = 0xA5;

// The lock covers text, newline and flush together, so lines from several threads do not mix. The
// flush lets a process reading the output see a line while the driver is still running.
void Print(const std::string& line) {
  EnterCriticalSection(&g_print);
  fputs(line.c_str(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
  LeaveCriticalSection(&g_print);
}

// Cuts the result at 511 characters, so callers append data of unbounded length, such as hex dumps
// and descriptions, outside the format.
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// --- one call ----------------------------------------------------------------

struct Call {
  WORD function = 0;
  long long length = 0;   // -1: the data's length
  // Goes in as the position and comes back as the return code, since both share one word of the
  // interface.
  WORD position = 0;
  bool null = false;      // pass a null data pointer
  std::vector<unsigned char> data;
  long long buffer = -1;  // buffer size, -1: the larger of data and length
};

// Data tokens from `p` on: "text" (escapes \" \\ \0 \r \n \t \xNN), x'hex',
// null; several tokens are joined.  Then buf=N.  Empty on success.
std::string ParseData(const char* p, Call* call) {
  // Tokens need no blank between them: "AB"x'00' gives the three bytes 41 42 00.
  while (*p) {
    if (*p == ' ' || *p == '\t') {
      ++p;
    } else if (*p == '"') {
      ++p;
      while (*p && *p != '"') {
        char c = *p++;
        if (c == '\\' && *p) {
          char e = *p++;
          if (e == '0') c = 0;
          else if (e == 'r') c = '\r';
          else if (e == 'n') c = '\n';
          else if (e == 't') c = '\t';
          else if (e == 'x' && HexDigit(p[0]) >= 0 && HexDigit(p[1]) >= 0)
            c = (char)(HexDigit(p[0]) * 16 + HexDigit(p[1])), p += 2;
          else c = e;
        }
        call->data.push_back((unsigned char)c);
      }
      // The loop also stops at the end of the line, so a missing closing quote is told apart here.
      if (*p != '"') return "unterminated text";
      ++p;
    } else if ((p[0] == 'x' || p[0] == 'X') && p[1] == '\'') {
      const char* end = strchr(p + 2, '\'');
      std::vector<unsigned char> bytes;
      if (!end || !standin::ParseHex(std::string(p + 2, end), &bytes)) return "bad hex";
      call->data.insert(call->data.end(), bytes.begin(), bytes.end());
      p = end + 1;
    } else if (strncmp(p, "null", 4) == 0) {
      // Data already collected is kept and still counts towards the length; just the pointer
      // passed to the library becomes null.
      call->null = true;
      p += 4;
    } else if (strncmp(p, "buf=", 4) == 0) {
      p += 4;
      std::string n;
      while (*p && *p != ' ') n += *p++;
      // Zero is allowed, and the upper limit is 1048576 bytes.
      if (!ParseInt(n, &call->buffer) || call->buffer < 0 || call->buffer > 1 << 20)
        return "bad buf=";
    } else {
      return std::string("unexpected ") + p;
    }
  }
  return "";
}

// "FN LEN POS [DATA...] [buf=N]"; LEN may be * (the data's length).
std::string ParseCall(const std::string& line, Call* call) {
  // The widths of 31 in the scan below leave room for the closing zero in these 32-byte arrays, so
  // the two must change together.
  char fn[32], len[32], pos[32];
  int used = 0;
  // The %n stores how many characters were read, which is where the data tokens begin.
  if (sscanf(line.c_str(), "%31s %31s %31s%n", fn, len, pos, &used) != 3)
    return "a call is FN LEN POS [DATA]";
  long long f, p;
  if (!ParseInt(fn, &f) || !ParseInt(pos, &p)) return "bad number";
  // Numbers are cut to 16 bits, so 65543 becomes 7.
  call->function = (WORD)f;
  call->position = (WORD)p;
  // The data is not parsed yet, so -1 stands in until CallSize can count the bytes.
  if (strcmp(len, "*") == 0) call->length = -1;
  else if (!ParseInt(len, &call->length)) return "bad length";
  return ParseData(line.c_str() + used, call);
}

// The length word a call passes and the size of its data buffer (buf=N,
// else the larger of the data and the length).
size_t CallSize(const Call& call, WORD* length) {
  *length = (WORD)(call.length < 0 ? call.data.size() : call.length);
  // An explicit size wins even when it is smaller than the length word: with LEN 8 and buf=4 the
  // library is told 8 while the buffer holds 4.
  if (call.buffer >= 0) return (size_t)call.buffer;
  // With 3 data bytes and a length of 10 the buffer gets 10 bytes, so the length passed stays
  // within it.
  return call.data.size() > *length ? call.data.size() : *length;
}

// The call's data into the first size bytes of buffer, as much as fits.
void FillBuffer(const Call& call, std::vector<unsigned char>& buffer, size_t size) {
  memcpy(buffer.data(), call.data.data(), call.data.size() < size ? call.data.size() : size);
}

// Makes one synchronous call and prints an R line. The Call is not changed, so several threads can
// run the same one at once, each with its own buffer and words.
void RunCall(const Call& call, int thread, int seq) {
  if (!g_call) return Print(Format("R t=%d seq=%d nolibrary", thread, seq));
  WORD length;
  size_t size = CallSize(call, &length);
  // The guard value first fills the whole block, then the usable part is zeroed and the data
  // copied in. Bytes the data does not cover are therefore zero, and the last 16 stay as guard.
  std::vector<unsigned char> buffer(size + kGuardSize, kGuardByte);
  memset(buffer.data(), 0, size);
  FillBuffer(call, buffer, size);
  // Copies, because the library gets pointers and may overwrite them. The R line shows the
  // function number both as sent and as it came back.
  WORD function = call.function, position = call.position;
  g_call(&function, call.null ? NULL : buffer.data(), &length, &position);
  bool guard = true;
  for (int i = 0; i < kGuardSize; ++i)
    if (buffer[size + i] != kGuardByte) guard = false;
  // Dumps the full buffer rather than the returned length, so bytes changed beyond that length
  // still show.
  Print(Format("R t=%d seq=%d fn=%u fnout=%u rc=%u len=%u data=", thread, seq,
               call.function, function, position, length) +
        (call.null ? std::string("-") : Hex(buffer.data(), (int)size)) +
        (guard ? " guard=ok" : " guard=BAD"));
}

// Builds the start-up record by hand: 2 bytes of version, 128 of description, then the guard from
// offset 130.
void RunStartup(int thread, WORD version) {
  if (!g_startup) return Print(Format("S t=%d nolibrary", thread));
  unsigned char data[2 + 128 + kGuardSize];
  memset(data, 0, sizeof data);
  memset(data + 130, kGuardByte, kGuardSize);
  int rc = g_startup(version, data);
  std::string text;
  // Stops at the end of the field as well as at a zero byte, so an unterminated description does
  // not run on into the guard.
  for (int i = 2; i < 130 && data[i]; ++i) text += (char)data[i];
  bool guard = true;
  for (int i = 130; i < 130 + kGuardSize; ++i)
    if (data[i] != kGuardByte) guard = false;
  // Joins the version low byte first: bytes 02 01 print as 0x0102.
  Print(Format("S t=%d rc=%d version=0x%04X guard=%s desc=", thread, rc,
               data[0] | (data[1] << 8), guard ? "ok" : "BAD") +
        text);
}

void RunCleanup(int thread) {
  if (!g_cleanup) return Print(Format("C t=%d nolibrary", thread));
  Print(Format("C t=%d rc=%d", thread, g_cleanup() ? 1 : 0));
}

// --- messages ------------------------------------------------------------------

void Pump(DWORD ms) {
  // Handles messages for the given time on the calling thread. The queue is emptied before the
  // clock is checked, so even "pump 0" dispatches what is already waiting.
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    DWORD spent = GetTickCount() - start;
    if (spent >= ms) return;
    // Sleeps until input arrives or the remaining time is over, so pumping does not use up a
    // processor.
    MsgWaitForMultipleObjects(0, NULL, FALSE, ms - spent, QS_ALLINPUT);
  }
}

// The zero test matters because a failed registration leaves 0, which is also the number of
// WM_NULL.
LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (int i = 0; i < 3; ++i)
    if (g_xm[i] != 0 && message == g_xm[i]) {
      Print(Format("X t=0 %s wparam=%lu", kXmNames[i], (unsigned long)wParam));
      return 0;
    }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A hidden top-level window of its own class.
HWND CreateHiddenWindow(const char* className, const char* title, WNDPROC proc) {
  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = className;
  // The result is not checked: registering the class again fails, but the window can still be
  // created from the existing class.
  RegisterClassA(&wc);
  // No parent and no WS_VISIBLE make it top-level but unseen. Broadcast messages reach such a
  // window, while a message-only window would miss them.
  return CreateWindowExA(0, className, title, WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                         wc.hInstance, NULL);
}

// The message numbers are registered before the window exists, so its procedure can recognise them
// from the start.
bool CreateListener() {
  g_xm[0] = RegisterWindowMessageA("XM_SYSTEMCLOSE");
  g_xm[1] = RegisterWindowMessageA("XM_SESSIONSTART");
  g_xm[2] = RegisterWindowMessageA("XM_SESSIONCLOSE");
  return CreateHiddenWindow("CallDriverListener", "call driver listener", ListenerProc) != NULL;
}

// --- asynchronous requests -------------------------------------------------------

// The caller window of the asynchronous calls: prints the completion
// messages it receives.
LRESULT CALLBACK AsyncProcWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The low half of lParam is the function and the high half the return code: 0x00020005 prints
  // fn=5 rc=2.
  if (message != 0 && message == g_asyncMessage) {
    Print(Format("Y WinHLLAPIAsync handle=%lu fn=%lu rc=%lu", (unsigned long)wParam,
                 (unsigned long)(lParam & 0xFFFF), (unsigned long)((lParam >> 16) & 0xFFFF)));
    return 0;
  }
  // The session letter is taken from the second byte of wParam: 0x4100 gives A.
  if (message != 0 && message == g_asyncTransferMessage) {
    Print(Format("Y WinHLLAPIAsyncFileTransfer wparam=0x%04lX letter=%c result=%lu",
                 (unsigned long)wParam, (char)((wParam >> 8) & 0xFF),
                 (unsigned long)(lParam & 0xFFFF)));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registers both message numbers before creating the window, and later calls return the same
// handle.
HWND AsyncWindow() {
  if (g_asyncWindow) return g_asyncWindow;
  g_asyncMessage = RegisterWindowMessageA("WinHLLAPIAsync");
  g_asyncTransferMessage = RegisterWindowMessageA("WinHLLAPIAsyncFileTransfer");
  g_asyncWindow = CreateHiddenWindow("CallDriverAsync", "call driver async", AsyncProcWindow);
  return g_asyncWindow;
}

// One WinHLLAPIAsync call with the driver's window, on any thread.
void RunAsyncCall(const Call& call, int thread, int seq) {
  if (!g_async) return Print(Format("Q t=%d seq=%d nolibrary", thread, seq));
  WORD length;
  size_t size = CallSize(call, &length);
  // Kept (never freed): an asynchronous request may use the data after the call.
  std::vector<unsigned char>& buffer = *new std::vector<unsigned char>(size + 1, 0);
  FillBuffer(call, buffer, size);
  WORD function = call.function, rc = call.position;
  HANDLE h = g_async(AsyncWindow(), &function, call.null ? NULL : buffer.data(), &length, &rc);
  Print(Format("Q t=%d seq=%d fn=%u handle=%lu rc=%u len=%u data=", thread, seq,
               call.function, (unsigned long)(ULONG_PTR)h, rc, length) +
        (call.null ? std::string("-") : Hex(buffer.data(), (int)size)));
}

// async FN LEN POS [DATA]: WinHLLAPIAsync with the driver's window.
std::string RunAsync(const std::string& arg, int seq) {
  Call call;
  std::string error = ParseCall(arg, &call);
  if (!error.empty()) return error;
  RunAsyncCall(call, 0, seq);
  return "";
}

// cancel HANDLE FN: WinHLLAPICancelAsyncRequest.
std::string RunCancel(const std::string& arg) {
  char h[32], f[32];
  long long hv = 0, fv = 0;
  // The handle can be copied from the Q line, which prints it as a decimal number.
  if (sscanf(arg.c_str(), "%31s %31s", h, f) != 2 || !ParseInt(h, &hv) || !ParseInt(f, &fv))
    return "cancel HANDLE FN";
  if (!g_cancel) {
    Print("K nolibrary");
    return "";
  }
  Print(Format("K rc=%d", g_cancel((HANDLE)(ULONG_PTR)hv, (WORD)fv)));
  return "";
}

// The process's CPU time so far (user and kernel), in milliseconds.
void PrintCpuTime() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  ULONGLONG k = ((ULONGLONG)kernel.dwHighDateTime << 32) | kernel.dwLowDateTime;
  ULONGLONG u = ((ULONGLONG)user.dwHighDateTime << 32) | user.dwLowDateTime;
  // The times count units of 100 ns, so 10000 of them make a millisecond. Two such lines give the
  // load: 50 more ms over 1000 more wall is 5 percent.
  Print(Format("U ms=%lu wall=%lu", (unsigned long)((k + u) / 10000),
               (unsigned long)GetTickCount()));
}

// --- threads -------------------------------------------------------------------

std::string Trimmed(const std::string& line);
bool StartsWith(const std::string& line, const char* word);

// "ITEM ; ITEM ; ...": the items, trimmed, the empty ones left out (a lone
// ';' stays inside an item, as in a data string).
std::vector<std::string> SplitList(const std::string& rest) {
  std::vector<std::string> items;
  for (size_t at = 0;;) {
    size_t end = rest.find(" ; ", at);
    std::string item = Trimmed(rest.substr(at, end == std::string::npos ? end : end - at));
    if (!item.empty()) items.push_back(item);
    if (end == std::string::npos) return items;
    at = end + 3;
  }
}

// One step of a thread's round: a call, or an asynchronous call.
struct Step {
  bool async = false;
  Call call;
};

struct ThreadRun {
  int count = 0, calls = 1;
  bool startup = true, cleanup = true;
  DWORD hold = 0;
  std::vector<Step> steps;
  // Numbers of threads that have reached each meeting point, raised with interlocked increments in
  // Arrive.
  volatile LONG started = 0, called = 0;
  HANDLE allStarted = NULL, allCalled = NULL;
};

struct ThreadArg {
  ThreadRun* run;
  int number;
};

// A meeting point for count threads. With 3 threads the increments return 1, 2 and 3, and the
// third sets the event that releases all of them. If a thread is missing, the others go on after
// 30 seconds.
void Arrive(volatile LONG* counter, int count, HANDLE event) {
  if (InterlockedIncrement(counter) == count) SetEvent(event);
  WaitForSingleObject(event, 30000);
}

DWORD WINAPI ThreadMain(void* p) {
  ThreadArg* arg = (ThreadArg*)p;
  ThreadRun* run = arg->run;
  if (run->startup) RunStartup(arg->number, 0x0101);
  Arrive(&run->started, run->count, run->allStarted);
  int seq = 0;
  for (int i = 1; i <= run->calls; ++i)
    for (const Step& step : run->steps) {
      if (step.async) RunAsyncCall(step.call, arg->number, ++seq);
      else RunCall(step.call, arg->number, ++seq);
    }
  Arrive(&run->called, run->count, run->allCalled);
  if (run->hold) Sleep(run->hold);
  if (run->cleanup) RunCleanup(arg->number);
  return 0;
}

// "threads T N [nostartup] [nocleanup] [hold=MS] : STEP [; STEP...]", a
// STEP being a call or "async" and a call; each round runs the steps in turn.
std::string RunThreads(const std::string& line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) return "threads T N [options] : CALL";
  ThreadRun run;
  bool async = false;
  for (std::string text : SplitList(line.substr(colon + 1))) {
    Step step;
    if (StartsWith(text, "async")) step.async = async = true, text = text.substr(5);
    std::string error = ParseCall(text, &step.call);
    if (!error.empty()) return error;
    run.steps.push_back(step);
  }
  if (run.steps.empty()) return "threads T N [options] : CALL";
  if (async) AsyncWindow();   // made here, on the thread that outlives the others
  char word[64];
  const char* p = line.c_str() + 7;
  int used = 0, n = 0;
  while (p < line.c_str() + colon && sscanf(p, "%63s%n", word, &used) == 1) {
    p += used;
    long long v;
    std::string w = word;
    if (w == ":") break;
    if (w == "nostartup") run.startup = false;
    else if (w == "nocleanup") run.cleanup = false;
    else if (w.compare(0, 5, "hold=") == 0 && ParseInt(w.substr(5), &v)) run.hold = (DWORD)v;
    else if (ParseInt(w, &v) && n < 2) (n++ == 0 ? run.count : run.calls) = (int)v;
    else return "unknown thread option " + w;
  }
  if (run.count < 1 || run.count > 64 || run.calls < 0) return "bad thread count";
  run.allStarted = CreateEventA(NULL, TRUE, FALSE, NULL);
  run.allCalled = CreateEventA(NULL, TRUE, FALSE, NULL);
  std::vector<ThreadArg> args(run.count);
  std::vector<HANDLE> handles;
  for (int i = 0; i < run.count; ++i) {
    args[i] = {&run, i + 1};
    HANDLE h = CreateThread(NULL, 0, ThreadMain, &args[i], 0, NULL);
    if (h) handles.push_back(h);
  }
  for (HANDLE h : handles) {
    WaitForSingleObject(h, 60000);
    CloseHandle(h);
  }
  CloseHandle(run.allStarted);
  CloseHandle(run.allCalled);
  return "";
}

// --- lines run later, from a window procedure -------------------------------------

std::string RunLine(const std::string& line, int* seq);
std::string Trimmed(const std::string& line);

int* g_seq = nullptr;
thread_local int g_lineThread = 0;   // the t= of the lines run on this thread
HWND g_laterWindow = NULL;
std::vector<std::vector<std::string>> g_later;   // by timer id - 1

// The items of one "later" line run inside whatever dispatches the
// driver's messages then (a wait of the library, pump, waitfile).
LRESULT CALLBACK LaterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam >= 1 && wParam <= g_later.size()) {
    KillTimer(window, wParam);
    for (const std::string& item : g_later[wParam - 1]) {
      std::string error = RunLine(item, g_seq);
      if (!error.empty()) Print("! later: " + error);
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// "later MS : ITEM [; ITEM]..." and "spawn N : ITEM [; ITEM]...": the items
// of the line.
bool SplitItems(const std::string& arg, long long* number, std::vector<std::string>* items) {
  size_t colon = arg.find(':');
  if (colon == std::string::npos || !ParseInt(Trimmed(arg.substr(0, colon)), number) ||
      *number < 0)
    return false;
  *items = SplitList(arg.substr(colon + 1));
  return true;
}

// The items of a "spawn" line run on a thread of their own, numbered N in
// the output; the script goes on meanwhile and ends once they are done.
std::vector<HANDLE> g_spawned;

struct SpawnRun {
  int number;
  std::vector<std::string> items;
};

DWORD WINAPI SpawnMain(void* p) {
  SpawnRun* run = (SpawnRun*)p;
  g_lineThread = run->number;
  int seq = 0;
  for (const std::string& item : run->items) {
    std::string error = RunLine(item, &seq);
    if (!error.empty()) Print("! spawn: " + error);
  }
  delete run;
  return 0;
}

std::string RunSpawn(const std::string& arg) {
  long long number = 0;
  SpawnRun* run = new SpawnRun;
  if (!SplitItems(arg, &number, &run->items) || number < 1) {
    delete run;
    return "spawn N : ITEM [; ITEM]...";
  }
  run->number = (int)number;
  HANDLE h = CreateThread(NULL, 0, SpawnMain, run, 0, NULL);
  if (!h) return "cannot start the thread";
  g_spawned.push_back(h);
  return "";
}

void JoinSpawned() {
  for (HANDLE h : g_spawned) {
    WaitForSingleObject(h, 60000);
    CloseHandle(h);
  }
  g_spawned.clear();
}

std::string RunLater(const std::string& arg) {
  long long ms = 0;
  std::vector<std::string> items;
  if (!SplitItems(arg, &ms, &items)) return "later MS : ITEM [; ITEM]...";
  if (!g_laterWindow)
    g_laterWindow = CreateHiddenWindow("CallDriverLater", "call driver later", LaterProc);
  g_later.push_back(items);
  if (!g_laterWindow || !SetTimer(g_laterWindow, g_later.size(), (UINT)ms, NULL))
    return "cannot set the timer";
  return "";
}

// --- the script ------------------------------------------------------------------

std::string Trimmed(const std::string& line) {
  // The script is read in binary mode, so the carriage return of a CRLF line is still there and is
  // removed here.
  size_t a = line.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = line.find_last_not_of(" \t\r");
  return line.substr(a, b - a + 1);
}

bool StartsWith(const std::string& line, const char* word) {
  size_t n = strlen(word);
  // Matches a whole word: "sleep" and "sleep 5" fit, "sleeping" does not.
  return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ');
}

// mapping NAME [LENGTH]: opens a named file mapping as the library would
// and shows its first LENGTH bytes (default 64).
std::string ShowMapping(const std::string& arg) {
  std::string name = arg;
  long long length = 64;
  // Names may contain blanks, so the last word is split off just when it is a number: "My Map 32"
  // means 32 bytes of "My Map".
  size_t blank = arg.rfind(' ');
  if (blank != std::string::npos && ParseInt(arg.substr(blank + 1), &length))
    name = arg.substr(0, blank);
  HANDLE m = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
  if (!m) {
    Print(Format("M fail error=%lu", GetLastError()));
    return "";
  }
  // A size of 0 maps the whole object.
  unsigned char* view = (unsigned char*)MapViewOfFile(m, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (!view) {
    Print(Format("M fail error=%lu", GetLastError()));
  } else {
    // The region size is in whole pages, so a 100-byte mapping shows as 4096 on a system with 4 KB
    // pages.
    MEMORY_BASIC_INFORMATION info;
    VirtualQuery(view, &info, sizeof info);
    size_t n = length < 0 ? 0 : (size_t)length;
    // Keeps the dump within the mapped region when a larger length is asked for.
    if (n > info.RegionSize) n = info.RegionSize;
    Print(Format("M ok size=%lu data=", (unsigned long)info.RegionSize) + Hex(view, (int)n));
    UnmapViewOfFile(view);
  }
  CloseHandle(m);
  return "";
}

// send|post HWND|timer MSG WPARAM LPARAM; "timer" is the emulator's
// timing window.
std::string SendOrPost(bool send, const std::string& arg) {
  char target[64], msg[32], wp[32], lp[32];
  if (sscanf(arg.c_str(), "%63s %31s %31s %31s", target, msg, wp, lp) != 4)
    return "send|post HWND|timer MSG WPARAM LPARAM";
  long long h = 0, m = 0, w = 0, l = 0;
  if (strcmp(target, "timer") == 0)
    h = (long long)(ULONG_PTR)FindWindowA("VELTERM_TIMER", "VELTERM TIMING WINDOW");
  else if (!ParseInt(target, &h))
    return "bad window";
  if (!ParseInt(msg, &m) || !ParseInt(wp, &w) || !ParseInt(lp, &l))
    return "bad number";
  HWND window = (HWND)(ULONG_PTR)h;
  if (send) {
    DWORD_PTR result = 0;
    // The 5-second limit keeps a window that does not answer from stalling the script. The result
    // is printed as ok=0 then.
    LRESULT ok = SendMessageTimeoutA(window, (UINT)m, (WPARAM)w, (LPARAM)l, SMTO_NORMAL,
                                     5000, &result);
    Print(Format("P ok=%d result=%ld", ok != 0 ? 1 : 0, (long)result));
  } else {
    // Here ok just means the message was queued; a posted message returns no result.
    Print(Format("P ok=%d", PostMessageA(window, (UINT)m, (WPARAM)w, (LPARAM)l) ? 1 : 0));
  }
  return "";
}

std::string RunLine(const std::string& line, int* seq) {
  long long v = 0;
  std::string arg = line.find(' ') == std::string::npos ? "" : Trimmed(line.substr(line.find(' ')));
  if (StartsWith(line, "startup")) {
    if (!arg.empty() && !ParseInt(arg, &v)) return "bad version";
    RunStartup(g_lineThread, arg.empty() ? 0x0101 : (WORD)v);
  } else if (StartsWith(line, "cleanup")) {
    RunCleanup(g_lineThread);
  } else if (StartsWith(line, "sleep")) {
    if (!ParseInt(arg, &v) || v < 0) return "sleep MS";
    Sleep((DWORD)v);
  } else if (StartsWith(line, "pump")) {
    if (!ParseInt(arg, &v) || v < 0) return "pump MS";
    Pump((DWORD)v);
  } else if (StartsWith(line, "echo")) {
    Print("E " + arg);
  } else if (StartsWith(line, "listen")) {
    if (!CreateListener()) return "cannot create the listener window";
  } else if (StartsWith(line, "waitfile")) {
    // waitfile PATH [MS]: pumps messages until the file exists.
    std::string path = arg;
    DWORD limit = 30000;
    size_t blank = arg.rfind(' ');
    if (blank != std::string::npos && ParseInt(arg.substr(blank + 1), &v))
      path = arg.substr(0, blank), limit = (DWORD)v;
    DWORD start = GetTickCount();
    while (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetTickCount() - start < limit)
      Pump(20);
    Print(GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? "W timeout" : "W ok");
  } else if (StartsWith(line, "findwindow")) {
    // findwindow CLASS|- TITLE|-  (the title is the rest of the line)
    size_t blank = arg.find(' ');
    std::string cls = arg.substr(0, blank);
    std::string title = blank == std::string::npos ? "-" : arg.substr(blank + 1);
    HWND w = FindWindowA(cls == "-" ? NULL : cls.c_str(), title == "-" ? NULL : title.c_str());
    Print(Format("F hwnd=%lu", (unsigned long)(ULONG_PTR)w));
  } else if (StartsWith(line, "mapping")) {
    return ShowMapping(arg);
  } else if (StartsWith(line, "atom")) {
    Print(Format("A found=%d", GlobalFindAtomA(arg.c_str()) != 0 ? 1 : 0));
  } else if (StartsWith(line, "send") || StartsWith(line, "post")) {
    return SendOrPost(line[0] == 's', arg);
  } else if (StartsWith(line, "threads")) {
    return RunThreads(line);
  } else if (StartsWith(line, "spawn")) {
    return RunSpawn(arg);
  } else if (line == "handles") {
    // Where the system keeps no count (Wine says 0), the slot of a new
    // handle stands for it: handles take the lowest free slot.
    DWORD count = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &count) || count == 0) {
      HANDLE probe = CreateEventA(NULL, FALSE, FALSE, NULL);
      count = (DWORD)((ULONG_PTR)probe / 4);
      CloseHandle(probe);
    }
    Print(Format("H count=%lu", (unsigned long)count));
  } else if (StartsWith(line, "later")) {
    return RunLater(arg);
  } else if (StartsWith(line, "async")) {
    return RunAsync(arg, ++*seq);
  } else if (StartsWith(line, "cancel")) {
    return RunCancel(arg);
  } else if (line == "cpu") {
    PrintCpuTime();
  } else {
    Call call;
    std::string error = ParseCall(line, &call);
    if (!error.empty()) return error;
    RunCall(call, g_lineThread, ++*seq);
  }
  return "";
}

HMODULE LoadLibraryBeside(const std::string& given) {
  // A path given with -l is the sole candidate; there is no fallback to another copy.
  if (!given.empty()) return LoadLibraryA(given.c_str());
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(NULL, path, sizeof path);
  std::string here(path, n);
  size_t slash = here.find_last_of("\\/");
  // Keeps the separator: "C:\t\calldrv.exe" gives "C:\t\". Without a separator, npos + 1 wraps to
  // 0 and the bare file name remains.
  HMODULE m = LoadLibraryA((here.substr(0, slash + 1) + "DUDEVE32.DLL").c_str());
  return m ? m : LoadLibraryA("DUDEVE32.DLL");
}

// Empty on success, else why the library or an entry is missing.
std::string LoadEntries(const std::string& dll) {
  // The handle is not freed, so the entry pointers stay valid until the process ends.
  HMODULE library = LoadLibraryBeside(dll);
  if (!library) return Format("error=%lu", GetLastError());
  g_startup = (StartupProc)GetProcAddress(library, "WinHLLAPIStartup");
  g_call = (CallProc)GetProcAddress(library, "WinHLLAPI");
  g_cleanup = (CleanupProc)GetProcAddress(library, "WinHLLAPICleanup");
  g_async = (AsyncProc)GetProcAddress(library, "WinHLLAPIAsync");
  g_cancel = (CancelProc)GetProcAddress(library, "WinHLLAPICancelAsyncRequest");
  // The asynchronous and cancel entries are optional: a library without them still loads, and
  // their script lines print "nolibrary".
  if (g_startup && g_call && g_cleanup) return "";
  return Format("startup=%d call=%d cleanup=%d", g_startup != NULL, g_call != NULL,
                g_cleanup != NULL);
}

}  // namespace

int main(int argc, char** argv) {
  InitializeCriticalSection(&g_print);
  std::string dll, script;
  bool startup = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-l" && i + 1 < argc) dll = argv[++i];
    else if (a == "-n") startup = false;
    else if (script.empty() && a[0] != '-') script = a;
    else {
      fprintf(stderr, "usage: calldrv [-l DLLPATH] [-n] SCRIPT\n");
      return 2;
    }
  }
  if (script.empty()) {
    fprintf(stderr, "usage: calldrv [-l DLLPATH] [-n] SCRIPT\n");
    return 2;
  }
  std::ifstream in(script.c_str(), std::ios::binary);
  if (!in) {
    Print("! cannot open " + script);
    return 2;
  }
  std::vector<std::string> lines;
  for (std::string raw; std::getline(in, raw);) lines.push_back(raw);

  if (dll == "none") {
    // No library: only the lines that make no call (findwindow, listen,
    // pump, ...) can run.
    Print("L none");
    startup = false;
  } else {
    std::string error = LoadEntries(dll);
    if (!error.empty()) {
      Print("L fail " + error);
      return 3;
    }
    Print("L ok");
  }
  if (startup) RunStartup(0, 0x0101);
  int seq = 0;
  g_seq = &seq;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line = Trimmed(lines[n]);
    if (line.empty() || line[0] == '#') continue;
    std::string error = RunLine(line, &seq);
    if (!error.empty()) {
      Print(Format("! line %u: ", (unsigned)(n + 1)) + error);
      return 2;
    }
  }
  JoinSpawned();
  Print("D done");
  return 0;
}

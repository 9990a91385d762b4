// The automatic start's DDE client (DDEML, client only) and program start,
// the file access check of the transfers, the beep of Post Intercept
// Status and the wait clock's scale, installed into the core's table at
// load.
#include <windows.h>
#include <ddeml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hl_platform.h"
#include "settings.h"
#include "trace.h"

namespace hl {

namespace {

// Test rigs make every wait of the library this many times faster; read
// once when the library loads.
const char kClockScaleVariable[] = "HLLAPI_WAIT_CLOCK_SCALE";

// The state of the one DDE conversation, shared by the routines below. The string handles and the
// conversation belong to ddeInstance, so they must be released before it is uninitialised.
DWORD ddeInstance = 0;
bool ddeInitialised = false;
HCONV conversation = nullptr;
HSZ serviceName = nullptr;
HSZ topicName = nullptr;

// DDEML requires a callback, but this client only starts transactions and has nothing to answer.
HDDEDATA CALLBACK DdeClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR,
                                    ULONG_PTR) {
    return nullptr;
}

int DdeClientInit() {
    // DdeInitializeA takes a zero instance as a first registration; a nonzero one would mean
    // changing an existing registration.
    ddeInstance = 0;
    ddeInitialised = false;
    UINT rc = DdeInitializeA(&ddeInstance, DdeClientCallback, APPCMD_CLIENTONLY, 0);
    if (rc != DMLERR_NO_ERROR) {
        if (settings.trace) tprintf("DDE Client Initialize Error. Rc: %X\r\n", rc);
        return 1;
    }
    ddeInitialised = true;
    return 0;
}

// Ends the conversation before freeing the names it was opened with. Everything is nulled
// afterwards, so connect, uninit and a failed connect can all call this whatever the state.
void DdeClientDisconnect() {
    if (conversation) {
        if (!DdeDisconnect(conversation) && settings.trace)
            tprintf("DDE Client Disconnect Error. Rc: %X\r\n", DdeGetLastError(ddeInstance));
        conversation = nullptr;
    }
    if (serviceName) DdeFreeStringHandle(ddeInstance, serviceName);
    if (topicName) DdeFreeStringHandle(ddeInstance, topicName);
    serviceName = topicName = nullptr;
}

void DdeClientUninit() {
    if (!ddeInitialised) return;
    DdeClientDisconnect();
    DdeUninitialize(ddeInstance);
    ddeInitialised = false;
}

// Drops any earlier conversation first, so at most one is open. Returns 0 when connected, 1 on
// failure.
int DdeClientConnect(const char* service, const char* topic) {
    DdeClientDisconnect();
    serviceName = DdeCreateStringHandleA(ddeInstance, service, CP_WINANSI);
    topicName = DdeCreateStringHandleA(ddeInstance, topic, CP_WINANSI);
    conversation = DdeConnect(ddeInstance, serviceName, topicName, nullptr);
    if (!conversation) {
        // The error is read before the clean-up below, whose own DDEML calls could replace it.
        if (settings.trace)
            tprintf("DDE Client Connect Error. Rc: %X\r\n", DdeGetLastError(ddeInstance));
        DdeClientDisconnect();
        return 1;
    }
    return 0;
}

// Sends one command string and waits for the server; 0 means it was accepted, 1 covers no
// conversation, no data handle or a DDE error.
int DdeClientExecute(const uint8_t* bytes, int length) {
    if (!conversation) return 1;
    HDDEDATA data = DdeCreateDataHandle(ddeInstance, const_cast<LPBYTE>(bytes),
                                        static_cast<DWORD>(length), 0, nullptr, CF_TEXT, 0);
    if (!data) return 1;
    // The length 0xFFFFFFFF tells DDEML that the first argument is a data handle, not a byte
    // pointer. The call is synchronous and gives up after 1000 milliseconds.
    DdeClientTransaction(reinterpret_cast<LPBYTE>(data), 0xFFFFFFFF, conversation, nullptr,
                         CF_TEXT, XTYP_EXECUTE, 1000, nullptr);
    UINT error = DdeGetLastError(ddeInstance);
    if (error) {
        if (settings.trace) tprintf("DDE Client Execute Error. Rc: %X\r\n", error);
        return 1;
    }
    return 0;
}

// The program path is quoted, so a path with blanks stays one program.
bool RunMinimized(const char* program, const char* arguments) {
    // Program C:\My Apps\a.exe with arguments /x gives "C:\My Apps\a.exe" /x.
    std::string line = "\"";
    line += program;
    line += "\" ";
    line += arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINIMIZED;
    PROCESS_INFORMATION process = {};
    // With no separate application name, Windows takes the program from the quoted start of the
    // line. The line must be writable, hence &line[0] instead of c_str().
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // Closing the handles does not end the program. It runs on unwatched, so true means started,
    // not finished.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Tests access by really opening the file and closing it again. OPEN_EXISTING keeps the check from
// creating anything, so a file still to be written reports Missing. The wide sharing flags avoid a
// clash with other openers unless they refuse sharing themselves, which ends up as Other.
FileAccess CheckFileAccess(const char* path, bool forWriting) {
    HANDLE file = CreateFileA(path, forWriting ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return FileAccess::Ok;
    }
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return FileAccess::Missing;
    case ERROR_ACCESS_DENIED: return FileAccess::Denied;
    default: return FileAccess::Other;
    }
}

void Beep() { MessageBeep(MB_OK); }

unsigned ClockScale() {
    char text[16] = {};
    DWORD n = GetEnvironmentVariableA(kClockScaleVariable, text, sizeof text);
    // 0 means unset or empty; a count of 16 or more means the value did not fit and text cannot be
    // used.
    if (n == 0 || n >= sizeof text) return 1;
    long scale = std::strtol(text, nullptr, 10);
    // Accepts 2 to 1000: "250" gives 250, while "abc", "-5" and "1001" fall back to 1, the normal
    // speed.
    return scale > 1 && scale <= 1000 ? static_cast<unsigned>(scale) : 1;
}

// The constructor fills the table during static initialisation, before any export can be called.
// The scale is stored as a value, the other entries as function pointers.
struct Installer {
    Installer() {
        platformStart.ddeInit = DdeClientInit;
        platformStart.ddeUninit = DdeClientUninit;
        platformStart.ddeConnect = DdeClientConnect;
        platformStart.ddeDisconnect = DdeClientDisconnect;
        platformStart.ddeExecute = DdeClientExecute;
        platformStart.runMinimized = RunMinimized;
        platformStart.fileAccess = CheckFileAccess;
        platformStart.beep = Beep;
        platformStart.clockScale = ClockScale();
    }
};
const Installer installer;

}  // namespace

}  // namespace hl

// Entry of the printer program: start-up, the command line, the main
// dialog, and shutdown in that order.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lx_win.h"
#include "ds3270.h"
#include "options.h"
#include "trace.h"

namespace lx {

// Starts the program, reads its command line, runs the main dialog to its end and then gives
// everything back. WinMain calls InitPrinterProgram, which loads the language module first because
// the strings and the dialog template come from it. The command line is read after the session
// defaults are set and before the dialog starts, so its profile path and trace flags are in place
// when PrinterMainDlgProc gets its first message. The dialog is modal, so its return starts the
// shutdown: sockets first, then ExitPrinterProgram, which frees the shared buffers and unloads the
// language module last.
HINSTANCE programInstance = nullptr;
HMODULE resourceModule = nullptr;
char programDirectory[MAX_PATH] = "";
char helpFilePath[MAX_PATH] = "";
char* appCaption = nullptr;
bool threeDControls = true;
HWND mainWindow = nullptr;

namespace {

const char kMainClass[] = "LXMainWindowClass";

// The 3-D dialog controls library is optional: used when it is there.
typedef BOOL(WINAPI* Ctl3dProc)(HINSTANCE);
HMODULE ctl3d = nullptr;

// Does nothing when the library was not loaded or lacks the named function, so callers need no
// check of their own.
void Ctl3dCall(const char* name) {
    if (!ctl3d) return;
    auto proc = reinterpret_cast<Ctl3dProc>(
        reinterpret_cast<void*>(GetProcAddress(ctl3d, name)));
    if (proc) proc(programInstance);
}

void DescribeSystem() {
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        threeDControls = false;
}

// Owns the memory that the shared pointer decodedText refers to; both are cleared together at
// exit.
uint8_t* decodedTextBlock = nullptr;

int InitPrinterProgram(HINSTANCE instance) {
    programInstance = instance;
    resourceModule = instance;
    threeDControls = true;
    if (LoadNlsModule(instance) != 0) return 1;
    // Duplicated because LoadNlsString returns one of three reused buffers, which later loads
    // overwrite.
    appCaption = _strdup(LoadNlsString(IDS_APP_CAPTION));
    DescribeSystem();
    decodedTextBlock = static_cast<uint8_t*>(std::calloc(kDecodedTextSize, 1));
    if (!decodedTextBlock) return 1;
    decodedText = decodedTextBlock;

    char language[32];
    GetPrivateProfileStringA(kSystemSection, "Language", "USEnglish",
                             language, sizeof language, kGlobalIni);
    char printFile[128];
    CopyField(printFile, LoadNlsString(IDS_DEFAULT_PRINT_FILE));
    SetSessionDefaults(printFile, language);
    InitPrinterDefaults();

    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    // Global, so that the dialog template in the language module finds it.
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW | CS_GLOBALCLASS;
    // A dialog template that names its own window class needs DefDlgProc and DLGWINDOWEXTRA extra
    // bytes for the dialog manager's data.
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainClass;
    RegisterClassA(&wc);

    if (threeDControls) {
        ctl3d = LoadLibraryA("CTL3D32.DLL");
        Ctl3dCall("Ctl3dRegister");
        Ctl3dCall("Ctl3dAutoSubclass");
    }
    LoadXlatTable();
    return 0;
}

void ExitPrinterProgram() {
    std::free(decodedTextBlock);
    decodedTextBlock = nullptr;
    decodedText = nullptr;
    std::free(xlatTable);
    xlatTable = nullptr;
    FreePrintJobCopies();
    FreeSavedQuery(GetPrinterSession(0));
    std::free(appCaption);
    appCaption = nullptr;
    if (threeDControls && ctl3d) {
        Ctl3dCall("Ctl3dUnregister");
        FreeLibrary(ctl3d);
        ctl3d = nullptr;
    }
    UnregisterClassA(kMainClass, programInstance);
    if (traceOn) {
        char line[160];
        // This text comes from the language module, which is therefore unloaded only further down.
        if (FormatNlsString(line, sizeof line, IDS_TRACE_CLOSED, "%s", DateTimeText()) > 0)
            tprintf("%s\r\n", line);
        CloseTraceFile();
    }
    // Until LoadNlsModule succeeds, resourceModule is the program itself, which must not be freed.
    if (resourceModule && resourceModule != programInstance)
        FreeLibrary(resourceModule);
    resourceModule = nullptr;
}

}  // namespace

int startShowCommand = SW_SHOWNORMAL;

}  // namespace lx

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance,
                   LPSTR commandLine, int show) {
    using namespace lx;
    startShowCommand = show;
    if (InitPrinterProgram(instance) != 0) return 0;

    char line[512];
    CopyField(line, commandLine ? commandLine : "");
    PrinterSession* session = GetPrinterSession(0);
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '\0' && *p != '-') {
        char word[512];
        size_t n = std::strcspn(p, " \t");
        // The word and its NUL fit, as it is cut from line, which has the same size.
        std::memcpy(word, p, n);
        word[n] = '\0';
        CopyField(session->profilePath, word);
    }

    OptionScanner scanner;
    const char* argument = nullptr;
    for (;;) {
        // The options are read after the leading word, so a -p option replaces a profile path
        // given there.
        int option = ScanOptions(&scanner, line, "cCdDp:P:", &argument);
        if (option == 0 || option == -1) break;
        switch (option) {
        case 'c': case 'C':
            // Win32 passes a null previousInstance, so the option takes effect in every run.
            if (!previousInstance) traceOn = true;
            break;
        case 'd': case 'D':
            if (!previousInstance) traceOn = dumpOn = true;
            break;
        case 'p': case 'P':
            CopyField(session->profilePath, argument);
            break;
        }
    }

    DialogBoxParamA(resourceModule, "MAIN", nullptr, PrinterMainDlgProc, 0);
    CleanupWinSock();
    ExitPrinterProgram();
    return 0;
}

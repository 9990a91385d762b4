// The trace file: opened on the first line, kept open until tracing is
// switched off or the program ends, always appended to.
#include "lx_win.h"

namespace lx {

namespace {
// Appends trace bytes to one file, whose handle and failure flag the functions here share. The
// first write with a length opens the file and later ones reuse the handle. A failed open is
// remembered, so the name is not looked up and tried again for each line. A length of zero closes
// the file and clears the flag, which lets the next write start afresh.
HANDLE traceFile = INVALID_HANDLE_VALUE;
bool traceFailed = false;   // neither opened nor created: write nowhere
}

int TraceWrite(const char* bytes, int length) {
    if (length == 0) {
        CloseTraceFile();
        return 0;
    }
    if (traceFailed) return -1;
    if (traceFile == INVALID_HANDLE_VALUE) {
        char name[256];
        GetPrivateProfileStringA(kSystemSection, "Trace Filename",
                                 "C:\\LXSPOOL.TRC", name, sizeof name,
                                 kGlobalIni);
        traceFile = CreateFileA(name, GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        // Opening comes before creating so that an existing trace is kept and added to.
        if (traceFile == INVALID_HANDLE_VALUE)
            traceFile = CreateFileA(name, GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (traceFile == INVALID_HANDLE_VALUE) {
            traceFailed = true;
            return -1;
        }
    }
    // A newly opened handle stands at offset 0, so without this seek the first write would overlay
    // the oldest lines.
    SetFilePointer(traceFile, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(traceFile, bytes, static_cast<DWORD>(length), &written, nullptr);
    return static_cast<int>(written);
}

void CloseTraceFile() {
    if (traceFile != INVALID_HANDLE_VALUE) CloseHandle(traceFile);
    traceFile = INVALID_HANDLE_VALUE;
    traceFailed = false;
}

void FatalProgramExit(const char* text) {
    FatalAppExitA(0, text);
    ExitProcess(1);
}

}  // namespace lx

// The print job records and the routines that the print output files
// call on one another.  The public entries are in lx_platform.h and
// lx_win.h.
#pragma once

#include "lx_win.h"

namespace lx {

constexpr int kLineBufferSize = 1000;    // characters of one GDI line
constexpr int kDestinationPrinter = 0;   // 1 to 3 LPT1 to LPT3
constexpr int kDestinationFile = 4;

// The parameter block of one job.
struct JobRequest {
    HWND owner;                  // parent of error message boxes
    LOGFONTA font;
    DEVMODEA* settings;          // copy made by GetPrintSetupNames, or none
    char driverName[256];
    char deviceName[32];
    char portName[64];
    int32_t destination;         // 0 printer, 1-3 LPT1-3, 4 file
    char fileName[256];
    char documentName[64];
    int32_t units;
    float leftMargin, rightMargin, topMargin, bottomMargin;   // inches
    int32_t overflowMode;        // 0: drop what passes the right edge
    int32_t columnsToFit, linesToFit;
    int32_t spreadLines;
    int32_t suppressInitialFF, appendBlankPage, bypassGdi;
};

// JobOutputState: the record of an open job.
struct PrintJob {
    HDC dc;
    DOCINFOA docInfo;
    JobRequest request;
    HFONT font;                  // none until the first line is drawn
    HANDLE file;                 // LPT and file, none when not open
    HANDLE rawPrinter;           // raw spooler, none when not open
    int32_t charWidths[256];
    float dpiX, dpiY;
    int32_t leftPixels, rightPixels, topPixels, bottomPixels;
    int32_t printableWidth;
    int32_t lineHeight;
    int32_t extraSpacing;
    int32_t linesPerPage;
    int32_t currentLine;
    char lineBuffer[kLineBufferSize];
    int32_t lineCount;
    int32_t lineWidth;
    int32_t lineOffset;
    int32_t lineFull;
    int32_t pageStarted;
    int32_t dataWritten;
    int32_t pageDrawn;           // something was drawn on the started page
    int32_t failed;              // the output failed: nothing more is written
};

enum JobKind { kGdiJob, kRawJob, kFileJob };
inline JobKind KindOfJob(const JobRequest& r) {
    if (r.destination != kDestinationPrinter) return kFileJob;
    return r.bypassGdi ? kRawJob : kGdiJob;
}

// ---- print_job.cpp ----
PrintJob* OpenPrintJob(const JobRequest* request);
// Close the job (a failed one is abandoned, not finished); false when its
// output failed.
bool ClosePrintJob(PrintJob* job);
// The job's output failed (string `stringNumber`, with the error code):
// traced and shown once per job, nothing more of it is written, and the
// host's job has its records answered negatively.  A job that is being
// opened (none yet) is reported the same way.
void FailPrintJob(PrintJob* job, int stringNumber, unsigned long error);
// WritePrintJob without the guard against nested use.
void WriteJobBytes(PrintJob* job, const uint8_t* bytes, int count);
// Fill a request from the profile and the print setup, as a host job of
// luType (1 or 3) is printed; documentString names the spooler document.
void FillJobRequest(JobRequest* request, int documentString, int luType);
// Print work (job open, write, close, message boxes) runs one at a time:
// EnterJobWork refuses (false) while other print work is under way (the
// abort procedure or a message box dispatches messages), else marks the
// work busy for the socket layer.  LeaveJobWork ends it, does an end of
// job that arrived meanwhile, then the socket work held back.
bool EnterJobWork();
void LeaveJobWork();

// ---- print_gdi.cpp ----
bool OpenGdiJob(PrintJob* job);
void WriteGdiBytes(PrintJob* job, const uint8_t* bytes, int count);
bool CloseGdiJob(PrintJob* job);
void DrawPrintLine(PrintJob* job);
void FitFontToPage(PrintJob* job);
BOOL CALLBACK PrintAbortProc(HDC dc, int code);
POINT PrintableOffset(HDC dc);

// ---- print_raw.cpp ----
int OpenRawPrintJob(HANDLE* handle, const char* printerName);
int WriteRawPrintJob(HANDLE handle, const uint8_t* bytes, int count);
// Ends the document; false when that failed.  A failed job's document is
// abandoned instead.
bool CloseRawPrintJob(HANDLE* handle, bool abandon);

// ---- print_file.cpp ----
bool OpenFileJob(PrintJob* job);
void WriteFileJob(PrintJob* job, const uint8_t* bytes, int count);
bool CloseFileJob(PrintJob* job);

}  // namespace lx

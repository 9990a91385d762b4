// The print job records and the routines that the print output files
// call on one another.  The public entries are in lx_platform.h and
// lx_win.h.
#pragma once

#include "lx_win.h"
#include "page_lines.h"

namespace lx {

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
    float dpiX, dpiY;
    int32_t leftPixels, rightPixels, topPixels, bottomPixels;
    int32_t lineHeight;
    int32_t extraSpacing;
    PageLines lines;             // the GDI page's lines
    int32_t dataWritten;
    int32_t failed;              // the output failed: nothing more is written
};

// Where a job's output goes: the Windows printer through GDI, the printer's
// spooler unchanged ("Bypass GDI"), or LPT1 to LPT3 and the print file.
enum JobKind { kGdiJob, kRawJob, kFileJob, kJobKinds };
inline JobKind KindOfJob(int32_t destination, int32_t bypassGdi) {
    if (destination != kDestinationPrinter) return kFileJob;
    return bypassGdi ? kRawJob : kGdiJob;
}
inline JobKind KindOfJob(const JobRequest& r) {
    return KindOfJob(r.destination, r.bypassGdi);
}

// The routines and traits of one kind of destination (one row of the
// table in print_job.cpp).  open reports its own failure (FailPrintJob)
// and returns false; write fails the job itself; close returns false when
// ending the output failed.
struct JobDestination {
    bool (*open)(PrintJob* job);
    void (*write)(PrintJob* job, const uint8_t* bytes, int count);
    bool (*close)(PrintJob* job);
    bool takesInitStrings;       // "Page Init String" and "Page DeInit String"
    bool takesManualFeed;        // the form feed and new line buttons
};
const JobDestination& DestinationOf(JobKind kind);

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
void FitFontToPage(PrintJob* job);
BOOL CALLBACK PrintAbortProc(HDC dc, int code);
POINT PrintableOffset(HDC dc);

// ---- print_raw.cpp ----
bool OpenRawJob(PrintJob* job);
void WriteRawJob(PrintJob* job, const uint8_t* bytes, int count);
// Ends the document; false when that failed.  A failed job's document is
// abandoned instead.
bool CloseRawJob(PrintJob* job);

// ---- print_file.cpp ----
bool OpenFileJob(PrintJob* job);
void WriteFileJob(PrintJob* job, const uint8_t* bytes, int count);
bool CloseFileJob(PrintJob* job);

}  // namespace lx

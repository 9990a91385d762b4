// Print jobs: starting and ending a host job, opening, writing and closing
// a job on its destination, and the manual form feed and new line.
#include <cstdio>
#include <cstring>

#include "escape.h"
#include "print_job.h"
#include "trace.h"

namespace lx {

namespace {

JobRequest jobRequest;           // the program-wide request of host jobs

// Room for a decoded "Page Init String" or "Page DeInit String".
uint8_t escapeOutput[sizeof profile.pageInitString + 1];

int jobWorkDepth = 0;            // print work running (1 at most)
bool endRequested = false;       // EndPrintJob arrived during print work

// One row per kind of destination, in the order of JobKind.
const JobDestination kDestinations[kJobKinds] = {
    // open        write          close         init strings  manual feed
    {OpenGdiJob,  WriteGdiBytes, CloseGdiJob,  false,        false},   // kGdiJob
    {OpenRawJob,  WriteRawJob,   CloseRawJob,  false,        true},    // kRawJob
    {OpenFileJob, WriteFileJob,  CloseFileJob, true,         true},    // kFileJob
};

// Millimetre margins ("Units" not 0) are turned into the inches the job
// works in.
float MarginInches(double margin) {
    return static_cast<float>(profile.units != 0 ? margin / 25.4 : margin);
}

// Decode an init or deinit string and write what it yields.
void WriteEscapeString(PrintJob* job, const char* text) {
    if (!job || text[0] == '\0') return;
    int n = ParseEscapeString(text, escapeOutput);
    if (n > 0) WriteJobBytes(job, escapeOutput, n);
}

// Close the open job (deinit string first) and reset the job state.
void EndJobNow() {
    PrintJob* job = currentJob;
    if (job) {
        if (DestinationOf(KindOfJob(job->request)).takesInitStrings)
            WriteEscapeString(job, profile.pageDeInitString);
        ClosePrintJob(job);
    }
    ResetJobState();
}

PrintJob* AllocateJob() {
    HGLOBAL block = GlobalAlloc(GHND, sizeof(PrintJob));
    if (!block) return nullptr;
    auto* job = static_cast<PrintJob*>(GlobalLock(block));
    if (!job) GlobalFree(block);
    return job;
}

void FreeJob(PrintJob* job) {
    HGLOBAL block = GlobalHandle(job);
    if (!block) return;
    GlobalUnlock(block);
    GlobalFree(block);
}

}  // namespace

const JobDestination& DestinationOf(JobKind kind) {
    return kDestinations[kind];
}

bool EnterJobWork() {
    if (jobWorkDepth > 0) return false;
    ++jobWorkDepth;
    ++printBusy;
    return true;
}

void LeaveJobWork() {
    // An end of job that was reached while the work dispatched messages
    // is done now that nothing uses the job any more.
    while (endRequested) {
        endRequested = false;
        EndJobNow();
    }
    --jobWorkDepth;
    if (printBusy > 0) --printBusy;
    if (printBusy == 0) RunDeferredSocketEvents();
}

void FillJobRequest(JobRequest* r, int documentString, int luType) {
    GetPrintSetupNames(r->driverName, r->deviceName, r->portName,
                       &r->settings);
    ProfileLogfont(&r->font);
    r->overflowMode = 0;
    r->owner = mainWindow;
    if (profile.pageLayoutMode == IDC_MODE_FIT) {
        r->columnsToFit = profile.columnsPerLine;
        r->linesToFit = profile.linesPerPage;
    } else {
        r->columnsToFit = r->linesToFit = 0;
    }
    r->leftMargin = MarginInches(profile.leftMargin);
    r->rightMargin = MarginInches(profile.rightMargin);
    r->topMargin = MarginInches(profile.topMargin);
    r->bottomMargin = MarginInches(profile.bottomMargin);
    r->spreadLines = 1;
    r->destination = profile.destination;
    r->bypassGdi = profile.bypassGdi ? 1 : 0;
    CopyField(r->fileName, profile.printFilename);
    if (documentString == IDS_LU_JOB_NAME)
        FormatNlsString(r->documentName, sizeof r->documentName,
                        IDS_LU_JOB_NAME, "%i", luType);
    else
        CopyField(r->documentName, LoadNlsString(documentString));
    r->units = profile.units;
    if (r->settings && (r->settings->dmFields & DM_ORIENTATION))
        r->settings->dmOrientation = static_cast<short>(
            profile.orientation == IDC_PORTRAIT ? DMORIENT_PORTRAIT
                                                : DMORIENT_LANDSCAPE);
    if (luType == 3) {
        r->suppressInitialFF = profile.lu3SuppressInitialFF ? 1 : 0;
        r->appendBlankPage = profile.lu3AppendBlankPage ? 1 : 0;
    } else {
        r->suppressInitialFF = profile.lu1SuppressInitialFF ? 1 : 0;
        r->appendBlankPage = profile.lu1AppendBlankPage ? 1 : 0;
    }
}

PrintJob* StartPrintJob(int luType) {
    // Not while other print work dispatches messages (the socket work
    // that decodes the host's data waits for that work to end).
    if (!EnterJobWork()) return nullptr;
    FillJobRequest(&jobRequest, IDS_LU_JOB_NAME, luType);
    PrintJob* job = OpenPrintJob(&jobRequest);
    if (job && DestinationOf(KindOfJob(job->request)).takesInitStrings)
        WriteEscapeString(job, profile.pageInitString);
    if (job && job->failed) {        // even the init string failed
        ClosePrintJob(job);
        job = nullptr;
    }
    LeaveJobWork();
    return job;
}

void EndPrintJob() {
    if (jobWorkDepth > 0) {
        // A write (or an open) is still using the job: it is closed when
        // that work returns.
        endRequested = true;
        return;
    }
    EnterJobWork();
    EndJobNow();
    LeaveJobWork();
}

PrintJob* OpenPrintJob(const JobRequest* request) {
    PrintJob* job = AllocateJob();
    if (!job) return nullptr;
    job->request = *request;
    const JobRequest& r = job->request;
    bool opened = false;
    if (r.destination < kDestinationPrinter || r.destination > kDestinationFile) {
        if (traceOn)
            tprintf("Print destination %i is not known; no job opened.\r\n",
                    static_cast<int>(r.destination));
    } else {
        opened = DestinationOf(KindOfJob(r)).open(job);
    }
    if (!opened) {
        FreeJob(job);
        return nullptr;
    }
    return job;
}

void FailPrintJob(PrintJob* job, int stringNumber, unsigned long error) {
    if (job) {
        if (job->failed) return;         // once per job
        job->failed = 1;
        if (job == currentJob) jobFailed = true;
    }
    if (traceOn)
        tprintf("Print job failed: %s (error %lu).\r\n",
                LoadNlsString(stringNumber), error);
    // Shown from the message loop: a message box here would hold up the
    // socket work (and the host) until someone answers it.
    if (mainWindow)
        PostMessageA(mainWindow, UM_JOB_FAILED, static_cast<WPARAM>(stringNumber),
                     static_cast<LPARAM>(error));
}

void WriteJobBytes(PrintJob* job, const uint8_t* bytes, int count) {
    if (!job || job->failed || !bytes || count <= 0) return;
    if (job->request.suppressInitialFF && !job->dataWritten) {
        int ff = InitialFormFeed(bytes, count);
        if (ff == 0) {
            ++bytes;
            --count;
        } else if (ff > 0) {
            // CR and blanks go first, then the rest after the FF
            WriteJobBytes(job, bytes, ff);
            bytes += ff + 1;
            count -= ff + 1;
        }
    }
    job->dataWritten = 1;
    if (count == 0) return;
    DestinationOf(KindOfJob(job->request)).write(job, bytes, count);
}

void WritePrintJob(PrintJob* job, const uint8_t* bytes, int count) {
    if (!job) return;
    if (!EnterJobWork()) {
        // Only reached from work dispatched inside a print call; the job
        // is in use there and is not written from here.
        if (traceOn)
            tprintf("Print data of %i bytes arrived while printing; dropped.\r\n",
                    count);
        return;
    }
    WriteJobBytes(job, bytes, count);
    LeaveJobWork();
}

bool ClosePrintJob(PrintJob* job) {
    if (!job) return true;
    bool ok = DestinationOf(KindOfJob(job->request)).close(job);
    if (!ok) FailPrintJob(job, IDS_OUTPUT_FAILED, GetLastError());
    ok = !job->failed;
    FreeJob(job);
    return ok;
}

void ManualFeed(const uint8_t* bytes, int count) {
    if (!DestinationOf(KindOfJob(profile.destination, profile.bypassGdi))
             .takesManualFeed)
        return;
    if (!EnterJobWork()) return;
    if (currentJob) {
        WriteJobBytes(currentJob, bytes, count);
    } else {
        JobRequest& r = jobRequest;
        std::memset(&r, 0, sizeof r);
        r.owner = mainWindow;
        GetPrintSetupNames(r.driverName, r.deviceName, r.portName, &r.settings);
        ProfileLogfont(&r.font);
        r.columnsToFit = profile.columnsPerLine;
        r.linesToFit = profile.linesPerPage;
        r.destination = profile.destination;
        r.bypassGdi = profile.bypassGdi ? 1 : 0;
        r.overflowMode = 0;
        CopyField(r.fileName, profile.printFilename);
        CopyField(r.documentName, LoadNlsString(IDS_JOB_NAME));
        currentJob = OpenPrintJob(&r);
        if (currentJob) {
            WriteJobBytes(currentJob, bytes, count);
            ClosePrintJob(currentJob);
        }
        currentJob = nullptr;
    }
    LeaveJobWork();
}

}  // namespace lx

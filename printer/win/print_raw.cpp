// Print jobs passed to the spooler unchanged ("Bypass GDI").
#include "print_job.h"

namespace lx {

namespace {

// Returns 0 with the open printer in *handle, or 1 with *handle null; each failing step closes
// what was opened before it, so the caller has nothing to release.
int OpenRawPrintJob(HANDLE* handle, const char* printerName) {
    *handle = nullptr;
    // The spooler structures take non-const pointers, hence the local arrays. The "RAW" type has
    // the spooler pass the bytes on without rendering them.
    char dataType[] = "RAW";
    PRINTER_DEFAULTSA defaults;
    defaults.pDatatype = dataType;
    defaults.pDevMode = nullptr;
    defaults.DesiredAccess = PRINTER_ACCESS_USE;
    char name[64];
    CopyField(name, printerName);
    HANDLE printer = nullptr;
    if (!OpenPrinterA(name, &printer, &defaults)) return 1;

    char documentName[128];
    CopyField(documentName, LoadNlsString(IDS_RAW_JOB_NAME));
    DOC_INFO_1A document;
    document.pDocName = documentName;
    document.pOutputFile = nullptr;
    document.pDatatype = dataType;
    if (StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&document)) == 0) {
        ClosePrinter(printer);
        return 1;
    }
    if (!StartPagePrinter(printer)) {
        // the document just started is dropped, not printed empty
        AbortPrinter(printer);
        ClosePrinter(printer);
        return 1;
    }
    *handle = printer;
    return 0;
}

int WriteRawPrintJob(HANDLE handle, const uint8_t* bytes, int count) {
    DWORD written = 0;
    // A write that succeeds but takes fewer bytes than asked also counts as failed.
    if (!WritePrinter(handle, const_cast<uint8_t*>(bytes),
                      static_cast<DWORD>(count), &written) ||
        written != static_cast<DWORD>(count))
        return 1;
    return 0;
}

// A null handle counts as closed, so a second call does nothing and returns true.
bool CloseRawPrintJob(HANDLE* handle, bool abandon) {
    if (!*handle) return true;
    bool ok = true;
    if (abandon) {
        AbortPrinter(*handle);
    } else {
        ok = EndPagePrinter(*handle) != FALSE;
        // The call stands left of && so that the document is ended even when ending the page
        // failed; either failure makes the result false.
        ok = EndDocPrinter(*handle) != FALSE && ok;
    }
    ClosePrinter(*handle);
    *handle = nullptr;
    return ok;
}

}  // namespace

bool OpenRawJob(PrintJob* job) {
    return OpenRawPrintJob(&job->rawPrinter, job->request.deviceName) == 0;
}

void WriteRawJob(PrintJob* job, const uint8_t* bytes, int count) {
    // Once FailPrintJob has set job->failed, WriteJobBytes returns early and CloseRawJob takes the
    // abandon path.
    if (job->rawPrinter && WriteRawPrintJob(job->rawPrinter, bytes, count) != 0)
        FailPrintJob(job, IDS_OUTPUT_FAILED, GetLastError());
}

bool CloseRawJob(PrintJob* job) {
    return CloseRawPrintJob(&job->rawPrinter, job->failed != 0);
}

}  // namespace lx

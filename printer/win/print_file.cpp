// Print jobs written to LPT1 to LPT3 or appended to a file.
#include <cstdio>

#include "print_job.h"

namespace lx {

namespace {
const uint8_t kFormFeed[1] = {0x0C};
}

bool OpenFileJob(PrintJob* job) {
    const JobRequest& r = job->request;
    char name[256];
    if (r.destination == kDestinationFile)
        CopyField(name, r.fileName);
    else
        std::snprintf(name, sizeof name, "LPT%i", static_cast<int>(r.destination));
    // Written by this job alone; others may read it meanwhile.
    HANDLE file = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool existed = file != INVALID_HANDLE_VALUE;
    if (!existed)   // a missing file is made; an existing one never emptied
        file = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Held by another writer, no rights, no such port: the job fails.
        FailPrintJob(nullptr, IDS_FILE_NOT_OPENED, GetLastError());
        return false;
    }
    if (existed && r.destination == kDestinationFile)
        SetFilePointer(file, 0, nullptr, FILE_END);
    job->file = file;
    return true;
}

void WriteFileJob(PrintJob* job, const uint8_t* bytes, int count) {
    if (!job->file) return;
    DWORD written = 0;
    // A full disk or an LPT that is offline: a short write fails too.
    if (!WriteFile(job->file, bytes, static_cast<DWORD>(count), &written, nullptr))
        FailPrintJob(job, IDS_OUTPUT_FAILED, GetLastError());
    else if (written != static_cast<DWORD>(count))
        FailPrintJob(job, IDS_OUTPUT_FAILED, ERROR_HANDLE_DISK_FULL);
}

bool CloseFileJob(PrintJob* job) {
    if (!job->file) return true;
    if (job->request.appendBlankPage) WriteJobBytes(job, kFormFeed, 1);
    bool ok = CloseHandle(job->file) != FALSE;
    job->file = nullptr;
    return ok;
}

}  // namespace lx

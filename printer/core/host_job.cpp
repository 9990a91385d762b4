// The state of the host's print job that the decoders and the platform's
// job routines share.
#include "lx_ids.h"
#include "lx_platform.h"
#include "lx_session.h"

namespace lx {

bool jobFailed = false;

PrintJob* HostPrintJob(int luType) {
    if (jobFailed) return nullptr;
    if (currentJob == nullptr) {
        currentJob = StartPrintJob(luType);
        // Not retried with the job's next record: the job would come out
        // with its head missing.
        if (currentJob == nullptr) jobFailed = true;
    }
    return jobFailed ? nullptr : currentJob;
}

bool HostJobOpen() { return currentJob != nullptr || cancelJob || jobFailed; }

void ResetJobState() {
    currentJob = nullptr;
    activeLuType = 0;
    cancelJob = false;
    jobFailed = false;
    ShowStatus(IDS_READY);
}

}  // namespace lx

// A silent platform for the fuzz targets and benchmarks: sends and print
// output go nowhere, except that the byte counts are kept.
#include <cstdint>
#include <cstdlib>

#include "lx_platform.h"
#include "lx_session.h"

namespace lx {
struct PrintJob {
    int unused;
};
}  // namespace lx

namespace sink {
uint64_t printedBytes = 0;
uint64_t sentBytes = 0;
}  // namespace sink

namespace lx {

namespace {
PrintJob theJob;
}

int TraceWrite(const char*, int length) { return length; }
void FatalProgramExit(const char*) { std::abort(); }
int NetSend(int, const uint8_t*, int length, int*) {
    sink::sentBytes += static_cast<uint64_t>(length);
    return length;
}
void ShowStatus(int stringNumber) { statusTextId = stringNumber; }
void ShowConnectionState(int) {}
void ShowNlsMessage(int, int, MessageIcon) {}
void WarningBeep() {}
PrintJob* StartPrintJob(int) { return &theJob; }
void WritePrintJob(PrintJob* job, const uint8_t*, int count) {
    if (job) sink::printedBytes += static_cast<uint64_t>(count);
}
void EndPrintJob() { ResetJobState(); }

}  // namespace lx

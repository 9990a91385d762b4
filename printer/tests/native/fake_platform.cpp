/*
 * Records what the printer code sends, prints, traces and shows in the variables of namespace
 * fake, so that a test can compare them after a call. The functions of namespace lx at the end
 * take the place of the platform's own, and the send and job switches steer NetSend, StartPrintJob
 * and WritePrintJob into partial or failing results. These variables and the printer's globals
 * outlive a single test, so Reset has to run before each one.
 */
#include "fake_platform.h"

#include <cstring>
#include <stdexcept>

#include "ds3270.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "telnet.h"
#include "test_tables.h"

namespace lx {
// An index rather than a pointer, because a later push_back may move the elements of fake::jobs.
struct PrintJob {
    int index;
};
}  // namespace lx

namespace fake {

std::string sent;
int sendError = 0;
int sendLimit = -1;
int sendBudget = -1;
std::string trace;
std::vector<Job> jobs;
bool failJobOpen = false;
bool failJobWrite = false;
std::vector<int> statusShown;
std::vector<int> connectionShown;
std::vector<std::pair<int, int>> messages;
int beeps = 0;
std::function<void()> onJobStart;

namespace {
// Owns the handles until the next Reset. EndPrintJob frees none of them, so a handle stays
// readable after its job has ended.
std::vector<lx::PrintJob*> handles;
uint8_t decoded[lx::kDecodedTextSize];
uint8_t table[512];
}  // namespace

void Reset() {
    sent.clear();
    sendError = 0;
    sendLimit = -1;
    sendBudget = -1;
    trace.clear();
    jobs.clear();
    for (auto* h : handles) delete h;
    handles.clear();
    failJobOpen = false;
    failJobWrite = false;
    statusShown.clear();
    connectionShown.clear();
    messages.clear();
    beeps = 0;
    onJobStart = nullptr;
    lx::FreeSavedQuery(lx::GetPrinterSession(0));
    lx::SetSessionDefaults("C:\\PRINT.TXT", "USEnglish");
    std::memset(decoded, 0, sizeof decoded);
    lx::decodedText = decoded;
    std::memcpy(table, testtables::kCp037Pair, 512);
    lx::xlatTable = table;
    lx::currentJob = nullptr;
    lx::activeLuType = 0;
    lx::cancelJob = false;
    lx::traceOn = false;
    lx::dumpOn = false;
    lx::holdMode = false;
    lx::ResetDecoderState();
    lx::TelnetBlock* b = lx::GetTelnetBlock(0);
    // With the buffers released, a test that receives must call EnsureReceiveBuffer after Reset.
    lx::ReleaseTelnetBuffers(b);
    lx::ResetTelnetBlock(b);
    lx::maxReceive = 4096;
}

std::string AllPrinted() {
    std::string all;
    for (auto& j : jobs) all += j.bytes;
    return all;
}

}  // namespace fake

namespace lx {

int TraceWrite(const char* bytes, int length) {
    fake::trace.append(bytes, static_cast<size_t>(length));
    return length;
}

void FatalProgramExit(const char* text) { throw std::runtime_error(text); }

int NetSend(int, const uint8_t* data, int length, int* error) {
    if (fake::sendError) {
        *error = fake::sendError;
        return -1;
    }
    int n = length;
    if (fake::sendLimit >= 0 && n > fake::sendLimit) n = fake::sendLimit;
    if (fake::sendBudget >= 0 && n > fake::sendBudget) n = fake::sendBudget;
    if (fake::sendBudget >= 0) fake::sendBudget -= n;
    // Taking nothing of a non-empty request is reported as would-block. With sendBudget 2, a
    // 4-byte send returns 2 and leaves 0, and the next send ends here.
    if (n == 0 && length > 0) {
        *error = 10035;
        return -1;
    }
    fake::sent.append(reinterpret_cast<const char*>(data),
                      static_cast<size_t>(n));
    return n;
}

void ShowStatus(int stringNumber) {
    statusTextId = stringNumber;
    fake::statusShown.push_back(stringNumber);
}
void ShowConnectionState(int connected) {
    fake::connectionShown.push_back(connected);
}
void ShowNlsMessage(int stringNumber, int code, MessageIcon) {
    fake::messages.emplace_back(stringNumber, code);
}
void WarningBeep() { ++fake::beeps; }

PrintJob* StartPrintJob(int luType) {
    // Runs before the failure switch is read and before the job is recorded, so the hook can still
    // change failJobOpen.
    if (fake::onJobStart) fake::onJobStart();
    if (fake::failJobOpen) return nullptr;
    fake::Job j;
    j.luType = luType;
    fake::jobs.push_back(j);
    auto* h = new PrintJob{static_cast<int>(fake::jobs.size()) - 1};
    fake::handles.push_back(h);
    return h;
}

void WritePrintJob(PrintJob* job, const uint8_t* bytes, int count) {
    if (!job) return;
    if (fake::failJobWrite) {
        if (job == currentJob) jobFailed = true;
        return;
    }
    fake::jobs[static_cast<size_t>(job->index)].bytes.append(
        reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
}

void EndPrintJob() {
    if (currentJob) fake::jobs[static_cast<size_t>(currentJob->index)].ended = true;
    ResetJobState();
}

}  // namespace lx

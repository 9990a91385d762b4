// What the portable printer core calls on that the platform provides.
// The program's win/ layer implements these on Windows; the native tests
// link a recording fake instead.
#pragma once

#include <cstdint>

namespace lx {

struct PrintJob;   // an open print job, owned by the platform layer
extern PrintJob* currentJob;

// ---- trace file ----
// Append bytes to the trace file; length 0 closes it.  Returns the count
// written, or -1 when the file can be neither opened nor created.
int TraceWrite(const char* bytes, int length);
// End the program at once with this text (the fatal application exit).
[[noreturn]] void FatalProgramExit(const char* text);

// ---- network ----
// Send bytes on the session's socket.  Returns the count sent, or -1 with
// the WinSock error code in *error (10035 would block, 10009 / 10038
// invalid socket).
int NetSend(int sessionIndex, const uint8_t* data, int length, int* error);

// ---- display ----
void ShowStatus(int stringNumber);
void ShowConnectionState(int connected);
// Message box with string `stringNumber` formatted with `code` (when the
// string is a format), owned by the main window, caption appCaption.
enum MessageIcon { kIconError = 0, kIconInformation = 1 };
void ShowNlsMessage(int stringNumber, int code, MessageIcon icon);
void WarningBeep();   // the SCS BEL

// ---- print jobs ----
// Open a host job for LU type 1 or 3 from the profile (the job request is
// program-wide); none when it cannot be opened.
PrintJob* StartPrintJob(int luType);
void WritePrintJob(PrintJob* job, const uint8_t* bytes, int count);
// Close the open job (deinit string, close) and reset the job state
// (ResetJobState).
void EndPrintJob();

// ---- the host job's state (host_job.cpp) ----
// The open host job's output has failed (it could not be opened, or a
// write, a page or its end failed): nothing more of it is written and its
// records are answered negatively until the job ends.
extern bool jobFailed;
// The code the decoders answer a record of a failed job with
// (intervention required).
constexpr int kJobFailedCode = 1;
// The open host job, opened for luType when none is; none when the job's
// output has failed or it cannot be opened (which fails it).
PrintJob* HostPrintJob(int luType);
// Whether a host job is under way that an end of job must close.
bool HostJobOpen();
// What the end of a host job resets: no job, no LU type, no cancel, no
// failure, the status "Ready".  EndPrintJob calls it.
void ResetJobState();

}  // namespace lx
